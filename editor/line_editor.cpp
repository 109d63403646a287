#include "editor/line_editor.h"

#include <algorithm>

#include "editor/help_pages.h"
#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "editor/undo_redo.h"
#include "media/number_text.h"

namespace editor {

namespace {

using Effect = LineKeyResult::Effect;

LineKeyResult Exit(int code) { return {Effect::Exit, code, false}; }

// The box-drawing characters behind F1-F10 and Alt+F1-Alt+F10.
constexpr unsigned char kDoubleBox[10] = {201, 205, 187, 186, 200, 188, 204, 185, 203, 202};
constexpr unsigned char kSingleBox[10] = {218, 196, 191, 179, 192, 217, 195, 180, 194, 193};

// The character a key enters, or -1 when it enters none.
int EnteredCharacter(int key) {
  // Extended keys are multiples of 256 and so lie above this range; control characters fall
  // through to the next test and give -1.
  if (key >= 32 && key <= 255) return key;
  if (key % 256 != 0) return -1;
  const int sc = key / 256;
  // The distance from the group's first scan code is the table index: the third function key has
  // index 2, which gives 187 alone and 191 with Alt.
  if (sc >= surface::scan::kF1 && sc < surface::scan::kF1 + 10) return kDoubleBox[sc - surface::scan::kF1];
  if (sc >= surface::scan::kAltF1 && sc < surface::scan::kAltF1 + 10) return kSingleBox[sc - surface::scan::kAltF1];
  if (sc == surface::scan::kAltEquals) return 206;
  if (sc == scan::kAltAsterisk) return 197;
  if (sc == scan::kAltP) return 20;
  if (sc == scan::kAltN) return 21;
  return -1;
}

// The blank added at the end keeps the width constant, which the offsets and the drawing rely on.
// `pos` must lie inside the text.
void RemoveAt(std::string& text, int pos) {
  text.erase(static_cast<size_t>(pos), 1);
  text.push_back(' ');
}

LineKeyResult EnterCharacter(std::string& text, int& offset, bool& delete_prefix, bool insert_mode, int c) {
  const int width = static_cast<int>(text.size());
  LineKeyResult result{Effect::Entered, -1, false};
  const int at = offset;
  if (insert_mode) {
    text.insert(text.begin() + at, static_cast<char>(c));
    text.resize(static_cast<size_t>(width));
    result.blank_last_cell = text.back() == ' ';
  } else {
    text[static_cast<size_t>(at)] = static_cast<char>(c);
  }
  ++offset;
  if (delete_prefix && c == 'y') {
    std::fill(text.begin() + at, text.end(), ' ');
    offset = at;
    result.blank_tail = true;
  }
  delete_prefix = false;
  return result;
}

// Clears the cells after the text, which may still show characters that left
// the string (moved left, blanked or pushed off the end).
void BlankAfterText(surface::Surface& s, const std::string& text, const LineField& field) {
  const std::string shown = TrimRight(text);
  surface::MoveCursor(s, field.row, field.start_col + static_cast<int>(shown.size()), 0);
  surface::SetColors(s, field.colours.fg, 0);
  surface::WriteText(s, std::string(text.size() - shown.size(), ' '));
}

}  // namespace

LineKeyResult ApplyLineKey(std::string& text, int& offset, bool& delete_prefix, bool& insert_mode, int key) {
  const int width = static_cast<int>(text.size());
  if (width == 0) return Exit(exit_code::kEsc);
  offset = std::clamp(offset, 0, width - 1);

  if (const int c = EnteredCharacter(key); c >= 0) return EnterCharacter(text, offset, delete_prefix, insert_mode, c);

  const size_t at = static_cast<size_t>(offset);
  switch (key) {
    case kKeyBackspace:
      if (offset > 0) {
        RemoveAt(text, offset - 1);
        --offset;
      }
      return {Effect::Removed, -1, false};
    case kKeyTab:
      if (offset < width - 8) {
        offset += 8;
        if (insert_mode) {
          text.insert(at, 8, ' ');
          text.resize(static_cast<size_t>(width));
          // What was pushed off the end must leave the screen too.
          return {Effect::Moved, -1, false, true};
        }
      }
      return {};
    case kKeyCtrlY:
      text.assign(static_cast<size_t>(width), ' ');
      offset = 0;
      return {Effect::Removed, -1, false};
    case kKeyCtrlQ: delete_prefix = true; return {};
    case kKeyEnter: return Exit(exit_code::kEnter);
    case kKeyEsc: return Exit(exit_code::kEsc);
    default: break;
  }
  if (key % 256 != 0) return {Effect::Beep, -1, false};

  switch (key / 256) {
    case surface::scan::kIns: insert_mode = !insert_mode; return {};
    case surface::scan::kDel:
      if (text == std::string(kLineWidth, ' ')) return Exit(exit_code::kDeleteLine);
      RemoveAt(text, offset);
      return {Effect::Removed, -1, false};
    case surface::scan::kLeft:
      if (offset > 0) --offset;
      return {};
    case surface::scan::kRight:
      if (offset < width - 1) ++offset;
      return {};
    case surface::scan::kHome: offset = 0; return {};
    case surface::scan::kEnd: offset = static_cast<int>(TrimRight(text).size()); return {};
    case surface::scan::kCtrlRight:
      while (offset < width - 1 && text[static_cast<size_t>(offset)] != ' ') ++offset;
      while (offset < width - 1 && text[static_cast<size_t>(offset)] == ' ') ++offset;
      return {};
    case surface::scan::kCtrlLeft:
      while (offset > 0 && text[static_cast<size_t>(offset)] != ' ') --offset;
      while (offset > 0 && text[static_cast<size_t>(offset)] == ' ') --offset;
      while (offset > 0 && text[static_cast<size_t>(offset)] != ' ') --offset;
      if (offset > 0) ++offset;
      return {};
    case surface::scan::kShiftTab:
      if (offset > 8) offset -= 8;
      return {};
    case surface::scan::kDown: return Exit(exit_code::kDown);
    case surface::scan::kUp: return Exit(exit_code::kUp);
    case surface::scan::kPgUp: return Exit(exit_code::kPgUp);
    case surface::scan::kPgDn: return Exit(exit_code::kPgDn);
    case scan::kAltD: return Exit(exit_code::kDeleteLine);
    case scan::kAltM: return Exit(exit_code::kMarkLine);
    case scan::kAltC: return Exit(exit_code::kCopyMarked);
    case scan::kAltU: return Exit(exit_code::kUnmarkAll);
    case scan::kAltV: return Exit(exit_code::kToggleRows);
    case scan::kAltH: return {Effect::ShowHelp, -1, false};
    case scan::kAltA: return {Effect::ShowChart, -1, false};
    default: return {Effect::Beep, -1, false};
  }
}

int LineEditor(surface::Surface& s, EditorState& ed, std::string& text, int& offset, const LineField& field) {
  const int width = static_cast<int>(text.size());
  if (width == 0) return exit_code::kEsc;
  bool delete_prefix = false;
  const bool history = field.line_number > 0;
  LineRun run;
  for (;;) {
    offset = std::clamp(offset, 0, width - 1);
    PrintAt(s, field.indicator_row, 26, media::SignedNumberText(offset + 1), field.indicator_colours);
    surface::MoveCursor(s, field.row, field.start_col, 0);
    surface::SetColors(s, field.colours.fg, field.colours.bg);
    surface::WriteText(s, TrimRight(text));
    const bool insert = ed.settings.insert_mode;
    surface::MoveCursor(s, field.row, field.start_col + offset, 1, insert ? 6 : 1, 7);

    const int key = field.mouse ? ReadKeyOrMouse(s, *field.mouse) : ReadKeyCode(s);
    if (key == kKeyMouse) {
      using Kind = surface::MouseEvent::Kind;
      const Kind kind = field.mouse->kind;
      if (kind != Kind::Press && kind != Kind::Drag && kind != Kind::Wheel) continue;
      // The caller moves the cursor: that ends a typing run as any key that is no typing does.
      if (history) EndLineRun(ed, run, field.line_number, {text, offset, ed.last_typed_line});
      return exit_code::kMouse;
    }
    if (history && (key == kKeyCtrlZ || key == kKeyCtrlR)) {
      EndLineRun(ed, run, field.line_number, {text, offset, ed.last_typed_line});
      return key == kKeyCtrlZ ? exit_code::kUndo : exit_code::kRedo;
    }
    const bool desktop_copy = key == ExtendedCode(surface::scan::kDesktopCopy);
    if (history && (desktop_copy || key == ExtendedCode(surface::scan::kDesktopPaste))) {
      EndLineRun(ed, run, field.line_number, {text, offset, ed.last_typed_line});
      return desktop_copy ? exit_code::kDesktopCopy : exit_code::kDesktopPaste;
    }
    const std::string older = text;
    const int older_offset = offset, older_last_typed = ed.last_typed_line;
    const LineKeyResult r = ApplyLineKey(text, offset, delete_prefix, ed.settings.insert_mode, key);
    // The editing screen's column follows every key, so a recovery copy has the cursor where it is.
    if (field.line_number > 0) ed.cursor_col = std::clamp(offset, 0, width - 1) + 1;
    // Ins struck: the settings file's own number for the mode no longer holds.
    if (ed.settings.insert_mode != insert) ed.settings.insert_number = 0;
    if (history) {
      if (r.effect == Effect::Entered) ed.last_typed_line = field.line_number;
      // A key that ends the edit changes nothing and ends the run.
      NoteLineKey(ed, run, field.line_number, KindOfLineKey(key, r, text != older),
                  {older, older_offset, older_last_typed}, {text, offset, ed.last_typed_line});
    }
    switch (r.effect) {
      case Effect::Exit: return r.exit_code;
      case Effect::Beep: Beep(s); break;
      case Effect::ShowHelp: ShowHelp(s); break;
      case Effect::ShowChart: ShowChart(s); break;
      case Effect::Entered:
        if (r.blank_last_cell) {
          // A blank cell after the text, like every other one on the row.
          surface::MoveCursor(s, field.row, field.start_col + width - 1, 0);
          surface::SetColors(s, field.colours.fg, 0);
          surface::WriteText(s, " ");
        }
        if (r.blank_tail) BlankAfterText(s, text, field);
        break;
      case Effect::Removed: BlankAfterText(s, text, field); break;
      case Effect::Moved:
        if (r.blank_tail) BlankAfterText(s, text, field);
        break;
    }
  }
}

}  // namespace editor
