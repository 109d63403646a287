#include "paint/core/command_table.h"

#include "paint/core/screen_text.h"

namespace paint {

const QuickCommand* FindQuickCommand(std::span<const QuickCommand> commands, char key) {
  for (const QuickCommand& command : commands) {
    if (command.key == key && command.scan == kCharacterKey) return &command;
  }
  return nullptr;
}

const QuickCommand* FindExtendedCommand(std::span<const QuickCommand> commands, const surface::KeyString& key) {
  if (key.size() != 2 || key[0] != '\0') return nullptr;
  for (const QuickCommand& command : commands) {
    if (command.scan == static_cast<uint8_t>(key[1])) return &command;
  }
  return nullptr;
}

void RunQuickCommand(surface::Surface& s, PaintState& p, std::span<const QuickCommand> commands,
                     const surface::KeyString& key) {
  if (const QuickCommand* extended = FindExtendedCommand(commands, key)) {
    if (extended->run) extended->run(s, p);
    return;
  }
  const surface::KeyString upper = UpperKey(key);
  if (upper.size() != 1) return;
  const QuickCommand* command = FindQuickCommand(commands, upper[0]);
  if (command && command->run) command->run(s, p);
}

}  // namespace paint
