#pragma once
// A spin field with the editor's own rules:
// - reading the value yields the minimum when the text is not an integer (typed
//   values are not clamped when read);
// - writing a value clamps it to the bounds unless minimum == maximum (then any value);
// - losing the focus writes an out-of-bounds value back clamped;
// - every change of the text raises Changed(); writing the value already shown
//   changes nothing and raises nothing;
// - an optional cap on typed characters (a value written by the program is never cut);
//   the arrow buttons and Up/Down step by Increment;
// - a key that is a shortcut of the window's actions runs the action, even where the
//   text box would take it as an editing key (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A ...).
#include <QAbstractSpinBox>

namespace zil::ui {

class SpinField : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit SpinField(QWidget* parent = nullptr);

  int Value() const;
  void SetValue(int value);
  void SetRange(int minimum, int maximum);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetIncrement(int step) { increment_ = step; }
  int Increment() const { return increment_; }
  void SetMaxChars(int count);  // 0: no cap
  QString Text() const;
  void SetText(const QString& text);
  // Makes the font smaller, as far as it stays legible, until `widest` shows whole in
  // the field at its present size.
  void FitFontTo(const QString& widest);

  void stepBy(int steps) override;

 signals:
  void Changed();
  void DoubleClicked();

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Clamp(int value) const;
  void TextEdited(const QString& text);
  void WriteText(const QString& text);

  int min_ = 0;
  int max_ = 0;
  int increment_ = 1;
  int maxChars_ = 0;
  QString shown_;         // the text as of the last change, to tell typing that grows it
  bool writing_ = false;  // the program, not the user, is setting the text
};

}  // namespace zil::ui
