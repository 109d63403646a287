// What a load notes of a file's form, and where the form is shown.
#include "editor/text_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "editor/startup.h"
#include "editor/text_files.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace editor {
namespace {

TEST(TextForm, ALoadNotesEncodingLineEndsAndTheLastLineEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    EncodingChoice choice;
    bool cut;
    std::string name;  // as the title shows it
    bool last_line_ended;
    std::string text;  // what is left to split into lines
  };
  const std::string bom = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"ASCII is code page 437", "a\r\nb\r\n", EncodingChoice::Guess, false, "437 CRLF", true, "a\r\nb\r\n"},
      {"UTF-8 with LF", "é\nb", EncodingChoice::Guess, false, "UTF-8 LF", false, "é\nb"},
      {"a byte order mark is left out of the text", bom + "x\r", EncodingChoice::Guess, false, "UTF-8 CR", true, "x\r"},
      {"a lone CR at the end is a CR", "a\rb\r", EncodingChoice::Guess, false, "437 CR", true, "a\rb\r"},
      {"the first line end wins", "a\nb\r\n", EncodingChoice::Guess, false, "437 LF", true, "a\nb\r\n"},
      {"no line end takes CR LF", "é", EncodingChoice::Guess, false, "UTF-8 CRLF", false, "é"},
      {"not UTF-8 is code page 437", "\xE9t\xE9\n", EncodingChoice::Guess, false, "437 LF", true, "\xE9t\xE9\n"},
      {"the text ends at ^Z, and so does the guess", "a\n\x1A\xFF", EncodingChoice::Guess, false, "437 LF", true,
       "a\n"},
      {"a read cut inside a character is still UTF-8", "é\n\xC3", EncodingChoice::Guess, true, "UTF-8 LF", true, "é\n"},
      {"a CR where the read was cut may be a CR LF", "é\r", EncodingChoice::Guess, true, "UTF-8 CRLF", true, "é\r"},
      {"asked for code page 437", bom + "é\n", EncodingChoice::Cp437, false, "437 LF", true, bom + "é\n"},
      {"asked for UTF-8", "a\n", EncodingChoice::Utf8, false, "UTF-8 LF", true, "a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string_view text;
    const TextForm form = DetectTextForm(c.bytes, c.choice, c.cut, text);
    EXPECT_EQ(TextFormName(form), c.name);
    EXPECT_EQ(form.last_line_ended, c.last_line_ended);
    EXPECT_EQ(text, c.text);
  }
  // Raw control codes that the buffer keeps take those codes from their pictures.
  std::string_view text;
  EXPECT_TRUE(DetectTextForm("☺ é\n", EncodingChoice::Guess, false, text).control_pictures);
  EXPECT_FALSE(DetectTextForm("\a é\n", EncodingChoice::Guess, false, text).control_pictures);
  EXPECT_TRUE(DetectTextForm("\t\f\x1B é\n", EncodingChoice::Guess, false, text).control_pictures);
}

// The window's title shows the form of the text in the buffer: a refused
// load changes neither.
TEST(TextForm, TheTitleShowsTheTextsForm) {
  char* old_dir = getcwd(nullptr, 0);
  const testing_support::ScratchFolder folder("rondely-form");
  ASSERT_EQ(chdir(folder.path.c_str()), 0);
  testing_support::WriteWholeFile("utf8.txt", "┌─┐\n");
  testing_support::WriteWholeFile("emoji.txt", "😀\r\n");

  surface::Surface s;
  surface::InitSurface(s);
  EditorState ed;
  StartEditor(s, ed, "utf8.txt");
  EXPECT_EQ(s.title_note, "UTF-8 LF");
  ed.file_name = "emoji.txt";
  s.keys.push_back(" ");  // for the message
  LoadFile(s, ed);
  EXPECT_EQ(s.title_note, "UTF-8 LF");
  EXPECT_EQ(ed.buffer.text[1].substr(0, 3), "\xDA\xC4\xBF");
  EXPECT_TRUE(s.keys.empty());
  ed.file_name = "missing.txt";
  LoadFile(s, ed);
  EXPECT_EQ(s.title_note, "437 CRLF");

  // Named on the command line, a file the buffer cannot hold leaves no name for a save to write over.
  surface::Surface refused;
  surface::InitSurface(refused);
  EditorState none;
  refused.keys.push_back(" ");  // for the message
  StartEditor(refused, none, "emoji.txt");
  EXPECT_EQ(none.file_name, "");
  EXPECT_EQ(none.line_count, 0);

  surface::Surface fresh;
  surface::InitSurface(fresh);
  EditorState utf8;
  utf8.encoding_choice = EncodingChoice::Utf8;
  fresh.keys.push_back(" ");  // for the title screen
  StartEditor(fresh, utf8, "");
  EXPECT_EQ(fresh.title_note, "UTF-8 LF");
  ASSERT_EQ(chdir(old_dir), 0);
  free(old_dir);
}

}  // namespace
}  // namespace editor
