// The charts of the value grid: grouped vertical and horizontal bars, 3-d bars
// and one line per series. Each clears the page and leaves the chart on it.
#pragma once

#include "paint/fill/pattern_set.h"
#include "paint/graph/graph_data.h"
#include "surface/surface.h"

namespace paint {

void GroupedVerticalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void GroupedHorizontalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void ThreeDBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns);
void SeriesLinePlot(surface::Surface& s, const GraphData& data, const PatternSet& patterns);

}  // namespace paint
