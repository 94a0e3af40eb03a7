// ziledit: the image library editor.
#include "ui/error_guard.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  zil::ui::TZilApplication app(argc, argv);
  zil::ui::TFrmImgEdit FrmImgEdit;
  FrmImgEdit.show();
  return app.exec();
}
