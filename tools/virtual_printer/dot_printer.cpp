// The virtual dot-matrix printer: commands in, dots on sheets out.
#include "tools/virtual_printer/dot_printer.h"

#include <algorithm>
#include <array>

#include "surface/text.h"

namespace lptview {

namespace {

// Positions are kept in 1/2160 inch; one image pixel is 12 of them.
constexpr int64_t kUnitsPerInch = 2160;
constexpr int64_t kUnitsPerPixel = kUnitsPerInch / kImageDotsPerInch;
constexpr int64_t kLeftEdgeUnits = kUnitsPerInch / 4;  // paper edge to the print line
constexpr int64_t kLineWidthUnits = 8 * kUnitsPerInch;
constexpr int64_t kPageHeightUnits = kPageHeightPixels * kUnitsPerPixel;
constexpr int64_t kSixthInch = kUnitsPerInch / 6;

// Text: 10 characters per inch; the 8 x 14 glyph fills 14/15 of a 1/6 inch line.
constexpr int64_t kCharWidthUnits = kUnitsPerInch / 10;
constexpr int64_t kGlyphDotWidth = kCharWidthUnits / 8;
constexpr int64_t kGlyphDotHeight = kUnitsPerInch / 90;

constexpr int kMaxNotes = 20;  // damaged input must not flood the terminal either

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
    PageImage page;
    page.number = ++p.pages_started;
    page.gray.assign(static_cast<size_t>(kPageWidthPixels) * kPageHeightPixels, kPaper);
    p.sheets.push_back(std::move(page));
  }
  return &p.sheets[ahead];
}

void EjectPage(DotPrinter& p) {
  if (p.sheets.empty()) return;
  if (p.page_out) p.page_out(p.sheets.front());
  p.sheets.erase(p.sheets.begin());
}

// Inks every pixel the rectangle touches (so that dots finer than a pixel
// still show and neighbouring dots never leave a gap). Units relative to the
// print line and the current sheet; what lies beyond the line is dropped.
void Ink(DotPrinter& p, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  right = std::min(right, kLineWidthUnits);
  if (left >= right || top >= bottom || left < 0 || top < 0) return;
  const int x1 = static_cast<int>((kLeftEdgeUnits + left) / kUnitsPerPixel);
  const int x2 = static_cast<int>((kLeftEdgeUnits + right + kUnitsPerPixel - 1) / kUnitsPerPixel);
  for (size_t ahead = 0; ahead < 2; ++ahead) {
    const int64_t sheet_top = static_cast<int64_t>(ahead) * kPageHeightUnits;
    if (bottom <= sheet_top || top >= sheet_top + kPageHeightUnits) continue;
    PageImage* page = Sheet(p, ahead);
    if (!page) return;
    page->touched = page->changed = true;
    const int y1 = static_cast<int>(std::max<int64_t>(top - sheet_top, 0) / kUnitsPerPixel);
    const int y2 = static_cast<int>(
        std::min<int64_t>((bottom - sheet_top + kUnitsPerPixel - 1) / kUnitsPerPixel, kPageHeightPixels));
    for (int y = y1; y < y2; ++y) {
      uint8_t* row = page->gray.data() + static_cast<size_t>(y) * kPageWidthPixels;
      std::fill(row + x1, row + x2, kInk);
    }
  }
}

void CarriageReturn(DotPrinter& p) { p.x = 0; }

void FormFeed(DotPrinter& p) {
  if (Sheet(p, 0)) p.sheets.front().touched = true;  // even a blank sheet comes out
  EjectPage(p);
  p.x = 0;
  p.y = 0;
}

// Moves the paper on; past the bottom the next sheet comes up.
void FeedPaper(DotPrinter& p, int64_t units) {
  PageImage* page = Sheet(p, 0);
  if (!page) return;
  page->touched = true;
  p.y += units;
  while (p.y >= kPageHeightUnits && !p.page_limit_reached) {
    EjectPage(p);
    p.y -= kPageHeightUnits;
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
  int dots_per_inch;  // across
  int dots;           // per column: 8 or 24
};
constexpr std::array<BitImageMode, 13> kBitImageModes{{{0, 60, 8},
                                                       {1, 120, 8},
                                                       {2, 120, 8},
                                                       {3, 240, 8},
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
// 24-dot rows 1/180 inch, so that ESC A 8 moves exactly one band on.
void PrintBitImage(DotPrinter& p, const BitImageMode& mode, int columns, const uint8_t* data) {
  const int64_t across = kUnitsPerInch / mode.dots_per_inch;
  const int64_t down =
      mode.dots == 24 ? kUnitsPerInch / 180 : (p.pins == Pins::Nine ? kUnitsPerInch / 72 : kUnitsPerInch / 60);
  const int bytes_per_column = mode.dots / 8;
  for (int c = 0; c < columns; ++c, p.x += across) {
    const uint8_t* column = data + static_cast<size_t>(c) * static_cast<size_t>(bytes_per_column);
    for (int dot = 0; dot < mode.dots;) {
      // A run of dots down the column is one rectangle.
      const auto set = [&](int d) { return (column[d / 8] & (0x80 >> (d % 8))) != 0; };
      if (!set(dot)) {
        ++dot;
        continue;
      }
      const int first = dot;
      while (dot < mode.dots && set(dot)) ++dot;
      Ink(p, p.x, p.y + first * down, p.x + across, p.y + dot * down);
    }
  }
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
    case 'Z': {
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
      const size_t length = head + static_cast<size_t>(columns) * static_cast<size_t>(mode->dots / 8);
      if (b.size() < length) return 0;
      PrintBitImage(p, *mode, columns, reinterpret_cast<const uint8_t*>(b.data() + head));
      return length;
    }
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
    Note(printer, "stream ends inside a command; its " + std::to_string(printer.pending.size()) + " bytes dropped");
    printer.pending.clear();
  }
  while (!printer.sheets.empty() && printer.sheets.front().touched) EjectPage(printer);
  printer.sheets.clear();
}

PageImage* CurrentPage(DotPrinter& printer) { return printer.sheets.empty() ? nullptr : &printer.sheets.front(); }

}  // namespace lptview
