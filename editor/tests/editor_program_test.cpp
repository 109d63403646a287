// Whole-program runs of rondely through the headless front end: a key script,
// then the files and snapshots it left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "surface/testing/program_run.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

const char kDefaultSettings[] = "7\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n25\r\n";

std::string Repeat(const std::string& token, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += token + " ";
  return out;
}

// Lines joined with CR LF, each ended by one.
std::string DosText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> Numbered(int n, const std::string& prefix = "L") {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

class EditorRun : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::MakeTempDir("rondely-run"); }

  // Runs the editor; the run must end cleanly. Without a file to load the
  // title screen comes first and takes one key, which is given here.
  void Run(const std::string& script, const std::vector<std::string>& args = {}, const std::string& exe = RONDELY_EXE) {
    const std::string keys = args.empty() ? "<Space> " + script : script;
    const testing_support::RunResult r = testing_support::RunProgram(exe, dir, keys, args);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string File(const std::string& name) const { return ReadWholeFile(dir + "/" + name); }
  void Put(const std::string& name, const std::string& bytes) const { WriteWholeFile(dir + "/" + name, bytes); }
  bool Exists(const std::string& name) const { return PathExists(dir + "/" + name); }
  // Row `row` (from 1) of snapshot `snap`.
  std::string Row(const std::string& snap, int row) const {
    const auto rows = testing_support::SnapshotText(dir, snap);
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : std::string("<no row>");
  }

  std::string dir;
};

// ---------------------------------------------------------------- settings, menu and quit

TEST_F(EditorRun, QuitWritesTheSettingsOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    std::string script;
    std::string want;  // empty: no rondely.cnf
  };
  const Case cases[] = {
      {"Q y with no settings file writes the defaults", "Q y", kDefaultSettings},
      {"Esc then capital Y", "<Esc> Y", kDefaultSettings},
      {"lower-case q", "q y", kDefaultSettings},
      {"Q n goes back to the menu, nothing written", "Q n", ""},
      {"Up from the first row wraps to Quit", "<Up> <Enter> y", kDefaultSettings},
      {"Tab from the last row wraps to the first", "<Up> <Tab> <Up> <Enter> y", kDefaultSettings},
      {"insert mode on at quit", "E <Ins> <Esc> Q y", "7\r\n0\r\n7\r\n0\r\n-1\r\n\"N\"\r\n25\r\n"},
      {"43-row toggle is kept", "E <Alt-V> <Esc> Q y", "7\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n43\r\n"},
      {"printer definition y is stored as Y", "D y <Enter> Q y", "7\r\n0\r\n7\r\n0\r\n0\r\n\"Y\"\r\n25\r\n"},
      {"menu colours: Right twice and Enter", "M <Right> <Right> <Enter> <Esc> Q y",
       "9\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n25\r\n"},
      {"text colours wrap 0 to 15 and 0 to 7", "T " + Repeat("<Left>", 8) + "<Enter> <Down> <Left> <Enter> <Esc> Q y",
       "7\r\n0\r\n15\r\n7\r\n0\r\n\"N\"\r\n25\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir + "/rondely.cnf");
    Run(c.script);
    if (c.want.empty()) {
      EXPECT_FALSE(Exists("rondely.cnf"));
    } else {
      EXPECT_EQ(File("rondely.cnf"), c.want);
    }
  }
}

