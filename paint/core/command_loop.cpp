#include "paint/core/command_loop.h"

#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/undo_history.h"

namespace paint {

namespace {

constexpr char kUndoKey = 26;  // Ctrl+Z
constexpr char kRedoKey = 18;  // Ctrl+R

// What the history keeps beside the picture: the tiles, which the pattern editor changes.
std::span<uint8_t> KeptWithPicture(CoreState& p) {
  const std::span<std::byte> bytes = std::as_writable_bytes(std::span(p.patterns.tiles));
  return {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()};
}

void KeepChange(surface::Surface& s, CoreState& p) {
  KeepPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, KeptWithPicture(p));
}

// Carries out Ctrl+Z and Ctrl+R (with nothing to take back or give again,
// nothing happens); false for any other key.
bool RunHistoryKey(surface::Surface& s, CoreState& p, const surface::KeyString& key) {
  if (key.size() != 1 || (key[0] != kUndoKey && key[0] != kRedoKey)) return false;
  if (key[0] == kUndoKey) {
    UndoPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, KeptWithPicture(p));
  } else {
    RedoPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, KeptWithPicture(p));
  }
  return true;
}

}  // namespace

void CommandLoop(surface::Surface& s, CoreState& p, PaintState& whole, std::span<const QuickCommand> commands) {
  ResetPenMode(p);
  StartPictureHistory(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, KeptWithPicture(p));
  for (;;) {
    PrintAt(s, 1, 1, "H: Help      [Esc]: Menu       " + p.mode_text, true);
    surface::KeyString key = CommandKeyReader(s, p.macro);
    // Extended keys move the pen, but for those the table makes commands.
    while (IsPenKey(key) && !FindExtendedCommand(commands, key)) {
      MovePen(s, p, key);
      key = CommandKeyReader(s, p.macro);
    }
    // A run of pen keys is a step of its own, apart from the command after it.
    KeepChange(s, p);
    if (RunHistoryKey(s, p, key)) continue;
    // A menu choice is carried out as its command key in this same pass.
    if (key == surface::KeyString(1, surface::kEsc) || key == "/") key = MainMenu(s, p);
    RunQuickCommand(s, whole, commands, key);
    KeepChange(s, p);
  }
}

}  // namespace paint
