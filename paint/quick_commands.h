// The quick-command table: the one place that includes every feature folder's
// commands, so that adding a command is one row and one include here.
#pragma once

#include <span>

#include "paint/core/command_table.h"

namespace paint {

// Every one-key command of the command loop, one row per key.
std::span<const QuickCommand> QuickCommands();

}  // namespace paint
