// Running the paint program headless in a fresh directory, and the pictures
// and texts its snapshots are compared with.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "surface/testing/program_run.h"

namespace paint_test {

// The key that dismisses the title screen of a start without a macro.
inline const std::string kPastTitle = "<Space> ";
// The drawing screen's status line when no tool is chosen.
inline const std::string kStatus = "H: Help      [Esc]: Menu       ";

struct PaintRun {
  testing_support::ScratchFolder folder{"kalmoth"};
  std::string dir = folder.path;
  testing_support::RunResult result;

  std::vector<std::string> Text(const std::string& snap) const { return testing_support::SnapshotText(dir, snap); }
  // Row 1-43 of a snapshot's text, or "" when the snapshot is missing.
  std::string Row(const std::string& snap, int row) const;
  std::vector<uint8_t> Pixels(const std::string& snap) const { return testing_support::SnapshotPixels(dir, snap); }
  std::string File(const std::string& name) const { return testing_support::ReadWholeFile(dir + "/" + name); }
  bool Has(const std::string& name) const { return testing_support::PathExists(dir + "/" + name); }
};

// Files to place in the directory before the run: name and bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

PaintRun RunPaint(const std::string& script, const std::vector<std::string>& args = {}, const Files& files = {});

// Keys of the go-to command that put the pen point at (px, py).
std::string GoToKeys(int px, int py);

// One drawn pixel of an expected picture.
struct Dot {
  int x;
  int y;
  int attr;
};

constexpr int kNoCursor = -1;

// The drawing area (pixel rows 8-349) of a page holding the dots on black,
// with the pen cursor put with XOR at (pen_x, pen_y) unless kNoCursor.
std::vector<uint8_t> ExpectedArea(const std::vector<Dot>& dots, int pen_x, int pen_y);
// The drawing area of a snapshot's pixels (empty when there are none).
std::vector<uint8_t> AreaOf(const std::vector<uint8_t>& page);
// The drawing area of a page with the pen cursor put on it with XOR at (pen_x, pen_y).
std::vector<uint8_t> AreaWithCursor(const std::vector<uint8_t>& page, int pen_x, int pen_y);
// "" when equal, else the first differing pixel of two drawing areas.
std::string AreaDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);

// Dots along a row from x1 to x2.
std::vector<Dot> DotRow(int x1, int x2, int y, int attr);

// Shows table cases by their name in test output.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Names table cases by their name field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// The characters of a snapshot row, one per cell.
std::u32string Cells(const std::string& utf8_row);

// The status-line text trimmed of trailing blanks.
std::string Trimmed(const std::string& row);

}  // namespace paint_test
