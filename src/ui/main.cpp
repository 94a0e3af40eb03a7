// ziledit: the image library editor.
#include "ui/error_guard.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  zil::ui::TZilApplication app(argc, argv);
  zil::ui::TFrmImgEdit FrmImgEdit;
  FrmImgEdit.show();
  // Without a window manager nothing activates the window, and the preview, which runs
  // only while the application is active, would never draw.
  FrmImgEdit.activateWindow();
  return app.exec();
}
