// The shared state of the paint program: one plain struct, owned by main and
// passed by reference to every command that uses it. Core's part is
// CoreState, which this extends with each feature's data, declared once the
// feature exists and taken from that folder's data header. It sits above
// core, beside main and the quick-command table, so that core cannot see it.
#pragma once

#include "paint/core/core_state.h"
#include "paint/files/files_state.h"
#include "paint/fill/pattern_set.h"
#include "paint/graph/graph_data.h"
#include "paint/present/present_state.h"
#include "surface/surface.h"

namespace paint {

struct PaintState : CoreState {
  int background = 0;  // the colour attribute 0 is shown in (SetColors' background)
  // The general image buffer the drawing tools and the move command share.
  surface::Image scratch_image;
  FilesState files;  // transfer area, clipboard
  // The slide show's delay, kept for the whole run.
  PresentState present;
  // The graph generator's data, kept for the whole run.
  GraphData graph;
  // Where the pattern file was read from, and is written back to at quit.
  std::string pattern_file{kPatternFileName};
};

}  // namespace paint
