// The quick-command loop: pen keys, the menu system, then the table's commands.
#pragma once

#include <span>

#include "paint/core/command_table.h"
#include "paint/core/paint_state.h"

namespace paint {

// Runs the commands of the table until one of them ends the program.
[[noreturn]] void CommandLoop(surface::Surface& s, PaintState& p, std::span<const QuickCommand> commands);

}  // namespace paint
