#include "paint/graph/data_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "media/number_text.h"
#include "paint/core/field_input.h"
#include "paint/core/key_reader.h"
#include "paint/core/screen_text.h"
#include "paint/graph/graph_numbers.h"

namespace paint {

namespace {

namespace scan = surface::scan;
using surface::ExtendedKey;
using surface::KeyString;

constexpr std::string_view kItemsPrompt = "Type in label names and values. Strike [ESCAPE] when done.";
// "Two" is how the program has always shown it; the message stays as users know it.
constexpr std::string_view kTooManyToEdit =
    "Two many variables to edit in this file.  Strike any key to exit.         ";
constexpr std::string_view kGridPrompt = "Type values into the grid. Cursor keys move to another field. [ESC]: Done.";

// The item screen: label and value fields of 12 columns on rows 3 to ItemCount + 2.
constexpr int kFirstItemRow = 3;
constexpr int kLabelColumn = 21;
constexpr int kValueColumn = 42;
constexpr int kItemField = 12;
// A value is read back over two columns more than its field, where the longest
// number text a data file can bring still ends.
constexpr int kValueReadWidth = 14;

// The name screens: one field of 10 columns per row from row 4.
constexpr int kFirstNameRow = 4;
constexpr int kNameColumn = 25;
constexpr int kNameField = 10;

// The grid screen: cell (i, j) covers columns 9j + 1 to 9j + 8 of row 2i + 3.
constexpr int kCellWidth = 8;
int CellRow(int i) { return 2 * i + 3; }
int CellColumn(int j) { return 9 * j + 1; }

constexpr int kTitleRow = 23;

void NormalColours(surface::Surface& s) { surface::SetColors(s, 7, 0); }
void FieldColours(surface::Surface& s) { surface::SetColors(s, 0, 7); }

// The text cursor as a full block, visible, at (row, col).
void ShowCursor(surface::Surface& s, int row, int col) { surface::MoveCursor(s, row, col, 1, 0, 7); }

void ShowTextScreen(surface::Surface& s) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  NormalColours(s);
  surface::SetTextGrid(s, 80, 25);
  ShowCursor(s, 1, 1);
}

void ClearTextScreen(surface::Surface& s) {
  NormalColours(s);
  surface::ClearScreen(s);
}

void BackToGraphics(surface::Surface& s, const PaintState& p) {
  surface::SetScreenMode(s, surface::Mode::Graphics, p.active_page, p.active_page);
  surface::SetTextGrid(s, 80, 43);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  // The change of mode took the colours with it: attribute 0 shows the chosen background again.
  surface::SetColors(s, p.pen.colour, p.background);
}

// One key for an entry screen. A macro pause prints its prompt over row 1, so
// the screen's own prompt is shown there again.
KeyString ScreenKey(surface::Surface& s, PaintState& p, int prompt_col, std::string_view prompt) {
  const int64_t pauses = p.macro.pauses;
  KeyString key = KeyReader(s, p.macro);
  if (p.macro.pauses != pauses) {
    NormalColours(s);
    PrintAt(s, 1, 1, std::string(80, ' '));
    PrintAt(s, 1, prompt_col, prompt);
  }
  return key;
}

bool IsKey(const KeyString& key, char c) { return key.size() == 1 && key[0] == c; }

// A key that does not move between fields, applied to the field of `width`
// cells from (row, first) with the cursor at column `col`, in field colours.
void EditField(surface::Surface& s, int row, int first, int width, int& col, const KeyString& key) {
  FieldColours(s);
  FieldValue field{ScreenText(s, row, first, first + width - 1), col - first};
  const FieldValue before = field;
  const FieldKeyEffect effect = ApplyFieldKey(field, key, FieldCharacters::Printable);
  ShowFieldKey(s, row, first, before, field, effect);
  col = first + field.cursor;
}

// A value's number text without its leading blank.
std::string ValueText(float value) {
  std::string text = GraphNumberText(value);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

// A grid cell's text: the number text, or when that is wider than the cell the
// same value to fewer digits, so that reading the cell back keeps its size.
std::string CellText(float value) {
  std::string text = ValueText(value);
  for (int digits = 6; digits >= 1 && text.size() > static_cast<size_t>(kCellWidth); --digits) {
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, "%.*e", digits - 1, static_cast<double>(value));
    text = ValueText(GraphValue(std::strtod(rounded, nullptr)));
  }
  return text.substr(0, kCellWidth);
}

float ReadValue(surface::Surface& s, int row, int first, int last) {
  return GraphValue(surface::LeadingNumber(ScreenText(s, row, first, last)));
}

// The title field on row 23, the last step of both entry screens.
void AskTitle(surface::Surface& s, PaintState& p) {
  NormalColours(s);
  PrintAt(s, kTitleRow, 1, "Title of graph: ");
  std::string text = Padded(p.graph.title.substr(0, kMaxTitleLength), kMaxTitleLength);
  FieldColours(s);
  FieldInput(s, p, 20, 79, text, 0);
  NormalColours(s);
  // The field shows control characters typed into it; in the title they would
  // break the data file's lines.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  p.graph.title = WithoutBlanks(text);
}

// ---------------------------------------------------------------- the item screen

void ShowItems(surface::Surface& s, const GraphData& g, int n) {
  for (int i = 1; i <= n; ++i) {
    NormalColours(s);
    PrintAt(s, i + 2, 1, "Label name no. " + media::SignedNumberText(i));
    PrintAt(s, i + 2, 35, "Value: ");
    FieldColours(s);
    PrintAt(s, i + 2, kLabelColumn, Padded(g.labels[i - 1].substr(0, kMaxLabelLength), kItemField));
    PrintAt(s, i + 2, kValueColumn, Padded(ValueText(g.values[i - 1]), kItemField));
  }
  NormalColours(s);
  PrintAt(s, 1, 1, kItemsPrompt);
}

void EditItems(surface::Surface& s, PaintState& p, int n) {
  const int last_row = n + 2;
  int row = kFirstItemRow;
  int first = kLabelColumn;  // the current field's first column
  int col = first;
  for (;;) {
    ShowCursor(s, row, col);
    const KeyString key = ScreenKey(s, p, 1, kItemsPrompt);
    if (IsKey(key, surface::kEsc)) break;
    // Left and Right go to the other field of the row here.
    if (IsKey(key, surface::kEnter)) {
      row = std::min(last_row, row + 1);
      first = col = kLabelColumn;
    } else if (IsKey(key, surface::kTab) || key == ExtendedKey(scan::kRight)) {
      first = col = kValueColumn;
    } else if (key == ExtendedKey(scan::kShiftTab) || key == ExtendedKey(scan::kLeft)) {
      first = col = kLabelColumn;
    } else if (key == ExtendedKey(scan::kUp)) {
      row = std::max(kFirstItemRow, row - 1);
      col = first;
    } else if (key == ExtendedKey(scan::kDown)) {
      row = std::min(last_row, row + 1);
      col = first;
    } else {
      EditField(s, row, first, kItemField, col, key);
    }
  }
  NormalColours(s);
}

void ReadItemsBack(surface::Surface& s, GraphData& g, int n) {
  for (int i = 1; i <= n; ++i) {
    g.labels[i - 1] = WithoutTrailingBlanks(ScreenText(s, i + 2, kLabelColumn, kLabelColumn + kItemField - 1));
    g.values[i - 1] = ReadValue(s, i + 2, kValueColumn, kValueColumn + kValueReadWidth - 1);
  }
  // Never 0, so that typed data always give the charts a span.
  g.largest = 0.0001f;
  g.smallest = 0;
  for (int i = 0; i < n; ++i) {
    g.largest = std::max(g.largest, g.values[i]);
    g.smallest = std::min(g.smallest, g.values[i]);
  }
}

// ---------------------------------------------------------------- the name and grid screens

struct NameScreen {
  std::string_view prompt;
  std::string_view label;  // followed by the number and " Name:"
  size_t keep;             // characters kept when read back
};

void EditNames(surface::Surface& s, PaintState& p, const NameScreen& screen,
               std::array<std::string, kMaxGridSide>& names, int count) {
  const std::string prompt = Padded(screen.prompt, 78);
  NormalColours(s);
  PrintAt(s, 1, 2, prompt);
  for (int i = 1; i <= count; ++i) {
    NormalColours(s);
    PrintAt(s, i + 3, 1, std::string(screen.label) + media::SignedNumberText(i) + " Name:");
    FieldColours(s);
    PrintAt(s, i + 3, kNameColumn, Padded(names[i - 1].substr(0, kMaxNameLength), kNameField));
  }
  const int last_row = count + 3;
  const int last_col = kNameColumn + kNameField - 1;
  int row = kFirstNameRow;
  int col = kNameColumn;
  for (;;) {
    ShowCursor(s, row, col);
    const KeyString key = ScreenKey(s, p, 2, prompt);
    if (IsKey(key, surface::kEsc)) break;
    if (key == ExtendedKey(scan::kUp)) {
      row = std::max(kFirstNameRow, row - 1);
      col = kNameColumn;
    } else if (key == ExtendedKey(scan::kDown) || IsKey(key, surface::kEnter)) {
      row = std::min(last_row, row + 1);
      col = kNameColumn;
    } else {
      EditField(s, row, kNameColumn, kNameField, col, key);
    }
  }
  for (int i = 1; i <= count; ++i) {
    names[i - 1] = WithoutTrailingBlanks(ScreenText(s, i + 3, kNameColumn, last_col).substr(0, screen.keep));
  }
}

// Writes a grid cell again in the current colours, as it shows now.
void RewriteCell(surface::Surface& s, int i, int j) {
  const int row = CellRow(i), col = CellColumn(j);
  PrintAt(s, row, col, ScreenText(s, row, col, col + kCellWidth - 1));
}

void ShowGrid(surface::Surface& s, const GraphData& g) {
  NormalColours(s);
  PrintAt(s, 1, 2, kGridPrompt);
  FieldColours(s);
  PrintAt(s, 3, 1, std::string(80, ' '));
  for (int row = 4; row <= 21; ++row) PrintAt(s, row, 1, std::string(kCellWidth, ' '));
  for (int i = 1; i <= g.x_count; ++i) PrintAt(s, CellRow(i), 1, g.x_names[i - 1].substr(0, kCellWidth));
  for (int j = 1; j <= g.y_count; ++j) PrintAt(s, 3, CellColumn(j), g.y_names[j - 1].substr(0, kCellWidth));
  NormalColours(s);
  for (int i = 1; i <= g.x_count; ++i) {
    for (int j = 1; j <= g.y_count; ++j) PrintAt(s, CellRow(i), CellColumn(j), CellText(g.grid[i - 1][j - 1]));
  }
}

// Moves the current cell for a moving key; false for any other key.
bool MoveCell(const KeyString& key, const GraphData& g, int& i, int& j) {
  if (IsKey(key, surface::kTab) || key == ExtendedKey(scan::kRight)) {
    if (j < g.y_count) ++j;
  } else if (key == ExtendedKey(scan::kShiftTab) || key == ExtendedKey(scan::kLeft)) {
    if (j > 1) --j;
  } else if (key == ExtendedKey(scan::kUp)) {
    if (i > 1) --i;
  } else if (key == ExtendedKey(scan::kDown)) {
    if (i < g.x_count) ++i;
  } else if (IsKey(key, surface::kEnter)) {
    i = std::min(i + 1, g.x_count);
    j = 1;
  } else if (key == ExtendedKey(scan::kHome)) {
    i = j = 1;
  } else {
    return false;
  }
  return true;
}

void EditGrid(surface::Surface& s, PaintState& p) {
  const GraphData& g = p.graph;
  int i = 1, j = 1;
  int col = CellColumn(j);
  FieldColours(s);
  RewriteCell(s, i, j);
  for (;;) {
    ShowCursor(s, CellRow(i), col);
    const KeyString key = ScreenKey(s, p, 2, kGridPrompt);
    if (IsKey(key, surface::kEsc)) break;
    if (int ni = i, nj = j; MoveCell(key, g, ni, nj)) {
      // The cell left is shown in the normal colours again, the new one in the field's.
      NormalColours(s);
      RewriteCell(s, i, j);
      i = ni;
      j = nj;
      FieldColours(s);
      RewriteCell(s, i, j);
      col = CellColumn(j);
    } else {
      EditField(s, CellRow(i), CellColumn(j), kCellWidth, col, key);
    }
  }
  NormalColours(s);
}

void ReadGridBack(surface::Surface& s, GraphData& g) {
  for (int i = 1; i <= g.x_count; ++i) {
    for (int j = 1; j <= g.y_count; ++j) {
      g.grid[i - 1][j - 1] = ReadValue(s, CellRow(i), CellColumn(j), CellColumn(j) + kCellWidth - 1);
    }
  }
}

// A count typed on the prompt's row: its number rounded half to even, or -1
// when that is outside 0-`most`.
int TypedCount(const std::string& text, int most) {
  const double number = surface::LeadingNumber(WithoutBlanks(text));
  if (!(number >= -0.5 && number <= most + 0.5)) return -1;
  const int count = static_cast<int>(std::nearbyint(number));
  return count <= most ? count : -1;
}

int AskGridCount(surface::Surface& s, PaintState& p, int row, std::string_view prompt, int most) {
  for (;;) {
    NormalColours(s);
    PrintAt(s, row, 1, prompt);
    std::string text = "  ";
    FieldInput(s, p, 36, 37, text, 0);
    const int count = TypedCount(text, most);
    if (count >= 0) return count;
  }
}

}  // namespace

