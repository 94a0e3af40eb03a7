/*
 * Builds one description of ziledit's options, which each of three entry points gives to a fresh
 * parser. One checks for help or version before any display exists, one returns the library paths
 * or ends the program with status 2, and one prints the help or version and ends it.
 */
#include "ui/app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/app/user_dialogs.h"

namespace zil::ui {

void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(AppTitle());
  // Single-dash options are long ones, as the toolkit's own (-platform, -style) are.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("library"),
      QCoreApplication::translate("CommandLine", "Library files (.ZIL) to open, each in a window of its own."),
      QStringLiteral("[LIBRARY...]"));
}

bool AsksForHelpOrVersion(const QStringList& arguments) {
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.parse(arguments);  // an unknown option stops nothing here: it is refused later
  return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
         parser.isSet(QStringLiteral("version"));
}

QStringList LibraryArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  // parse() returns false on a wrong use instead of ending the program, so the message and the
  // status 2 below are chosen here.
  if (parser.parse(arguments)) return parser.positionalArguments();
  const QString program = QCoreApplication::applicationName();
  const QString text =
      QStringLiteral("%1: %2\n").arg(program, parser.errorText()) +
      QCoreApplication::translate("CommandLine", "usage: %1 [options] [LIBRARY...]\nsee '%1 --help'\n").arg(program);
  std::fputs(text.toLocal8Bit().constData(), stderr);
  std::exit(2);
}

void ShowHelpOrVersion(const QStringList& arguments) {
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.parse(arguments);
  // showVersion() ends the program, so the help is printed only when no version was asked for;
  // showHelp(0) ends with status 0.
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  parser.showHelp(0);
}

}  // namespace zil::ui
