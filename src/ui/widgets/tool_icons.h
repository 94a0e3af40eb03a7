#pragma once
// The ten 16 x 16 icons of an image list window's tool bar, drawn by our own code.
#include <QIcon>
#include <QPixmap>

namespace zil::ui {

enum class ToolIconKind {
  Save = 0,
  AddBitmap = 1,
  LoadPalette = 2,
  Copy = 3,
  Cut = 4,
  Paste = 5,
  Delete = 6,
  Export = 7,
  Undo = 8,
  Redo = 9
};
constexpr int kToolIconSize = 16;

QPixmap ToolIconPixmap(ToolIconKind icon);
QIcon ToolIcon(ToolIconKind icon);

}  // namespace zil::ui
