// The charts of the item list: vertical and horizontal bars, a pie chart and a
// line plot. Each clears the page and leaves the finished chart on it.
#pragma once

#include "paint/fill/pattern_set.h"
#include "paint/graph/graph_data.h"
#include "surface/surface.h"

namespace paint {

void VerticalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void HorizontalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void PieChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void LinePlot(surface::Surface& s, const GraphData& data, const PatternSet& patterns);

}  // namespace paint
