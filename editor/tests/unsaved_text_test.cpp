// What the editor tells the window about changes a close would lose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/editing_screen.h"
#include "editor/startup.h"
#include "editor/text_files.h"
#include "editor/undo_redo.h"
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

// Keys typed into the editing screen, which is then left with Esc.
void Edit(surface::Surface& s, EditorState& ed, const std::vector<surface::KeyString>& keys) {
  s.keys.assign(keys.begin(), keys.end());
  s.keys.push_back("\x1B");
  EditingScreen(s, ed);
}

TEST(UnsavedText, UndoingBackToTheSavedOrLoadedTextLeavesNothingUnsaved) {
  char* old_dir = getcwd(nullptr, 0);
  const testing_support::ScratchFolder folder("rondely-unsaved");
  ASSERT_EQ(chdir(folder.path.c_str()), 0);
  testing_support::WriteWholeFile(folder.path + "/in.txt", "hello\r\n");
  testing_support::WriteWholeFile(folder.path + "/b.txt", "other\r\n");
  const surface::KeyString undo = "\x1A", redo = "\x12";

  surface::Surface s;
  surface::InitSurface(s);
  EditorState ed;
  StartEditor(s, ed, "in.txt");
  Edit(s, ed, {"j"});
  EXPECT_TRUE(s.unsaved_work());
  Edit(s, ed, {undo});
  EXPECT_FALSE(s.unsaved_work());
  Edit(s, ed, {redo});
  EXPECT_TRUE(s.unsaved_work());

  // A load as the main menu does it, over the unsaved "jello".
  const TextSnapshot before = TakeSnapshot(ed, true);
  ed.file_name = "b.txt";
  LoadFile(s, ed);
  RecordFileChange(ed, before);
  EXPECT_FALSE(s.unsaved_work());
  Edit(s, ed, {undo});
  EXPECT_EQ(ed.file_name, "in.txt");
  EXPECT_EQ(ed.buffer.text[1].substr(0, 5), "jello");
  EXPECT_TRUE(s.unsaved_work());
  Edit(s, ed, {undo});
  EXPECT_FALSE(s.unsaved_work());
  Edit(s, ed, {redo, redo});
  EXPECT_EQ(ed.buffer.text[1].substr(0, 5), "other");
  EXPECT_FALSE(s.unsaved_work());

  ASSERT_EQ(chdir(old_dir), 0);
  free(old_dir);
}

}  // namespace
}  // namespace editor
