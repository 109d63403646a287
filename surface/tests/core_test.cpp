#include <gtest/gtest.h>

#include "surface/surface.h"

namespace surface {
namespace {

// Slow work that changes the screen rarely (a row counter during a save) must
// still give the front end a chance to show each change.
TEST(NoteChange, EveryChangeOffersTheFrontEndATick) {
  Surface s;
  InitSurface(s);
  SetScreenMode(s, Mode::Graphics, 0, 0);
  int ticks = 0;
  s.front_end.tick = [&](Surface&) { ++ticks; };
  for (int row = 1; row <= 3; ++row) {
    const int before = ticks;
    MoveCursor(s, 1, 1);
    WriteText(s, "row");
    EXPECT_GT(ticks, before) << "row " << row;
  }
}

}  // namespace
}  // namespace surface
