// The quick-command table: the one place that includes every feature folder's
// commands, so that adding a command is one row and one include here.
#pragma once

#include <span>

#include "paint/core/command_table.h"
#include "paint/paint_state.h"

namespace paint {

// A row's action for one of core's own commands, which take the part of the
// state core knows.
template <void (*Command)(surface::Surface&, CoreState&)>
void OnCore(surface::Surface& s, PaintState& p) {
  Command(s, p);
}

// Every one-key command of the command loop, one row per key.
std::span<const QuickCommand> QuickCommands();

}  // namespace paint
