// Start-up: the progress strips, the settings, the empty buffer, and either
// the command-line file or the title screen.
#include "editor/startup.h"

#include <string>

#include "editor/error_handler.h"
#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "editor/settings_file.h"
#include "editor/text_files.h"
#include "editor/text_recovery.h"
#include "surface/cp437.h"
#include "surface/user_folders.h"

namespace editor {

namespace {

// The solid colour-15 strips the picture printer shows its progress with.
void CaptureProgressStrips(surface::Surface& s, EditorState& ed) {
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::FillBox(s, 0, 8, 7, 349, 15);
  surface::CaptureImage(s, 0, 8, 7, 349, ed.vertical_strip);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::FillBox(s, 0, 0, 639, 7, 15);
  surface::CaptureImage(s, 0, 0, 639, 7, ed.horizontal_strip);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
}

void TitleScreen(surface::Surface& s, const EditorSettings& st) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetColors(s, st.text_fg, st.text_bg);
  surface::SetTextGrid(s, 40, 25);
  surface::ClearScreen(s);
  const ColourPair c = TextColours(st);
  PrintAt(s, 6, 8, surface::Utf8ToCp437(" ╔═════════════════════╗ "), c);
  PrintAt(s, 7, 8, surface::Utf8ToCp437(" ║  ASCII TEXT EDITOR  ║ "), c);
  PrintAt(s, 8, 8, surface::Utf8ToCp437(" ║     Version 4.2     ║ "), c);
  PrintAt(s, 9, 8, surface::Utf8ToCp437(" ╚═════════════════════╝ "), c);
  PrintAt(s, 13, 12, "by the Rondely crew", c);
  PrintAt(s, 16, 12, "Tallowmere Softworks", c);
  PrintAt(s, 17, 6, "Box 4412, 17 Quillfeather Lane", c);
  PrintAt(s, 18, 10, "Harrowgate Vale 00913", c);
  PrintAt(s, 21, 6, "Strike any key to continue...", c);
  surface::MoveCursor(s, surface::kOmitted, surface::kOmitted, 0);
  ReadKeyCode(s);
}

}  // namespace

bool StartEditor(surface::Surface& s, EditorState& ed, std::string_view argument) {
  CaptureProgressStrips(s, ed);
  ed.settings_file = surface::SettingsFilePlace(s, kSettingsFileName);
  LoadSettings(s, ed.settings, ed.settings_file);
  for (ColourPair& c : ed.buffer.colours) c = TextColours(ed.settings);
  // A command-line file that cannot be read gets the error handler's message
  // and the editor goes on with an empty buffer.
  InstallErrorHandler(s, ed);
  NoteTextKept(ed);
  ed.text_form = NewTextForm(ed.encoding_choice);
  ShowTextForm(s, ed);
  s.unsaved_work = [&ed] { return HoldsUnsavedText(ed); };
  KeepEditorWork(s, ed);
  if (RecoverText(s, ed)) return true;
  // The name is kept as typed: it finds its own file before a twin that differs only in case.
  const std::string name(argument);
  if (!name.empty() && name != " ") {
    ed.file_name = name;
    // A file the buffer cannot hold leaves no name behind, so a save cannot write over it.
    if (!LoadFile(s, ed)) ed.file_name.clear();
    return false;
  }
  TitleScreen(s, ed.settings);
  return false;
}

}  // namespace editor