TEST_F(EditorRun, PrinterDefinitionAnythingButYIsN) {
  const char kWithY[] = "7\r\n0\r\n7\r\n0\r\n0\r\n\"Y\"\r\n25\r\n";
  struct Case {
    const char* name;
    std::string script;
    std::string want;
  };
  const Case cases[] = {
      {"X", "D X <Enter> Q y", kDefaultSettings},
      {"left blank", "D <Ctrl-Y> <Enter> Q y", kDefaultSettings},
      {"Esc keeps the old value", "D n <Esc> Q y", kWithY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("rondely.cnf", kWithY);
    Run(c.script);
    EXPECT_EQ(File("rondely.cnf"), c.want);
  }
}

TEST_F(EditorRun, DamagedSettingsFileNeverStopsTheProgram) {
  Put("rondely.cnf", "12,\"oops\"\r\n");
  Run("Q y");
  EXPECT_EQ(File("rondely.cnf"), "12\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n25\r\n");
}

// ---------------------------------------------------------------- editing

TEST_F(EditorRun, EditingKeysShapeTheSavedText) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // loaded from the command line (none: empty buffer)
    std::string keys;                 // typed in the editing screen
    std::string want;
  };
  const std::string hello = "hello <Space> world";
  const Case cases[] = {
      {"typing on line 40 of an empty buffer",
       {},
       Repeat("<Down>", 39) + "x",
       DosText(std::vector<std::string>(39, "")) + "x\r\n"},
      {"Enter in overtype mode never splits",
       {"hello world"},
       Repeat("<Right>", 6) + "<Enter>",
       DosText({"hello world"})},
      {"Enter in insert mode splits at the cursor",
       {"hello world"},
       Repeat("<Right>", 6) + "<Ins> <Enter>",
       DosText({"hello", "world"})},
      {"Del on a blank line deletes it, elsewhere one character",
       {"ab", "", "cd"},
       "<Down> <Del> <Up> <Del>",
       DosText({"b", "cd"})},
      {"Alt-D deletes the line", {"one", "two", "three"}, "<Alt-D>", DosText({"two", "three"})},
      {"Ctrl-Q y blanks to the end; Ctrl-Q Y types Y",
       {"abcdefgh"},
       "<Right> <Right> <Ctrl-Q> y <Down> <Ctrl-Q> Y",
       DosText({"ab", "  Y"})},
      {"insert on a full line: b replaces the last column, then c pushes it off",
       {std::string(80, 'a')},
       "<Ins> <End> b <Home> c",
       DosText({"c" + std::string(79, 'a')})},
      {"typed line count grows; last blank line not written", {}, "a <Down> <Space>", DosText({"a"})},
      {"new text", {}, hello + " <Enter> again", DosText({"hello world", "again"})},
      {"marked lines copied in insert mode", Numbered(10),
       "<Down> <Down> <Alt-M> <Down> <Down> <Alt-M> " + Repeat("<Down>", 5) + "<Ins> <Alt-C>",
       DosText({"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L3", "L5", "L10"})},
      {"marked lines copied in overtype mode", Numbered(10),
       "<Down> <Down> <Alt-M> <Down> <Down> <Alt-M> " + Repeat("<Down>", 5) + "<Alt-C>",
       DosText({"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L3", "L5"})},
      {"Alt-M twice leaves the line unmarked", Numbered(3), "<Alt-M> <Alt-M> <Down> <Down> <Alt-C>",
       DosText(Numbered(3))},
      {"Alt-U unmarks before a copy", Numbered(3), "<Alt-M> <Alt-U> <Down> <Down> <Alt-C>", DosText(Numbered(3))},
      {"form feed and escape keys save as control codes", {}, "a <Alt-N> b <Alt-P>", "a\fb\x1B\r\n"},
      {"box characters of F1 and Alt+F1", {}, "<F1> <Alt-F1>", "\xC9\xDA\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    // Each case starts from the default settings: quitting saved the last one's.
    std::filesystem::remove(dir + "/rondely.cnf");
    std::filesystem::remove(dir + "/out.txt");
    if (!c.before.empty()) {
      Put("in.txt", DosText(c.before));
      args.push_back("in.txt");
    }
    Run("E " + c.keys + " <Esc> S <Ctrl-Y> out.txt <Enter> Q y", args);
    EXPECT_EQ(File("out.txt"), c.want);
  }
}

