#include "paint_run.h"

#include <gtest/gtest.h>

#include "surface/cp437.h"

namespace paint_test {

namespace {

constexpr int kWidth = 640;
// Pixel rows 0-7 hold the status line, so y 8 is row 0 of an area.
constexpr int kAreaTop = 8;
constexpr int kAreaRows = 350 - kAreaTop;

}  // namespace

std::string PaintRun::Row(const std::string& snap, int row) const {
  const std::vector<std::string> rows = Text(snap);
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : "";
}

PaintRun RunPaint(const std::string& script, const std::vector<std::string>& args, const Files& files) {
  PaintRun run;
  // The files must be in place before the program starts, since a script or argument may name
  // them.
  for (const auto& [name, bytes] : files) testing_support::WriteWholeFile(run.dir + "/" + name, bytes);
  run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, script, args);
  return run;
}

// The trailing blank lets a test append further keys directly.
std::string GoToKeys(int px, int py) {
  return ": " + std::to_string(px) + " <Enter> " + std::to_string(py) + " <Enter> ";
}

std::vector<uint8_t> ExpectedArea(const std::vector<Dot>& dots, int pen_x, int pen_y) {
  std::vector<uint8_t> area(static_cast<size_t>(kWidth) * kAreaRows, 0);
  // Nothing checks the range: x must be 0-639 and y 8-349, for all 5 by 5 pixels of the cursor
  // too.
  const auto at = [&](int x, int y) -> uint8_t& { return area[static_cast<size_t>((y - kAreaTop) * kWidth + x)]; };
  for (const Dot& d : dots) at(d.x, d.y) = static_cast<uint8_t>(d.attr);
  if (pen_x == kNoCursor) return area;
  // The cursor: two diagonals in attribute 11 with a centre of 14.
  for (int i = 0; i < 5; ++i) {
    // XOR needs the dots in place first: over a dot of 7 the centre becomes 9 and an arm 12.
    at(pen_x + i, pen_y + i) ^= i == 2 ? 14 : 11;
    // The diagonals meet at i = 2; a second XOR there would spoil the centre.
    if (i != 2) at(pen_x + i, pen_y + 4 - i) ^= 11;
  }
  return area;
}

std::vector<uint8_t> AreaOf(const std::vector<uint8_t>& page) {
  // An empty area later reads as "no picture (0 pixels)".
  if (page.size() != static_cast<size_t>(kWidth) * 350) return {};
  return std::vector<uint8_t>(page.begin() + kWidth * kAreaTop, page.end());
}

std::vector<uint8_t> AreaWithCursor(const std::vector<uint8_t>& page, int pen_x, int pen_y) {
  std::vector<uint8_t> area = AreaOf(page);
  const std::vector<uint8_t> cursor = ExpectedArea({}, pen_x, pen_y);
  for (size_t i = 0; i < area.size(); ++i) area[i] ^= cursor[i];
  return area;
}

std::string AreaDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) return "no picture (" + std::to_string(got.size()) + " pixels)";
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      // Index 5000, for example, is x 520 and y 7 + 8 = 15.
      const int x = static_cast<int>(i) % kWidth;
      const int y = static_cast<int>(i) / kWidth + kAreaTop;
      return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got[i]) + ", want " +
             std::to_string(want[i]);
    }
  }
  return "";
}

std::vector<Dot> DotRow(int x1, int x2, int y, int attr) {
  std::vector<Dot> dots;
  // Both ends count, so 100 to 110 gives 11 dots.
  for (int x = x1; x <= x2; ++x) dots.push_back({x, y, attr});
  return dots;
}

std::u32string Cells(const std::string& utf8_row) {
  std::u32string cells;
  // DecodeUtf8 moves this on past each character; the loop has no other step.
  size_t pos = 0;
  while (pos < utf8_row.size()) cells += surface::DecodeUtf8(utf8_row, pos);
  return cells;
}

std::string Trimmed(const std::string& row) {
  // Leading blanks stay, so a text's column is still compared.
  const size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? "" : row.substr(0, end + 1);
}

}  // namespace paint_test
