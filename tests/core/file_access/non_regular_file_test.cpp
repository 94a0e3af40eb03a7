// Every reader of a file the user names refuses anything but a regular file at once, with
// a message naming it: a named pipe whose writer never writes must not make the editor
// wait, and a device without end must not be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_text.h"
#include "core/import_export/bitmap_import.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

struct Reader {
  const char* name;
  std::function<void(const std::string&)> read;
  // The message each gives for `path`.
  std::function<std::string(const std::string&)> message;
};

const Reader kReaders[] = {
    {"library",
     [](const std::string& path) {
       ImageLibrary doc;
       LoadLibrary(path, doc, nullptr);
     },
     [](const std::string& path) { return "cannot load " + path + ": not a regular file"; }},
    {"bitmap",
     [](const std::string& path) {
       Dib dib;
       dib.ReadBitmapFile(path);
     },
     [](const std::string& path) { return "Cannot open file " + path; }},
    {"import",
     [](const std::string& path) {
       ImageLibrary doc;
       ImportBitmapFile(doc, path, 252);
     },
     [](const std::string& path) { return "Cannot open file " + path; }},
    {"palette text",
     [](const std::string& path) {
       PaletteBytes palette{};
       LoadPaletteText(path, palette);
     },
     [](const std::string& path) { return PaletteUnreadableMessage(path); }},
};

// A named pipe whose writer stays open and never writes: a reader that reads from it
// would wait for ever. If one does, the writer is closed after a while, so the test fails
// instead of hanging.
class IdlePipe {
 public:
  explicit IdlePipe(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    writer_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // does not wait for a reader
    EXPECT_GE(writer_, 0);
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::seconds(20), [this] { return finished_; })) {
        waited_ = true;
        ::close(writer_);
        writer_ = -1;
      }
    });
  }
  ~IdlePipe() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    watchdog_.join();
    if (writer_ >= 0) ::close(writer_);
    EXPECT_FALSE(waited_) << "a reader waited for the pipe's writer";
  }

 private:
  int writer_ = -1;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool waited_ = false;
  std::thread watchdog_;
};

TEST(NonRegularFileTest, EveryReaderRefusesPipesDevicesAndFolders) {
  const test_support::TempFolder folder;
  const std::string pipe = folder.Path("idle.pipe");
  const IdlePipe writer(pipe);
  for (const std::string& path : {pipe, std::string("/dev/zero"), folder.Root()}) {
    for (const Reader& reader : kReaders) {
      SCOPED_TRACE(std::string(reader.name) + " " + path);
      try {
        reader.read(path);
        ADD_FAILURE() << "read";
      } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), reader.message(path));
      }
    }
  }
}

}  // namespace
}  // namespace zil
