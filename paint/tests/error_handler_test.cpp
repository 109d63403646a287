// The error handler's three branches, called as the surface calls it.
#include <gtest/gtest.h>

#include <cerrno>

#include "paint/core/error_handler.h"
#include "paint/paint_state.h"
#include "paint_run.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

// A graphics page driven by a key script, with the paint program's handler installed.
struct HandlerRig {
  surface::Surface s;
  paint::PaintState p;
  std::string dir;

  HandlerRig(const std::string& script, const std::string& snap_dir) : dir(snap_dir) {
    surface::InitSurface(s);
    surface::HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(surface::ParseKeyScript(script, config.steps, error)) << error;
    config.snap_dir = dir + "/snaps";
    surface::AttachHeadless(s, std::move(config));
    surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
    surface::SetTextGrid(s, 80, 43);
    paint::InstallErrorHandler(s, p);
  }
};

TEST(ErrorHandler, FileAndIndexErrorsSetFlagFiveAndReadNoKey) {
  for (const int code : {53, 52, 64, 9}) {
    const testing_support::ScratchFolder folder("kalmoth-err");
    HandlerRig rig("a", folder.path);
    surface::ReportError(rig.s, code);
    EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::File) << code;
    EXPECT_EQ(surface::WaitKeys(rig.s), "a") << code;
  }
}

struct PrinterCase {
  int code;
  const char* key;
  paint::ErrorFlag flag;
};

class PrinterErrors : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterErrors, AskOnTheStatusLineAndSetOneForEscElseTwo) {
  const PrinterCase& c = GetParam();
  const testing_support::ScratchFolder folder("kalmoth-err");
  HandlerRig rig(std::string("<snap asked> ") + c.key + " a", folder.path);
  surface::SetColors(rig.s, 7);
  surface::ReportError(rig.s, c.code);
  EXPECT_EQ(rig.p.error_flag, c.flag);
  const std::vector<std::string> asked = testing_support::SnapshotText(rig.dir, "asked");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], "Printer is off line. Strike any key to continue program." + std::string(24, ' '));
  // The message is cleared again, and exactly one key was taken.
  for (int x = 0; x < 640; ++x) EXPECT_EQ(surface::ReadPixel(rig.s, x, 4), 0);
  EXPECT_EQ(surface::WaitKeys(rig.s), "a");
}

INSTANTIATE_TEST_SUITE_P(Table, PrinterErrors,
                         ::testing::Values(PrinterCase{24, "<Esc>", paint::ErrorFlag::PrinterEsc},
                                           PrinterCase{25, "x", paint::ErrorFlag::PrinterOther},
                                           PrinterCase{27, "<Enter>", paint::ErrorFlag::PrinterOther},
                                           PrinterCase{57, "<F1>", paint::ErrorFlag::PrinterOther},
                                           PrinterCase{68, "<Esc>", paint::ErrorFlag::PrinterEsc}));

TEST(ErrorHandler, PrinterMessageIsAnsweredByAPlayingMacro) {
  const testing_support::ScratchFolder folder("kalmoth-err");
  const std::string dir = folder.path;
  HandlerRig rig("a", dir);
  testing_support::WriteWholeFile(dir + "/ANSWER.MAC", "\x1b");
  // The macro is named by its full path so that the test needs no change of directory.
  rig.p.macro.name = dir + "/ANSWER.MAC";
  surface::ReportError(rig.s, 24);
  EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::PrinterEsc);
  EXPECT_EQ(surface::WaitKeys(rig.s), "a");
}

TEST(ErrorHandler, MacroThatFailsWhileAnsweringIsStoppedInsteadOfLoopingForever) {
  const testing_support::ScratchFolder folder("kalmoth-err");
  HandlerRig rig("<snap disk> a b", folder.path);
  // A macro whose every read fails, as on a failing disk: reading the
  // process's own memory at address 0 gives EIO.
  paint::MacroPlayback& macro = rig.p.macro;
  macro.name = "FAILING.MAC";
  macro.file.stream = std::fopen("/proc/self/mem", "rb");
  ASSERT_NE(macro.file.stream, nullptr);
  macro.file.mode = surface::FileMode::Random;
  macro.file.record_length = 1;
  macro.file.read_only = true;
  macro.length = 1000000000;  // deep enough that unbounded nesting would overflow the stack
  macro.position = 1;
  surface::ReportError(rig.s, 24);
  EXPECT_TRUE(rig.p.macro.name.empty());
  // The disk's failure is a disk error, not the printer's: it is shown and
  // takes one key; the failed read then answers the printer's question.
  const std::vector<std::string> shown = testing_support::SnapshotText(rig.dir, "disk");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Trimmed(shown[0]), "Disk media error (disk error 72). Strike any key to continue program.");
  EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::PrinterOther);
  EXPECT_EQ(surface::WaitKeys(rig.s), "b");
}

// A full or failing disk must not end the program and lose the picture: the
// number is shown, the keyboard answers, and the command goes on as after a
// file error. A playing macro stops, since its next keys assume the file worked.
TEST(ErrorHandler, DiskErrorsAreShownAnsweredFromTheKeyboardAndStopTheMacro) {
  struct Case {
    int code;
    int os_error;
    const char* shown;
  };
  const Case cases[] = {
      {61, ENOSPC, "Disk full (disk error 61). Strike any key to continue program."},
      {70, EACCES, "No permission (disk error 70). Strike any key to continue program."},
      {70, EROFS, "Read-only disk (disk error 70). Strike any key to continue program."},
      {72, 0, "Disk media error (disk error 72). Strike any key to continue program."},
      {75, EISDIR, "Path/File access error (disk error 75). Strike any key to continue program."},
      {76, ENOTDIR, "Path not found (disk error 76). Strike any key to continue program."},
  };
  for (const auto& [code, os_error, text] : cases) {
    const testing_support::ScratchFolder folder("kalmoth-err");
    HandlerRig rig("<snap shown> <Space> a", folder.path);
    testing_support::WriteWholeFile(folder.path + "/NEXT.MAC", "xyz");
    rig.p.macro.name = folder.path + "/NEXT.MAC";
    surface::ReportErrorWithCause(rig.s, code, os_error);
    EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::File) << code;
    EXPECT_TRUE(rig.p.macro.name.empty()) << code;
    const std::vector<std::string> shown = testing_support::SnapshotText(rig.dir, "shown");
    ASSERT_FALSE(shown.empty()) << code;
    EXPECT_EQ(Trimmed(shown[0]), text);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(surface::ReadPixel(rig.s, x, 4), 0) << code;
    EXPECT_EQ(surface::WaitKeys(rig.s), "a") << code;
  }
}

TEST(ErrorHandlerDeathTest, OtherErrorsShowTheNumberWaitForTheKeyboardAndEnd) {
  for (const int code : {5, 6, 51}) {
    const testing_support::ScratchFolder folder("kalmoth-err");
    const std::string dir = folder.path;
    EXPECT_EXIT(
        {
          HandlerRig rig("<snap waiting> <Space>", dir);
          // A playing macro must not answer: the handler reads the keyboard itself.
          rig.p.macro.name = dir + "/NONE.MAC";
          surface::MoveCursor(rig.s, 5, 1);
          surface::ReportError(rig.s, code);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(testing_support::SnapshotText(dir, "waiting").empty()) << code;
    EXPECT_EQ(Trimmed(testing_support::SnapshotText(dir, "end").at(4)),
              "Error number is:  " + std::to_string(code) + " .Strike any key...");
  }
}

}  // namespace
}  // namespace paint_test
