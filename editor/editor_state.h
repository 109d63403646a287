// The editor's one set of shared state, owned by main and passed by reference
// to every command: the text buffer with its colour pairs, the settings kept in
// rondely.cnf, the file names and the editing position.
#pragma once

#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/text_form.h"
#include "surface/surface.h"

namespace editor {

constexpr int kBufferLines = 1600;
constexpr int kLineWidth = 80;
// The cursor never goes below this line, so splits and copies have room.
constexpr int kLastCursorLine = 1598;
// Loading stops when the line count would pass this.
constexpr int kLoadLimit = 1598;
constexpr int kCopyBufferLines = 99;

struct ColourPair {
  int fg = 7;
  int bg = 0;
};

// Lines 1-1600, each exactly 80 CP437 bytes; index 0 is unused so that line
// numbers index directly.
struct TextBuffer {
  std::vector<std::string> text = std::vector<std::string>(kBufferLines + 1, std::string(kLineWidth, ' '));
  std::vector<ColourPair> colours = std::vector<ColourPair>(kBufferLines + 1);
};

// Set by the error handler: how its message was answered. The commands test
// it after their file and printer operations.
enum class FileError {
  None,
  EscStruck,  // Esc: give the operation up
  OtherKey,   // any other key: go on (a printer job starts again)
};

struct EditorSettings {
  int menu_fg = 7;
  int menu_bg = 0;
  int text_fg = 7;
  int text_bg = 0;
  bool insert_mode = false;  // typing inserts; otherwise it types over
  // The number rondely.cnf keeps for the mode: -1 or 0 as the program writes
  // them, or what a hand-edited file held (any other number inserts), written
  // back as it was until Ins is struck.
  int insert_number = 0;
  std::string line_drawing = "N";
  int screen_rows = 25;
};

struct EditorState {
  TextBuffer buffer;
  int line_count = 0;
  int last_typed_line = 0;
  int current_line = 1;
  int cursor_row = 1;
  int cursor_col = 1;
  std::string file_name;
  std::string print_file_name;
  std::string dos_command;
  std::vector<std::string> copy_buffer;
  EditorSettings settings;
  // Where rondely.cnf was read from, and is written back to at quit.
  std::string settings_file = "rondely.cnf";
  FileError file_error = FileError::None;
  // Solid strips for the picture printer's progress display.
  surface::Image vertical_strip;
  surface::Image horizontal_strip;
  // The text as last loaded or saved, so that closing the window can ask
  // before it throws changes away.
  std::vector<std::string> kept_text;
  int kept_line_count = 0;
  // The form of the text's file, which a save writes it in, and the
  // encoding asked for on the command line.
  TextForm text_form;
  EncodingChoice encoding_choice = EncodingChoice::Guess;
  // What Ctrl+Z and Ctrl+R in the editing screen take back and give again.
  EditHistory history;
};

inline ColourPair TextColours(const EditorSettings& st) { return {st.text_fg, st.text_bg}; }
inline ColourPair MenuColours(const EditorSettings& st) { return {st.menu_fg, st.menu_bg}; }
inline ColourPair ReversedMenuColours(const EditorSettings& st) { return {st.menu_bg, st.menu_fg}; }

// A marked line shows the text colours swapped.
inline bool IsMarked(const EditorSettings& st, const ColourPair& c) { return c.fg == st.text_bg; }

}  // namespace editor
