/*
 * Paints a key guide and a two-part character chart on text pages 1 to 3 ahead of time, then shows
 * them by switching the displayed page. Page 0 is not written to while help is up, so going back
 * needs only the page switch and the saved cursor. DrawHelpPages must therefore run before
 * ShowHelp or ShowChart, and again when the text colours change, since the pages keep the colours
 * they were drawn in. Box characters are written as UTF-8 in the source and converted to CP437 as
 * the rows are built.
 */
#include "editor/help_pages.h"

#include <cstdio>

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "surface/cp437.h"

namespace editor {

namespace {

// Rows are also used by index: HelpPageRows fills 3 and 21, and ChartRows borrows the borders at 0
// and 23. Adding or removing a row means changing those numbers too.
const char* const kHelpRows[] = {
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║                         RONDELY Program Help Screen                          ║",
    "╟────────┬─────────────────────────────────────────────────────────────────────╢",
    "",  // the arrow row, built below
    "║  Edit  │ [Home] Start of line     [End] End of line     [Ctrl-Y] Blank Line  ║",
    "║  Keys  │ [Ctrl-Right] Next Word   [Ctrl-Left] Prev. Word   [Alt-D] Del. Line ║",
    "║        │ [Alt-M] Mark Line   [Alt-C] Copy Marked Lines   [Alt-U] Unmark All  ║",
    "║        │ [Alt-P] Esc Character     [Alt-N] Form Feed     [Ins] Toggle Insert ║",
    "╟────────┼─────────────────────────────────────────────────────────────────────╢",
    "║ Box +  │          F1╔   F2═   F3╗   F4║   F5╚   F6╝   F7╠   F8╣   F9╦   F10╩ ║",
    "║ Line   │ Alt Plus F1┌   F2─   F3┐   F4│   F5└   F6┘   F7├   F8┤   F9┬   F10┴ ║",
    "║ Char's │          [Alt-White Plus Key] ╬       [Alt-White Asterick] ┼        ║",
    "╟────────┼─────────────────────┬───────────────────────────────────────────────╢",
    "║ Other  │ [Alt-H] Help Screen │ [Alt-A] ASCII Chart ([Alt+CODE] = Character)  ║",
    "╟────────┴─────────────────────┴───────────────────────────────────────────────╢",
    "║ To insert a graphics screen in printed output, type two tilde (~) characters ║",
    "║ at the beginning of a line, followed immediately by the name of the graphics ║",
    "║ file.  Two parameters must be included immediately after the file name.  The ║",
    "║ first parameter defines the type of printer (L for 9 pin or H for 24 pin).   ║",
    "║ The second parameter defines the orientation and size of the graphic image   ║",
    "║ (P for portrait or L for landscape).  Example:                               ║",
    "",  // blank bordered row
    "║ ~~USA.EGA/L/P  Prints USA.EGA in 9 pin mode (/L) and in portrait aspect(/P). ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
};

const char* const kControlLabels[32] = {"nul", "soh", "stx", "etx", "eot", "enq", "ack", "bel", "bs",  "tab", "lf",
                                        "vt",  "np",  "cr",  "so",  "si",  "dle", "dc1", "dc2", "dc3", "dc4", "nak",
                                        "syn", "etb", "can", "em",  "eof", "esc", "fs",  "gs",  "rs",  "us"};

std::string BlankBorderedRow() { return surface::Utf8ToCp437("║") + std::string(78, ' ') + surface::Utf8ToCp437("║"); }

// The first 32 codes are shown by name, so 9 gives "tab", and 255 is shown as a space.
std::string ChartLabel(int code) {
  if (code < 32) return kControlLabels[code];
  if (code == 255) return " ";
  return std::string(1, static_cast<char>(code));
}

// "║ ", eight 10-character entries for r, r + 16, ..., the last closed by "  ║".
std::string ChartRow(int first) {
  std::string row = surface::Utf8ToCp437("║ ");
  for (int i = 0; i < 8; ++i) {
    // Codes run down the columns: the row for 5 holds 5, 21, 37 and so on up to 117.
    const int code = first + 16 * i;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d ", code);
    std::string entry = digits + ChartLabel(code);
    if (i < 7) {
      row += PadTo(entry, 10);
    } else {
      // The last entry is not padded. Its code is at least 112, so its label is one character and
      // the entry 5 wide, giving 2 + 7 * 10 + 5 + 2 + 1 = 80 columns.
      row += entry + "  " + surface::Utf8ToCp437("║");
    }
  }
  return row;
}

// The title row with the small box's top or bottom edge in place of its text.
std::string TitleBoxEdge(const std::string& title_row, char left, char right) {
  // The title must already be in CP437 and hold both single vertical bars, since they are searched
  // for as one byte and mark the corners.
  std::string edge = title_row;
  const size_t open = edge.find('\xB3');
  const size_t close = edge.rfind('\xB3');
  for (size_t i = open + 1; i < close; ++i) edge[i] = '\xC4';
  edge[open] = left;
  edge[close] = right;
  return edge;
}

// Gives 25 rows, the key line being the last. Page 2 starts at code 0 and any other page at 128.
std::vector<std::string> ChartRows(int page) {
  const int base = page == 2 ? 0 : 128;
  const std::string title = surface::Utf8ToCp437(
      page == 2 ? "║                     │ ASCII Characters (codes 0 - 127) │                     ║"
                : "║                    │ ASCII Characters (codes 128 - 255) │                    ║");
  std::vector<std::string> rows;
  rows.push_back(surface::Utf8ToCp437(kHelpRows[0]));
  rows.push_back(TitleBoxEdge(title, '\xDA', '\xBF'));
  rows.push_back(title);
  rows.push_back(TitleBoxEdge(title, '\xC0', '\xD9'));
  rows.push_back(BlankBorderedRow());
  for (int r = 0; r < 16; ++r) rows.push_back(ChartRow(base + r));
  rows.push_back(BlankBorderedRow());
  rows.push_back(surface::Utf8ToCp437(kHelpRows[23]));
  rows.push_back("");
  rows.push_back(std::string(5, ' ') + "[PgUp] Codes 0-127     [PgDn] Codes 128-255     [Esc] Return to Editor");
  return rows;
}

struct CursorState {
  int row, col;
  bool visible;
  int start, end;
};

// Taken before a page switch, because ShowPage hides the cursor.
CursorState SaveCursor(const surface::Surface& s) {
  return {surface::CursorRow(s), surface::CursorColumn(s), s.cursor_visible, s.cursor_start, s.cursor_end};
}

void ShowPage(surface::Surface& s, int page) {
  surface::SetScreenMode(s, surface::Mode::Text, page, page);
  surface::MoveCursor(s, surface::kOmitted, surface::kOmitted, 0);
}

// The page comes first, so that the cursor is placed on page 0.
void RestoreWorkingPage(surface::Surface& s, const CursorState& c) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::MoveCursor(s, c.row, c.col, c.visible ? 1 : 0, c.start, c.end);
}

}  // namespace

