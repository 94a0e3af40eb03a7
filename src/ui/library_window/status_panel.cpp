#include "ui/library_window/status_panel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/progress_gauge.h"

namespace zil::ui {

namespace {

constexpr int kStatusHeight = 60;
constexpr int kGaugeHeight = 29;

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  return label;
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlStatus"));
  setFixedHeight(kStatusHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* labels = new QWidget(this);
  MakeLabel(tr("FirstIndex :"), labels)->move(16, 8);
  firstIndexLabel_ = MakeLabel(QStringLiteral("0"), labels);
  firstIndexLabel_->setObjectName(QStringLiteral("LblFirstIndex"));
  firstIndexLabel_->setMinimumWidth(70);
  firstIndexLabel_->move(96, 8);
  MakeLabel(tr("LastIndex :"), labels)->move(173, 8);
  lastIndexLabel_ = MakeLabel(QStringLiteral("7"), labels);
  lastIndexLabel_->setObjectName(QStringLiteral("LblLastIndex"));
  lastIndexLabel_->setMinimumWidth(70);
  lastIndexLabel_->move(248, 8);
  noteLabel_ = new QLabel(labels);
  noteLabel_->setObjectName(QStringLiteral("lblNote"));
  noteLabel_->move(16, 30);
  noteLabel_->hide();
  column->addWidget(labels, 1);
  gauge_ = new ProgressGauge(this);
  gauge_->setObjectName(QStringLiteral("ggProgress"));
  gauge_->setFixedHeight(kGaugeHeight);
  // Shown only while work runs: an empty gauge would read as work that never starts.
  gauge_->hide();
  column->addWidget(gauge_);
}

void StatusPanel::setFirstIndex(int index) { firstIndexLabel_->setText(QString::number(index)); }

void StatusPanel::setLastIndex(int index) { lastIndexLabel_->setText(QString::number(index)); }

void StatusPanel::setNote(const QString& text) {
  noteLabel_->setText(text);
  noteLabel_->adjustSize();
  noteLabel_->setVisible(!text.isEmpty());
}

// The panel grows once however often work begins, and shrinks only when it grew: a
// job's end may be told twice (its own end and the end of the job).
void StatusPanel::ProgressBegin(int minimum, int maximum) {
  if (!gauge_->isVisibleTo(this)) setFixedHeight(maximumHeight() + kGaugeHeight);
  gauge_->setRange(minimum, maximum);
  gauge_->setProgress(0);
  gauge_->show();
}

void StatusPanel::ProgressStep(int delta) { gauge_->setProgress(gauge_->progress() + delta); }

void StatusPanel::ProgressEnd() {
  if (!gauge_->isVisibleTo(this)) return;
  setFixedHeight(maximumHeight() - kGaugeHeight);
  gauge_->hide();
}

void StatusPanel::paintGaugeNow() { gauge_->repaint(); }

}  // namespace zil::ui
