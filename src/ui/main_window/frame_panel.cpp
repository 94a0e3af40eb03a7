/*
 * Builds the frame panel at its designed place beside the preview, creating and naming each
 * control so the main window can find and wire it. No signals are connected here. The designed
 * controls come first, then the onion skin and ping-pong controls are fitted into the gaps between
 * them.
 */
#include "ui/main_window/frame_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/main_window/designed_controls.h"
#include "ui/preview/onion_skin.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

FramePanel::FramePanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel4"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setGeometry(QRect(192, 81, 92, 191));
  // The texts go through tr, so a translation can replace them; the & marks give Alt+Z and Alt+X.
  prevButton = MakeFlatButton(this, "BtnPrev", tr("Prev(&z)"), QRect(13, 8, 60, 25));
  nextButton = MakeFlatButton(this, "BtnNext", tr("Next(&x)"), QRect(13, 34, 60, 23));
  PlaceLabel(this, "Label4", tr("Frame Count"), 13, 63);
  // The frame count is free text that starts at 8; this panel does not check it.
  frameCountEdit = Place(new QLineEdit(QStringLiteral("8"), this), "EdtFrmCount", QRect(13, 79, 36, 20));
  rangeBox = Place(new QCheckBox(this), "ChbFrame", QRect(56, 80, 25, 17));
  rangeBox->setChecked(true);
  PlaceLabel(this, "Label5", tr("Velocity"), 13, 119);
  velocityField = MakeSpin(this, "SpinV", QRect(13, 135, 60, 21), 0, 10, 5);
  animateButton = Place(new QPushButton(tr("&Start"), this), "BtnAniStart", QRect(13, 161, 60, 25));
  // Added in the room the designed controls leave: the onion skin between the frame
  // count and the velocity, ping-pong at the right of Start.
  onionBox = Place(new QCheckBox(tr("Onion"), this), "ChbOnion", QRect(11, 100, 50, 17));
  onionBox->setToolTip(tr("Show the frames around the edited one"));
  // The depth runs from 1 to kMaxOnionDepth and starts at one frame. One character keeps the entry
  // within the field's 27-pixel width.
  onionDepthField = MakeSpin(this, "SpinOnion", QRect(61, 99, 27, 19), 1, kMaxOnionDepth, 1);
  onionDepthField->SetMaxChars(1);
  onionDepthField->setToolTip(tr("Frames shown before and after"));
  // The box has no text: at 17 x 17 from x 74 it ends at x 91, just right of Start (x 13 to 73)
  // and inside the 92-wide panel.
  pingPongBox = Place(new QCheckBox(this), "ChbPingPong", QRect(74, 165, 17, 17));
  pingPongBox->setToolTip(tr("Ping-pong: play forwards, then backwards"));
}

}  // namespace zil::ui
