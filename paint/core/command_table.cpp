/*
 * Matches a typed key against the quick-command table and calls that row's action; the search
 * compares exactly, so the key is folded to upper case first.
 */
#include "paint/core/command_table.h"

#include "paint/core/screen_text.h"

namespace paint {

const QuickCommand* FindQuickCommand(std::span<const QuickCommand> commands, char key) {
  for (const QuickCommand& command : commands) {
    if (command.key == key) return &command;
  }
  return nullptr;
}

void RunQuickCommand(surface::Surface& s, PaintState& p, std::span<const QuickCommand> commands,
                     const surface::KeyString& key) {
  const surface::KeyString upper = UpperKey(key);
  // Empty and extended keys have other lengths.
  if (upper.size() != 1) return;
  const QuickCommand* command = FindQuickCommand(commands, upper[0]);
  if (command && command->run) command->run(s, p);
}

}  // namespace paint
