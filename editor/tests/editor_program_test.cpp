// Whole-program runs of rondely through the headless front end: a key script,
// then the files and snapshots it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "surface/cp437.h"
#include "surface/testing/program_run.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// The values stand in the order SaveSettings writes them: menu foreground and background, text
// foreground and background, insert mode, the quoted line-drawing letter and the rows. Tests that
// change one setting expect this text with just that line different.
const char kDefaultSettings[] = "7\r\n0\r\n7\r\n0\r\n0\r\n\"N\"\r\n25\r\n";

// The blank after each token lets the result be joined straight to more keys: Repeat("<Down>", 2)
// + "x" gives "<Down> <Down> x". A count of 0 gives an empty string.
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

// A folder in which no new file can be made: a locked scratch folder, or,
// for root, whom permissions do not stop, /sys. Empty when there is none.
std::string UnwritableFolder(const std::string& scratch) {
  const std::string locked = scratch + "/locked";
  std::filesystem::create_directory(locked);
  chmod(locked.c_str(), 0555);
  for (const std::string& folder : {locked, std::string("/sys")}) {
    const std::string probe = folder + "/rondely-probe";
    // Permission bits alone do not settle the question, so the folder is tried by making a file.
    // O_EXCL makes the call fail rather than open a file that is already there, so the unlink
    // below removes nothing but the probe made here.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return folder;
    close(fd);
    unlink(probe.c_str());
  }
  // Both folders took the probe. The calling test skips itself on this empty answer instead of
  // failing.
  return {};
}

// Runs the real program in a scratch folder and reads back what it left there. The test framework
// builds a new fixture, and so a new folder, for each test, but several runs inside one test share
// the folder. That is why looping tests remove or rewrite rondely.cnf and their output files
// between cases.
class EditorRun : public ::testing::Test {
 protected:
  // Runs the editor; the run must end cleanly. Without a file to load the
  // title screen comes first and takes one key, which is given here.
  void Run(const std::string& script, const std::vector<std::string>& args = {}, const std::string& exe = RONDELY_EXE) {
    // Run("Q y") sends "<Space> Q y", while with a file argument the script goes out unchanged,
    // since StartEditor then returns before the title screen. A test that snapshots the title
    // calls RunKeys and gives the key itself.
    RunKeys(args.empty() ? "<Space> " + script : script, args, exe);
  }
  void RunKeys(const std::string& keys, const std::vector<std::string>& args = {},
               const std::string& exe = RONDELY_EXE) {
    const testing_support::RunResult r = testing_support::RunProgram(exe, dir, keys, args);
    // A failed ASSERT returns from this function only. The calling test carries on, so its own
    // checks may fail as well after a bad run, and the program output printed here is the place to
    // look first.
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string File(const std::string& name) const { return ReadWholeFile(dir + "/" + name); }
  void Put(const std::string& name, const std::string& bytes) const { WriteWholeFile(dir + "/" + name, bytes); }
  bool Exists(const std::string& name) const { return PathExists(dir + "/" + name); }
  // Row `row` (from 1) of snapshot `snap`, as the CP437 bytes on the screen.
  std::string Row(const std::string& snap, int row) const {
    const auto rows = testing_support::SnapshotText(dir, snap);
    // A row outside the snapshot gives a readable marker, such as "<no row 26>", which then
    // appears in the failed comparison in place of an out-of-range access.
    if (row < 1 || row > static_cast<int>(rows.size())) return "<no row " + std::to_string(row) + ">";
    // In CP437 each character is one byte, so a screen column maps directly to a string index. In
    // UTF-8 a box character takes three bytes and would shift every column after it.
    return surface::Utf8ToCp437(rows[static_cast<size_t>(row - 1)]);
  }
  // `length` characters of that row from column `col` (from 1).
  std::string At(const std::string& snap, int row, int col, size_t length) const {
    const std::string r = Row(snap, row);
    // Column 29 is index 28. When the column lies past the end of the row, the whole row comes
    // back, so the failure message shows what was on the screen.
    return col - 1 < static_cast<int>(r.size()) ? r.substr(static_cast<size_t>(col - 1), length) : r;
  }
  // The text `utf8` expected at (row, col) of `snap`.
  void ExpectAt(const std::string& snap, int row, int col, const std::string& utf8) const {
    const std::string want = surface::Utf8ToCp437(utf8);
    // The comparison covers as many columns as the wanted text has, so blanks at its end are part
    // of the check: "L42 " would not match a row that starts with "L420".
    EXPECT_EQ(At(snap, row, col, want.size()), want) << snap << " row " << row << " col " << col;
  }

  // This must be declared before dir: members are initialised in declaration order and dir copies
  // its path from here.
  testing_support::ScratchFolder folder{"rondely-run"};
  const std::string dir = folder.path;
};

// ---------------------------------------------------------------- settings, menu and quit

TEST_F(EditorRun, QuitWritesTheSettingsOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    std::string script;
    std::string want;  // empty: no rondely.cnf
  };
  // The colour cases count from the defaults. Two Rights take the menu foreground from 7 to 9.
  // Seven Lefts take the text foreground from 7 to 0 and the eighth wraps it to 15, while a single
  // Left takes the background from 0 to 7. In the Tab case, Up goes to Quit, Tab wraps to the
  // first row and Up returns to Quit.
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
    // Without this, a case would start from the settings the one before it saved, and "Q n" would
    // find a file that an earlier run had written.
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
  // The runs start from Y, not from the default N, so an N in the file afterwards proves that the
  // prompt changed it, and a Y after Esc proves that the typed n was thrown away.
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
    // Written anew for each case, because the first run already turns the stored Y into N.
    Put("rondely.cnf", kWithY);
    Run(c.script);
    EXPECT_EQ(File("rondely.cnf"), c.want);
  }
}

