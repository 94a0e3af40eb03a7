#pragma once
// The editor's own icon, built into the program, so both windows and the task bar show
// it whether or not the package's icon theme files are installed.
#include <QIcon>

namespace zil::ui {

// The icon at every size it is drawn at (16 to 256 pixels).
QIcon ApplicationIcon();

}  // namespace zil::ui
