#pragma once
// The main window's controls at their designed places under their designed object names.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "ui/widgets/spin_field.h"

namespace zil::ui {

// A raised panel.
QFrame* MakePanel(QWidget* parent, const char* name, const QRect& place);

// Names `widget` and puts it at `place`.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& place) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(place);
  return widget;
}

// A label as large as its text with its top-left at (x, y).
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
SpinField* MakeSpin(QWidget* parent, const char* name, const QRect& place, int min, int max, int value);
QPushButton* MakeFlatButton(QWidget* parent, const char* name, const QString& text, const QRect& place);

}  // namespace zil::ui
