// The spin field's own rules: how text reads as a value, clamping on write and on
// leaving the field, change notifications, the typing cap and the double-click signal.
#include "ui/widgets/spin_field.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <climits>

namespace zil::ui {
namespace {

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

// Each character becomes its own key press whose key code is the character's Unicode value, so
// "34" arrives as two presses and the cap can refuse the second.
void Type(QWidget* target, const QString& text) {
  for (const QChar c : text) Key(target, c.unicode(), QString(c));
}

// Delivers a bare focus-out event without moving real focus, which is all the clamp on leaving the
// field needs.
void LeaveField(QWidget* target) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(target, &out);
}

class SpinFieldTest : public ::testing::Test {
 protected:
  SpinFieldTest() {
    // Counts every Changed emission for the fixture's lifetime; tests set changes back to zero
    // before the part they check.
    QObject::connect(&field, &SpinField::Changed, [this] { ++changes; });
  }
  // Finds the line edit among the field's children, or nullptr if there is none, which the
  // double-click test asserts against.
  QLineEdit* Edit() { return field.findChild<QLineEdit*>(); }

  SpinField field;
  int changes = 0;
};

// Any text that does not parse whole as an integer, such as "12x" or a bare "-", reads as the
// minimum 3, while numbers pass through unclamped: "-7" and "99" lie outside 3..50 yet read as
// typed.
TEST_F(SpinFieldTest, TextThatIsNotAnIntegerReadsAsTheMinimum) {
  field.SetRange(3, 50);
  const struct {
    const char* text;
    int value;
  } cases[] = {{"", 3}, {"-", 3}, {"abc", 3}, {"12x", 3}, {"12", 12}, {"-7", -7}, {"99", 99}};
  for (const auto& c : cases) {
    field.SetText(QString::fromUtf8(c.text));
    EXPECT_EQ(field.Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(field.Value(), c.value) << "text '" << c.text << "' (typed values are not clamped)";
  }
}

// Written values clamp to the bounds, so with -1..7 a 15 shows 7 and -9 shows -1; equal bounds
// mean no clamping at all, so 1 under 5..5 still shows 1.
TEST_F(SpinFieldTest, WritingClampsUnlessTheBoundsAreEqual) {
  const struct {
    int min, max, written, shown;
  } cases[] = {{-1, 7, 15, 7},     {-1, 7, -9, -1},        {-1, 7, 4, 4},
               {0, 0, -500, -500}, {0, 0, 123456, 123456}, {5, 5, 1, 1}};
  for (const auto& c : cases) {
    field.SetRange(c.min, c.max);
    field.SetValue(c.written);
    EXPECT_EQ(field.Text(), QString::number(c.shown)) << c.min << ".." << c.max << " <- " << c.written;
  }
}

// Writing the value or text already shown raises nothing, while typing, stepBy and arrow keys
// raise Changed once per real change; with increment 12, 48 steps up to 60 and back down.
TEST_F(SpinFieldTest, EveryTextChangeRaisesChangedOnce) {
  field.SetRange(0, 100);
  field.SetIncrement(12);
  field.SetValue(48);
  EXPECT_EQ(changes, 1);

  changes = 0;
  field.SetValue(48);  // the value already shown
  field.SetText(QStringLiteral("48"));
  EXPECT_EQ(changes, 0);

  Type(&field, QStringLiteral("1"));  // typed at the end: "481"
  EXPECT_EQ(field.Text(), QStringLiteral("481"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(field.Value(), 481);

  changes = 0;
  field.SetValue(48);
  field.stepBy(1);
  EXPECT_EQ(field.Text(), QStringLiteral("60"));
  Key(&field, Qt::Key_Down);
  EXPECT_EQ(field.Text(), QStringLiteral("48"));
  Key(&field, Qt::Key_Up);
  EXPECT_EQ(field.Text(), QStringLiteral("60"));
  EXPECT_EQ(changes, 4);  // one write, three steps

  changes = 0;
  field.SetValue(100);
  field.stepBy(1);  // already at the maximum: the text stays, nothing is raised
  Key(&field, Qt::Key_Up);
  EXPECT_EQ(field.Text(), QStringLiteral("100"));
  // The one change counted is the write from 60 to 100; stepping at the maximum adds none.
  EXPECT_EQ(changes, 1);
}

// Bounds of 0..0 remove all limits: -3 stepped by -2 gives -5, and INT_MAX - 1 plus 5 stops at
// INT_MAX instead of wrapping.
TEST_F(SpinFieldTest, UnboundedFieldStepsWithoutLimitsAndWithoutOverflow) {
  field.SetRange(0, 0);
  field.SetValue(-3);
  field.stepBy(-2);
  EXPECT_EQ(field.Value(), -5);
  field.SetValue(INT_MAX - 1);
  field.stepBy(5);
  EXPECT_EQ(field.Value(), INT_MAX);
  field.SetText(QStringLiteral("x"));  // reads as 0, the minimum
  field.stepBy(1);
  EXPECT_EQ(field.Text(), QStringLiteral("1"));
}

// A typed 9 in 0..7 reads as 9 until focus leaves; it is then written back as 7, raising Changed a
// second time.
TEST_F(SpinFieldTest, LeavingTheFieldWritesAnOutOfRangeValueBackClamped) {
  field.SetRange(0, 7);
  field.SetText(QString());
  changes = 0;
  Type(&field, QStringLiteral("9"));
  EXPECT_EQ(field.Value(), 9);
  LeaveField(&field);
  EXPECT_EQ(field.Text(), QStringLiteral("7"));
  EXPECT_EQ(changes, 2);  // the typed 9, then the clamped 7

  // Texts that are no integer, values in range and unbounded fields stay as typed.
  for (const auto& [min, max, text] :
       {std::tuple{0, 7, "abc"}, std::tuple{0, 7, "-"}, std::tuple{0, 7, "5"}, std::tuple{0, 0, "-999"}}) {
    field.SetRange(min, max);
    field.SetText(QString::fromUtf8(text));
    changes = 0;
    // Leaving neither rewrites the text nor raises Changed when the text is no integer, is in
    // range, or belongs to an unbounded field.
    LeaveField(&field);
    EXPECT_EQ(field.Text(), QString::fromUtf8(text));
    EXPECT_EQ(changes, 0);
  }
}

// With a cap of one character, typing "34" keeps only the "3".
TEST_F(SpinFieldTest, CapLimitsTypingButNotWrittenValues) {
  field.SetRange(-1, 7);
  field.SetMaxChars(1);
  field.SetText(QString());
  Type(&field, QStringLiteral("34"));
  EXPECT_EQ(field.Text(), QStringLiteral("3"));

  // A value written by the program is shown whole even when longer than the cap.
  field.SetValue(-1);
  EXPECT_EQ(field.Text(), QStringLiteral("-1"));
  EXPECT_EQ(field.Value(), -1);
  // The text "-1" is already over the cap, so the typed "5" is refused.
  Type(&field, QStringLiteral("5"));
  EXPECT_EQ(field.Text(), QStringLiteral("-1"));
  Key(&field, Qt::Key_Backspace);  // shortening it is still allowed
  EXPECT_EQ(field.Text(), QStringLiteral("-"));
  Key(&field, Qt::Key_Up);  // "-" reads as -1
  EXPECT_EQ(field.Text(), QStringLiteral("0"));

  // A cap of 0 removes the limit, so all four typed characters stay.
  field.SetMaxChars(0);
  field.SetText(QString());
  Type(&field, QStringLiteral("1234"));
  EXPECT_EQ(field.Text(), QStringLiteral("1234"));
}

// The press alone raises nothing; the double-click event, sent to the inner line edit rather than
// to the field, raises DoubleClicked exactly once.
TEST_F(SpinFieldTest, DoubleClickInTheTextRaisesDoubleClicked) {
  int doubleClicks = 0;
  QObject::connect(&field, &SpinField::DoubleClicked, [&] { ++doubleClicks; });
  field.resize(60, 24);
  QLineEdit* edit = Edit();
  ASSERT_NE(edit, nullptr);
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &press);
  EXPECT_EQ(doubleClicks, 0);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &twice);
  EXPECT_EQ(doubleClicks, 1);
}

}  // namespace
}  // namespace zil::ui
