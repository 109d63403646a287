// Moving text between the buffer and text files, with the conversions of
// tabs, form feeds and escapes, in the form each file came in (code page 437
// or UTF-8, its line ends).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Characters that stand in the buffer for control codes of the file.
constexpr char kFormFeedMark = 21;  // shown as §
constexpr char kEscapeMark = 20;    // shown as ¶

// Takes the next line of a DOS text off the front of `text`: CR LF, a lone CR
// or a lone LF ends a line, and a ^Z ends the text. A line end at the very end
// ends the last line; it starts no empty one. False when no line is left.
bool TakeFileLine(std::string_view& text, std::string_view& line);

// What LoadedLinePieces made of a line.
struct LinePieces {
  // How many pieces the line makes, counting no further than one past the
  // room, so a caller learns that the line did not fit without storing it.
  size_t count = 0;
  // It filled more than 80 columns, so it was split or cut: a save writes it otherwise.
  bool over_width = false;
};

// One file line as buffer lines of 80 characters: tabs become 8 blanks, form
// feeds and escapes their marks (unless `converted` says a UTF-8 load did so
// already, its codes 9, 12 and 27 then being the pictures ○ ♀ ←); 81
// characters are cut to 80, longer lines split. The pieces are written over
// the lines of `out`, as many as it has room for.
LinePieces LoadedLinePieces(std::string_view file_line, std::span<std::string> out, bool converted = false);

// One buffer line as written in `form`: trailing blanks dropped, marks turned
// back into control codes, the characters in the form's encoding and, with tab
// compression, leading blanks into tabs.
std::string SavedLineText(const std::string& buffer_line, bool compress_tabs, const TextForm& form = TextForm{});

// Replaces the buffer's text with the current file. False, with a message,
// when the file holds characters the buffer cannot hold: the text stays as it
// was, and a caller that named the file gives the text its old name back, so
// that a save does not write it over that file.
bool LoadFile(surface::Surface& s, EditorState& ed);
// Main-menu A: asks for a name and adds that file after the lines in use. A
// file the buffer cannot hold adds nothing, with a message, and leaves the name.
void AppendFile(surface::Surface& s, EditorState& ed);
// Main-menu S: asks for a name and writes the lines in use.
void SaveFile(surface::Surface& s, EditorState& ed);
// Writes the lines in use to the named file in the text's form, through the
// safe save: a failure (the handler's message, the file-error flag set)
// leaves the old file as it was and the text counted as unsaved.
void WriteTextFile(surface::Surface& s, EditorState& ed, const std::string& name, bool compress_tabs);

// Shows the text's form in the window's title.
void ShowTextForm(surface::Surface& s, const EditorState& ed);

// The text now in the buffer is the one on disk (after a load or a save).
void NoteTextKept(EditorState& ed);
// True when the text differs from the one last loaded or saved.
bool HoldsUnsavedText(const EditorState& ed);

}  // namespace editor
