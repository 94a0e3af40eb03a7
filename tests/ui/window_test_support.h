#pragma once
// Shared pieces of the window tests: dialogs that answer from queues, a main window
// fixture and small image entries.
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/image_entry.h"
#include "ui/library_window.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace zil::ui::test {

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

  bool AskYesNo(const QString&, const QString& text) override {
    Questions << text;
    return Pop(Answers, false);
  }
  void ShowError(const QString& text) override { Errors << text; }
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
    LibraryWindow* window = main->FindFreeWindow();
    main->BtnNewClick();
    return window;
  }

  FakeDialogs dialogs;
  std::unique_ptr<MainWindow> main;
};

// A width x height entry whose every pixel is `index`.
inline ImageEntry MakeEntry(int width, int height, std::uint8_t index = 1, int px = 0, int py = 0) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(px);
  entry.PY = static_cast<std::int16_t>(py);
  entry.Pixels = PixelBuilder(entry.PixelSize(), index).Freeze();
  return entry;
}

// Fills a window's library with `count` entries whose PX is their index, then lays
// the grid out again.
inline void FillLibrary(LibraryWindow& window, int count) {
  for (int i = 0; i < count; ++i) window.Library.Append(MakeEntry(8, 4, 1, i, -i));
  window.UpdateGridSize();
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

}  // namespace zil::ui::test
