#include "paint/graph/graph_menus.h"

#include <array>
#include <string>
#include <string_view>

#include "paint/core/error_handler.h"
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

using Chart = void (*)(surface::Surface&, const GraphData&, const PatternSet&);
using GraphCommand = void (*)(surface::Surface&, PaintState&);

// What sets the one-axis and the two-axis menus apart.
struct KindMenus {
  GraphKind kind;
  std::string_view chart_labels;
  std::string_view chart_letters;  // a letter for each chart, then Save, Edit and eXit
  std::array<Chart, 4> charts;
  GraphCommand save;
  GraphCommand options;
  GraphCommand ask;                      // keyboard entry
  bool (*has_data)(const GraphData& g);  // what keyboard entry must give for the chart menu
};

void ItemOptionsWhenThereAreItems(surface::Surface& s, PaintState& p) {
  if (p.graph.item_count != 0) ItemOptionsMenu(s, p);
}

constexpr KindMenus kItemMenus{
    GraphKind::Items, " Vert. bar  Hor. bar   Pie chart  Line plot  Save data  Edit data    eXit    ",
    "VHPLSEX",        {VerticalBarChart, HorizontalBarChart, PieChart, LinePlot},
    SaveItemFile,     ItemOptionsWhenThereAreItems,
    AskItemCount,     [](const GraphData& g) { return g.item_count != 0; },
};

constexpr KindMenus kGridMenus{
    GraphKind::Grid, " Vert. bar  Hor. bar    3-d bar   Line plot  Save data  Edit data    eXit    ",
    "VH3LSEX",       {GroupedVerticalBarChart, GroupedHorizontalBarChart, ThreeDBarChart, SeriesLinePlot},
    SaveGridFile,    GridOptionsMenu,
    AskGridCounts,   [](const GraphData& g) { return g.x_count != 0 && g.y_count != 0; },
};

// Draw a chart, save the data or open the options, until eXit.
void ChartMenu(surface::Surface& s, PaintState& p, const KindMenus& menus) {
  for (;;) {
    const std::string choice = OpenMenu(s, p, menus.chart_labels, menus.chart_letters);
    if (choice.empty()) continue;
    const size_t row = menus.chart_letters.find(choice[0]);
    if (row < menus.charts.size()) menus.charts[row](s, p.graph, p.patterns);
    if (choice == "S") menus.save(s, p);
    if (choice == "E") menus.options(s, p);
    if (choice == "X") break;
  }
  ClearErrorFlag(p);
  ClearStatusLine(s);
}

// Reset the data, then keyboard entry or a data file, then the chart menu.
void SourceMenu(surface::Surface& s, PaintState& p, const KindMenus& menus) {
  ResetGraphData(p.graph);
  const std::string choice = OpenMenu(s, p, kSourceLabels, "KDX");
  if (choice == "K") {
    menus.ask(s, p);
    if (menus.has_data(p.graph)) ChartMenu(s, p, menus);
  } else if (choice == "D" && LoadDataFile(s, p, menus.kind)) {
    ChartMenu(s, p, menus);
  }
}

}  // namespace

void ItemSourceMenu(surface::Surface& s, PaintState& p) { SourceMenu(s, p, kItemMenus); }

void GridSourceMenu(surface::Surface& s, PaintState& p) { SourceMenu(s, p, kGridMenus); }

void GraphEntryMenu(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  for (;;) {
    const std::string choice = OpenMenu(s, p, "  2 axes     1 axis      eXit    ", "21X");
    if (choice == "X") break;
    if (choice == "2") GridSourceMenu(s, p);
    if (choice == "1") ItemSourceMenu(s, p);
  }
  ClearStatusLine(s);
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
}

}  // namespace paint
