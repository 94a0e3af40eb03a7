#include "ui/stage/stage_status.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/document/image_entry.h"

namespace zil::ui {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

StageStatusLine::StageStatusLine(QWidget* parent)
    : QFrame(parent),
      cursor_(MakeLabel(this, "LblStageCursor")),
      image_(MakeLabel(this, "LblStageImage")),
      zoom_(MakeLabel(this, "LblStageZoom")) {
  setObjectName(QStringLiteral("pnlStageStatus"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  // The cursor's numbers change as it moves: a fixed room for the widest keeps the rest
  // of the line still.
  cursor_->setMinimumWidth(cursor_->fontMetrics().horizontalAdvance(tr("커서 %1, %2").arg(-99999).arg(-99999)));
  zoom_->setMinimumWidth(zoom_->fontMetrics().horizontalAdvance(tr("%1배").arg(32)));
  zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A narrow window cuts the image's line short rather than the controls beside it.
  image_->setMinimumWidth(40);
  layout->addWidget(cursor_);
  layout->addWidget(image_, 1);
  layout->addWidget(zoom_);
}

void StageStatusLine::showCursor(bool inView, QPoint imagePixel) {
  cursor_->setText(inView ? tr("커서 %1, %2").arg(imagePixel.x()).arg(imagePixel.y()) : QString());
}

void StageStatusLine::showEditedImage(const ImageEntry* entry, int slot, int index) {
  if (entry == nullptr) {
    image_->setText(tr("편집할 Image가 없습니다"));
    return;
  }
  image_->setText(tr("Edit %1: %2번 Image, %3 × %4, PX %5, PY %6")
                      .arg(slot)
                      .arg(index)
                      .arg(entry->Width)
                      .arg(entry->Height)
                      .arg(entry->PX)
                      .arg(entry->PY));
}

void StageStatusLine::showZoom(int zoom) { zoom_->setText(tr("%1배").arg(zoom)); }

}  // namespace zil::ui
