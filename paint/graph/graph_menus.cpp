/*
 * Runs the menus of the graph generator as three nested levels: number of axes, source of the
 * data, then what to do with it. The entry menu repeats until eXit, and a source menu is shown
 * once per visit, resetting the shared graph record before it is filled from the keyboard or a
 * file. The chart menus then draw, save or edit that same record until eXit. CancelFlag links the
 * levels: a load that got no file sets it to 5, which keeps the chart menu from showing.
 */
#include "paint/graph/graph_menus.h"

#include <string>
#include <string_view>

#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/graph/data_entry.h"
#include "paint/graph/data_files.h"
#include "paint/graph/graph_options.h"
#include "paint/graph/one_axis_charts.h"
#include "paint/graph/two_axis_charts.h"

namespace paint {

namespace {

constexpr std::string_view kSourceLabels = " Keyboard   Disk file    eXit    ";

// The letters follow the order of the labels, and callers compare the result with them, so a
// label, its letter and its branch must change together.
std::string ChooseFrom(surface::Surface& s, PaintState& p, std::string_view labels, std::string_view letters) {
  return MenuBar(s, p.images.menu_highlight, labels, letters, p.pen.colour, p.macro);
}

// What every visit to a source menu starts from; names and values are
// cleared by keyboard entry and by reading a file.
void ResetGraphData(GraphData& g) {
  // If the X count is entered as 0, no Y count is asked and this 0 stands.
  g.x_count = 0;
  g.y_count = 0;
  g.title.clear();
  g.item_count = 0;
  g.largest = 0;
  g.smallest = 0;
  g.data_file_name.clear();
}

void LeaveChartMenu(PaintState& p) {
  p.cancel_flag = 0;
  p.error_flag = ErrorFlag::None;
}

}  // namespace

void ItemChartMenu(surface::Surface& s, PaintState& p) {
  while (p.cancel_flag != 5) {
    const std::string choice =
        ChooseFrom(s, p, " Vert. bar  Hor. bar   Pie chart  Line plot  Save data  Edit data    eXit    ", "VHPLSEX");
    if (choice == "X") break;
    if (choice == "V") VerticalBarChart(s, p.graph, p.patterns);
    if (choice == "H") HorizontalBarChart(s, p.graph, p.patterns);
    if (choice == "P") PieChart(s, p.graph, p.patterns);
    if (choice == "L") LinePlot(s, p.graph, p.patterns);
    if (choice == "S") SaveItemFile(s, p);
    // A file that failed to open, or that holds just a title, still leads to this menu with no
    // items.
    if (choice == "E" && p.graph.item_count != 0) ItemOptionsMenu(s, p);
  }
  // Also when the menu was not shown, so that the next visit starts afresh.
  LeaveChartMenu(p);
  ClearStatusLine(s);
}

void GridChartMenu(surface::Surface& s, PaintState& p) {
  while (p.cancel_flag != 5) {
    const std::string choice =
        ChooseFrom(s, p, " Vert. bar  Hor. bar    3-d bar   Line plot  Save data  Edit data    eXit    ", "VH3LSEX");
    if (choice == "X") break;
    if (choice == "V") GroupedVerticalBarChart(s, p.graph, p.patterns);
    if (choice == "H") GroupedHorizontalBarChart(s, p.graph, p.patterns);
    if (choice == "3") ThreeDBarChart(s, p.graph, p.patterns);
    if (choice == "L") SeriesLinePlot(s, p.graph, p.patterns);
    if (choice == "S") SaveGridFile(s, p);
    if (choice == "E") GridOptionsMenu(s, p);
  }
  LeaveChartMenu(p);
}

void ItemSourceMenu(surface::Surface& s, PaintState& p) {
  ResetGraphData(p.graph);
  const std::string choice = ChooseFrom(s, p, kSourceLabels, "KDX");
  if (choice == "K") {
    AskItemCount(s, p);
    // Typing 21 leaves a count of 0, so control falls back to the entry menu.
    if (p.graph.item_count != 0) ItemChartMenu(s, p);
  } else if (choice == "D") {
    LoadItemFile(s, p);
    // Called even after a cancelled choice, because the chart menu is what clears the 5.
    ItemChartMenu(s, p);
  }
}

void GridSourceMenu(surface::Surface& s, PaintState& p) {
  ResetGraphData(p.graph);
  const std::string choice = ChooseFrom(s, p, kSourceLabels, "KDX");
  if (choice == "K") {
    AskGridCounts(s, p);
    if (p.graph.x_count != 0 && p.graph.y_count != 0) GridChartMenu(s, p);
  } else if (choice == "D") {
    LoadGridFile(s, p);
    GridChartMenu(s, p);
  }
}

void GraphEntryMenu(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  // A 5 left from elsewhere would close the first chart menu unseen.
  p.cancel_flag = 0;
  for (;;) {
    const std::string choice = ChooseFrom(s, p, "  2 axes     1 axis      eXit    ", "21X");
    if (choice == "X") break;
    if (choice == "2") GridSourceMenu(s, p);
    if (choice == "1") ItemSourceMenu(s, p);
  }
  ClearStatusLine(s);
  // Pairs with the toggle on entry, so every way out of the loop must pass here.
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
}

}  // namespace paint
