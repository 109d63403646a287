// Every save of both programs made to fail at each of its file operations in
// turn, through the file layer's made failures (--fail-file=KIND:N): the old
// file stays whole under every name it has, the program shows its message and
// goes on to its end, and no temporary or backup is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "surface/testing/program_run.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchFolder;
using testing_support::SnapshotText;
using testing_support::WriteWholeFile;

// The error numbers the programs are given for a made failure.
constexpr int kDiskMediaError = 72;
constexpr int kDiskFull = 61;
// More than any save here makes of one kind of operation.
constexpr int kMostOperations = 40;

const char kEditorSettings[] = "7\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n25\r\n";
const char kEditorMessage[] = "Error accessing output.  Strike [Esc] to exit, any other key to continue.";

// A pattern file no default gives, whose chart border (character 30) is no
// digit, so that writing it back at quit changes it to "0".
std::string PatternFile(char border) {
  std::string file = "24 PIN" + std::string(23, ' ') + border + "CP";
  for (int t = 1; t <= 20; ++t) {
    for (int i = 0; i < 32; ++i) file += static_cast<char>((t * 37 + i * 11) & 0xFF);
  }
  return file;
}

// One save of one program and what a run must show when it fails.
struct Save {
  std::string name;
  std::string exe;
  std::string script;              // <snap failed> where the program asks for the key that answers its message
  std::string target;              // the file saved
  std::string before;              // its contents before the run
  std::string saved;               // and after a save that worked (empty: what a run without failures saves)
  std::vector<std::string> links;  // more names of the target, made as hard links
  // Opens and closes of the target before the save: the start-up read, and
  // for the editor's settings the look at whether they changed.
  int reads_before = 0;
  // Written after the save, so that it shows the program went on (empty: nothing).
  std::string later_file;
  std::string later_contents;
  int status_after_failure = 0;
  // The message shown for an error number, and whether it is on row 1 or
  // anywhere on the screen (printed at the text position, it may wrap).
  std::string (*message)(int code) = nullptr;
  bool on_row_one = true;
};

std::string EditorMessage(int) { return kEditorMessage; }
std::string PaintMessage(int code) {
  const std::string what = code == kDiskFull ? "Disk full" : "Disk media error";
  return what + " (disk error " + std::to_string(code) + "). Strike any key to continue program.";
}

std::vector<Save> Saves() {
  const std::string editor_text = "<Space> E one <Enter> two <Enter> three <Esc> S <Ctrl-Y> NOTE.TXT <Enter> ";
  Save text;
  text.name = "EditorText";
  text.exe = RONDELY_EXE;
  text.script = editor_text + "<snap failed> <Space> Q y";
  text.target = "NOTE.TXT";
  text.before = "old text\r\n";
  text.saved = "one\r\ntwo\r\nthree\r\n";
  text.later_file = "rondely.cnf";
  text.later_contents = kEditorSettings;
  text.message = EditorMessage;

  Save linked = text;
  linked.name = "EditorTextWithASecondLink";
  linked.links = {"COPY.TXT"};

  Save settings;
  settings.name = "EditorSettings";
  settings.exe = RONDELY_EXE;
  settings.script = "<Space> E <Ins> <Esc> Q y <snap failed> <Space>";
  settings.target = "rondely.cnf";
  settings.before = kEditorSettings;
  settings.saved = "7\r\n0\r\n7\r\n0\r\n-1\r\n\"N\"\r\n25\r\n";
  settings.reads_before = 2;
  settings.message = EditorMessage;

  Save patterns;
  patterns.name = "PaintPatternFile";
  patterns.exe = KALMOTH_EXE;
  patterns.script = "<Space> x n y <snap failed> <Space>";
  patterns.target = "KALMOTH.PAT";
  patterns.before = PatternFile('Z');
  patterns.saved = PatternFile('0');
  patterns.reads_before = 1;
  // The paint program shows a disk error on the status line and then ends as asked.
  patterns.message = PaintMessage;

  // A picture with a few pen strokes, saved over an older file.
  Save picture;
  picture.name = "PaintPicture";
  picture.exe = KALMOTH_EXE;
  picture.script = "<Space> d <Right> <Right> <Down> <Down> <Left> m <Up> s PIC <Enter> <snap failed> <Space> x n y";
  picture.target = "PIC.EGA";
  picture.before = "an older picture";
  picture.message = PaintMessage;
  return {text, linked, settings, patterns, picture};
}

