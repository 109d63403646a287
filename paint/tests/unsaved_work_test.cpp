// What the paint program tells the window about work a close would lose.
#include <gtest/gtest.h>

#include "paint/core/pen.h"
#include "paint/core/startup.h"
#include "paint/core/unsaved_work.h"
#include "paint/paint_state.h"
#include "paint_run.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

struct StartedPaint {
  testing_support::ScratchFolder folder{"kalmoth-unsaved"};
  surface::Surface s;
  paint::PaintState p;

  explicit StartedPaint(const std::string& script) {
    surface::InitSurface(s);
    surface::HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(surface::ParseKeyScript(script, config.steps, error)) << error;
    config.snap_dir = folder.path + "/snaps";
    surface::AttachHeadless(s, std::move(config));
    // A macro name keeps the title screen away; the macro itself need not exist.
    paint::StartUp(s, p, folder.path + "/NONE.MAC");
  }
  bool Asks() const { return s.unsaved_work && s.unsaved_work(); }
};

TEST(UnsavedWork, AFreshPictureAndPenMovesHoldNoWorkADrawnPixelDoes) {
  StartedPaint run("");
  EXPECT_FALSE(run.Asks());
  paint::MovePen(run.s, run.p, surface::ExtendedKey(surface::scan::kRight));  // Move mode: no trace
  EXPECT_FALSE(run.Asks());
  paint::TogglePenCursor(run.s, run.p);
  surface::SetPixel(run.s, 100, 100, 12);
  paint::TogglePenCursor(run.s, run.p);
  EXPECT_TRUE(run.Asks());
  // Once the whole picture is saved (or loaded) it is safe again.
  paint::NotePictureKept(run.s, run.p);
  EXPECT_FALSE(run.Asks());
}

TEST(UnsavedWork, AnEditedTileIsWorkUntilItIsKept) {
  StartedPaint run("");
  run.p.patterns.tiles[3][5] ^= 0xFF;
  EXPECT_TRUE(run.Asks());
  paint::NoteTilesKept(run.p);
  EXPECT_FALSE(run.Asks());
}

// A whole-screen save through the S command makes the picture safe; a save of
// part of it does not.
TEST(UnsavedWork, SavingTheWholeScreenKeepsThePicture) {
  const PaintRun run = RunPaint(kPastTitle + "D <Right> <Right> S PIC <Enter> X n y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(run.Has("PIC.EGA"));
}

}  // namespace
}  // namespace paint_test
