#include "paint/tools/text_tool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "surface/cp437.h"

namespace paint {

namespace {

namespace scan = surface::scan;

// Double lines on the plain function keys, single lines with Alt.
struct BoxKey {
  int scan_code;
  uint8_t character;  // code page 437
};

constexpr std::array<BoxKey, 22> kBoxKeys = {{
    {scan::kF1, 201},        {scan::kF1 + 1, 187},    {scan::kF1 + 2, 200},    {scan::kF1 + 3, 188},
    {scan::kF1 + 4, 205},    {scan::kF1 + 5, 186},    {scan::kF1 + 6, 185},    {scan::kF1 + 7, 202},
    {scan::kF1 + 8, 203},    {scan::kF1 + 9, 204},    {scan::kAltEquals, 206}, {scan::kAltF1, 218},
    {scan::kAltF1 + 1, 191}, {scan::kAltF1 + 2, 192}, {scan::kAltF1 + 3, 217}, {scan::kAltF1 + 4, 196},
    {scan::kAltF1 + 5, 179}, {scan::kAltF1 + 6, 180}, {scan::kAltF1 + 7, 193}, {scan::kAltF1 + 8, 194},
    {scan::kAltF1 + 9, 195}, {scan::kAlt1 + 7, 197},
}};

// The cell at (x, y) always lies on the page below the status line.
constexpr int kMinX = 0;
constexpr int kMaxX = 631;
constexpr int kMinY = 8;
constexpr int kMaxY = 340;

// Characters are drawn by the text console into this cell of the status line
// (row 1, column 79) and captured from there.
constexpr int kScratchRow = 1;
constexpr int kScratchColumn = 79;
constexpr int kScratchX = 8 * (kScratchColumn - 1);

struct TextPosition {
  int x;
  int y;
};

void ShowHeader(surface::Surface& s) {
  const std::string header =
      Padded(surface::Utf8ToCp437("[Esc]:Stop  F1╔  F2╗  F3╚  F4╝  F5═  F6║  F7╣  F8╩  F9╦  F10╠  Alt+ ╬"), 79);
  PrintAt(s, 1, 1, header);
}

// The cell's image as the console draws the character, in the foreground attribute.
void CaptureCharacter(surface::Surface& s, char c, surface::Image& image) {
  PrintAt(s, kScratchRow, kScratchColumn, std::string(1, c));
  surface::CaptureImage(s, kScratchX, 0, kScratchX + 7, 7, image);
}

void ToggleBlockCursor(surface::Surface& s, const PaintState& p, const TextPosition& at) {
  surface::PutImage(s, at.x, at.y, p.scratch_image, surface::PutAction::Xor);
}

// Next line at the left edge, in the same 8-pixel phase the typing started in.
void NewLine(TextPosition& at) {
  if (at.y + 8 <= kMaxY) at.y += 8;
  at.x %= 8;
}

// Moves by whole cells; a move that would leave the range is not made at all.
bool MoveBy(TextPosition& at, int dx, int dy) {
  const int x = at.x + dx;
  const int y = at.y + dy;
  if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return false;
  at = {x, y};
  return true;
}

// The cell moves a key makes; false for keys that move nothing.
bool CellMove(const surface::KeyString& key, int& dx, int& dy) {
  struct Move {
    int scan_code;
    int dx;
    int dy;
  };
  static constexpr std::array<Move, 8> kMoves = {{
      {scan::kUp, 0, -8},
      {scan::kDown, 0, 8},
      {scan::kLeft, -8, 0},
      {scan::kRight, 8, 0},
      {scan::kHome, -8, -8},
      {scan::kPgUp, 8, -8},
      {scan::kEnd, -8, 8},
      {scan::kPgDn, 8, 8},
  }};
  for (const Move& m : kMoves) {
    if (key == surface::ExtendedKey(m.scan_code)) {
      dx = m.dx;
      dy = m.dy;
      return true;
    }
  }
  return false;
}

void TypeCharacter(surface::Surface& s, TextPosition& at, char c, surface::Image& glyph) {
  CaptureCharacter(s, c, glyph);
  // XOR on a cleared cell gives the glyph on black, the whole cell replaced.
  surface::FillBox(s, at.x, at.y, at.x + 7, at.y + 7, 0);
  surface::PutImage(s, at.x, at.y, glyph, surface::PutAction::Xor);
  at.x += 8;
  if (at.x > kMaxX) NewLine(at);
}

}  // namespace

char TypedCharacter(const surface::KeyString& key) {
  if (key.size() == 2 && key[0] == '\0') {
    for (const BoxKey& box : kBoxKeys) {
      if (static_cast<uint8_t>(key[1]) == box.scan_code) return static_cast<char>(box.character);
    }
  }
  // Any other extended key types its NUL, which shows as a blank.
  return key.empty() ? ' ' : key[0];
}

void TextTool(surface::Surface& s, PaintState& p) {
  ClearStatusLine(s);
  ShowHeader(s);
  TogglePenCursor(s, p);
  TextPosition at{std::min(p.pen.x, 630), std::min(p.pen.y, kMaxY)};

  // The block cursor is the console's full block, in the foreground attribute.
  CaptureCharacter(s, static_cast<char>(219), p.scratch_image);
  PrintAt(s, kScratchRow, kScratchColumn, " ");
  surface::Image glyph;

  for (;;) {
    ToggleBlockCursor(s, p, at);
    const int64_t pauses = p.macro.pauses;
    const surface::KeyString key = KeyReader(s, p.macro);
    if (p.macro.pauses != pauses) ShowHeader(s);
    ToggleBlockCursor(s, p, at);
    int dx = 0;
    int dy = 0;
    if (key == surface::KeyString(1, surface::kEsc)) break;
    if (key == surface::KeyString(1, surface::kBackspace)) {
      if (MoveBy(at, -8, 0)) surface::FillBox(s, at.x, at.y, at.x + 7, at.y + 7, 0);
    } else if (key == surface::KeyString(1, surface::kEnter)) {
      NewLine(at);
    } else if (CellMove(key, dx, dy)) {
      MoveBy(at, dx, dy);
    } else if (!key.empty()) {
      // The empty key that ends a macro types nothing.
      TypeCharacter(s, at, TypedCharacter(key), glyph);
    }
  }

  ClearStatusLine(s);
  p.pen.x = std::max(at.x, 2);
  p.pen.y = at.y;
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
}

}  // namespace paint