TEST_F(EditorRun, PagingStopsAtItsLimits) {
  struct Case {
    const char* name;
    std::string keys;
    int line;  // where "x" lands
  };
  const Case cases[] = {
      {"PgDn stops before passing line 1575", Repeat("<PgDn>", 70), 1561},
      {"Down stops at line 1598", Repeat("<PgDn>", 70) + Repeat("<Down>", 50), 1598},
      {"PgUp keeps the row when there is room", "<PgDn> <PgDn> <PgUp>", 25},
      {"PgUp near the top goes to line 1", Repeat("<Down>", 5) + "<PgDn> <PgUp>", 1},
      {"43 rows page by 42", "<Alt-V> " + Repeat("<PgDn>", 40), 1555},
      {"Up at line 1 stays", "<Up> <Up>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir + "/rondely.cnf");
    std::filesystem::remove(dir + "/out.txt");
    Run("E " + c.keys + " x <Esc> S <Ctrl-Y> out.txt <Enter> Q y");
    EXPECT_EQ(File("out.txt"), DosText(std::vector<std::string>(static_cast<size_t>(c.line - 1), "")) + "x\r\n");
  }
}

// ---------------------------------------------------------------- files

TEST_F(EditorRun, LoadConvertsAndSplitsLines) {
  Put("in.txt", "ab\tcd\n" + std::string(81, 'y') + "\r\n" + std::string(200, 'z') + "\r\n");
  Run("S <Ctrl-Y> out.txt <Enter> Q y", {"in.txt"});
  EXPECT_EQ(File("out.txt"), DosText({"ab        cd", std::string(80, 'y'), std::string(80, 'z'), std::string(80, 'z'),
                                      std::string(40, 'z')}));
}

TEST_F(EditorRun, SavingUnderTheLoadedNameReplacesThatFile) {
  // The current name is upper-cased, yet still finds the lower-case file.
  Put("notes.txt", "x\fy\x1Bz\r\n" + std::string(19, ' ') + "w\r\n");
  Run("S <Enter> Q y", {"notes.txt"});
  EXPECT_EQ(File("notes.txt"), "x\fy\x1Bz\r\n" + std::string(19, ' ') + "w\r\n");
  EXPECT_FALSE(Exists("NOTES.TXT") && !Exists("notes.txt"));
}

TEST_F(EditorRun, SaveWithSlashTCompressesLeadingBlanks) {
  Put("in.txt", DosText({std::string(19, ' ') + "x", "  y"}));
  Run("S <Ctrl-Y> NOTES.TXT/T <Enter> Q y", {"in.txt"});
  EXPECT_EQ(File("NOTES.TXT"), DosText({"\t\t   x", "  y"}));
}

TEST_F(EditorRun, LoadStopsAtTheLineLimit) {
  Put("big.txt", DosText(Numbered(2000)));
  Run("<Space> S <Ctrl-Y> out.txt <Enter> Q y", {"big.txt"});
  EXPECT_EQ(File("out.txt"), DosText(Numbered(1598)));
}

TEST_F(EditorRun, AppendAddsAfterTheLinesInUse) {
  Put("a.txt", DosText({"a1", "a2"}));
  Put("b.txt", DosText({"b1", "b2", "b3"}));
  Run("A <Ctrl-Y> b.txt <Enter> S <Ctrl-Y> out.txt <Enter> Q y", {"a.txt"});
  EXPECT_EQ(File("out.txt"), DosText({"a1", "a2", "b1", "b2", "b3"}));

  // Nothing is appended to an empty buffer.
  std::filesystem::remove(dir + "/out.txt");
  Run("A b.txt <Enter> E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y");
  EXPECT_EQ(File("out.txt"), DosText({"x"}));
}

TEST_F(EditorRun, AppendStopsAtTheLineLimit) {
  Put("a.txt", DosText(Numbered(1000, "a")));
  Put("b.txt", DosText(Numbered(1000, "b")));
  Run("A <Ctrl-Y> b.txt <Enter> <snap limit> <Space> S <Ctrl-Y> out.txt <Enter> Q y", {"a.txt"});
  std::vector<std::string> want = Numbered(1000, "a");
  const auto b = Numbered(598, "b");
  want.insert(want.end(), b.begin(), b.end());
  EXPECT_EQ(File("out.txt"), DosText(want));
}

TEST_F(EditorRun, MissingAndUnreadableFilesLeaveNothingBehind) {
  Run("E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"missing.txt"});
  EXPECT_FALSE(Exists("missing.txt"));
  EXPECT_FALSE(Exists("MISSING.TXT"));
  EXPECT_EQ(File("out.txt"), DosText({"x"}));

  // A directory cannot be read: the handler's message takes one key and the editor goes on.
  std::filesystem::create_directory(dir + "/sub");
  std::filesystem::remove(dir + "/out.txt");
  Run("<Space> E y <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"sub"});
  EXPECT_EQ(File("out.txt"), DosText({"y"}));
}

TEST_F(EditorRun, AFailingSaveKeepsTheOldFileAndAsksOnce) {
  // A file-size limit makes the save run out of room part-way.
  const std::string wrapper = dir + "/limited.sh";
  Put("limited.sh", std::string("#!/bin/sh\nulimit -f 64\ntrap '' XFSZ\nexec '") + RONDELY_EXE + "' \"$@\"\n");
  chmod(wrapper.c_str(), 0755);
  std::vector<std::string> lines = Numbered(1000, std::string(70, '-'));
  const std::string old_text = DosText(lines);
  Put("big.txt", old_text);
  // One key answers the one message; if it came back for each line, Q y would never reach the menu.
  Run("E X <Esc> S <Enter> <snap failed> <Space> Q y", {"big.txt"}, wrapper);
  EXPECT_EQ(File("big.txt"), old_text);
  EXPECT_EQ(File("rondely.cnf"), kDefaultSettings);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "big.txt" || name == "rondely.cnf" || name == "limited.sh" || name == "snaps" ||
                name == "script.keys")
        << name;
  }
}

TEST_F(EditorRun, DosCommandRunsThenPauses) {
  Run("O echo <Space> hi>out.txt <Enter> <Space> Q y");
  EXPECT_EQ(File("out.txt"), "hi\n");
  EXPECT_EQ(File("rondely.cnf"), kDefaultSettings);
}

}  // namespace
