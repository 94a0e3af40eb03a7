/*
 * Turns a FileRequest's "description|pattern" filter string into the form Qt's file dialogs take,
 * one filter per pair.
 */
#include "ui/app/dialog_requests.h"

#include <QStringList>

namespace zil::ui {

QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read two at a time, so a trailing description without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace zil::ui
