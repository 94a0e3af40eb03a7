#pragma once
// What the dialogs of the UserDialogs interface are asked for and answer, apart from
// the interface itself, so that the file dialog can take a request without knowing
// which dialogs are in use.
#include <QString>
#include <QStringList>

#include "core/import_export/image_export.h"

namespace zil::ui {

// What a file dialog is asked for. Filter uses the "description|pattern|..." form;
// empty means no filter list (the initial name, such as "*.bmp", is the only narrowing).
struct FileRequest {
  QString Title;
  QString InitialName;
  QString Filter;
  QString DefaultSuffix;
  bool Multiple = false;
  // An open dialog also takes a single name that does not exist as typed: the caller
  // finds the file it means (a library name typed without its extension).
  bool AcceptTypedName = false;
  // A save dialog's default suffix follows the filter chosen in it, when that filter is
  // a single "*.ext" pattern: a name typed without an extension gets the chosen kind's.
  bool SuffixFromFilter = false;
};

// Where an export goes and in which file format.
struct ExportChoice {
  QString Folder;
  ExportFormat Format = ExportFormat::Bmp;
};

// What a dialog of two whole numbers asks for (the offsets of a range: dx and dy, x and y).
struct NumberPairRequest {
  QString Title;
  QString FirstLabel;
  QString SecondLabel;
  int First = 0;
  int Second = 0;
};

struct NumberRequest {
  QString Title;
  QString Label;
  int Value = 0;  // offered first
  int Minimum = 0;
  int Maximum = 0;
};

// One of a few named choices, such as the form of a sprite sheet's JSON file.
struct ChoiceRequest {
  QString Title;
  QString Label;
  QStringList Choices;
  int Current = 0;  // offered first
};

// A line of text, such as the program that edits images.
struct TextRequest {
  QString Title;
  QString Label;
  QString Value;  // offered first
};

// "desc|pattern|desc|pattern" (a FileRequest's Filter) as Qt's name filters
// ("desc (pattern);;...").
QString QtNameFilters(const QString& filter);

}  // namespace zil::ui
