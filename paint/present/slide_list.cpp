#include "paint/present/slide_list.h"

#include <algorithm>
#include <string_view>

#include "media/number_text.h"
#include "paint/core/error_handler.h"
#include "paint/core/field_input.h"
#include "paint/core/key_reader.h"
#include "paint/core/screen_text.h"
#include "paint/files/file_chooser.h"
#include "paint/files/file_names.h"
#include "paint/present/caught_file_errors.h"

namespace paint {

namespace {

constexpr std::string_view kSlidePattern = "*.SLD";
constexpr std::string_view kListPrompt = "Type in screen file names in the display order.  Strike [ESC] when done.";

// The entry screen: frames 1-20 in the left column, 21-40 in the right, on rows 3-22.
constexpr int kFirstRow = 3;
constexpr int kLastRow = 22;
constexpr int kLeftField = 22;
constexpr int kRightField = 56;
constexpr int kLeftLabel = 1;
constexpr int kRightLabel = 36;
constexpr int kFieldWidth = static_cast<int>(kSlideNameChars);
constexpr int kRowsPerColumn = kLastRow - kFirstRow + 1;

constexpr int kTextColour = 7;  // light grey on black
constexpr int kFieldFore = 0;   // black on light grey
constexpr int kFieldBack = 7;

void InFieldColours(surface::Surface& s) { surface::SetColors(s, kFieldFore, kFieldBack); }

void DrawListScreen(surface::Surface& s, const SlideList& list) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetTextGrid(s, 80, 25);
  surface::SetColors(s, kTextColour, 0);
  for (int i = 1; i <= kRowsPerColumn; ++i) {
    PrintAt(s, i + 2, kLeftLabel, "Screen file no. " + media::SignedNumberText(i));
    PrintAt(s, i + 2, kRightLabel, "Screen file no. " + media::SignedNumberText(i + kRowsPerColumn));
  }
  InFieldColours(s);
  for (int i = 1; i <= kRowsPerColumn; ++i) {
    const std::string& left = list.names[static_cast<size_t>(i - 1)];
    const std::string& right = list.names[static_cast<size_t>(i - 1 + kRowsPerColumn)];
    PrintAt(s, i + 2, kLeftField, Padded(left.substr(0, kSlideNameChars), kSlideNameChars));
    PrintAt(s, i + 2, kRightField, Padded(right.substr(0, kSlideNameChars), kSlideNameChars));
  }
  PrintAt(s, 1, 1, Padded(kListPrompt, 78));
}

// A field's cells without the blanks and NULs after the name.
std::string ReadField(surface::Surface& s, int row, int first) {
  return WithoutTrailingBlanks(ScreenText(s, row, first, first + kFieldWidth - 1));
}

// Where the entry screen's cursor is: a row, the field of that row, a column in it.
struct ListCursor {
  int row = kFirstRow;
  int field = kLeftField;
  int col = kLeftField;
};

void ToField(ListCursor& c, int field) {
  c.field = field;
  c.col = field;
}

// Carries out one key of the entry screen; false for Esc, which ends it.
bool ApplyListKey(surface::Surface& s, ListCursor& c, const surface::KeyString& key) {
  using surface::ExtendedKey;
  namespace scan = surface::scan;
  if (key.size() == 1) {
    const char ch = key[0];
    if (ch == surface::kEsc) return false;
    if (ch == surface::kBackspace) {
      c.col = std::max(c.field, c.col - 1);
      PrintAt(s, c.row, c.col, " ");
    } else if (ch == surface::kTab) {
      ToField(c, kRightField);
    } else if (ch == surface::kEnter) {
      c.row = std::min(kLastRow, c.row + 1);
      ToField(c, kLeftField);
    } else if (IsTypeable(key)) {
      PrintAt(s, c.row, c.col, key);
      c.col = std::min(c.field + kFieldWidth - 1, c.col + 1);
    }
  } else if (key == ExtendedKey(scan::kRight) || key == ExtendedKey(scan::kShiftTab)) {
    ToField(c, kRightField);
  } else if (key == ExtendedKey(scan::kLeft)) {
    ToField(c, kLeftField);
  } else if (key == ExtendedKey(scan::kUp)) {
    c.row = std::max(kFirstRow, c.row - 1);
    c.col = c.field;
  } else if (key == ExtendedKey(scan::kDown)) {
    c.row = std::min(kLastRow, c.row + 1);
    c.col = c.field;
  }
  // Other extended keys and the empty key that ends a macro change nothing.
  return true;
}

// The delay and the names of an open slide file, at most 40 of them.
void ReadSlideItems(surface::Surface& s, surface::DosFile& f, std::string& delay, SlideList& list) {
  delay = surface::ReadItem(s, f);
  // Reading stops at the 40th name: the rest has no frame to go to.
  while (list.count < kSlideFrames && !surface::AtEndOfFile(s, f)) {
    std::string name = surface::ReadItem(s, f);
    if (name.size() > kSlideNameChars) name.resize(kSlideNameChars);
    list.names[static_cast<size_t>(list.count++)] = std::move(name);
  }
}

void WriteSlideFile(surface::Surface& s, const PaintState& p, const std::string& file, const SlideList& list) {
  surface::DosFile f;
  if (!surface::OpenFile(s, f, file, surface::FileMode::Output)) return;
  const auto write_item = [&](const std::string& text) {
    const surface::ListItem item{text, true};
    surface::WriteItems(s, f, {&item, 1});
  };
  write_item(p.present.slide_delay);
  for (int i = 0; i < list.count; ++i) write_item(list.names[static_cast<size_t>(i)]);
  surface::CloseFile(s, f);
}

}  // namespace

