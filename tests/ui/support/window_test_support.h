#pragma once
// Shared pieces of the window tests: dialogs that answer from queues, a main window
// fixture and small image entries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QMouseEvent>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/image_entry.h"
#include "support/library_builders.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/image_grid.h"

namespace zil::ui::test {

using zil::test_support::EntryFromRows;
using zil::test_support::SolidEntry;

// Answers every dialog from what the test queued and records what was shown.
// An unexpected question answers No, an unexpected file dialog is cancelled.
class FakeDialogs : public UserDialogs {
 public:
  std::deque<bool> Answers;
  std::deque<QStringList> OpenAnswers;
  std::deque<QString> SaveAnswers;
  std::deque<ExportChoice> ExportAnswers;
  QStringList Questions;
  QStringList Errors;
  QStringList Messages;
  std::vector<FileRequest> FileRequests;

  // The default button each question was asked with, in the order of Questions.
  std::vector<DefaultButton> QuestionDefaults;

  bool AskYesNo(const QString&, const QString& text, DefaultButton defaultButton) override {
    Questions << text;
    QuestionDefaults.push_back(defaultButton);
    return Pop(Answers, false);
  }
  // Runs while an error box would be up (a real one runs events meanwhile).
  std::function<void()> WhileErrorShows;
  void ShowError(const QString& text) override {
    Errors << text;
    if (WhileErrorShows) WhileErrorShows();
  }
  void ShowMessage(const QString& text) override { Messages << text; }
  QStringList OpenFileNames(const FileRequest& request) override {
    FileRequests.push_back(request);
    return Pop(OpenAnswers, QStringList());
  }
  QString SaveFileName(const FileRequest& request) override {
    FileRequests.push_back(request);
    return Pop(SaveAnswers, QString());
  }
  // The colour dialog answers from its own queue (cancelled when empty) and records
  // the colour it started on.
  std::deque<std::optional<QColor>> ColorAnswers;
  std::vector<QColor> ColorStarts;
  std::optional<QColor> PickColor(const QColor& initial) override {
    ColorStarts.push_back(initial);
    return Pop(ColorAnswers, std::optional<QColor>());
  }
  std::optional<ExportChoice> ChooseExportFolder() override {
    if (ExportAnswers.empty()) return std::nullopt;
    ExportChoice choice = ExportAnswers.front();
    ExportAnswers.pop_front();
    return choice;
  }
  // The number pair dialog answers from its own queue (cancelled when empty).
  std::deque<std::optional<std::pair<int, int>>> PairAnswers;
  std::vector<NumberPairRequest> PairRequests;
  std::optional<std::pair<int, int>> AskNumberPair(const NumberPairRequest& request) override {
    PairRequests.push_back(request);
    return Pop(PairAnswers, std::optional<std::pair<int, int>>());
  }
  // The number question answers from its own queue; when it is empty the number offered
  // is taken, as Return would take it.
  std::deque<std::optional<int>> NumberAnswers;
  std::vector<NumberRequest> NumberRequests;
  std::optional<int> AskNumber(const NumberRequest& request) override {
    NumberRequests.push_back(request);
    return Pop(NumberAnswers, std::optional<int>(request.Value));
  }
  // The choice answers from its own queue; when it is empty the choice offered is
  // taken, as Return would take it.
  std::deque<std::optional<int>> ChoiceAnswers;
  std::vector<ChoiceRequest> ChoiceRequests;
  std::optional<int> AskChoice(const ChoiceRequest& request) override {
    ChoiceRequests.push_back(request);
    return Pop(ChoiceAnswers, std::optional<int>(request.Current));
  }
  // The text question answers from its own queue; a null text, or an empty queue,
  // cancels (QString("") answers an empty text).
  std::deque<QString> TextAnswers;
  std::vector<TextRequest> TextRequests;
  std::optional<QString> AskText(const TextRequest& request) override {
    TextRequests.push_back(request);
    const QString answer = Pop(TextAnswers, QString());
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
  // The restore question answers from its own queue (restore when empty).
  std::deque<bool> RestoreAnswers;
  QStringList RestoreQuestions;
  bool AskRestore(const QString& text) override {
    RestoreQuestions << text;
    return Pop(RestoreAnswers, true);
  }

 private:
  template <typename T>
  static T Pop(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

// A fresh main window with its eight hidden list windows and the fake dialogs.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDialogs(&dialogs);
    main = std::make_unique<MainWindow>();
  }
  void TearDown() override {
    main.reset();
    SetDialogs(nullptr);
  }

  // New, returning the window it showed.
  LibraryWindow* OpenNew() {
    LibraryWindow* window = main->firstFreeWindow();
    main->newLibrary();
    return window;
  }
  // New, with three saved images of widths that need no row padding, offsets and pixels
  // of their own, and a palette of distinct colours.
  LibraryWindow* OpenNewWithThreeImages() {
    LibraryWindow* window = OpenNew();
    window->document().replacePalette(test_support::PatternPalette());
    window->document().appendEntries({test_support::MakeEntry(8, 5, 3, -2, 1), test_support::MakeEntry(12, 3, -4, 6, 2),
                                      test_support::MakeEntry(4, 7, 0, 0, 3)});
    window->document().setSaved(true);
    return window;
  }
  // Lets the work of every window's document end (loads, saves, imports), and the
  // libraries waiting to be opened open.
  void WaitForWork() {
    while (main->isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  FakeDialogs dialogs;
  std::unique_ptr<MainWindow> main;
};

// A control of a window, found by its object name; a missing one fails the test.
template <typename Control>
Control* Find(const QObject* window, const char* name) {
  Control* control = window->findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) ADD_FAILURE() << "no control named " << name;
  return control;
}

// A press and a release of the left button on a window's grid, as the grid reports them.
inline void PressGrid(LibraryWindow* window) {
  emit Find<ImageGrid>(window, "ImgGrid")->MouseDown(Qt::LeftButton, Qt::NoModifier);
}
inline void ReleaseGrid(LibraryWindow* window, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  emit Find<ImageGrid>(window, "ImgGrid")->MouseUp(Qt::LeftButton, modifiers);
}

// A double click on a control, as the mouse gives it.
inline void DoubleClick(QWidget* control) {
  QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(control, &event);
}

inline std::vector<ImageEntry> Entries(ImageEntry entry) {
  std::vector<ImageEntry> entries;
  entries.push_back(std::move(entry));
  return entries;
}

// Gives a window's library `count` entries whose PX is their index, as a library
// just loaded from a file: saved.
inline void FillLibrary(LibraryWindow& window, int count) {
  std::vector<ImageEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(SolidEntry(8, 4, 1, i, -i));
  window.document().appendEntries(std::move(entries));
  window.document().setSaved(true);
}

// A window's path as the core's file functions take it.
inline std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Each image's (PX, PY), in order.
using PxPyList = std::vector<std::pair<int, int>>;
inline PxPyList OffsetsIn(const LibraryDocument& document) {
  PxPyList pairs;
  for (const ImageEntry& e : document.library().Entries()) pairs.emplace_back(e.PX, e.PY);
  return pairs;
}

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }
  // Writes a file of the folder and returns its path.
  QString Write(const QString& name, const QByteArray& bytes) const;
  const QString& Path() const { return path_; }

 private:
  QString path_;
};

// Sends a drag of `urls` entering `target` and, when it was accepted, the drop; true when
// the drop was accepted.
bool Drop(QWidget* target, const QList<QUrl>& urls);
// The same with local files.
bool DropFiles(QWidget* target, const QStringList& paths);

}  // namespace zil::ui::test
