#include "paint/core/menus.h"

#include <array>
#include <optional>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

std::string MenuBar(surface::Surface& s, const surface::Image& highlight, std::string_view labels,
                    std::string_view letters, int restore_colour, MacroPlayback& macro) {
  constexpr int kField = 88;
  if (letters.empty()) return {};
  surface::SetColors(s, 7);
  ClearStatusLine(s);
  PrintAt(s, 1, 1, labels, true);
  const int last = kField * (static_cast<int>(letters.size()) - 1);
  int position = 0;
  const auto toggle = [&] { surface::PutImage(s, position, 0, highlight, surface::PutAction::Xor); };
  toggle();
  std::string choice;
  for (;;) {
    const int64_t pauses = macro.pauses;
    const surface::Input in = InputReader(s, macro);
    if (macro.pauses != pauses) {
      // The pause cleared the status line, menu and highlight with it: show them again.
      PrintAt(s, 1, 1, labels, true);
      toggle();
    }
    if (in.mouse) {
      // On a label the button moves the highlight there, and letting it go chooses it.
      using Kind = surface::MouseEvent::Kind;
      const int field = in.event.x / kField;
      if (in.event.y >= 8 || field >= static_cast<int>(letters.size())) continue;
      if (in.event.kind == Kind::Release) {
        choice = letters[static_cast<size_t>(field)];
        break;
      }
      if (in.event.kind == Kind::Press || in.event.kind == Kind::Drag) {
        toggle();
        position = field * kField;
        toggle();
      }
      continue;
    }
    const surface::KeyString key = UpperKey(in.key);
    if (key.empty()) break;
    if (key.size() == 1 && letters.find(key[0]) != std::string_view::npos) {
      choice = key;
      break;
    }
    if (key.size() == 1 && key[0] == surface::kEsc) {
      choice = letters.back();
      break;
    }
    if (key.size() == 1 && key[0] == surface::kEnter) {
      choice = letters[static_cast<size_t>(position / kField)];
      break;
    }
    if (key == surface::ExtendedKey(surface::scan::kLeft)) {
      toggle();
      position = position == 0 ? last : position - kField;
      toggle();
    } else if (key == surface::ExtendedKey(surface::scan::kRight)) {
      toggle();
      position = position == last ? 0 : position + kField;
      toggle();
    }
  }
  ClearStatusLine(s);
  surface::SetColors(s, restore_colour);
  return choice;
}

namespace {

// One item of a submenu: its letter and either the command key it stands for
// or, for the pen modes, the mode it sets at once.
struct MenuItem {
  char letter;
  char command = 0;
  // When set, it is used and `command` is ignored.
  std::optional<PenMode> pen_mode = std::nullopt;
};

// `letters` follows the fields from left to right; its closing X has no entry in `items`, hence
// six items for seven letters.
struct Submenu {
  std::string_view labels;
  std::string_view letters;
  std::array<MenuItem, 6> items;
};

// Letters are local to a menu: C here gives K, the colour command, because C alone draws a circle.
constexpr Submenu kPenMenu = {
    "   Move       Draw       Erase      Color    Pen width  Blank pen    eXit    ",
    "MDECPBX",
    {{{'M', 0, PenMode::Move}, {'D', 0, PenMode::Draw}, {'E', 0, PenMode::Erase}, {'C', 'K'}, {'P', 'R'}, {'B', 'V'}}}};
constexpr Submenu kShapesMenu = {"  Circle    Rectangle   Ellipse      Arc       Line     Type text    eXit    ",
                                 "CREALTX",
                                 {{{'C', 'C'}, {'R', 'B'}, {'E', 'O'}, {'A', 'U'}, {'L', '\\'}, {'T', 'T'}}}};
constexpr Submenu kDiskMenu = {"   Load       Save      Import     Export      Print    Dos shell    eXit    ",
                               "LSIEPDX",
                               {{{'L', 'L'}, {'S', 'S'}, {'I', 'I'}, {'E', 'Q'}, {'P', 'P'}, {'D', 'J'}}}};
constexpr Submenu kEditMenu = {"Move image  Clipboard   Reverse     Blank   Paint/tile  Slideshow    eXit    ",
                               "MCRBPSX",
                               {{{'M', 'W'}, {'C', 'A'}, {'R', 'F'}, {'B', 'N'}, {'P', 'Z'}, {'S', 'Y'}}}};

// Runs a submenu and returns the command key chosen, empty for none. eXit and
// the empty choice of an ended macro match no item.
surface::KeyString RunSubmenu(surface::Surface& s, CoreState& p, const Submenu& menu) {
  const std::string choice = OpenMenu(s, p, menu.labels, menu.letters);
  surface::KeyString key;
  for (const MenuItem& item : menu.items) {
    if (choice.size() != 1 || choice[0] != item.letter) continue;
    if (item.pen_mode) {
      SetPenMode(p, *item.pen_mode);
    } else {
      key = surface::KeyString(1, item.command);
    }
  }
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
  return key;
}

}  // namespace

std::string OpenMenu(surface::Surface& s, CoreState& p, std::string_view labels, std::string_view letters) {
  return MenuBar(s, p.images.menu_highlight, labels, letters, p.pen.colour, p.macro);
}

surface::KeyString MainMenu(surface::Surface& s, CoreState& p) {
  const std::string choice =
      OpenMenu(s, p, "    Pen      Shapes   Disk/print    Edit       Graph      Quit       eXit    ", "PSDEGQX");
  surface::KeyString key;
  if (choice == "P") key = RunSubmenu(s, p, kPenMenu);
  if (choice == "S") key = RunSubmenu(s, p, kShapesMenu);
  if (choice == "D") key = RunSubmenu(s, p, kDiskMenu);
  if (choice == "E") key = RunSubmenu(s, p, kEditMenu);
  if (choice == "G") key = "G";
  if (choice == "Q") key = "X";
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
  return key;
}

}  // namespace paint