int SlideCountOf(const SlideList& list) {
  for (int f = kSlideFrames; f >= 1; --f) {
    const std::string& name = list.names[static_cast<size_t>(f - 1)];
    if (!name.empty() && name[0] != ' ') return f;
  }
  return 0;
}

void EditSlideList(surface::Surface& s, PaintState& p, SlideList& list) {
  DrawListScreen(s, list);
  ListCursor c;
  for (;;) {
    surface::MoveCursor(s, c.row, c.col, 1, 0, 7);
    const int64_t pauses = p.macro.pauses;
    const surface::KeyString key = KeyReader(s, p.macro);
    // A macro's pause prompt was written over the top row: put the list's own back.
    if (p.macro.pauses != pauses) PrintAt(s, 1, 1, Padded(kListPrompt, 78));
    if (!ApplyListKey(s, c, key)) break;
  }
  for (int i = 1; i <= kRowsPerColumn; ++i) {
    list.names[static_cast<size_t>(i - 1)] = ReadField(s, i + 2, kLeftField);
    list.names[static_cast<size_t>(i - 1 + kRowsPerColumn)] = ReadField(s, i + 2, kRightField);
  }
  list.count = SlideCountOf(list);
  surface::MoveCursor(s, 1, 1, 0, 6, 7);
  surface::SetScreenMode(s, surface::Mode::Graphics, p.active_page, p.active_page);
  surface::SetTextGrid(s, 80, 43);
  // The text screen's black background must not become the picture's.
  surface::SetColors(s, p.pen.colour, p.background);
}

bool LoadSlideFile(surface::Surface& s, PaintState& p, SlideList& list) {
  ClearErrorFlag(p);
  const ChooserResult chosen = FileChooser(s, p, kSlidePattern);
  bool loaded = chosen.Chosen();
  if (loaded) {
    const std::string& name = chosen.name;
    bool opened = false;
    bool empty = false;
    std::string delay;
    SlideList read;
    // A file that cannot be read loads nothing, as a missing one would.
    ReadCatchingFileErrors(s, [&] {
      surface::DosFile f;
      if (!surface::OpenFile(s, f, name, surface::FileMode::Input)) return;
      opened = true;
      empty = surface::AtEndOfFile(s, f);
      if (!empty) ReadSlideItems(s, f, delay, read);
      surface::CloseFile(s, f);
    });
    if (opened && empty) {
      PrintAt(s, 1, 1, "This is not a valid slide file.  Strike any key to return to program.        ");
      KeyReader(s, p.macro);
      loaded = false;
    } else if (opened) {
      // The file's list replaces the whole list, frames past its last one included.
      p.present.slide_delay = delay;
      list = read;
    }
  }
  ClearErrorFlag(p);
  return loaded;
}

void SaveSlideFile(surface::Surface& s, PaintState& p, const SlideList& list) {
  std::string name;
  for (;;) {
    ClearStatusLine(s);
    PrintAt(s, 1, 1, "File name (8 letters, no extension): ");
    name = std::string(8, ' ');
    FieldInput(s, p, 38, 45, name, 9);
    name = WithoutBlanks(name);
    if (name.empty() || IsLegalFileName(name)) break;
  }
  if (!name.empty()) WriteSlideFile(s, p, name + ".SLD", list);
  ClearStatusLine(s);
}

}  // namespace paint
