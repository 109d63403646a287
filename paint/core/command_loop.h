// The quick-command loop: pen keys, the menu system, then the table's commands.
#pragma once

#include <span>

#include "paint/core/command_table.h"
#include "paint/core/core_state.h"

namespace paint {

// Runs the commands of the table until one of them ends the program. p is
// the core part of whole, the state the commands are given.
[[noreturn]] void CommandLoop(surface::Surface& s, CoreState& p, PaintState& whole,
                              std::span<const QuickCommand> commands);

}  // namespace paint
