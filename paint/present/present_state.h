// What the presentation commands keep in the paint state for the whole run.
// The slide list itself lives only while the slide show is open.
#pragma once

#include <string>

namespace paint {

struct PresentState {
  // The slide show's mode: a number of seconds between pictures, or text
  // holding K (a key for each picture) and/or D (the same, with the key line
  // shown). Saved in and loaded from slide files.
  std::string slide_delay;
};

}  // namespace paint
