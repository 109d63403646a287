// What the editor tells the window about changes a close would lose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "editor/startup.h"
#include "editor/text_files.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace editor {
namespace {

TEST(UnsavedText, ChangesCountUntilTheTextIsSavedOrLoadedAgain) {
  char* old_dir = getcwd(nullptr, 0);
  const testing_support::ScratchFolder folder("rondely-unsaved");
  ASSERT_EQ(chdir(folder.path.c_str()), 0);
  testing_support::WriteWholeFile(folder.path + "/in.txt", "hello\r\n");

  surface::Surface s;
  surface::InitSurface(s);
  EditorState ed;
  StartEditor(s, ed, "in.txt");
  ASSERT_TRUE(s.unsaved_work);
  EXPECT_FALSE(s.unsaved_work());

  ed.buffer.text[1][0] = 'j';
  EXPECT_TRUE(s.unsaved_work());
  // The save prompt offers the loaded name; Enter takes it.
  s.keys.push_back("\r");
  SaveFile(s, ed);
  EXPECT_EQ(testing_support::ReadWholeFile(folder.path + "/in.txt"), "jello\r\n");
  EXPECT_FALSE(s.unsaved_work());

  ed.buffer.text[2][0] = 'x';
  ed.line_count = 2;
  EXPECT_TRUE(s.unsaved_work());
  LoadFile(s, ed);
  EXPECT_FALSE(s.unsaved_work());

  ASSERT_EQ(chdir(old_dir), 0);
  free(old_dir);
}

}  // namespace
}  // namespace editor
