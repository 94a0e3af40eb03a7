#pragma once
// ziledit's command line: `ziledit [LIBRARY...]`, with --help and --version.
#include <QStringList>

class QCommandLineParser;

namespace zil::ui {

// Gives `parser` ziledit's options and arguments, described in the user's language.
void DescribeCommandLine(QCommandLineParser& parser);

// True when `arguments` (the program's name first) ask for the help or the version:
// those are printed without a display, so no window system is needed for them.
bool AsksForHelpOrVersion(const QStringList& arguments);

// The libraries the command line names, taken from the application's arguments once the
// toolkit has taken out its own options. A wrong use (an unknown option) prints what is
// wrong, the usage line and where the help is on the standard error and ends the
// program with status 2, as zil does, so scripts tell it from a failure of the work.
QStringList LibraryArguments(const QStringList& arguments);

// Prints the help or the version that `arguments` ask for and ends the program. Needs
// a QCoreApplication; options of the window system among the arguments are ignored.
[[noreturn]] void ShowHelpOrVersion(const QStringList& arguments);

}  // namespace zil::ui
