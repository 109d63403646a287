// The picture file (".EGA"): 8-byte records of four little-endian 16-bit
// signed integers. Record 1 is the header (Width, Height, two reserved 0s);
// every later record is one maximal horizontal run of non-black pixels
// (StartX, Row, EndX, Attribute), row by row from the top, left to right.
// StartX and EndX count from 0 at the rectangle's left edge, EndX one past the
// run; Row counts from 1 at its top edge. Uncovered pixels are black.
//
// Plain functions over bytes and a surface: the callers read and write the
// bytes through the file layer and show the messages themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace surface {
struct Surface;
}

namespace media {

constexpr int kScreenFileRecordBytes = 8;

// A rectangle of the page in pixels, edges included.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The whole drawing area below the status line, which whole-screen files hold.
constexpr ScreenRect kDrawingArea{0, 8, 639, 349};

struct ScreenFileHeader {
  int width = 0;
  int height = 0;
  int reserved1 = 0;
  int reserved2 = 0;
};

struct ScreenFileRun {
  int start_x = 0;
  int row = 0;
  int end_x = 0;
  int attribute = 0;
};

// Number of whole records in the bytes; a trailing partial record is not one.
int64_t ScreenFileRecordCount(std::span<const uint8_t> bytes);
// Record 1. The bytes must hold at least one record.
ScreenFileHeader ReadScreenFileHeader(std::span<const uint8_t> bytes);
// Run record `record` (2 .. ScreenFileRecordCount), numbered from 1 as in the file.
ScreenFileRun ReadScreenFileRun(std::span<const uint8_t> bytes, int64_t record);

// Called with the page row about to be encoded, so a caller can count rows on the status line.
using ScreenFileRowHook = std::function<void(int y)>;

// The file of a rectangle of the active graphics page, read in page coordinates
// (the viewport and window play no part). Corners may come in any order; they
// are clamped to the page, so the file always holds at least one pixel.
std::vector<uint8_t> EncodeScreenFile(surface::Surface& s, const ScreenRect& area,
                                      const ScreenFileRowHook& before_row = {});

// Encodes the rectangle and saves it under `name` through the file layer,
// which replaces an old file only once the new one is whole. False after the
// file layer has reported a failure; the old file then stays as it was.
// (Readers take the bytes with surface::ReadFileBytes, check, then draw.)
bool WriteScreenFile(surface::Surface& s, std::string_view name, const ScreenRect& area,
                     const ScreenFileRowHook& before_row = {});

// The longest refusal message of a file of fewer than 10 000 000 records (80 MB),
// so that a status line of 78 columns has room beside it for a hint to strike a key.
constexpr size_t kScreenFileMessageChars = 61;

// What CheckScreenFile found.
struct ScreenFileCheck {
  bool ok = false;
  std::string message;  // why the file is refused (see kScreenFileMessageChars); empty when ok
  ScreenFileHeader header;
  int64_t runs = 0;  // whole run records after the header
};

// Looks at the whole file before anything is drawn, so a caller can leave the
// screen as it was. Refused: fewer than 8 bytes; Width or Height not positive;
// an Attribute outside 0-15; a run outside the stored size (StartX < 0,
// EndX > Width, StartX >= EndX, Row < 1 or Row > Height). Accepted: any
// positive size (a larger one is drawn shrunk), attribute 0 (it draws black,
// like any later record drawn over an earlier one), runs in any order, and a
// trailing partial record, which is ignored.
ScreenFileCheck CheckScreenFile(std::span<const uint8_t> bytes);

// Draws the file scaled into the target rectangle (corners in any order,
// clamped to the page) of the active page: a filled box per run, in single
// precision with halves rounded to even, clipped by a viewport on the target
// that is removed afterwards (a window in force is set aside meanwhile). The
// caller has cleared the target. A file that CheckScreenFile refuses draws
// nothing and gives false.
bool DrawScreenFile(surface::Surface& s, std::span<const uint8_t> bytes, const ScreenRect& target);
// The same for bytes the caller has checked already, so that a load looks at
// them once: `check` is what CheckScreenFile gave for these very bytes. A
// refusal, or a check whose header and run count the bytes do not hold, draws
// nothing and gives false.
bool DrawScreenFile(surface::Surface& s, std::span<const uint8_t> bytes, const ScreenFileCheck& check,
                    const ScreenRect& target);

}  // namespace media
