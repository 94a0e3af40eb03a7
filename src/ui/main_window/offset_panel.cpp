#include "ui/main_window/offset_panel.h"

#include <limits>

#include "ui/main_window/designed_controls.h"
#include "ui/main_window/slot_model.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

OffsetPanel::OffsetPanel(QWidget* parent, int width) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel3"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setGeometry(QRect(0, 41, width, 40));
  PlaceLabel(this, "Label1", tr("PX"), 6, 13);
  // From their designed places the offset fields take the room up to the next label,
  // without a frame and in a smaller font where needed, so that the widest offset
  // (-32768) shows whole; both keep one font.
  pxField = MakeSpin(this, "SpinPX", QRect(21, 9, 51, 21), 0, 0, 0);
  PlaceLabel(this, "Label2", tr("PY"), 72, 13);
  pyField = MakeSpin(this, "SpinPY", QRect(86, 9, 60, 21), 0, 0, 0);
  for (SpinField* field : {pxField, pyField}) field->setFrame(false);
  pxField->FitFontTo(QString::number(std::numeric_limits<qint16>::min()));
  pyField->setFont(pxField->font());
  PlaceLabel(this, "Label3", tr("Edit"), 146, 13);
  editSlotField = MakeSpin(this, "SpinFIndex", QRect(173, 9, 35, 21), -1, kSlotCount - 1, -1);
  editSlotField->SetMaxChars(1);
  PlaceLabel(this, "Label6", tr("Zoom"), 213, 13);
  zoomField = MakeSpin(this, "SpinZoom", QRect(241, 8, 35, 21), 1, 3, 1);
  zoomField->SetMaxChars(1);
}

}  // namespace zil::ui
