// The editor's screens and main-menu actions.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Start-up: the progress strips, rondely.cnf, the empty buffer, then the
// command-line file (`argument`) or the title screen.
void StartEditor(surface::Surface& s, EditorState& ed, std::string_view argument);

// The hub every action returns to; leaves only through a confirmed quit.
[[noreturn]] void MainMenu(surface::Surface& s, EditorState& ed);

// The full-screen editor; returns to the menu with Esc.
void EditingScreen(surface::Surface& s, EditorState& ed);

// Edits a foreground/background pair with the swatch screen.
void ColourScreen(surface::Surface& s, std::string_view title, int& fg, int& bg);

// Main-menu D: whether the printer gets the line-drawing characters.
void DefinePrinter(surface::Surface& s, EditorState& ed);

// Main-menu P: asks for the destination and remembers a print file name.
void PrintPrompt(surface::Surface& s, EditorState& ed);

// Main-menu O: runs a command line, then "pause".
void DosCommand(surface::Surface& s, EditorState& ed);

// Main-menu Q or Esc: asks, and on Y writes rondely.cnf and ends the program.
void QuitPrompt(surface::Surface& s, EditorState& ed);

}  // namespace editor
