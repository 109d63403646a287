#include "editor/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "surface/testing/program_run.h"

namespace editor {
namespace {

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// Runs each test in a fresh current directory, where rondely.cnf is looked for.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer getcwd allocates the string itself, so TearDown has to free it, after
    // using it to go back.
    old_dir_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    surface::InitSurface(s_);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_dir_), 0);
    free(old_dir_);
  }
  // The settings start at their defaults, so whatever LoadSettings cannot read shows up as a
  // default in the result.
  EditorSettings Load(const std::string& contents) {
    WriteWholeFile(dir_ + "/rondely.cnf", contents);
    EditorSettings st;
    LoadSettings(s_, st);
    return st;
  }
  surface::Surface s_;
  testing_support::ScratchFolder folder_{"rondely-cnf"};
  // Must stay below folder_, since members are initialised in the order they are declared. The
  // path is used after the chdir as well, so it has to be absolute.
  const std::string dir_ = folder_.path;
  char* old_dir_ = nullptr;
};

TEST_F(SettingsFile, ReadsTheSevenValues) {
  const EditorSettings st = Load("14\r\n1\r\n15\r\n4\r\n-1\r\n\"Y\"\r\n43\r\n");
  EXPECT_EQ(st.menu_fg, 14);
  EXPECT_EQ(st.menu_bg, 1);
  EXPECT_EQ(st.text_fg, 15);
  EXPECT_EQ(st.text_bg, 4);
  EXPECT_TRUE(st.insert_mode);
  EXPECT_EQ(st.line_drawing, "Y");
  EXPECT_EQ(st.screen_rows, 43);
}

TEST_F(SettingsFile, DamagedFilesKeepTheDefaultsForWhatCannotBeRead) {
  struct Case {
    const char* name;
    std::string contents;
    EditorSettings want;
  };
  EditorSettings three;
  three.menu_fg = 2, three.menu_bg = 3, three.text_fg = 4;
  EditorSettings mixed;  // 9 and 3 are outside their ranges but usable, 99 and 50 are not
  mixed.menu_bg = 5;
  mixed.text_bg = 9;
  mixed.insert_mode = true;
  mixed.insert_number = 3;
  mixed.screen_rows = 25;
  const Case cases[] = {
      {"empty", "", EditorSettings{}},
      {"three values, commas", "2,3,4\r\n", three},
      {"words and out-of-range numbers", "red\r\n5\r\n99\r\n9\r\n3\r\n\"maybe\"\r\n50\r\n", mixed},
      {"binary junk", std::string("\x01\xFF\x00\"\x1A", 5), EditorSettings{}},
      {"unclosed quote", "7\n0\n7\n0\n0\n\"N", EditorSettings{}},
  };
  for (const Case& c : cases) {
    const EditorSettings st = Load(c.contents);
    EXPECT_EQ(st.menu_fg, c.want.menu_fg) << c.name;
    EXPECT_EQ(st.menu_bg, c.want.menu_bg) << c.name;
    EXPECT_EQ(st.text_fg, c.want.text_fg) << c.name;
    EXPECT_EQ(st.text_bg, c.want.text_bg) << c.name;
    EXPECT_EQ(st.insert_mode, c.want.insert_mode) << c.name;
    EXPECT_EQ(st.insert_number, c.want.insert_number) << c.name;
    EXPECT_EQ(st.line_drawing, c.want.line_drawing) << c.name;
    EXPECT_EQ(st.screen_rows, c.want.screen_rows) << c.name;
  }
  EXPECT_FALSE(static_cast<bool>(s_.on_error));  // the temporary handler is gone again
}

TEST_F(SettingsFile, AnEmptyFileIsRemovedButALinkToOneIsLeftAlone) {
  namespace fs = std::filesystem;
  Load("");
  // symlink_status looks at the directory entry itself and does not follow a link, so this proves
  // that the name is gone.
  ASSERT_FALSE(fs::exists(fs::symlink_status(dir_ + "/rondely.cnf")));

  WriteWholeFile(dir_ + "/empty.cnf", "");
  fs::create_symlink("empty.cnf", dir_ + "/rondely.cnf");
  EditorSettings st;
  LoadSettings(s_, st);
  EXPECT_TRUE(fs::is_symlink(dir_ + "/rondely.cnf"));
  EXPECT_TRUE(fs::exists(dir_ + "/empty.cnf"));
  EXPECT_EQ(st.screen_rows, 25);
}

TEST_F(SettingsFile, SaveWritesSevenLinesThatReadBack) {
  EditorSettings st;
  st.insert_mode = true;
  st.line_drawing = "Y";
  st.screen_rows = 43;
  st.menu_fg = 12;
  SaveSettings(s_, st);
  EXPECT_EQ(ReadWholeFile(dir_ + "/rondely.cnf"), "12\r\n0\r\n7\r\n0\r\n-1\r\n\"Y\"\r\n43\r\n");
  EditorSettings back;
  LoadSettings(s_, back);
  EXPECT_EQ(back.menu_fg, 12);
  EXPECT_TRUE(back.insert_mode);
  EXPECT_EQ(back.line_drawing, "Y");
  EXPECT_EQ(back.screen_rows, 43);
}

// Saving settings the file already holds leaves the file itself alone (the
// same inode); a file that differs in any byte, a damaged one included, is replaced.
TEST_F(SettingsFile, SaveLeavesAFileThatHoldsTheSettingsAlone) {
  const std::string path = dir_ + "/rondely.cnf";
  const auto inode = [&path] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const EditorSettings st;
  SaveSettings(s_, st);
  const std::string saved = ReadWholeFile(path);
  const auto first = inode();
  SaveSettings(s_, st);
  EXPECT_EQ(inode(), first);
  // The three differ by one byte too many, by the last line feed missing, and by being a short
  // file with commas.
  for (const std::string& other : {saved + "x", saved.substr(0, saved.size() - 1), std::string("7,0,7")}) {
    WriteWholeFile(path, other);
    // Taken after the test's own write, so a new inode can only come from SaveSettings.
    const auto before = inode();
    SaveSettings(s_, st);
    EXPECT_EQ(ReadWholeFile(path), saved) << other;
    EXPECT_NE(inode(), before) << other;
  }
}

}  // namespace
}  // namespace editor
