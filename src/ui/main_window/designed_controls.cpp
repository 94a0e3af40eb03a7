/*
 * Helpers that build the main window's designed controls: each one creates a widget under the
 * given parent, gives it an object name from a Latin-1 string and puts it at a fixed place, so
 * callers pass only names, texts and rectangles.
 */
#include "ui/main_window/designed_controls.h"

namespace zil::ui {

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& place) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(place);
  return panel;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // The label is sized to its text before it moves, so only its top-left corner is fixed.
  label->adjustSize();
  label->move(x, y);
  return label;
}

SpinField* MakeSpin(QWidget* parent, const char* name, const QRect& place, int min, int max, int value) {
  auto* spin = Place(new SpinField(parent), name, place);
  // The range is set first, so the start value is given once the field's limits are known.
  spin->SetRange(min, max);
  spin->SetValue(value);
  return spin;
}

QPushButton* MakeFlatButton(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* button = Place(new QPushButton(text, parent), name, place);
  button->setFlat(true);
  return button;
}

}  // namespace zil::ui
