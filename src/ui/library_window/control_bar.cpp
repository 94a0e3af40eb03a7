#include "ui/library_window/control_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolBar>
#include <algorithm>

#include "ui/widgets/image_grid.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/tool_icons.h"

namespace zil::ui {

namespace {

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  return label;
}

// A panel of one band: its controls in a row, packed as tightly as the form packs them.
QHBoxLayout* MakeBandPanel(const char* name) {
  auto* panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(2);
  return row;
}

// The buttons touch and the band has no margin of its own, as on the form, so that the
// bands keep their designed places.
void PackTightly(QToolBar& band) {
  band.layout()->setSpacing(0);
  band.layout()->setContentsMargins(0, 0, 0, 0);
}

// A caption and its spin field, added to a band's row.
SpinField* AddLabelledSpin(QHBoxLayout* row, const QString& caption, const char* name, int width) {
  QWidget* panel = row->parentWidget();
  row->addWidget(MakeLabel(caption, panel));
  auto* spin = new SpinField(panel);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setFixedWidth(width);
  row->addWidget(spin);
  return spin;
}

}  // namespace

ControlBar::ControlBar(QWidget* parent, ImageGrid* grid, const std::function<void(QToolBar&)>& fillToolBar,
                       const std::function<void(QToolBar&)>& fillMoreTools)
    : QMainWindow(parent) {
  setWindowFlags(Qt::Widget);  // its constructor always makes a window
  setObjectName(QStringLiteral("ControlBar1"));
  fillToolBar(*addToolBand(QStringLiteral("ToolBar2")));

  QHBoxLayout* transparentRow = MakeBandPanel("Panel1");
  transparentField_ = AddLabelledSpin(transparentRow, tr("투명"), "SpinTransparent", 47);
  transparentRow->addStretch();
  // As wide as on the form, so the slot digit's band starts where it does there; wider
  // only where a translated caption needs the room.
  QWidget* transparentBand = transparentRow->parentWidget();
  transparentBand->setFixedWidth(std::max(97, transparentBand->sizeHint().width()));
  addBand(transparentRow->parentWidget(), QStringLiteral("bandTransparent"));

  slotLabel_ = new QLabel(QStringLiteral("0"));
  slotLabel_->setObjectName(QStringLiteral("Label1"));
  QFont digit = font();
  digit.setPixelSize(29);
  digit.setBold(true);
  slotLabel_->setFont(digit);
  slotLabel_->setAlignment(Qt::AlignCenter);
  slotLabel_->setFixedSize(20, 30);
  slotLabel_->setAutoFillBackground(true);
  slotLabel_->setBackgroundRole(QPalette::HighlightedText);
  addBand(slotLabel_, QStringLiteral("bandSlot"));
  addToolBarBreak(Qt::TopToolBarArea);

  QHBoxLayout* sizeRow = MakeBandPanel("pnlSize");
  cellWidthField_ = AddLabelledSpin(sizeRow, tr("넓이"), "SpinWidth", 67);
  cellWidthField_->SetIncrement(12);
  cellWidthField_->SetValue(48);
  cellHeightField_ = AddLabelledSpin(sizeRow, tr("높이"), "SpinHeight", 70);
  cellHeightField_->SetIncrement(8);
  cellHeightField_->SetValue(32);
  addBand(sizeRow->parentWidget(), QStringLiteral("bandSize"));

  QHBoxLayout* stretchRow = MakeBandPanel("pnlStretch");
  stretchBox_ = new QCheckBox(tr("Stretch Draw"), stretchRow->parentWidget());
  stretchBox_->setObjectName(QStringLiteral("CkStretch"));
  stretchRow->addWidget(stretchBox_);
  addBand(stretchRow->parentWidget(), QStringLiteral("bandStretch"));
  // The buttons added to the designed ones come after every designed control.
  fillMoreTools(*addToolBand(QStringLiteral("ToolBarMore")));

  grid->SetDefaultColWidth(48);
  grid->SetDefaultRowHeight(32);
  setCentralWidget(grid);
}

QToolBar* ControlBar::addToolBand(const QString& name) {
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(name);
  toolBar->setMovable(true);
  toolBar->setFloatable(false);
  toolBar->setAllowedAreas(Qt::TopToolBarArea);
  toolBar->setIconSize(QSize(kToolIconSize, kToolIconSize));
  PackTightly(*toolBar);
  addToolBar(Qt::TopToolBarArea, toolBar);
  return toolBar;
}

QToolBar* ControlBar::addBand(QWidget* content, const QString& name) {
  auto* band = new QToolBar(this);
  band->setObjectName(name);
  band->setMovable(true);
  band->setFloatable(false);
  band->setAllowedAreas(Qt::TopToolBarArea);
  band->addWidget(content);
  PackTightly(*band);
  addToolBar(Qt::TopToolBarArea, band);
  return band;
}

}  // namespace zil::ui
