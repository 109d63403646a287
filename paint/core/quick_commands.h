// The table of one-key commands the command loop carries out.
#pragma once

#include "paint/core/paint_state.h"

namespace paint {

using CommandAction = void (*)(surface::Surface&, PaintState&);

struct QuickCommand {
  char key;           // upper case
  const char* name;   // what the command does
  CommandAction run;  // nullptr: the command is recognised but not built yet
};

// The command of an upper-case key, or nullptr when the key is no command.
const QuickCommand* FindQuickCommand(char key);

// Carries out the command of the key (either case); any other key does nothing.
void RunQuickCommand(surface::Surface& s, PaintState& p, const surface::KeyString& key);

}  // namespace paint
