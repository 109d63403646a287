// The virtual dot-matrix printer: commands in, dots on sheets out.
#include "tools/virtual_printer/dot_printer.h"

#include <algorithm>
#include <array>

#include "surface/text.h"

namespace lptview {

namespace {

// Positions are kept in 1/2160 inch; a cell is 3 of them across and 2 down.
constexpr int64_t kUnitsPerInch = 2160;
constexpr int64_t kUnitsPerCellAcross = kUnitsPerInch / kCellsPerInchAcross;
constexpr int64_t kUnitsPerCellDown = kUnitsPerInch / kCellsPerInchDown;
constexpr int64_t kLeftEdgeUnits = kUnitsPerInch / 4;  // paper edge to the print line
constexpr int64_t kLineWidthUnits = 8 * kUnitsPerInch;
constexpr int64_t kSixthInch = kUnitsPerInch / 6;
constexpr int64_t kNinePinDotUnits = kUnitsPerInch / 72;

// Text: 10 characters per inch; the 8 x 14 glyph fills 14/15 of a 1/6 inch line.
constexpr int64_t kCharWidthUnits = kUnitsPerInch / 10;
constexpr int64_t kGlyphDotWidth = kCharWidthUnits / 8;
constexpr int64_t kGlyphDotHeight = kUnitsPerInch / 90;

constexpr int kMaxNotes = 20;  // damaged input must not flood the terminal either

int64_t PageLengthUnits(const DotPrinter& p) { return SizeOf(p.paper).height_cells * kUnitsPerCellDown; }

// "ESC !" for a printable command letter, "ESC 200" for any other byte.
std::string CommandName(uint8_t command) {
  return command > 32 && command < 127 ? std::string("ESC ") + static_cast<char>(command)
                                       : "ESC " + std::to_string(command);
}

void Note(DotPrinter& p, const std::string& text) {
  if (!p.note || p.notes_given > kMaxNotes) return;
  ++p.notes_given;
  p.note(p.notes_given > kMaxNotes ? "further notes not shown" : text);
}

// The sheet `ahead` sheets after the current one, fed in when first needed;
// null once the page limit is reached.
PageImage* Sheet(DotPrinter& p, size_t ahead) {
  while (p.sheets.size() <= ahead) {
    if (p.pages_started >= p.max_pages) {
      if (!p.page_limit_reached) Note(p, "page limit of " + std::to_string(p.max_pages) + " reached; rest ignored");
      p.page_limit_reached = true;
      return nullptr;
    }
    const PaperSize size = SizeOf(p.paper);
    PageImage page;
    page.number = ++p.pages_started;
    page.width = size.width_cells;
    page.height = size.height_cells;
    page.cells.assign(RowBytes(page) * static_cast<size_t>(page.height), 0);
    p.sheets.push_back(std::move(page));
  }
  return &p.sheets[ahead];
}

void EjectPage(DotPrinter& p) {
  if (p.sheets.empty()) return;
  ++p.pages_out;
  if (p.page_out) p.page_out(p.sheets.front());
  p.sheets.erase(p.sheets.begin());
}

// Sets cells [x1, x2) of one row.
void SetCells(uint8_t* row, int x1, int x2) {
  while (x1 < x2 && (x1 & 7) != 0) {
    row[x1 / 8] |= static_cast<uint8_t>(0x80 >> (x1 & 7));
    ++x1;
  }
  while (x1 + 8 <= x2) {
    row[x1 / 8] = 0xff;
    x1 += 8;
  }
  for (; x1 < x2; ++x1) row[x1 / 8] |= static_cast<uint8_t>(0x80 >> (x1 & 7));
}

// Inks the rectangle, in units from the print line's left end and the current
// sheet's top; it may reach onto the next sheet. Every edge the printer makes
// lies on a cell edge; an edge between cells would ink the cells it touches.
void Ink(DotPrinter& p, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (left >= right || top >= bottom || left < 0 || top < 0) return;
  const int64_t page_length = PageLengthUnits(p);
  for (size_t ahead = 0; ahead < 2; ++ahead) {
    const int64_t sheet_top = static_cast<int64_t>(ahead) * page_length;
    if (bottom <= sheet_top || top >= sheet_top + page_length) continue;
    PageImage* page = Sheet(p, ahead);
    if (!page) return;
    page->touched = page->changed = true;
    const int x1 = static_cast<int>(std::min<int64_t>((kLeftEdgeUnits + left) / kUnitsPerCellAcross, page->width));
    const int x2 = static_cast<int>(
        std::min<int64_t>((kLeftEdgeUnits + right + kUnitsPerCellAcross - 1) / kUnitsPerCellAcross, page->width));
    const int y1 = static_cast<int>(std::max<int64_t>(top - sheet_top, 0) / kUnitsPerCellDown);
    const int y2 = static_cast<int>(
        std::min<int64_t>((bottom - sheet_top + kUnitsPerCellDown - 1) / kUnitsPerCellDown, page->height));
    for (int y = y1; y < y2; ++y) SetCells(page->cells.data() + static_cast<size_t>(y) * RowBytes(*page), x1, x2);
  }
}

void CarriageReturn(DotPrinter& p) { p.x = 0; }

void FormFeed(DotPrinter& p) {
  if (Sheet(p, 0)) p.sheets.front().touched = true;  // even a blank sheet comes out
  EjectPage(p);
  p.x = 0;
  p.y = 0;
}

// Moves the paper on; past the bottom the next sheet comes up. A sheet that
// the paper has only just reached the top of is fed in when it is used.
void FeedPaper(DotPrinter& p, int64_t units) {
  PageImage* page = Sheet(p, 0);
  if (!page) return;
  page->touched = true;
  p.y += units;
  const int64_t page_length = PageLengthUnits(p);
  while (p.y >= page_length) {
    EjectPage(p);
    p.y -= page_length;
    if (p.y == 0) break;
    if (!Sheet(p, 0)) return;
    p.sheets.front().touched = true;
  }
}

void PrintCharacter(DotPrinter& p, uint8_t ch) {
  if (p.x + kCharWidthUnits > kLineWidthUnits) {  // the line is full: the printer wraps
    CarriageReturn(p);
    FeedPaper(p, p.line_spacing);
  }
  const uint8_t* glyph = surface::Glyph14(ch);
  for (int row = 0; row < 14; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      if (!(glyph[row] & (0x80 >> bit))) continue;
      const int64_t left = p.x + bit * kGlyphDotWidth;
      const int64_t top = p.y + row * kGlyphDotHeight;
      Ink(p, left, top, left + kGlyphDotWidth, top + kGlyphDotHeight);
    }
  }
  p.x += kCharWidthUnits;
}

// Bit-image densities of ESC "*" m (ESC K, L, Y, Z are m = 0-3).
struct BitImageMode {
  int mode;
  int dots_per_inch;              // across
  int dots;                       // per column: 8 or 24
  bool neighbours_apart = false;  // 9 pins: a pin cannot fire in two neighbouring columns
};
constexpr std::array<BitImageMode, 13> kBitImageModes{{{0, 60, 8},
                                                       {1, 120, 8},
                                                       {2, 120, 8, true},
                                                       {3, 240, 8, true},
                                                       {4, 80, 8},
                                                       {5, 72, 8},
                                                       {6, 90, 8},
                                                       {7, 144, 8},
                                                       {32, 60, 24},
                                                       {33, 120, 24},
                                                       {38, 90, 24},
                                                       {39, 180, 24},
                                                       {40, 360, 24}}};

const BitImageMode* FindBitImageMode(int mode) {
  for (const BitImageMode& m : kBitImageModes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

// Prints `columns` columns of `data`, most significant bit on the top pin.
// 8-dot rows are one line-spacing unit apart (1/72 inch on 9 pins, 1/60 on 24),
// 24-dot rows 1/180 inch, so that ESC A 8 moves exactly one band on. Columns
// past the end of the line are not printed (the head stops there) but still
// move it on.
void PrintBitImage(DotPrinter& p, const BitImageMode& mode, int columns, const uint8_t* data) {
  const int64_t across = kUnitsPerInch / mode.dots_per_inch;
  const bool nine = p.pins == Pins::Nine && mode.dots == 8;
  const int64_t down = mode.dots == 24 ? kUnitsPerInch / 180 : (nine ? kUnitsPerInch / 72 : kUnitsPerInch / 60);
  const int64_t dot_width = nine ? kNinePinDotUnits : across;
  const bool neighbours_apart = nine && mode.neighbours_apart;
  const int bytes_per_column = mode.dots / 8;
  uint32_t fired = 0;  // the pins that fired in the column before, top pin in bit 23
  int past_line = 0;
  for (int c = 0; c < columns; ++c, p.x += across) {
    const uint8_t* column = data + static_cast<size_t>(c) * static_cast<size_t>(bytes_per_column);
    uint32_t pins = 0;
    for (int i = 0; i < bytes_per_column; ++i) pins |= static_cast<uint32_t>(column[i]) << (16 - 8 * i);
    if (neighbours_apart) pins &= ~fired;
    if (p.x >= kLineWidthUnits) {
      past_line += pins != 0;
      pins = 0;
    }
    fired = pins;
    const auto set = [&](int dot) { return (pins & (0x800000u >> dot)) != 0; };
    for (int dot = 0; dot < mode.dots;) {
      // A run of dots down the column is one rectangle.
      if (!set(dot)) {
        ++dot;
        continue;
      }
      const int first = dot;
      while (dot < mode.dots && set(dot)) ++dot;
      Ink(p, p.x, p.y + first * down, p.x + dot_width, p.y + dot * down);
    }
  }
  if (past_line > 0)
    Note(p,
         "bit image reaches past the end of the line; " + std::to_string(past_line) + " columns with dots not printed");
}

bool IsBitImageCommand(std::string_view b) {
  return b.size() >= 2 && b[0] == 27 && std::string_view("*KLYZ").find(b[1]) != std::string_view::npos;
}

// The ESC "*", K, L, Y or Z command at the start of `b`: the bytes it takes,
// or 0 when it has not all come. At the end of the stream (`at_end`) the
// columns that came after a whole header are printed, and it takes them all.
size_t BitImageCommand(DotPrinter& p, std::string_view b, bool at_end) {
  const uint8_t command = static_cast<uint8_t>(b[1]);
  const auto parameter = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  const size_t head = command == '*' ? 5 : 4;
  if (b.size() < head) return 0;
  const int mode_number =
      command == '*' ? parameter(2) : static_cast<int>(std::string_view("KLYZ").find(static_cast<char>(command)));
  const BitImageMode* mode = FindBitImageMode(mode_number);
  if (!mode) {
    Note(p, "bit-image mode " + std::to_string(mode_number) + " unknown; ESC * skipped");
    return 2;
  }
  const int columns = parameter(head - 2) + 256 * parameter(head - 1);
  const size_t column_bytes = static_cast<size_t>(mode->dots / 8);
  const size_t length = head + static_cast<size_t>(columns) * column_bytes;
  if (b.size() < length && !at_end) return 0;
  const int came = static_cast<int>(std::min(length, b.size()) - head) / static_cast<int>(column_bytes);
  PrintBitImage(p, *mode, came, reinterpret_cast<const uint8_t*>(b.data() + head));
  if (came < columns) {
    Note(p, "stream ends inside a bit image; " + std::to_string(came) + " of its " + std::to_string(columns) +
                " columns printed");
  }
  return std::min(length, b.size());
}

// ESC commands recognised only to be skipped whole: how many parameter bytes
// follow them (-1 for a command not known at all).
int SkippedParameterBytes(uint8_t command) {
  constexpr std::string_view kNone = "EFGH456789MOPTg<=>#\x0e\x0f";
  constexpr std::string_view kOne = "!-INQRSUWajklmpqrstwx";
  constexpr std::string_view kTwo = "$\\";
  const char c = static_cast<char>(command);
  if (kNone.find(c) != std::string_view::npos) return 0;
  if (kOne.find(c) != std::string_view::npos) return 1;
  if (kTwo.find(c) != std::string_view::npos) return 2;
  return -1;
}

// Carries out the ESC command at the start of `b`; returns the bytes it takes,
// or 0 when the rest of it has not come yet.
size_t EscapeCommand(DotPrinter& p, std::string_view b) {
  if (b.size() < 2) return 0;
  const uint8_t command = static_cast<uint8_t>(b[1]);
  const auto parameter = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  const int64_t fine_unit = p.pins == Pins::Nine ? kUnitsPerInch / 216 : kUnitsPerInch / 180;
  switch (command) {
    case 'A':
      if (b.size() < 3) return 0;
      p.line_spacing = parameter(2) * (p.pins == Pins::Nine ? kUnitsPerInch / 72 : kUnitsPerInch / 60);
      return 3;
    case '3':
      if (b.size() < 3) return 0;
      p.line_spacing = parameter(2) * fine_unit;
      return 3;
    case 'J':
      if (b.size() < 3) return 0;
      FeedPaper(p, parameter(2) * fine_unit);
      return 3;
    case '0': p.line_spacing = kUnitsPerInch / 8; return 2;
    case '1': p.line_spacing = 7 * kUnitsPerInch / 72; return 2;
    case '2':
    case '@':  // a reset: of all it resets, only the line spacing shows here
      p.line_spacing = kSixthInch;
      return 2;
    case '*':
    case 'K':
    case 'L':
    case 'Y':
    case 'Z': return BitImageCommand(p, b, false);
    case 'C':  // page length: in lines, or ESC C 0 n in inches
      if (b.size() < 3) return 0;
      if (parameter(2) != 0) {
        Note(p, "ESC C (page length) ignored");
        return 3;
      }
      if (b.size() < 4) return 0;
      Note(p, "ESC C 0 (page length) ignored");
      return 4;
    default: {
      const int skipped = SkippedParameterBytes(command);
      if (skipped < 0) {
        Note(p, "unknown command " + CommandName(command) + " skipped");
        return 2;
      }
      if (b.size() < 2 + static_cast<size_t>(skipped)) return 0;
      Note(p, CommandName(command) + " ignored");
      return 2 + static_cast<size_t>(skipped);
    }
  }
}

// Carries out the byte or command at the start of `b`; 0 when it is incomplete.
size_t Step(DotPrinter& p, std::string_view b) {
  const uint8_t byte = static_cast<uint8_t>(b[0]);
  switch (byte) {
    case 27: return EscapeCommand(p, b);
    case 13: CarriageReturn(p); return 1;
    case 10: FeedPaper(p, p.line_spacing); return 1;
    case 12: FormFeed(p); return 1;
    default:
      // Other control codes change nothing that the programs rely on.
      if (byte >= 32 && byte != 127) PrintCharacter(p, byte);
      return 1;
  }
}

}  // namespace

void FeedPrinter(DotPrinter& printer, std::string_view bytes) {
  if (printer.page_limit_reached) return;
  printer.pending.append(bytes);
  const std::string_view all = printer.pending;
  size_t done = 0;
  while (done < all.size() && !printer.page_limit_reached) {
    const size_t used = Step(printer, all.substr(done));
    if (used == 0) break;
    done += used;
  }
  printer.pending.erase(0, printer.page_limit_reached ? printer.pending.size() : done);
}

void EndOfStream(DotPrinter& printer) {
  if (!printer.pending.empty()) {
    const std::string_view rest = printer.pending;
    if (!IsBitImageCommand(rest) || BitImageCommand(printer, rest, true) == 0) {
      Note(printer, "stream ends inside a command; its " + std::to_string(rest.size()) + " bytes dropped");
    }
    printer.pending.clear();
  }
  while (!printer.sheets.empty() && printer.sheets.front().touched) EjectPage(printer);
  printer.sheets.clear();
}

PaperSize SizeOf(Paper paper) {
  // Sizes in tenths of a millimetre (an inch is 254 of them), so that the
  // cells come out by whole-number arithmetic: exact for Letter and Legal.
  const auto size = [](int width, int height) {
    return PaperSize{width * 72 / 254.0, height * 72 / 254.0, width * kCellsPerInchAcross / 254,
                     height * kCellsPerInchDown / 254};
  };
  switch (paper) {
    case Paper::A4: return size(2100, 2970);
    case Paper::Legal: return size(2159, 3556);
    case Paper::Letter: break;
  }
  return size(2159, 2794);
}

size_t RowBytes(const PageImage& page) { return static_cast<size_t>(page.width + 7) / 8; }

bool Inked(const PageImage& page, int x, int y) {
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;
  return (page.cells[static_cast<size_t>(y) * RowBytes(page) + static_cast<size_t>(x) / 8] & (0x80 >> (x & 7))) != 0;
}

PageImage* CurrentPage(DotPrinter& printer) { return printer.sheets.empty() ? nullptr : &printer.sheets.front(); }

}  // namespace lptview