struct Fault {
  std::string kind;
  int code;
};

std::vector<Fault> Faults() {
  return {{"open", kDiskMediaError},
          {"write", kDiskMediaError},
          {"full", kDiskFull},
          {"close", kDiskMediaError},
          {"rename", kDiskMediaError}};
}

// Names in the folder that the run made and left: temporaries and backups are hidden names.
std::vector<std::string> HiddenEntries(const std::string& dir) {
  std::vector<std::string> hidden;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with('.')) hidden.push_back(name);
  }
  return hidden;
}

std::string ScreenText(const std::string& dir, const std::string& snap, bool row_one) {
  const std::vector<std::string> rows = SnapshotText(dir, snap);
  if (row_one) return rows.empty() ? std::string() : rows[0];
  std::string all;
  for (const std::string& row : rows) all += row;
  return all;
}

// Test output names a case by its save and fault.
void PrintTo(const Save& save, std::ostream* os) { *os << save.name; }
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.kind; }

class SaveFailure : public ::testing::TestWithParam<std::tuple<Save, Fault>> {};

TEST_P(SaveFailure, EachOperationOfTheSaveFailsWithTheOldFileKept) {
  const auto& [save, fault] = GetParam();
  // Opens and closes of the start-up read come first and are not the save's.
  const bool counted_in_reads = fault.kind == "open" || fault.kind == "close";
  const int first = 1 + (counted_in_reads ? save.reads_before : 0);
  std::string saved = save.saved;
  if (saved.empty()) {
    const ScratchFolder folder("injection");
    ASSERT_FALSE(folder.path.empty());
    WriteWholeFile(folder.path + "/" + save.target, save.before);
    const RunResult run = RunProgram(save.exe, folder.path, save.script, {});
    ASSERT_EQ(run.status, 0) << run.output;
    saved = ReadWholeFile(folder.path + "/" + save.target);
    ASSERT_NE(saved, save.before) << "a run without failures saved nothing";
  }
  int failed_runs = 0;
  for (int n = first;; ++n) {
    ASSERT_LT(n, first + kMostOperations) << "the save never went through";
    SCOPED_TRACE(fault.kind + ":" + std::to_string(n));
    const ScratchFolder folder("injection");
    const std::string dir = folder.path;
    ASSERT_FALSE(dir.empty());
    WriteWholeFile(dir + "/" + save.target, save.before);
    for (const std::string& link : save.links) {
      ASSERT_EQ(::link((dir + "/" + save.target).c_str(), (dir + "/" + link).c_str()), 0);
    }
    const RunResult run =
        RunProgram(save.exe, dir, save.script, {"--fail-file=" + fault.kind + ":" + std::to_string(n)});
    EXPECT_EQ(HiddenEntries(dir), std::vector<std::string>{});
    const std::string now = ReadWholeFile(dir + "/" + save.target);
    if (now == saved) {
      // Past the save's operations of this kind: it went through, under every name.
      EXPECT_EQ(run.status, 0) << run.output;
      for (const std::string& link : save.links) EXPECT_EQ(ReadWholeFile(dir + "/" + link), saved) << link;
      break;
    }
    ++failed_runs;
    EXPECT_EQ(now, save.before);
    for (const std::string& link : save.links) EXPECT_EQ(ReadWholeFile(dir + "/" + link), save.before) << link;
    EXPECT_EQ(run.status, save.status_after_failure) << run.output;
    EXPECT_NE(ScreenText(dir, "failed", save.on_row_one).find(save.message(fault.code)), std::string::npos)
        << ScreenText(dir, "failed", save.on_row_one);
    EXPECT_FALSE(SnapshotText(dir, "end").empty()) << "the run did not reach its end";
    if (!save.later_file.empty()) {
      EXPECT_EQ(ReadWholeFile(dir + "/" + save.later_file), save.later_contents);
    }
  }
  EXPECT_GT(failed_runs, 0) << "no " << fault.kind << " of the save was made to fail";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Save, Fault>>& info) {
  return std::get<0>(info.param).name + "_" + std::get<1>(info.param).kind;
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFailure,
                         ::testing::Combine(::testing::ValuesIn(Saves()), ::testing::ValuesIn(Faults())), CaseName);

}  // namespace
