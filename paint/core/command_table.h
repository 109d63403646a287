// The row type of the quick-command table and the lookups the command loop
// runs over it; the table itself sits above every feature folder.
#pragma once

#include <span>

#include "surface/surface.h"

namespace paint {

// The whole state of the program, declared above core: core only hands it on
// to the commands of the table.
struct PaintState;

using CommandAction = void (*)(surface::Surface&, PaintState&);

// No scan code: the row's key is its character.
constexpr int kCharacterKey = -1;

struct QuickCommand {
  char key;                  // upper case; 0 for an extended key
  const char* name;          // what the command does
  CommandAction run;         // nullptr: the command is recognised but not built yet
  int scan = kCharacterKey;  // an extended key's scan code (NUL + scan)
};

// The row of an upper-case key (never an extended key's row), or nullptr
// when the key is no command.
const QuickCommand* FindQuickCommand(std::span<const QuickCommand> commands, char key);

// The row of an extended key (NUL + scan code), or nullptr when it is no command.
const QuickCommand* FindExtendedCommand(std::span<const QuickCommand> commands, const surface::KeyString& key);

// Carries out the command of the key (either case, or an extended key's);
// any other key does nothing.
void RunQuickCommand(surface::Surface& s, PaintState& p, std::span<const QuickCommand> commands,
                     const surface::KeyString& key);

}  // namespace paint
