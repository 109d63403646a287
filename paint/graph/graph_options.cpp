#include "paint/graph/graph_options.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "paint/core/error_handler.h"
#include "paint/core/menus.h"
#include "paint/fill/pattern_set.h"
#include "paint/graph/data_entry.h"

namespace paint {

namespace {

// Characters of the settings record, counted from 1.
constexpr int kItemFillCharacter = 31;
constexpr int kGridFillCharacter = 32;

// Positions count from 1, so position 31 writes index 30. A short record is first padded with
// blanks to its full length, which keeps the index valid and leaves the characters already there
// in place.
void SetSettingsCharacter(PatternSet& patterns, int position, char c) {
  if (patterns.settings.size() < kSettingsLength) patterns.settings.resize(kSettingsLength, ' ');
  patterns.settings[static_cast<size_t>(position - 1)] = c;
}

void FillMenu(surface::Surface& s, PaintState& p, std::string_view labels, int position) {
  const std::string choice = OpenMenu(s, p, labels, "PCX");
  if (choice == "P" || choice == "C") SetSettingsCharacter(p.patterns, position, choice[0]);
}

// Chart borders in the attribute the frame is drawn in.
constexpr int kBorderShown = 7;
constexpr int kBorderHidden = 0;

}  // namespace

void ReverseItems(GraphData& g) {
  const int n = std::clamp(g.item_count, 0, kMaxItems);
  std::reverse(g.labels.begin(), g.labels.begin() + n);
  std::reverse(g.values.begin(), g.values.begin() + n);
}

void ReverseXAxis(GraphData& g) {
  const int n = std::clamp(g.x_count, 0, kMaxGridSide);
  std::reverse(g.x_names.begin(), g.x_names.begin() + n);
  std::reverse(g.grid.begin(), g.grid.begin() + n);
}

void ReverseYAxis(GraphData& g) {
  const int n = std::clamp(g.y_count, 0, kMaxGridSide);
  std::reverse(g.y_names.begin(), g.y_names.begin() + n);
  for (auto& row : g.grid) std::reverse(row.begin(), row.begin() + n);
}

void GridReverseMenu(surface::Surface& s, PaintState& p) {
  // The letter X names both the X axis and eXit. Esc is given as the eXit
  // item's letter, so that the menu returns it for Esc and for Enter on eXit,
  // and the letter X always means the X axis.
  const std::string choice =
      OpenMenu(s, p, "  X axis     Y axis    Both axes    eXit    ", std::string("XYB") + surface::kEsc);
  if (choice == "X" || choice == "B") ReverseXAxis(p.graph);
  if (choice == "Y" || choice == "B") ReverseYAxis(p.graph);
}

void SwitchAxes(GraphData& g) {
  std::swap(g.x_count, g.y_count);
  std::swap(g.x_names, g.y_names);
  // The whole grid is turned, so that switching twice gives back every cell.
  const GridValues grid = g.grid;
  for (int i = 0; i < kMaxGridSide; ++i) {
    for (int j = 0; j < kMaxGridSide; ++j) g.grid[i][j] = grid[j][i];
  }
}

void ItemFillMenu(surface::Surface& s, PaintState& p) {
  FillMenu(s, p, " Patterns    Colors      eXit    ", kItemFillCharacter);
}

void GridFillMenu(surface::Surface& s, PaintState& p) {
  FillMenu(s, p, " Patterns    Colors      eXit  ", kGridFillCharacter);
}

void ItemOptionsMenu(surface::Surface& s, PaintState& p) {
  const std::string choice =
      OpenMenu(s, p, "  Reverse   Edit all     Fill      Border    No border    eXit    ", "REFBNX");
  if (choice == "R") ReverseItems(p.graph);
  if (choice == "E") EnterItems(s, p);
  if (choice == "F") ItemFillMenu(s, p);
  if (choice == "B") SetChartBorder(p.patterns, kBorderShown);
  if (choice == "N") SetChartBorder(p.patterns, kBorderHidden);
  ClearErrorFlag(p);
}

void GridOptionsMenu(surface::Surface& s, PaintState& p) {
  const std::string choice =
      OpenMenu(s, p, " Reverse   Switch axes  Edit all    Fill      Border    No border    eXit    ", "RSEFBNX");
  if (choice == "R") GridReverseMenu(s, p);
  if (choice == "S") SwitchAxes(p.graph);
  if (choice == "E") EnterGrid(s, p);
  if (choice == "F") GridFillMenu(s, p);
  if (choice == "B") SetChartBorder(p.patterns, kBorderShown);
  if (choice == "N") SetChartBorder(p.patterns, kBorderHidden);
  ClearErrorFlag(p);
}

}  // namespace paint
