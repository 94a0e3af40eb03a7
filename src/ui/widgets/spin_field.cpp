#include "ui/widgets/spin_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <limits>

#include "core/support/text_util.h"
#include "ui/widgets/window_shortcuts.h"

namespace zil::ui {

SpinField::SpinField(QWidget* parent) : QAbstractSpinBox(parent) {
  // The text is the field's only state: the base class keeps no value of its own and
  // validate() accepts every text, so none of its correction paths rewrites what was typed.
  lineEdit()->setText(QStringLiteral("0"));
  shown_ = lineEdit()->text();
  connect(lineEdit(), &QLineEdit::textChanged, this, &SpinField::TextEdited);
  lineEdit()->installEventFilter(this);
}

void SpinField::TextEdited(const QString& text) {
  shown_ = text;
  emit Changed();
}

int SpinField::Clamp(int value) const {
  if (min_ == max_) return value;
  if (value < min_) return min_;
  if (value > max_) return max_;
  return value;
}

int SpinField::Value() const { return IntFromText(lineEdit()->text().toStdString(), min_); }

void SpinField::SetValue(int value) {
  const QString text = QString::number(Clamp(value));
  if (text == lineEdit()->text()) return;
  WriteText(text);
}

void SpinField::WriteText(const QString& text) {
  writing_ = true;
  lineEdit()->setText(text);
  writing_ = false;
}

void SpinField::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum < minimum ? minimum : maximum;
}

void SpinField::SetMaxChars(int count) { maxChars_ = count < 0 ? 0 : count; }

QString SpinField::Text() const { return lineEdit()->text(); }

void SpinField::SetText(const QString& text) {
  if (text == lineEdit()->text()) return;
  WriteText(text);
}

void SpinField::FitFontTo(const QString& widest) {
  constexpr int kSmallestPixelSize = 9;
  constexpr int kTextBoxMargin = 2;  // the text box's own, at each side
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
  const QMargins margins = lineEdit()->textMargins();
  // One pixel more for the text cursor after the last character.
  const int room = field.width() - margins.left() - margins.right() - 2 * kTextBoxMargin - 1;
  QFont fitted = font();
  int size = QFontInfo(fitted).pixelSize();
  for (; size > kSmallestPixelSize; --size) {
    fitted.setPixelSize(size);
    if (QFontMetrics(fitted).horizontalAdvance(widest) <= room) break;
  }
  fitted.setPixelSize(size);
  setFont(fitted);
}

void SpinField::stepBy(int steps) {
  const long long target = static_cast<long long>(Value()) + static_cast<long long>(steps) * increment_;
  // An unbounded field still has to stay inside what an int holds.
  const long long lowest = std::numeric_limits<int>::min();
  const long long highest = std::numeric_limits<int>::max();
  SetValue(static_cast<int>(target < lowest ? lowest : target > highest ? highest : target));
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  if (min_ == max_) return StepUpEnabled | StepDownEnabled;
  const int value = Value();
  StepEnabled enabled = StepNone;
  if (value < max_) enabled |= StepUpEnabled;
  if (value > min_) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State SpinField::validate(QString& input, int& /*pos*/) const {
  // Any text is accepted (a non-integer reads as the minimum). Only typing that would
  // make the text longer than the cap is refused; a longer text written by the
  // program (such as "-1" in a one-character field) is accepted whole and may still be
  // shortened by typing.
  if (writing_) return QValidator::Acceptable;
  if (maxChars_ > 0 && input.size() > maxChars_ && input.size() > shown_.size()) return QValidator::Invalid;
  return QValidator::Acceptable;
}

void SpinField::fixup(QString& /*input*/) const {}

bool SpinField::event(QEvent* event) {
  // The text box claims the standard editing keys before shortcuts are looked up, so
  // Ctrl+X would cut the field's text instead of running the window's Cut. Leaving the
  // claim unmade for the window's own shortcuts lets them run from this field as from
  // every other control; keys that no action uses still edit the text.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsWindowShortcut(*window(), QKeySequence(key->keyCombination()))) {
      event->ignore();
      return true;
    }
  }
  return QAbstractSpinBox::event(event);
}

void SpinField::focusOutEvent(QFocusEvent* event) {
  if (min_ != max_) {
    const int value = Value();
    if (value != Clamp(value)) SetValue(value);
  }
  QAbstractSpinBox::focusOutEvent(event);
}

bool SpinField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) emit DoubleClicked();
  return QAbstractSpinBox::eventFilter(watched, event);
}

}  // namespace zil::ui
