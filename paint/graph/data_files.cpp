#include "paint/graph/data_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "paint/core/error_handler.h"
#include "paint/core/field_input.h"
#include "paint/core/screen_text.h"
#include "paint/files/file_chooser.h"
#include "paint/files/file_names.h"
#include "paint/graph/graph_numbers.h"

namespace paint {

namespace {

constexpr std::string_view kItemPattern = "*.2AX";
constexpr std::string_view kItemExtension = ".2AX";
constexpr std::string_view kGridPattern = "*.3AX";
constexpr std::string_view kGridExtension = ".3AX";

// A count in a grid file is never taken as more than this, so that a damaged
// count cannot overflow; reading stops at the end of the file long before.
constexpr int64_t kMostCountRead = int64_t{1} << 30;

// ---------------------------------------------------------------- reading

// Every read first asks whether the file has ended, since reading past the end
// is an error that would end the program: what a short file lacks reads as
// an empty text or 0.
std::string NextText(surface::Surface& s, surface::DosFile& f, size_t most) {
  if (surface::AtEndOfFile(s, f)) return "";
  std::string text = surface::ReadItem(s, f);
  if (text.size() > most) text.resize(most);
  return text;
}

float NextValue(surface::Surface& s, surface::DosFile& f) {
  return surface::AtEndOfFile(s, f) ? 0 : GraphValue(surface::ReadNumberItem(s, f));
}

// A count as the file holds it, rounded half to even; 0 for a negative one.
int64_t NextCount(surface::Surface& s, surface::DosFile& f) {
  if (surface::AtEndOfFile(s, f)) return 0;
  const double number = std::nearbyint(surface::ReadNumberItem(s, f));
  if (!(number > 0)) return 0;
  return number >= static_cast<double>(kMostCountRead) ? kMostCountRead : static_cast<int64_t>(number);
}

// Opens the chosen file for reading; false when it could not be opened.
bool OpenDataFile(surface::Surface& s, PaintState& p, surface::DosFile& f) {
  return surface::OpenFile(s, f, p.graph.data_file_name, surface::FileMode::Input) && p.error_flag != ErrorFlag::File;
}

// ---------------------------------------------------------------- writing

// A value as a number item: its number text without any blank.
std::string NumberItem(float value) {
  std::string text = GraphNumberText(value);
  std::erase(text, ' ');
  return text;
}

// Asks for a name until it is empty or of letters and digits only; true, with
// the extension appended in DataFileName, for a name to save under.
bool AskDataFileName(surface::Surface& s, PaintState& p, std::string_view extension) {
  std::string& name = p.graph.data_file_name;
  for (;;) {
    ClearStatusLine(s);
    PrintAt(s, 1, 1, "File Name (8 letters, no extension): ");
    name = "        ";
    FieldInput(s, p, 38, 45, name, 9);
    name = WithoutBlanks(name);
    if (name.empty()) return false;
    if (IsLegalFileName(name)) break;
  }
  name += extension;
  return true;
}

void WriteLine(surface::Surface& s, surface::DosFile& f, std::initializer_list<surface::ListItem> items) {
  surface::WriteItems(s, f, std::span<const surface::ListItem>(items.begin(), items.size()));
}

}  // namespace

void ReadItemFile(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  g.item_count = 0;
  g.largest = 0;
  g.smallest = 0;
  surface::DosFile f;
  if (!OpenDataFile(s, p, f)) return;
  g.title = NextText(s, f, kMaxTitleLength);
  // Items past the twentieth are left unread.
  while (g.item_count < kMaxItems && !surface::AtEndOfFile(s, f)) {
    const int i = g.item_count;
    g.labels[i] = NextText(s, f, kMaxLabelLength);
    g.values[i] = NextValue(s, f);
    g.largest = std::max(g.largest, g.values[i]);
    g.smallest = std::min(g.smallest, g.values[i]);
    g.item_count = i + 1;
  }
  surface::CloseFile(s, f);
}

void ReadGridFile(surface::Surface& s, PaintState& p) {
  GraphData& g = p.graph;
  g.x_count = 0;
  g.y_count = 0;
  surface::DosFile f;
  if (!OpenDataFile(s, p, f)) return;
  // Whatever the file lacks is then an empty name or a 0, not a value left from earlier.
  g.x_names.fill("");
  g.y_names.fill("");
  g.grid = {};
  g.title = NextText(s, f, kMaxTitleLength);
  const int64_t x_count = NextCount(s, f);
  const int64_t y_count = NextCount(s, f);
  g.x_count = static_cast<int>(std::min<int64_t>(x_count, kMaxGridSide));
  g.y_count = static_cast<int>(std::min<int64_t>(y_count, kMaxGridSide));
  // Entries beyond 20 x 20 are read past in their places, so the rest keeps its order.
  for (int64_t i = 0; i < x_count && !surface::AtEndOfFile(s, f); ++i) {
    std::string name = NextText(s, f, kMaxNameLength);
    if (i < kMaxGridSide) g.x_names[static_cast<size_t>(i)] = std::move(name);
  }
  for (int64_t j = 0; j < y_count && !surface::AtEndOfFile(s, f); ++j) {
    std::string name = NextText(s, f, kMaxNameLength);
    if (j < kMaxGridSide) g.y_names[static_cast<size_t>(j)] = std::move(name);
  }
  for (int64_t i = 0; i < x_count && !surface::AtEndOfFile(s, f); ++i) {
    for (int64_t j = 0; j < y_count && !surface::AtEndOfFile(s, f); ++j) {
      const float value = NextValue(s, f);
      if (i < kMaxGridSide && j < kMaxGridSide) g.grid[static_cast<size_t>(i)][static_cast<size_t>(j)] = value;
    }
  }
  surface::CloseFile(s, f);
}

bool LoadDataFile(surface::Surface& s, PaintState& p, GraphKind kind) {
  const ChooserResult chosen = FileChooser(s, p, kind == GraphKind::Items ? kItemPattern : kGridPattern);
  p.graph.data_file_name = chosen.name;
  if (chosen.Chosen()) {
    if (kind == GraphKind::Items) {
      ReadItemFile(s, p);
    } else {
      ReadGridFile(s, p);
    }
  }
  ClearErrorFlag(p);
  return chosen.Chosen();
}

void SaveItemFile(surface::Surface& s, PaintState& p) {
  const GraphData& g = p.graph;
  if (!AskDataFileName(s, p, kItemExtension)) return;
  surface::DosFile f;
  if (!surface::OpenFile(s, f, g.data_file_name, surface::FileMode::Output)) return;
  WriteLine(s, f, {{g.title, true}});
  for (int i = 0; i < std::clamp(g.item_count, 0, kMaxItems); ++i) {
    WriteLine(s, f, {{g.labels[i], true}, {NumberItem(g.values[i]), false}});
  }
  surface::CloseFile(s, f);
}

void SaveGridFile(surface::Surface& s, PaintState& p) {
  const GraphData& g = p.graph;
  if (AskDataFileName(s, p, kGridExtension)) {
    const int x_count = std::clamp(g.x_count, 0, kMaxGridSide);
    const int y_count = std::clamp(g.y_count, 0, kMaxGridSide);
    surface::DosFile f;
    if (surface::OpenFile(s, f, g.data_file_name, surface::FileMode::Output)) {
      WriteLine(s, f, {{g.title, true}});
      WriteLine(s, f, {{std::to_string(x_count), false}, {std::to_string(y_count), false}});
      for (int i = 0; i < x_count; ++i) WriteLine(s, f, {{g.x_names[i], true}});
      for (int j = 0; j < y_count; ++j) WriteLine(s, f, {{g.y_names[j], true}});
      for (int i = 0; i < x_count; ++i) {
        for (int j = 0; j < y_count; ++j) WriteLine(s, f, {{NumberItem(g.grid[i][j]), false}});
      }
      surface::CloseFile(s, f);
    }
  }
  ClearStatusLine(s);
}

}  // namespace paint
