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

using Kind = surface::MouseEvent::Kind;

// A stroke of the left button from a press on the drawing area: the pen
// follows the pointer, drawing in the mode in force, until the button is let
// go or anything else comes, which is returned to be acted on.
surface::Input PenStroke(surface::Surface& s, CoreState& p, const surface::MouseEvent& press) {
  MovePenToPoint(s, p, press.x, press.y);
  for (;;) {
    surface::Input in = CommandInputReader(s, p.macro);
    if (!in.mouse || (in.event.kind != Kind::Drag && in.event.kind != Kind::Release)) return in;
    MovePenToPoint(s, p, in.event.x, in.event.y);
    if (in.event.kind == Kind::Release) return CommandInputReader(s, p.macro);
  }
}

// Reads until a key that is no pen key, carrying out the pen keys and the
// mouse strokes on the way; any other mouse event does nothing here. A run of
// pen keys and each stroke are steps of their own. Extended keys move the
// pen, but for those the table makes commands.
surface::KeyString PenKeysAndStrokes(surface::Surface& s, CoreState& p, std::span<const QuickCommand> commands) {
  surface::Input in = CommandInputReader(s, p.macro);
  for (;;) {
    if (!in.mouse) {
      if (!IsPenKey(in.key) || FindExtendedCommand(commands, in.key)) return in.key;
      MovePen(s, p, in.key);
      in = CommandInputReader(s, p.macro);
    } else if (in.event.kind == Kind::Press && InDrawingArea(in.event.y)) {
      KeepChange(s, p);
      in = PenStroke(s, p, in.event);
      KeepChange(s, p);
    } else {
      in = CommandInputReader(s, p.macro);
    }
  }
}

}  // namespace

void CommandLoop(surface::Surface& s, CoreState& p, PaintState& whole, std::span<const QuickCommand> commands) {
  ResetPenMode(p);
  StartPictureHistory(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, KeptWithPicture(p));
  for (;;) {
    PrintAt(s, 1, 1, "H: Help      [Esc]: Menu       " + p.mode_text, true);
    surface::KeyString key = PenKeysAndStrokes(s, p, commands);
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
