#include <chrono>
#include <filesystem>

#include "surface/surface.h"
#include "surface/tests/scratch_dir.h"

namespace surface {
namespace {

namespace fs = std::filesystem;

using CommandTest = ScratchDirTest;

// The CP437 codes of a text row as read back from the screen, trailing blanks cut.
std::string RowText(Surface& s, int row) {
  std::string text;
  for (int col = 1; col <= s.cols; ++col) text.push_back(static_cast<char>(ReadScreenChar(s, row, col)));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(CommandTest, OutputAndErrorsAppearAtTheTextPosition) {
  int ticks = 0;
  s_.front_end.tick = [&](Surface&) { ++ticks; };
  // é is cut between two writes; € has no CP437 code; CR is dropped.
  RunCommand(s_,
             "printf 'hi\\n'; printf 'a\\tb\\r\\n\\303'; sleep 0.1; printf '\\251\\342\\202\\254!\\n'; "
             "echo oops 1>&2");
  EXPECT_EQ(RowText(s_, 1), "hi");
  EXPECT_EQ(RowText(s_, 2), "a       b");
  EXPECT_EQ(RowText(s_, 3), "\x82!");
  EXPECT_EQ(RowText(s_, 4), "oops");
  EXPECT_EQ(CursorRow(s_), 5);
  EXPECT_EQ(CursorColumn(s_), 1);
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(errors_.empty());
}

// The command is over when the shell is, though a job it started in the
// background still holds the output open.
TEST_F(CommandTest, ABackgroundJobDoesNotHoldTheCommandOpen) {
  const auto start = std::chrono::steady_clock::now();
  RunCommand(s_, "(sleep 20; echo late) & echo started");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(RowText(s_, 1), "started");
  EXPECT_EQ(CursorRow(s_), 2);
}

TEST_F(CommandTest, AFailingCommandShowsTheShellsMessageAndIsNoError) {
  RunCommand(s_, "no_such_command_here");
  EXPECT_NE(RowText(s_, 1).find("no_such_command_here"), std::string::npos);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CommandTest, CdChangesWhereLaterNamesResolve) {
  fs::create_directory("Work");
  testing_support::WriteWholeFile("Work/Notes.TXT", "inside\r\n");
  const fs::path top = fs::current_path();

  RunCommand(s_, "  cd WORK  ");
  EXPECT_EQ(fs::current_path(), top / "Work");
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "NOTES.TXT", FileMode::Input));
  EXPECT_EQ(ReadFileLine(s_, f), "inside");
  CloseFile(s_, f);

  RunCommand(s_, "CD");
  EXPECT_EQ(RowText(s_, 1), (top / "Work").string());
  RunCommand(s_, "cd nowhere");
  EXPECT_EQ(RowText(s_, 2), "Invalid directory");
  EXPECT_EQ(fs::current_path(), top / "Work");
  RunCommand(s_, "cd..");
  EXPECT_EQ(fs::current_path(), top);
  EXPECT_EQ(CursorRow(s_), 3);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CommandTest, PauseWaitsForAKey) {
  s_.keys.push_back("x");
  RunCommand(s_, "Pause");
  EXPECT_TRUE(s_.keys.empty());
  EXPECT_EQ(RowText(s_, 1), "Press any key to continue . . .");
  EXPECT_EQ(CursorRow(s_), 2);
  EXPECT_EQ(CursorColumn(s_), 1);
}

}  // namespace
}  // namespace surface
