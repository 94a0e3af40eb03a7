#pragma once
// Running out of memory is reported without asking for memory: the message is a
// constant, a reserve taken at start-up is given back just before the box is shown,
// and when even the box cannot be shown the message goes to the standard error.
#include <QString>

namespace zil::ui {

// The message of every edit that ran out of memory. A copy of it allocates nothing.
const QString& OutOfMemoryMessage();

// Prepares the message in the user's language (after the translator is installed) and
// takes the reserve. The editor calls it once at start-up.
void PrepareOutOfMemoryReports();

// Takes the reserve that a report of running out of memory gives back to the toolkit.
// Every report takes it again when it can.
void ReserveMemoryForReports();

// Shows OutOfMemoryMessage() in the error box; never throws. A report that itself runs
// out of memory, or one raised while the box is open, writes the message to stderr.
void ReportOutOfMemory() noexcept;

}  // namespace zil::ui