// A hand-edited insert number other than 0 and -1 inserts and is kept as it
// was; once Ins is struck the mode is written as the program writes it.
TEST_F(EditorRun, AHandEditedInsertNumberIsKeptUntilInsIsStruck) {
  const std::string kThree = "7\r\n0\r\n7\r\n0\r\n3\r\n\"N\"\r\n25\r\n";
  struct Case {
    const char* name;
    std::string script;
    std::string want;
  };
  const Case cases[] = {
      {"untouched", "E <Esc> Q y", kThree},
      {"Ins twice: inserting again, written as -1", "E <Ins> <Ins> <Esc> Q y",
       "7\r\n0\r\n7\r\n0\r\n-1\r\n\"N\"\r\n25\r\n"},
      {"Ins once: overtype", "E <Ins> <Esc> Q y", kDefaultSettings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("rondely.cnf", kThree);
    Run(c.script);
    EXPECT_EQ(File("rondely.cnf"), c.want);
  }
}

TEST_F(EditorRun, DamagedSettingsFileNeverStopsTheProgram) {
  // The comma makes two items of this line. 12 lies within 0-15 and becomes the menu foreground;
  // "oops" is no number, so the menu background keeps its default 0. The five items that are
  // missing keep their defaults too, and quitting writes all seven lines back.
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
    // A save that failed to write would otherwise pass on the file left by the previous case.
    std::filesystem::remove(dir + "/out.txt");
    if (!c.before.empty()) {
      Put("in.txt", DosText(c.before));
      args.push_back("in.txt");
    }
    // Esc goes back to the menu and S opens the save prompt. The loaded name may stand in its
    // field, so Ctrl-Y blanks it before out.txt is typed.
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

TEST_F(EditorRun, TheMouseMovesTheCursorScrollsAndChooses) {
  struct Case {
    const char* name;
    std::string keys;  // from the main menu, before typing "x" and saving
    std::vector<std::string> want;
  };
  // Cells are 8 x 14 pixels at 25 rows, 8 x 8 at 43; line n of the text is "Ln".
  const Case cases[] = {
      {"a click puts the cursor on that cell", "E <click 83 30>", {"L1", "L2", "L3        x", "L4", "L5", "L6"}},
      {"a click below the text goes to its last line", "E <click 20 300>", {"L1", "L2", "L3", "L4", "L5", "L6x"}},
      {"a click on the status row does nothing", "E <Down> <click 20 345>", {"L1", "x2", "L3", "L4", "L5", "L6"}},
      {"43 rows: cells 8 pixels high", "E <Alt-V> <click 8 17>", {"L1", "L2", "Lx", "L4", "L5", "L6"}},
      {"a drag ends where it is let go", "E <drag 0 0 16 44>", {"L1", "L2", "L3", "L4x", "L5", "L6"}},
      {"the right button does nothing", "E <rclick 83 30>", {"x1", "L2", "L3", "L4", "L5", "L6"}},
      {"the menu entry clicked", "<click 260 120>", {"x1", "L2", "L3", "L4", "L5", "L6"}},
      {"a click beside the entries does nothing", "<click 100 120> E", {"x1", "L2", "L3", "L4", "L5", "L6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir + "/rondely.cnf");
    Put("in.txt", DosText(Numbered(6)));
    Run(c.keys + " x <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"in.txt"});
    EXPECT_EQ(File("out.txt"), DosText(c.want));
  }
}

TEST_F(EditorRun, TheWheelScrollsThreeLinesANotch) {
  Put("in.txt", DosText(Numbered(100)));
  // The cursor stays on its line while it is in view (line 5, then 13), else on the row nearest it.
  Run("E <Down> <Down> <Down> <Down> <wheel 1> <snap down> <wheel 3> <snap further> <wheel -20> <snap top> "
      "<wheel 127> <snap bottom> <Esc> Q y",
      {"in.txt"});
  EXPECT_EQ(At("down", 1, 1, 3), "L4 ");
  EXPECT_EQ(At("down", 25, 10, 3), " 5 ");
  EXPECT_EQ(At("further", 1, 1, 3), "L13");
  EXPECT_EQ(At("further", 25, 10, 4), " 13 ");
  EXPECT_EQ(At("top", 1, 1, 3), "L1 ");
  EXPECT_EQ(At("top", 25, 10, 4), " 13 ");
  EXPECT_EQ(At("top", 13, 1, 3), "L13");
  // The text's last line at the top, and no further.
  EXPECT_EQ(At("bottom", 1, 1, 4), "L100");
  EXPECT_EQ(At("bottom", 2, 1, 4), "    ");
  EXPECT_EQ(At("bottom", 25, 10, 5), " 100 ");
}

// ---------------------------------------------------------------- undo and redo

// The keys of the editing screen that change text or move, with Ctrl+Z and
// Ctrl+R among them; no Esc, Alt+H or Alt+A, so a session never leaves it.
std::string RandomEditingKeys(uint32_t seed, int count) {
  const char* const tokens[] = {
      "a",           "b",          "y",        "<Space>",  "<F1>",     "<Alt-F2>", "<Alt-N>",  "<chr 200>",
      "<Enter>",     "<Enter>",    "<BkSp>",   "<BkSp>",   "<Del>",    "<Del>",    "<Tab>",    "<Ins>",
      "<Ctrl-Y>",    "<Ctrl-Q>",   "<Alt-D>",  "<Alt-M>",  "<Alt-C>",  "<Alt-U>",  "<Alt-V>",  "<Up>",
      "<Down>",      "<Down>",     "<Left>",   "<Right>",  "<Home>",   "<End>",    "<PgUp>",   "<PgDn>",
      "<Ctrl-Left>", "<ShiftTab>", "<Ctrl-A>", "<Ctrl-Z>", "<Ctrl-Z>", "<Ctrl-Z>", "<Ctrl-R>", "<Ctrl-R>"};
  std::mt19937 random(seed);
  std::string keys;
  for (int i = 0; i < count; ++i) keys += std::string(tokens[random() % std::size(tokens)]) + " ";
  return keys;
}

TEST_F(EditorRun, EachKindOfStepIsUndoneAndRedoneExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // loaded from the command line
    std::string change;               // keys from the main menu
    std::string after;                // the saved text after the change, and again after Ctrl+R
    std::string undone;               // after Ctrl+Z; empty: the text before
  };
  Put("b.txt", DosText({"b1", "b2", "b3"}));
  Put("u.txt", "na\xC3\xAFve\n");  // UTF-8 with LF ends, saved back in that form
  const Case cases[] = {
      {"typing on one line", {"hello world"}, "E <Right> abc <Esc>", DosText({"habco world"}), ""},
      {"box characters and marks are typed characters too",
       {"hello"},
       "E <F1> x <Alt-N> <Alt-F1> <Esc>",
       DosText({"\xC9x\f\xDAo"}),
       ""},
      {"typing in insert mode", {"hello"}, "E <Ins> <End> <Space> more <Esc>", DosText({"hello more"}), ""},
      {"a move ends a typing run: only the last run is undone",
       {"hello"},
       "E ab <Right> cd <Esc>",
       DosText({"ablcd"}),
       DosText({"abllo"})},
      {"a click ends a typing run as a move does",
       {"hello", "world"},
       "E ab <click 0 14> cd <Esc>",
       DosText({"abllo", "cdrld"}),
       DosText({"abllo", "world"})},
      {"typing past the lines in use: the line count comes back",
       {"one"},
       "E " + Repeat("<Down>", 39) + "x <Esc>",
       DosText({"one"}) + DosText(std::vector<std::string>(38, "")) + "x\r\n",
       ""},
      {"Enter in insert mode splits the line",
       {"hello world", "next"},
       "E <Ins> " + Repeat("<Right>", 6) + "<Enter> <Esc>",
       DosText({"hello", "world", "next"}),
       ""},
      {"a Backspace run", {"hello world"}, "E <End> <BkSp> <BkSp> <BkSp> <Esc>", DosText({"hello wo"}), ""},
      {"a Del run", {"hello world"}, "E <Del> <Del> <Esc>", DosText({"llo world"}), ""},
      {"Backspace and Del in one run",
       {"hello world"},
       "E <Right> <Right> <BkSp> <Del> <Esc>",
       DosText({"hlo world"}),
       ""},
      {"Ctrl-Y", {"abc", "def", "ghi"}, "E <Down> <Ctrl-Y> <Esc>", DosText({"abc", "", "ghi"}), ""},
      {"Ctrl-Q y", {"abcdef"}, "E <Right> <Right> <Ctrl-Q> y <Esc>", DosText({"ab"}), ""},
      {"Alt-D", {"one", "two", "three"}, "E <Down> <Alt-D> <Esc>", DosText({"one", "three"}), ""},
      {"Del on a blank line", {"one", "", "three"}, "E <Down> <Del> <Esc>", DosText({"one", "three"}), ""},
      {"Alt-C in insert mode", Numbered(5), "E <Alt-M> <Down> <Alt-M> <Down> <Down> <Ins> <Alt-C> <Esc>",
       DosText({"L1", "L2", "L3", "L1", "L2", "L4", "L5"}), ""},
      {"Alt-C in overtype mode", Numbered(5), "E <Alt-M> <Down> <Alt-M> <Down> <Down> <Down> <Alt-C> <Esc>",
       DosText({"L1", "L2", "L3", "L4", "L1", "L2"}), ""},
      {"Tab in insert mode", {"ab"}, "E <Ins> <Right> <Tab> <Esc>", DosText({"a        b"}), ""},
      {"Load", {"one", "two"}, "L <Ctrl-Y> b.txt <Enter>", DosText({"b1", "b2", "b3"}), ""},
      {"Append", {"one", "two"}, "A <Ctrl-Y> b.txt <Enter>", DosText({"one", "two", "b1", "b2", "b3"}), ""},
      {"Load of a file in another form: the earlier text is saved in its own form again",
       {"caf\x82"},
       "L <Ctrl-Y> u.txt <Enter>",
       "na\xC3\xAFve\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir + "/rondely.cnf");
    Put("in.txt", DosText(c.before));
    Run(c.change +
            " S <Ctrl-Y> after.txt <Enter> E <Ctrl-Z> <Esc> S <Ctrl-Y> undone.txt <Enter> E <Ctrl-R> <Esc> "
            "S <Ctrl-Y> redone.txt <Enter> Q y",
        {"in.txt"});
    EXPECT_EQ(File("after.txt"), c.after);
    EXPECT_EQ(File("undone.txt"), c.undone.empty() ? DosText(c.before) : c.undone);
    EXPECT_EQ(File("redone.txt"), c.after);
  }
}

TEST_F(EditorRun, UndoPutsTheCursorWhereTheChangeWasAndANewChangeDropsRedo) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string keys;  // in the editing screen; an X typed last shows where the cursor went
    std::vector<std::string> want;
  };
  std::vector<std::string> scrolled = Numbered(40);
  scrolled[29] = "L30X";
  const Case cases[] = {
      {"back to the line and column where typing began, out of view", Numbered(40),
       Repeat("<Down>", 29) + "<End> abc <PgUp> <Home> <Ctrl-Z> X", scrolled},
      {"a Backspace run: where it began", {"hello world"}, "<End> <BkSp> <BkSp> <Home> <Ctrl-Z> X", {"hello worldX"}},
      {"a split: at the split",
       {"hello world"},
       "<Ins> " + Repeat("<Right>", 5) + "<Enter> <Ctrl-Z> <Ins> X",
       {"helloXworld"}},
      {"redo of a split: the start of the new line",
       {"hello world"},
       "<Ins> " + Repeat("<Right>", 5) + "<Enter> <Ctrl-Z> <Ctrl-R> X",
       {"hello", "X world"}},
      {"a new change after undo drops the redo", {"hello"}, "abc <Ctrl-Z> x <Ctrl-R>", {"xello"}},
      {"a click ends a typing run: both runs are steps",
       {"hello world"},
       "ab <click 48 0> cd <Ctrl-Z> <Ctrl-Z> X",
       {"Xello world"}},
      {"undo twice and redo once", {"hello"}, "ab <Left> cd <Ctrl-Z> <Ctrl-Z> <Ctrl-R>", {"abllo"}},
      {"more undo than steps, then redo to the end",
       {"hello"},
       "ab <Down> cd <Ctrl-Z> <Ctrl-Z> <Ctrl-Z> <Ctrl-R> <Ctrl-R> <Ctrl-R>",
       {"abllo", "  cd"}},
      {"the history lasts from one visit of the editing screen to the next",
       {"hello"},
       "abc <Esc> E <Ctrl-Z> X",
       {"Xello"}},
      // Marks are not steps: the copies show which lines are marked.
      {"a mark given after a change stays when the change is undone",
       {"L1", "L2", "L3"},
       "abc <Alt-M> <Ctrl-Z> <Down> <Down> <Down> <Alt-C>",
       {"L1", "L2", "L3", "L1"}},
      {"a deleted marked line comes back marked",
       {"L1", "L2", "L3"},
       "<Down> <Alt-M> <Alt-D> <Ctrl-Z> <Down> <Down> <Alt-C>",
       {"L1", "L2", "L3", "L2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir + "/rondely.cnf");
    std::filesystem::remove(dir + "/out.txt");
    Put("in.txt", DosText(c.before));
    Run("E " + c.keys + " <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"in.txt"});
    EXPECT_EQ(File("out.txt"), DosText(c.want));
  }
}

TEST_F(EditorRun, UndoingALoadGivesBackTheNameAndLineCount) {
  Put("in.txt", DosText({"one", "two"}));
  Put("b.txt", DosText({"b1", "b2", "b3"}));
  RunKeys(
      "L <Ctrl-Y> b.txt <Enter> <snap loaded> E <Ctrl-Z> <snap editing> <Esc> <snap undone> E <Ctrl-R> "
      "<snap redo_editing> <Esc> <snap redone>",
      {"in.txt"});
  const struct {
    const char* menu;
    const char* name;
    std::string count;
  } menus[] = {{"loaded", "B.TXT ", " 3 "}, {"undone", "IN.TXT ", " 2 "}, {"redone", "B.TXT ", " 3 "}};
  for (const auto& m : menus) {
    ExpectAt(m.menu, 5, 32, m.name);
    ExpectAt(m.menu, 24, 29, m.count + " Total Text Lines ");
  }
  // The editing screen's status line names the file at once.
  ExpectAt("editing", 25, 42, "IN.TXT       [Esc]");
  ExpectAt("editing", 1, 1, "one ");
  ExpectAt("redo_editing", 25, 42, "B.TXT        [Esc]");
}

TEST_F(EditorRun, UndoingAWholeRandomSessionGivesTheFirstTextAndRedoingItTheLast) {
  const std::vector<std::string> first = Numbered(30);
  Put("in.txt", DosText(first));
  for (const uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    const std::string session = RandomEditingKeys(seed, 1500);
    const std::string all_undo = Repeat("<Ctrl-Z>", 1600), all_redo = Repeat("<Ctrl-R>", 1600);
    // The last text: the session's, with whatever it undid at its end done again.
    // Each run starts from the default settings: quitting saved the insert mode and rows it ended with.
    std::filesystem::remove(dir + "/rondely.cnf");
    Run("E " + session + all_redo + "<Esc> S <Ctrl-Y> last.txt <Enter> Q y", {"in.txt"});
    std::filesystem::remove(dir + "/rondely.cnf");
    Run("E " + session + all_undo + "<Esc> S <Ctrl-Y> first.txt <Enter> E " + all_redo +
            "<Esc> S <Ctrl-Y> again.txt <Enter> Q y",
        {"in.txt"});
    EXPECT_EQ(File("first.txt"), DosText(first));
    EXPECT_NE(File("last.txt"), DosText(first));
    EXPECT_EQ(File("again.txt"), File("last.txt"));
  }
}

// ---------------------------------------------------------------- files

TEST_F(EditorRun, LoadConvertsAndSplitsLines) {
  Put("in.txt", "ab\tcd\n" + std::string(81, 'y') + "\r\n" + std::string(200, 'z') + "\r\n");
  // The load tells how many lines a save will write otherwise, and waits for a key.
  Run("<snap split> <Space> S <Ctrl-Y> out.txt <Enter> Q y", {"in.txt"});
  ExpectAt("split", 15, 7, "        2 lines were longer than 80 columns and were split.       ");
  ExpectAt("split", 16, 7, "                   Strike any key to continue...                  ");
  // The first line end found, a lone LF, is the one the save writes.
  std::string want =
      DosText({"ab        cd", std::string(80, 'y'), std::string(80, 'z'), std::string(80, 'z'), std::string(40, 'z')});
  std::erase(want, '\r');
  EXPECT_EQ(File("out.txt"), want);
}

TEST_F(EditorRun, SavingUnderTheLoadedNameReplacesThatFile) {
  // Saving under the name it was loaded by replaces that very file.
  Put("notes.txt", "x\fy\x1Bz\r\n" + std::string(19, ' ') + "w\r\n");
  // Form feed and escape come back as they were; the typed Q shows the file was rewritten.
  Run("E <Down> <End> Q <Esc> S <Enter> Q y", {"notes.txt"});
  EXPECT_EQ(File("notes.txt"), "x\fy\x1Bz\r\n" + std::string(19, ' ') + "wQ\r\n");
  // The screens show the name in capitals, so this makes sure that the capitals do not reach the
  // disk as a second file.
  EXPECT_FALSE(Exists("NOTES.TXT"));
}

TEST_F(EditorRun, SaveWithSlashTCompressesLeadingBlanks) {
  Put("in.txt", DosText({std::string(19, ' ') + "x", "  y"}));
  Run("S <Ctrl-Y> NOTES.TXT/T <Enter> Q y", {"in.txt"});
  // The 19 leading blanks become two tabs of eight and three blanks. The two blanks before y are
  // too few for a tab and stay. The /T is taken off the name, so the file is plain NOTES.TXT.
  EXPECT_EQ(File("NOTES.TXT"), DosText({"\t\t   x", "  y"}));
}

TEST_F(EditorRun, LoadStopsAtTheLineLimit) {
  Put("big.txt", DosText(Numbered(2000)));
  Put("more.txt", DosText({"more"}));
  // Appending to a full buffer stops at once and leaves the count where it was.
  Run("<snap limit> <Space> A <Ctrl-Y> more.txt <Enter> <Space> <snap menu> S <Ctrl-Y> out.txt <Enter> Q y",
      {"big.txt"});
  // The menu count equals the 1599 of the message, while the saved text ends with L1598. In the
  // script, the first Space answers the load's message and the second the append's.
  ExpectAt("menu", 24, 29, " 1599  Total Text Lines ");
  ExpectAt("limit", 15, 7, "        There are too many lines to load the complete file.       ");
  ExpectAt("limit", 16, 7, " The first 1599 lines were loaded.  Strike any key to continue... ");
  EXPECT_EQ(File("out.txt"), DosText(Numbered(1598)));
}

TEST_F(EditorRun, AppendAddsAfterTheLinesInUse) {
  Put("a.txt", DosText({"a1", "a2"}));
  Put("b.txt", DosText({"b1", "b2", "b3"}));
  Run("A <Ctrl-Y> b.txt <Enter> S <Ctrl-Y> out.txt <Enter> Q y", {"a.txt"});
  EXPECT_EQ(File("out.txt"), DosText({"a1", "a2", "b1", "b2", "b3"}));

  // Nothing is appended to an empty buffer.
  std::filesystem::remove(dir + "/out.txt");
  // b.txt is still in the folder, so an append that did take place would show its lines in out.txt
  // beside the x.
  Run("A b.txt <Enter> E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y");
  EXPECT_EQ(File("out.txt"), DosText({"x"}));
}

TEST_F(EditorRun, AppendStopsAtTheLineLimit) {
  Put("a.txt", DosText(Numbered(1000, "a")));
  Put("b.txt", DosText(Numbered(1000, "b")));
  Run("A <Ctrl-Y> b.txt <Enter> <snap limit> <Space> S <Ctrl-Y> out.txt <Enter> Q y", {"a.txt"});
  ExpectAt("limit", 15, 6, "        There are too many lines to append the complete file.       ");
  ExpectAt("limit", 16, 6, " The first  599  lines were appended.  Strike any key to continue... ");
  std::vector<std::string> want = Numbered(1000, "a");
  // The limit of 1599 less the 1000 lines already loaded leaves the 599 named in the message; as
  // after a full load, the saved text stops one line earlier, at b598.
  const auto b = Numbered(598, "b");
  want.insert(want.end(), b.begin(), b.end());
  EXPECT_EQ(File("out.txt"), DosText(want));
}

TEST_F(EditorRun, MissingAndUnreadableFilesLeaveNothingBehind) {
  Run("E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"missing.txt"});
  // Both spellings are checked because a name that only failed to load must not create a file,
  // neither as typed nor in capitals.
  EXPECT_FALSE(Exists("missing.txt"));
  EXPECT_FALSE(Exists("MISSING.TXT"));
  EXPECT_EQ(File("out.txt"), DosText({"x"}));

  // A directory cannot be read: the handler's message takes one key and the editor goes on.
  std::filesystem::create_directory(dir + "/sub");
  std::filesystem::remove(dir + "/out.txt");
  Run("<snap message> <Space> E y <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"sub"});
  ExpectAt("message", 1, 2, "Error accessing output.  Strike [Esc] to exit, any other key to continue.");
  EXPECT_EQ(File("out.txt"), DosText({"y"}));
}

TEST_F(EditorRun, ALoadThatCannotOpenKeepsTheText) {
  Put("a.txt", DosText({"one", "two"}));
  std::filesystem::create_directory(dir + "/sub");
  // Three ways for an open to fail: the name is a folder, the path runs through a plain file, and
  // the path runs through a folder that does not exist. In each case the two lines already loaded
  // must survive, both in the menu's count and in the saved file.
  const char* const names[] = {"sub", "a.txt/x", "nodir/x"};
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove(dir + "/out.txt");
    Run("L <Ctrl-Y> " + name + " <Enter> <snap failed> <Space> <snap menu> S <Ctrl-Y> out.txt <Enter> Q y", {"a.txt"});
    ExpectAt("failed", 1, 2, "Error accessing output.  Strike [Esc] to exit, any other key to continue.");
    ExpectAt("menu", 24, 29, " 2  Total Text Lines ");
    EXPECT_EQ(File("out.txt"), DosText({"one", "two"}));
  }
}

TEST_F(EditorRun, ANewFileBehindADanglingLinkLeavesTheLinkAsItWas) {
  // The link names a file that does not exist, so trying whether new.txt can be made could create
  // gone.txt through it, or replace the link itself. The two checks after the run cover both.
  std::filesystem::create_symlink("gone.txt", dir + "/new.txt");
  Run("<snap menu> E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {"new.txt"});
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/new.txt"));
  // symlink_status looks at the name itself without following links, so whatever might have been
  // left under gone.txt would be noticed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir + "/gone.txt")));
  // The error handler's message goes to row 1, so the absence of "Error" there shows that a new
  // name started quietly.
  EXPECT_EQ(Row("menu", 1).find("Error"), std::string::npos) << Row("menu", 1);
  EXPECT_EQ(File("out.txt"), DosText({"x"}));
}

TEST_F(EditorRun, ANewFileInAFolderThatCannotBeWrittenStartsWithoutAMessage) {
  const std::string locked = UnwritableFolder(dir);
  if (locked.empty()) GTEST_SKIP() << "every folder here takes new files";
  Run("<snap menu> E x <Esc> S <Ctrl-Y> out.txt <Enter> Q y", {locked + "/new.txt"});
  EXPECT_EQ(Row("menu", 1).find("Error"), std::string::npos) << Row("menu", 1);
  ExpectAt("menu", 24, 29, " 0  Total Text Lines ");
  EXPECT_EQ(File("out.txt"), DosText({"x"}));
}

// Each file loaded and saved again under its name, untouched: it comes back
// byte for byte, or as the rule for it says, or it is refused with a message
// and the text loaded before stays, with its name.
TEST_F(EditorRun, FilesComeBackInTheFormTheyCameIn) {
  const std::string before = DosText({"kept"});
  struct Case {
    const char* name;
    std::string bytes;
    std::string want;     // empty: the bytes themselves
    std::string message;  // empty: none; otherwise on row 15, nothing is loaded and the save writes before.txt
  };
  const std::string long_utf8 = [] {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "é";
    return line;
  }();
  const Case cases[] = {
      {"UTF-8 box drawing and accents, LF", "┌────┐\n│café│\n└────┘\n", "", ""},
      {"ASCII with LF", "one\ntwo\n", "", ""},
      {"CR LF", "one\r\n\r\ntwo\r\n", "", ""},
      {"lone CR", "one\rtwo\r", "", ""},
      {"no final line end", "one\nnaïve", "", ""},
      {"one line and no line end at all", "alone", "", ""},
      {"UTF-8 with a byte order mark",
       "\xEF\xBB\xBF"
       "café\r\nÆon\r\n",
       "", ""},
      {"not UTF-8: code page 437 bytes as they are", "caf\x82 \xC9\xCD\xBB\n\xE9t\xE9\n", "", ""},
      {"pictures of control codes", "• → ← ○ ◙ ♪ ♀ ☺ ↑ ⌂\n", "", ""},
      {"raw control codes beside UTF-8", "bell\a é\x7F\n", "", ""},
      {"form feed and escape in UTF-8", "\fé\x1B[1m\n", "", ""},
      {"mixed line ends: the first kind wins", "é\nb\r\nc\rd\n", "é\nb\nc\nd\n", ""},
      {"a long line is split", long_utf8 + "\n", long_utf8.substr(0, 160) + "\n" + long_utf8.substr(160) + "\n", ""},
      {"characters code page 437 lacks", "ok\nemoji 😀 and €\n", "",
       "Line 2, column 7: 2 characters code page 437 cannot hold."},
      {"the marks' pictures", "a\n§ 5 ¶\n", "", "Line 2, column 1: 2 characters code page 437 cannot hold."},
      {"a picture beside its raw control code", "\a é ☺\n", "",
       "Line 1, column 5: a character code page 437 cannot hold."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("before.txt", before);
    Put("in.txt", c.bytes);
    const bool split = c.name == std::string("a long line is split");
    const std::string keys = c.message.empty() ? (split ? "<Space> " : "") + std::string("S <Ctrl-Y> in.txt <Enter>")
                                               : "L <Ctrl-Y> in.txt <Enter> <snap refused> <Space> S <Enter>";
    RunKeys(keys + " Q y", {c.message.empty() ? "in.txt" : "before.txt"});
    EXPECT_EQ(File("in.txt"), c.want.empty() ? c.bytes : c.want);
    EXPECT_EQ(File("before.txt"), before);
    if (!c.message.empty()) {
      EXPECT_NE(Row("refused", 15).find(c.message), std::string::npos) << Row("refused", 15);
      EXPECT_NE(Row("refused", 16).find("Nothing was loaded.  Strike any key to continue..."), std::string::npos);
    }
  }
}

TEST_F(EditorRun, AnEditInAUtf8FileIsSavedAsUtf8) {
  Put("in.txt", "café\n┌─┐\n");
  Run("E <End> x <Down> <Home> <Alt-F2> <Esc> S <Enter> Q y", {"in.txt"});
  EXPECT_EQ(File("in.txt"), "caféx\n──┐\n");
}

TEST_F(EditorRun, TheEncodingOptionOverridesTheGuess) {
  // Code page 437 takes the bytes as they are, whatever they hold.
  const std::string emoji = "caf\xC3\xA9 😀\n";
  Put("in.txt", emoji);
  RunKeys("E <snap raw> <Esc> S <Enter> Q y", {"--encoding=cp437", "in.txt"});
  EXPECT_EQ(File("in.txt"), emoji);
  ExpectAt("raw", 1, 1, "caf├⌐ ≡ƒÿÇ ");

  // UTF-8 refuses bytes that are not UTF-8, and writes a new file as UTF-8 with LF.
  Put("latin.txt", "caf\xE9\n");
  RunKeys("<snap refused> <Space> E é <Esc> S <Ctrl-Y> new.txt <Enter> Q y", {"--encoding=utf8", "latin.txt"});
  EXPECT_NE(Row("refused", 15).find("Line 1, column 4: a character code page 437 cannot hold."), std::string::npos)
      << Row("refused", 15);
  EXPECT_EQ(File("latin.txt"), "caf\xE9\n");
  EXPECT_EQ(File("new.txt"), "é\n");

  // Without the option a new file is code page 437 with CR LF, as it always was.
  Run("E é <Esc> S <Ctrl-Y> new.txt <Enter> Q y");
  EXPECT_EQ(File("new.txt"), "\x82\r\n");
}

TEST_F(EditorRun, AppendReadsTheFileInItsOwnForm) {
  Put("a.txt", "x\r\n");
  Put("b.txt", "é─\n");
  Put("c.txt", "ok\n😀\n");
  // The text keeps its own form; a file it cannot hold appends nothing.
  Run("A <Ctrl-Y> b.txt <Enter> A <Ctrl-Y> c.txt <Enter> <snap refused> <Space> S <Enter> Q y", {"a.txt"});
  // The refused file's name is not taken: the save goes to the one before it.
  EXPECT_EQ(File("b.txt"), "x\r\n\x82\xC4\r\n");
  EXPECT_EQ(File("c.txt"), "ok\n😀\n");
  EXPECT_NE(Row("refused", 16).find("Nothing was appended."), std::string::npos) << Row("refused", 16);
}

TEST_F(EditorRun, BlankLinesAtTheEndOfAFileAreLoaded) {
  Put("in.txt", "a\r\n\r\n\r\n");
  Run("<snap menu> S <Ctrl-Y> out.txt <Enter> Q y", {"in.txt"});
  // One line with text and two blank ones make 3. The count includes both blank lines, although
  // the save leaves out the last.
  ExpectAt("menu", 24, 29, " 3  Total Text Lines ");
  // Saving drops the blank last line only.
  EXPECT_EQ(File("out.txt"), "a\r\n\r\n");
}

TEST_F(EditorRun, ANameAsTypedFindsItsOwnFileBeforeACaseTwin) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
  };
  const Case cases[] = {
      {"named on the command line", {"notes.txt"}, "E x <Esc> S <Enter> Q y"},
      {"typed at Load", {}, "L notes.txt <Enter> E x <Esc> S <Enter> Q y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written again for each case, because the run before has already turned
    // "lower" into "xower". The test relies on a file system that keeps names differing only in
    // case apart.
    Put("notes.txt", "lower\r\n");
    Put("NOTES.TXT", "UPPER\r\n");
    Run(c.keys, c.args);
    EXPECT_EQ(File("notes.txt"), "xower\r\n");
    EXPECT_EQ(File("NOTES.TXT"), "UPPER\r\n");
  }

  // Without an exact match the name finds its file in any case, and the save replaces that file.
  std::filesystem::remove(dir + "/notes.txt");
  // NOTES.TXT still holds UPPER here, as neither case above touched it, so the typed x replaces
  // its first letter and gives xPPER.
  Run("E x <Esc> S <Enter> Q y", {"notes.txt"});
  EXPECT_EQ(File("NOTES.TXT"), "xPPER\r\n");
  EXPECT_FALSE(Exists("notes.txt"));
}

TEST_F(EditorRun, ALongNameIsNeverCutIntoAnother) {
  // Longer than the 40-character field, whose first 40 characters name another file.
  const std::string name = "long-folder-name-one/long-folder-name-two/notes.txt";
  // The name has 51 characters, and its first 40 end in "long-folder-name-tw". That is a plain
  // file lying beside the folder long-folder-name-two, so a name cut to the field's width would
  // overwrite a real file without an error.
  const std::string cut = name.substr(0, 40);
  std::filesystem::create_directories(dir + "/long-folder-name-one/long-folder-name-two");
  Put(cut, "precious\r\n");
  Put(name, DosText({std::string(19, ' ') + "x"}));
  RunKeys("<snap menu> E y <Esc> S <snap prompt> <Enter> Q y", {name});
  // The y replaces the first of the 19 blanks, leaving 18 before the x. Finding it under the full
  // name proves that both the load and the save used all 51 characters.
  EXPECT_EQ(File(name), DosText({"y" + std::string(18, ' ') + "x"}));
  // The box shows the name's end inside its border; the prompt shows it with room to type after it.
  ExpectAt("menu", 5, 19, "║ Edit File: ◄G-FOLDER-NAME-TWO/NOTES.TXT║");
  // The field is 40 wide: the mark for the hidden part, the last 31 characters of the name and 8
  // blanks for typing.
  ExpectAt("prompt", 20, 26, "◄/long-folder-name-two/notes.txt        ");

  // Typed after the visible end, /T still ends the whole name.
  Put(name, DosText({std::string(19, ' ') + "x"}));
  RunKeys("S <End> /T <Enter> Q y", {name});
  EXPECT_EQ(File(name), DosText({"\t\t   x"}));
  // Checked at the very end, so it covers the plain save and the one with /T.
  EXPECT_EQ(File(cut), "precious\r\n");
}

TEST_F(EditorRun, AFailingSaveKeepsTheOldFileAndAsksOnce) {
  // A file-size limit makes the save run out of room part-way; the signal
  // it raises is left at its default, which would end a program that did not
  // ignore it.
  const std::string wrapper = dir + "/limited.sh";
  // exec puts the editor in the shell's place, so the limit applies to it and the exit status the
  // test sees is the editor's own.
  Put("limited.sh", std::string("#!/bin/sh\nulimit -f 64\nexec '") + RONDELY_EXE + "' \"$@\"\n");
  chmod(wrapper.c_str(), 0755);
  // The numbered lines come to 74893 bytes with their line ends. That is more than 64 blocks
  // whether the shell counts 512 or 1024 bytes to a block, while the small settings file still
  // fits.
  std::vector<std::string> lines = Numbered(1000, std::string(70, '-'));
  const std::string old_text = DosText(lines);
  Put("big.txt", old_text);
  // One key answers the one message; if it came back for each line, Q y would never reach the menu.
  Run("E X <Esc> S <Enter> <snap failed> <Space> Q y", {"big.txt"}, wrapper);
  EXPECT_EQ(File("big.txt"), old_text);
  ExpectAt("failed", 1, 2, "Error accessing output.  Strike [Esc] to exit, any other key to continue.");
  EXPECT_EQ(File("rondely.cnf"), kDefaultSettings);
  // The save writes beside the old file, so a half-written one could stay behind under another
  // name. Besides the test's own files and rondely.cnf, only the runner's snaps and script.keys
  // may be here.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "big.txt" || name == "rondely.cnf" || name == "limited.sh" || name == "snaps" ||
                name == "script.keys")
        << name;
  }
}

TEST_F(EditorRun, DosCommandRunsThenPauses) {
  // Blanks separate tokens in a script, so a blank inside the command has to be given as <Space>.
  // The later <Space> answers the pause after the command. The file ends in a lone LF because the
  // shell's echo wrote it, not the editor.
  Run("O echo <Space> hi>out.txt <Enter> <Space> Q y");
  EXPECT_EQ(File("out.txt"), "hi\n");
  EXPECT_EQ(File("rondely.cnf"), kDefaultSettings);
}

// ---------------------------------------------------------------- screens

TEST_F(EditorRun, TitleAndMainMenu) {
  // The script does not quit. The run must still end cleanly when its keys are used up, as in
  // other snapshot tests here.
  RunKeys("<snap title> <Space> <snap menu>");
  ExpectAt("title", 6, 8, " ╔═════════════════════╗ ");
  ExpectAt("title", 7, 8, " ║  ASCII TEXT EDITOR  ║ ");
  ExpectAt("title", 8, 8, " ║     Version 4.2     ║ ");
  ExpectAt("title", 9, 8, " ╚═════════════════════╝ ");
  ExpectAt("title", 21, 6, "Strike any key to continue...");
  // The title uses the 40-column grid that TitleScreen sets, so a row is half as wide as in the
  // editing screen.
  EXPECT_EQ(Row("title", 1).size(), 40u);

  ExpectAt(
      "menu", 4, 19, "╔" + [] {
        // The bar character takes several bytes in UTF-8, so the rule of 40 is built by appending
        // strings, which a repeat of a single char could not do.
        std::string rule;
        for (int i = 0; i < 40; ++i) rule += "═";
        return rule;
      }() + "╗");
  ExpectAt("menu", 5, 19, "║ Edit File:                             ║");
  ExpectAt("menu", 20, 24, " Strike [Alt-H] for Help Screen ");
  ExpectAt("menu", 24, 29, " 0  Total Text Lines ");
  const char* const items[] = {" [E]dit file      ", " [P]rint file     ", " [S]ave file      ", " [L]oad file      ",
                               " [A]ppend file    ", " [M]enu colors    ", " [T]ext colors    ", " [D]efine printer ",
                               " [O]/S command    ", " [Q]uit program   "};
  // The ten items fill rows 9 to 18, one to a row, all starting in column 31.
  for (int i = 0; i < 10; ++i) ExpectAt("menu", 9 + i, 31, items[i]);
}

TEST_F(EditorRun, MenuShowsTheFileNameAndLineCount) {
  Put("notes.txt", DosText({"one", "two"}));
  const std::string long_name = "abcdefghijklmnopqrstuvwxyz0123.txt";
  RunKeys("<snap menu> L <Ctrl-Y> " + long_name + " <Enter> <snap long>", {"notes.txt"});
  ExpectAt("menu", 5, 32, "NOTES.TXT ");
  ExpectAt("menu", 24, 29, " 2  Total Text Lines ");
  // A name too long for the box shows by its end, inside the border.
  ExpectAt("long", 5, 19, "║ Edit File: ◄HIJKLMNOPQRSTUVWXYZ0123.TXT║");
  // The long name belongs to no file, so loading it empties the buffer and the count falls from 2
  // to 0.
  ExpectAt("long", 24, 29, " 0  Total Text Lines ");
}

TEST_F(EditorRun, EditingScreenStatusLine) {
  Put("in.txt", DosText({"first", "second"}));
  Put("twenty-characters.tx", DosText({"x"}));
  RunKeys("E <snap open> abc <Down> <snap moved> <Esc> Q y", {"in.txt"});
  RunKeys("E <snap long>", {"twenty-characters.tx"});
  // The line number goes to column 10 and the column number to column 26.
  std::string status = " Line #:      Column #:      File Name: IN.TXT       [Esc] Exit  [Alt-H] Help ";
  // The string starts in screen column 2, so column 10 is index 8 and column 26 is index 24. Each
  // replacement keeps the length, which leaves the rest of the line in its place.
  status.replace(10 - 2, 3, " 1 ").replace(26 - 2, 3, " 1 ");
  ExpectAt("open", 25, 2, status);
  ExpectAt("open", 1, 1, "first ");
  ExpectAt("open", 2, 1, "second ");
  ExpectAt("moved", 25, 10, " 2 ");
  // Typing abc moved the cursor to column 4, and Down keeps the column while the line goes from 1
  // to 2.
  ExpectAt("moved", 25, 26, " 4 ");
  ExpectAt("moved", 1, 1, "abcst ");
  // The 20-character name is too long for its place, and its last 12 characters are shown.
  ExpectAt("long", 25, 41, " HARACTERS.TX [Esc]");

  // Keys that blank text blank it on the screen too.
  RunKeys("E abcdef <snap typed> <Home> <Right> <Ctrl-Q> y <snap cut> <Ctrl-Y> <snap blank> xy <Home> <Del> <snap del>",
          {"in.txt"});
  ExpectAt("typed", 1, 1, "abcdef ");
  // Home and Right put the cursor in column 2, so blanking to the end leaves just the a. The run
  // before quit without saving, so in.txt still had its old text when this one loaded it.
  ExpectAt("cut", 1, 1, "a      ");
  ExpectAt("blank", 1, 1, "       ");
  ExpectAt("del", 1, 1, "y      ");
}

TEST_F(EditorRun, TheEditingScreenHas43RowsAfterAltV) {
  Put("in.txt", DosText(Numbered(50)));
  RunKeys("E <Alt-V> <snap tall> <PgDn> <snap paged> <Alt-H> <snap help>", {"in.txt"});
  EXPECT_EQ(testing_support::SnapshotText(dir, "tall").size(), 43u);
  ExpectAt("tall", 43, 2, " Line #:");
  ExpectAt("tall", 43, 10, " 1 ");
  ExpectAt("tall", 42, 1, "L42 ");
  ExpectAt("paged", 1, 1, "L43 ");
  ExpectAt("paged", 43, 10, " 43 ");
  ExpectAt("help", 4, 16, " Cursor Position    [PgUp] Up 24 Lines");
}

TEST_F(EditorRun, HelpAndChartPagesLeaveTheScreenUnchanged) {
  Put("in.txt", DosText({"some text here", "more"}));
  RunKeys(
      "E <Down> abc <snap before> <Alt-H> <snap help> <Space> <snap after_help> <Alt-H> <Alt-A> <snap chart> "
      "<PgDn> <PgDn> <snap high> <PgUp> <snap low> <Esc> <snap after_chart> <Esc> <Alt-A> <snap menu_chart> <Esc> "
      "<snap menu>",
      {"in.txt"});
  ExpectAt("help", 1, 1, "╔══════════════════════════════════════════════════════════════════════════════╗");
  ExpectAt("help", 2, 1, "║                         RONDELY Program Help Screen                          ║");
  ExpectAt("help", 4, 1, "║        │ ←→↓↑ Cursor Position");
  ExpectAt("help", 25, 23, "Strike any key to return to program.");
  ExpectAt("chart", 3, 1, "║                     │ ASCII Characters (codes 0 - 127) │                     ║");
  ExpectAt("chart", 6, 1, "║ 000 nul   016 dle   032       048 0     064 @     080 P     096 `     112 p  ║");
  ExpectAt("chart", 25, 6, "[PgUp] Codes 0-127     [PgDn] Codes 128-255     [Esc] Return to Editor");
  ExpectAt("high", 6, 1, "║ 128 Ç     144 É     160 á     176 ░     192 └     208 ╨     224 α     240 ≡  ║");
  // The second PgDn has no further page to show, so one PgUp is enough to come back to the first
  // chart page.
  EXPECT_EQ(Row("low", 6), Row("chart", 6));
  // The abc typed before the first snapshot is not in the file, so equal rows mean the screen was
  // restored with its unsaved text, not read again from disk.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(Row("after_help", row), Row("before", row)) << row;
    EXPECT_EQ(Row("after_chart", row), Row("before", row)) << row;
  }
  EXPECT_EQ(Row("menu_chart", 6), Row("chart", 6));
  ExpectAt("menu", 24, 29, " 2  Total Text Lines ");
}

TEST_F(EditorRun, ColourScreenLayout) {
  Run("M <snap colours> <Right> <snap right> <Down> <snap background>");
  ExpectAt("colours", 2, 6, "  Edit Foreground and Background Colors for Screen and  Menu Title   ");
  ExpectAt("colours", 6, 31, "Foreground Colors");
  ExpectAt("colours", 14, 31, "Background Colors");
  ExpectAt("colours", 8, 8, " ███ ███");
  ExpectAt("colours", 16, 8, " ███████ ███████");
  // Foreground n has its cell at column 8 + 4 * n: the current 7 is marked at column 36, and one
  // Right moves the arrow to colour 8 at column 40. Background cells are eight wide, so background
  // 0 starts at column 8.
  ExpectAt("colours", 7, 36, "  * ");
  ExpectAt("colours", 9, 36, "  ↑ ");
  ExpectAt("colours", 15, 8, "    *   ");
  ExpectAt("colours", 21, 29, "Editing keys: ↑ ↓ → ←.");
  ExpectAt("colours", 23, 16, "[ENTER] chooses color.  [ESC] exits to main menu.");
  ExpectAt("right", 9, 36, "    ");
  ExpectAt("right", 9, 40, "  ↑ ");
  // Down moves the arrow to the background row, so its old place in the foreground row must be
  // blank again.
  ExpectAt("background", 9, 40, "    ");
  ExpectAt("background", 17, 8, "    ↑   ");
}

TEST_F(EditorRun, PromptsOfTheMenu) {
  Run("P <snap print> F <snap name> out.prn <Enter> P F <snap again> <Esc> O <snap dos> <Esc> Q <snap quit> n "
      "D <snap printer>");
  ExpectAt("print", 20, 23, "      [P]rinter or [F]ile: _      ");
  ExpectAt("name", 20, 15, "File Name: ");
  ExpectAt("again", 20, 26, "out.prn ");
  ExpectAt("dos", 20, 13, "DOS Command: ");
  ExpectAt("quit", 20, 22, "Lose your changes and exit? [Y/N]: _");
  ExpectAt("printer", 20, 18, "Enable Line Drawing Characters on Printer? N");
}

}  // namespace