void AskItemCount(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  g.labels.fill("");
  g.values.fill(0);
  ShowTextScreen(s);
  PrintAt(s, 1, 1, "Number of Data Items to Chart (1 to 20): ");
  std::string text;
  FieldInput(s, p, 42, 43, text, 0);
  const double number = surface::LeadingNumber(WithoutBlanks(text));
  // The whole part of a count in range; any other count opens no screen.
  g.item_count = number >= 0 && number < kMaxItems + 1 ? static_cast<int>(number) : 0;
  EnterItems(s, p);
}

void AskGridCounts(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  g.x_names.fill("");
  g.y_names.fill("");
  g.grid = {};
  g.title.clear();
  ShowTextScreen(s);
  g.x_count = AskGridCount(s, p, 1, "Number of X-Axis Values to Define: ", kMaxEntryGridSide);
  if (g.x_count != 0) g.y_count = AskGridCount(s, p, 2, "Number of Y-Axis Values to Define: ", kMaxGridSide);
  EnterGrid(s, p);
}

void EnterItems(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  const int n = std::clamp(g.item_count, 0, kMaxItems);
  if (n > 0) {
    ShowTextScreen(s);
    ShowItems(s, g, n);
    EditItems(s, p, n);
    ReadItemsBack(s, g, n);
    AskTitle(s, p);
  }
  BackToGraphics(s, p);
}

void EnterGrid(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  if (g.x_count > 0 && g.y_count > 0) {
    ShowTextScreen(s);
    if (g.x_count > kMaxEntryGridSide || g.y_count > kMaxEntryGridSide) {
      PrintAt(s, 1, 1, kTooManyToEdit);
      surface::WaitKeys(s);
    } else {
      // With seven or eight X values only 8 characters of a name fit under the charts.
      const size_t x_keep = g.x_count > 6 ? 8 : kMaxNameLength;
      EditNames(s, p, {"Type in X-Axis names.  Strike [ESC] when done.", "X-Axis number ", x_keep}, g.x_names,
                g.x_count);
      ClearTextScreen(s);
      EditNames(s, p, {"Type in Y-Axis names.  Strike [ESC] when done.", "Y-Axis number ", kMaxNameLength}, g.y_names,
                g.y_count);
      ClearTextScreen(s);
      ShowGrid(s, g);
      EditGrid(s, p);
      ReadGridBack(s, g);
      AskTitle(s, p);
    }
  }
  BackToGraphics(s, p);
}

}  // namespace paint
