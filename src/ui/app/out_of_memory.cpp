#include "ui/app/out_of_memory.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ui/app/user_dialogs.h"

namespace zil::ui {

namespace {

// Enough for the toolkit to lay out and run a message box when nothing else is left.
constexpr std::size_t kReserveBytes = 4u << 20;

// The standard error gets it untranslated: writing it there must not allocate.
constexpr char kMessageUtf8[] = QT_TRANSLATE_NOOP("OutOfMemory", "Not enough memory: the action was not completed.");

void* reserve = nullptr;
bool reporting = false;

void ReleaseReserve() noexcept {
  std::free(reserve);
  reserve = nullptr;
}

void WriteToStandardError() noexcept {
  std::fputs(kMessageUtf8, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A literal's text lives in the program itself: the string and its copies allocate
// nothing. A translation is made once, at start-up, and then only copied.
QString& PreparedMessage() {
  static QString message = QStringLiteral("Not enough memory: the action was not completed.");
  return message;
}

}  // namespace

const QString& OutOfMemoryMessage() { return PreparedMessage(); }

void PrepareOutOfMemoryReports() {
  PreparedMessage() = QCoreApplication::translate("OutOfMemory", kMessageUtf8);
  ReserveMemoryForReports();
}

void ReserveMemoryForReports() {
  if (reserve != nullptr) return;
  reserve = std::malloc(kReserveBytes);
  // Touched, so the pages are really the process's and not only promised.
  if (reserve != nullptr) std::memset(reserve, 0, kReserveBytes);
}

void ReportOutOfMemory() noexcept {
  if (reporting) {  // the box of an earlier report is open, or failed while opening
    WriteToStandardError();
    return;
  }
  reporting = true;
  ReleaseReserve();
  try {
    Dialogs().ShowError(OutOfMemoryMessage());
  } catch (...) {
    WriteToStandardError();
  }
  ReserveMemoryForReports();
  reporting = false;
}

}  // namespace zil::ui
