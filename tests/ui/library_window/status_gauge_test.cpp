// The list window's progress gauge shows only while work runs: not in a new, restored or
// loaded window, and never after a job has ended.
#include <QFile>
#include <functional>

#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_snapshot.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/progress_gauge.h"

namespace zil::ui::test {
namespace {

class StatusGauge : public WindowTest {
 protected:
  bool GaugeShown(LibraryWindow* window) { return !Find<ProgressGauge>(window, "ggProgress")->isHidden(); }
  int PanelHeight(LibraryWindow* window) { return Find<QWidget>(window, "pnlStatus")->maximumHeight(); }

  TempDir dir;
};

TEST_F(StatusGauge, NoGaugeInANewARestoredOrALoadedWindow) {
  const QString path = dir.File("three.zil");
  ImageLibrary library;
  for (int i = 0; i < 3; ++i) library.Append(SolidEntry(8, 4, 1, i));
  ASSERT_NO_THROW(SaveLibrary(QFile::encodeName(path).toStdString(), library));

  const struct {
    const char* name;
    std::function<void(LibraryWindow&)> show;
  } cases[] = {
      {"new", [](LibraryWindow& window) { window.showNew(); }},
      {"restored",
       [&](LibraryWindow& window) {
         window.showRecovered(RecoverySnapshot{{"restored", "", 1'700'000'000, std::nullopt}, library});
       }},
      {"loaded", [&](LibraryWindow& window) { window.showLoading(path); }},
  };
  for (const auto& c : cases) {
    LibraryWindow* window = main->firstFreeWindow();
    ASSERT_NE(window, nullptr);
    c.show(*window);
    WaitForWork();
    ASSERT_TRUE(window->isVisible()) << c.name;
    EXPECT_FALSE(GaugeShown(window)) << c.name;
    EXPECT_EQ(PanelHeight(window), 60) << c.name;
  }
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A job that ends without telling its gauge's end still takes the gauge with it, and an
// end told twice shrinks the panel once.
TEST_F(StatusGauge, EveryJobsEndHidesTheGaugeOnce) {
  LibraryWindow* window = OpenNew();
  LibraryFileJobs& jobs = window->jobs();
  emit jobs.progressStarted(0, 9);
  emit jobs.progressStarted(0, 19);  // begun again: the panel grows once
  EXPECT_TRUE(GaugeShown(window));
  EXPECT_EQ(PanelHeight(window), 89);
  emit jobs.finished(true, QString());
  EXPECT_FALSE(GaugeShown(window));
  EXPECT_EQ(PanelHeight(window), 60);

  emit jobs.progressStarted(0, 9);
  emit jobs.progressEnded();
  emit jobs.finished(true, QString());
  EXPECT_FALSE(GaugeShown(window));
  EXPECT_EQ(PanelHeight(window), 60);
}

}  // namespace
}  // namespace zil::ui::test
