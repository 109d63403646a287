// Loading reads only as much of a file as the buffer can ever hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "editor/error_handler.h"
#include "editor/screen_text.h"
#include "editor/text_files.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace editor {
namespace {

// The text of a screen row from column `col`, `length` characters long.
std::string ScreenText(surface::Surface& s, int row, int col, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text.push_back(static_cast<char>(surface::ReadScreenChar(s, row, col + static_cast<int>(i))));
  return text;
}

// Files far larger than a whole-file read takes, and one whose every line
// takes the most bytes a buffer line can: each loads its first lines at once
// and tells that the rest did not fit.
TEST(TextLoad, AFileLargerThanTheBufferCanHoldLoadsItsFirstLines) {
  std::string log;
  for (int i = 1; i <= 3000; ++i) log += "L" + std::to_string(i) + "\r\n";
  std::string widest;
  for (int i = 1; i <= 4000; ++i) widest += std::string(80, static_cast<char>('a' + i % 26)) + "!\r\n";
  struct Case {
    const char* what;
    std::string start;  // the file's first bytes
    off_t size;         // the file's size: what is past the start reads as zero bytes
    std::string first;  // buffer lines 1 and kLoadLimit
    std::string last;
  };
  const off_t huge = off_t{400} << 20;
  const Case cases[] = {
      {"a log of short lines", log, huge, "L1", "L1598"},
      {"one line without line ends", std::string(300000, 'x'), huge, std::string(80, 'x'), std::string(80, 'x')},
      {"81 characters a line, cut to 80", widest, static_cast<off_t>(widest.size()), std::string(80, 'b'),
       std::string(80, static_cast<char>('a' + 1598 % 26))},
  };
  char* old_dir = getcwd(nullptr, 0);
  const testing_support::ScratchFolder folder("rondely-load");
  ASSERT_EQ(chdir(folder.path.c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::WriteWholeFile("big.txt", c.start);
    ASSERT_EQ(truncate("big.txt", c.size), 0);
    surface::Surface s;
    surface::InitSurface(s);
    EditorState ed;
    InstallErrorHandler(s, ed);
    s.keys.push_back(" ");  // for the message that not all lines were loaded
    ed.file_name = "big.txt";
    const auto start = std::chrono::steady_clock::now();
    LoadFile(s, ed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(ed.line_count, kLoadLimit + 1);
    EXPECT_EQ(ed.buffer.text[1], PadTo(c.first, kLineWidth));
    EXPECT_EQ(ed.buffer.text[kLoadLimit], PadTo(c.last, kLineWidth));
    EXPECT_EQ(ScreenText(s, 16, 7, 34), " The first 1599 lines were loaded.");
    EXPECT_NE(ScreenText(s, 1, 2, 5), "Error");
    EXPECT_TRUE(s.keys.empty());
  }
  ASSERT_EQ(chdir(old_dir), 0);
  free(old_dir);
}

}  // namespace
}  // namespace editor
