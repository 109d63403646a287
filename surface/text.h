// Screen modes, the character grid, colours and text output. In graphics mode
// text is drawn into the active page as opaque 8 x 8 cells (the overlay);
// in text mode it goes into the cells of the active text page.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace surface {

struct Surface;
enum class Mode;

// Pages: graphics 0-1, text 0-7. Changing between text and graphics clears the display.
// Pages are clamped into range; an omitted active page stays, an omitted visible
// page is the active one. A change of mode clears every page of the new mode,
// resets viewport and window, puts the position at 1,1 and sets the grid to
// 80 x 43 (graphics) or 80 x 25 (text). The same mode only selects pages.
void SetScreenMode(Surface& s, Mode mode, int active_page, int visible_page);
// columns 80 or 40; rows 43, 25 or kOmitted (unchanged). Clears the screen, position 1,1.
// Any other value also leaves that dimension unchanged. The mode stays; text
// mode clears all text pages, graphics mode the active page.
void SetTextGrid(Surface& s, int cols, int rows = -1);
// Text: colours of later output. Graphics: fg for text and omitted colours;
// bg is the colour attribute 0 is displayed in. kOmitted leaves one unchanged.
void SetColors(Surface& s, int fg, int bg = -1);

enum class ClearScope { Default, WholePage };
// Default: the viewport if set, else the page. Position goes to 1,1.
void ClearScreen(Surface& s, ClearScope scope = ClearScope::Default);

// Each argument may be kOmitted. Cursor lines are scan lines 0-7 of the cell.
void MoveCursor(Surface& s, int row, int col = -1, int visible = -1, int start = -1, int end = -1);

// Writes CP437 text at the text position in the foreground colour and advances it.
// end_of_line moves to column 1 of the next row; past the last row scrolls up.
// Control codes are shown as glyphs. After the last column the wrap waits for
// the next character (CursorColumn is then cols + 1), so a full last row does
// not scroll. Scrolled-in text rows are blank in the current colours.
void WriteText(Surface& s, std::string_view text, bool end_of_line = false);

// Character code in the cell (32 when blank or unmatched in graphics), or its colour.
// Colour: text mode fg + 16 * bg; graphics the attribute of the cell's first
// set pixel (0 when blank). A cell outside the grid reads 32 (colour 0).
int ReadScreenChar(Surface& s, int row, int col, bool want_colour = false);

int CursorRow(const Surface& s);
int CursorColumn(const Surface& s);

// Text mode: scrolls the rectangle up n lines (down for n < 0); n = 0 or at
// least its height blanks it. Vacated lines are blanks in fg on background 0.
// The rectangle is clipped to the grid; a reversed one does nothing; the text
// position stays. No effect in graphics mode.
void ScrollWindow(Surface& s, int top, int left, int bottom, int right, int n, int fg);

// The standard 16 colours as 0xRRGGBB.
extern const uint32_t kPalette[16];

// What a person sees: the visible page (graphics, attribute 0 in the
// background colour) or the visible text page, as 640 x 350 0xRRGGBB pixels.
// show_cursor draws the text cursor (front ends blink it).
void RenderVisible(const Surface& s, std::vector<uint32_t>& rgb, bool show_cursor);
// The same for pixel rows top..bottom only, the rest of `rgb` kept, so that a
// front end redraws just what changed (all of it when rgb is not yet 640 x 350).
void RenderVisibleRows(const Surface& s, std::vector<uint32_t>& rgb, bool show_cursor, int top, int bottom);

// The 8 x 8 and 8 x 14 CP437 glyphs (one byte per row, bit 7 leftmost).
const uint8_t* Glyph8(uint8_t ch);
const uint8_t* Glyph14(uint8_t ch);

}  // namespace surface
