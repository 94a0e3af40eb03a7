#include "ui/app/error_report.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

#include "ui/app/core_messages.h"
#include "ui/app/out_of_memory.h"
#include "ui/app/user_dialogs.h"

namespace zil::ui {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

namespace {

// Shows the text `makeText` makes in the error box; never throws. When the box cannot
// be shown, `fallback` goes to the standard error.
template <typename MakeText>
void ShowText(const MakeText& makeText, const char* fallback) noexcept {
  try {
    Dialogs().ShowError(ErrorBoxText(makeText()));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (...) {
    std::fprintf(stderr, "%s\n", fallback);
  }
}

}  // namespace

void ReportFailure(const QString& message) noexcept {
  // The fallback is made before the box is tried: a failing box says nothing more.
  QByteArray fallback;
  try {
    fallback = message.toLocal8Bit();
  } catch (...) {
  }
  ShowText([&] { return message; }, fallback.isEmpty() ? "error" : fallback.constData());
}

void ReportFailure(const std::exception& error) noexcept {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return ReportOutOfMemory();
  ShowText([&] { return CoreMessageText(error); }, error.what());
}

}  // namespace zil::ui
