#include <chrono>
#include <deque>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "surface/headless/headless.h"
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
  RunCommand(s_, "(sleep 20; echo late) & echo started");
  // Had the command waited for the job, the job's line would show.
  EXPECT_EQ(RowText(s_, 1), "started");
  EXPECT_EQ(RowText(s_, 2), "");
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

// The line reaches the shell in UTF-8 and its output comes back in CP437, and
// a folder named in CP437 is the one the system spells in UTF-8.
TEST_F(CommandTest, LinesAndNamesReachTheSystemInItsOwnSpelling) {
  fs::create_directory("café");
  RunCommand(s_, "echo 'h\x82llo \xC9\xCD\xBB'");
  EXPECT_EQ(RowText(s_, 1), "h\x82llo \xC9\xCD\xBB");
  RunCommand(s_, "cd CAF\x82");
  EXPECT_EQ(fs::current_path().filename(), "café");
  ASSERT_TRUE(WriteFileBytes(s_, "r\x82sum\x82.txt", {}));
  RunCommand(s_, "ls");
  EXPECT_EQ(RowText(s_, 2), "r\x82sum\x82.txt");
  EXPECT_TRUE(errors_.empty());
}

// Processes of a group still running; one that has ended but waits for its
// parent to collect it does not count.
int RunningInGroup(int group) {
  int running = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = testing_support::ReadWholeFile(entry.path().string() + "/stat");
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 1));
    char state = 0;
    int parent = 0, pgrp = 0;
    fields >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z' && state != 'X') ++running;
  }
  return running;
}

// Commands given keys through the headless front end, as a program's are.
class CommandKeysTest : public CommandTest {
 protected:
  // A surface of its own for each case, with the script's keys.
  void Attach(std::string_view script) {
    s_ = Surface{};
    InitSurface(s_);
    s_.on_error = [this](int code) { errors_.push_back(code); };
    HeadlessConfig config;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(script, config.steps, error)) << error;
    AttachHeadless(s_, std::move(config));
  }
  // Runs the command; the seconds it took.
  double Timed(std::string_view command) {
    const auto start = std::chrono::steady_clock::now();
    RunCommand(s_, command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

// Ctrl+C or Ctrl+Break ends a command at once; one that ignores SIGINT is
// killed a moment later with all it started, or at once on a second Ctrl+C.
// A command that was not ended would show "late" after its sleep.
TEST_F(CommandKeysTest, CtrlCOrCtrlBreakStopsACommand) {
  struct Case {
    const char* what;
    const char* keys;
    const char* command;
  };
  const Case cases[] = {
      {"Ctrl+C", "<Ctrl-C>", "sleep 30; echo late"},
      {"Ctrl+Break", "<Ctrl-Break>", "sleep 30; echo late"},
      {"a command that ignores the interrupt", "<Ctrl-C>", "trap '' INT; sleep 30 & sleep 30; echo late"},
      {"a second Ctrl+C", "<Ctrl-C> <Ctrl-C>", "trap '' INT; sleep 30; echo late"},
  };
  double ignoring_seconds = 0, second_seconds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Attach(c.keys);
    const double seconds = Timed(std::string("echo $$ >pid; ") + c.command);
    if (&c == &cases[2]) ignoring_seconds = seconds;
    if (&c == &cases[3]) second_seconds = seconds;
    EXPECT_EQ(RowText(s_, 1), "^C");
    EXPECT_EQ(RowText(s_, 2), "");
    // Nothing of the command's process group is left running (a killed one may take a moment to go).
    const int group = std::stoi(testing_support::ReadWholeFile("pid"));
    for (int tries = 0; tries < 1500 && RunningInGroup(group) > 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(RunningInGroup(group), 0);
    EXPECT_TRUE(errors_.empty());
  }
  // The second Ctrl+C does not wait out the grace the first one gives: the two
  // runs are compared with each other, so a busy machine slows both alike.
  EXPECT_LT(second_seconds, ignoring_seconds);
}

// A command that asks gets its answer from the keys, echoed as typed, a line
// at a time; Ctrl+Z ends its input. Each case waits out the keyboard's delay
// at the command's start: they are cases of their own, so that ctest runs
// them side by side.
struct AnswerCase {
  const char* name;
  const char* keys;
  const char* command;
  std::vector<std::string> rows;
  std::deque<KeyString> left;  // the keys left for the next reader, in order
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CommandKeysAnswer : public CommandKeysTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CommandKeysAnswer, KeysAnswerACommandThatReads) {
  const AnswerCase& c = GetParam();
  Attach(c.keys);
  RunCommand(s_, c.command);
  for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(RowText(s_, static_cast<int>(i) + 1), c.rows[i]) << i;
  EXPECT_EQ(RowText(s_, static_cast<int>(c.rows.size()) + 1), "");
  EXPECT_EQ(s_.keys, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandKeysAnswer,
    ::testing::Values(
        AnswerCase{"ReadAnswered", "hello <Enter>", "read x; echo got $x", {"hello", "got hello"}, {}},
        AnswerCase{
            "BackspaceTakesACharacterBack", "helloo <BkSp> <Enter>", "read x; echo got $x", {"hello", "got hello"}, {}},
        AnswerCase{"AnAnswerInCp437ReachesTheCommandInUtf8",
                   "caf\xc3\xa9 <Enter>",
                   "read x; printf %s \"$x\" | od -An -tx1",
                   {"caf\x82", " 63 61 66 c3 a9"},
                   {}},
        AnswerCase{"CtrlZEndsTheInput",
                   "one <Enter> <wait 0.5> two <Ctrl-Z>",
                   "cat; echo end",
                   {"one", "one", "two^Z", "twoend"},
                   {}},
        // The lines the command did not read are there for the next reader, in order.
        AnswerCase{"KeysThatWereNotReadGoToTheNextReader",
                   "a <Enter> b <Enter> c",
                   "read x; sleep 1; echo got $x",
                   {"a", "b", "got a"},
                   {"b", "\r", "c"}}),
    [](const ::testing::TestParamInfo<AnswerCase>& answer) { return std::string(answer.param.name); });

// A command that reads nothing runs as it would without keys: what is typed
// while it runs is taken off the display when it ends and handed on.
TEST_F(CommandKeysTest, ACommandThatReadsNothingIsNotDisturbed) {
  Attach("a <Space> b");
  RunCommand(s_, "sleep 1; echo done; echo $? >status");
  EXPECT_EQ(RowText(s_, 1), "done");
  EXPECT_EQ(RowText(s_, 2), "");
  EXPECT_EQ(CursorRow(s_), 2);
  EXPECT_EQ(CursorColumn(s_), 1);
  EXPECT_EQ(testing_support::ReadWholeFile("status"), "0\n");
  EXPECT_EQ(s_.keys, (std::deque<KeyString>{"a", " ", "b"}));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace surface
