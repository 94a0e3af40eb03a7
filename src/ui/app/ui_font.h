#pragma once
// The font of the editor's windows.
#include <QFont>

namespace zil::ui {

// "굴림체" at 12 pixels when installed, else a Korean monospaced font that is
// (NanumGothicCoding, then NanumGothic), so every Korean text renders.
QFont UiFont();

}  // namespace zil::ui
