// The menu bar on the status line, the main menu and its four submenus.
#pragma once

#include <string>
#include <string_view>

#include "paint/core/core_state.h"

namespace paint {

// Shows the labels (11-character fields) on the status line and returns the
// chosen letter in upper case: a hot letter, Enter on the highlighted field,
// a click on a field (the button moves the highlight, letting it go there
// chooses), or the last letter for Esc. Empty when a playing macro ended meanwhile.
std::string MenuBar(surface::Surface& s, const surface::Image& highlight, std::string_view labels,
                    std::string_view letters, int restore_colour, MacroPlayback& macro);

// MenuBar with the program's highlight, pen colour and macro.
std::string OpenMenu(surface::Surface& s, CoreState& p, std::string_view labels, std::string_view letters);

// The menu system opened by Esc or "/": the command key chosen for the command
// loop, or empty when the choice was eXit, a pen mode or a macro that ended.
surface::KeyString MainMenu(surface::Surface& s, CoreState& p);

}  // namespace paint