std::vector<std::string> HelpPageRows(int page) {
  if (page != 1) return ChartRows(page);
  std::vector<std::string> rows;
  for (const char* row : kHelpRows) rows.push_back(surface::Utf8ToCp437(row));
  // The arrows are added as raw CP437 bytes between two converted pieces, in the order left,
  // right, down, up.
  rows[3] = surface::Utf8ToCp437("║        │ ") + "\x1B\x1A\x19\x18" +
            surface::Utf8ToCp437(" Cursor Position    [PgUp] Up 24 Lines    [PgDn] Down 24 Lines  ║");
  rows[21] = BlankBorderedRow();
  rows.push_back(std::string(22, ' ') + "Strike any key to return to program.");
  return rows;
}

void DrawHelpPages(surface::Surface& s, const EditorSettings& settings) {
  for (int page = 1; page <= 3; ++page) {
    // Writing goes to the help page while page 0 stays on display, so the drawing is not seen.
    surface::SetScreenMode(s, surface::Mode::Text, page, 0);
    surface::SetColors(s, settings.text_fg, settings.text_bg);
    surface::ClearScreen(s);
    const std::vector<std::string> rows = HelpPageRows(page);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Each row is placed by position: a full last row must not scroll the page.
      surface::MoveCursor(s, static_cast<int>(i) + 1, 1);
      surface::WriteText(s, rows[i]);
    }
  }
  // Makes page 0 the page written to again; without this, later output would land on page 3.
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
}

void ShowHelp(surface::Surface& s) {
  const CursorState saved = SaveCursor(s);
  ShowPage(s, 1);
  // Alt-A opens the chart, and any other key closes the help.
  if (ReadKeyCode(s) == ExtendedCode(scan::kAltA)) ShowChart(s);
  // After the chart this runs a second time: ShowChart saved the cursor as ShowPage had hidden it,
  // so only this restore brings back the caller's cursor.
  RestoreWorkingPage(s, saved);
}

void ShowChart(surface::Surface& s) {
  const CursorState saved = SaveCursor(s);
  ShowPage(s, 2);
  // Only Esc leaves. PgUp and PgDn choose a page outright, so repeating one changes nothing, and
  // other keys are ignored.
  for (;;) {
    const int key = ReadKeyCode(s);
    if (key == kKeyEsc) break;
    if (key == ExtendedCode(surface::scan::kPgUp)) ShowPage(s, 2);
    if (key == ExtendedCode(surface::scan::kPgDn)) ShowPage(s, 3);
  }
  RestoreWorkingPage(s, saved);
}

}  // namespace editor
