// Snapshots of what is shown: a picture (PNG), the pixel attributes of a
// graphics page (PGM) and the text rows (UTF-8). Whole-program tests take one
// at every <snap> and at the end, so each file is built in memory and written
// with one write, beside its final name, then renamed over it, so a reader
// never sees half a file.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "surface/cp437.h"
#include "surface/headless/headless.h"
#include "surface/text.h"

namespace surface {

namespace {

constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;
constexpr size_t kPackedRow = kWidth / 2;  // two pixels a byte, the left one in the high half

// The picture as the PNG filters it: each row its filter byte (0, none), then
// its packed pixels.
constexpr size_t kFilteredRow = kPackedRow + 1;
constexpr size_t kPictureBuffer = kFilteredRow * kHeight;

}  // namespace

// A cell's pixels as the overlay text matches them against the font: a byte
// a row, bit k set where pixel k of the row is not 0 (in a 16-wide cell,
// where either pixel of pair k is).
struct CellRows {
  uint64_t rows_0_to_7 = 0;  // a byte a row, row 0 lowest
  uint64_t rows_8_to_13 = 0;
  bool operator==(const CellRows&) const = default;
  void SetRow(int y, unsigned bits) { (y < 8 ? rows_0_to_7 : rows_8_to_13) |= uint64_t{bits & 0xFF} << (8 * (y % 8)); }
  bool Blank() const { return (rows_0_to_7 | rows_8_to_13) == 0; }
};

// The picture's deflate stream, set up once for all the snapshots of a run.
// Run-length matches at the fastest level: a drawing's flat colours are runs
// of one byte, which this finds at a fraction of the cost of a full search.
struct ZlibStream {
  z_stream stream{};
  int status = deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE);
  ZlibStream() = default;
  ZlibStream(const ZlibStream&) = delete;
  ZlibStream& operator=(const ZlibStream&) = delete;
  ~ZlibStream() {
    if (Ready()) deflateEnd(&stream);
  }
  bool Ready() const { return status == Z_OK; }
};

// Kept by the caller from snapshot to snapshot (a run's are its front end's).
struct SnapshotBuffers {
  ZlibStream zlib;
  std::vector<uint8_t> picture = std::vector<uint8_t>(kPictureBuffer);
  std::vector<uint8_t> png;
  std::vector<char> pgm;
  std::vector<uint8_t> set_pixels = std::vector<uint8_t>(kPixels / 8);  // which pixels are not 0, a bit each
  std::vector<CellRows> cell_keys;                                      // the overlay cells in that form
  Surface cells;  // overlay cells handed to ReadScreenChar, in place on its active page

  uint8_t* FilteredRows() { return picture.data(); }
};

void SnapshotBuffersDeleter::operator()(SnapshotBuffers* buffers) const { delete buffers; }

SnapshotBuffersPtr MakeSnapshotBuffers() { return SnapshotBuffersPtr(new SnapshotBuffers); }

namespace {

// ---- The picture in palette indices ----

// A graphics page holds its palette indices already. (The pointers of these
// loops over a row are restrict so that they are vectorised without a check
// for overlap.)
void PackRow(const uint8_t* __restrict in, uint8_t* __restrict out) {
  for (size_t i = 0; i < kPackedRow; ++i) out[i] = static_cast<uint8_t>((in[2 * i] & 15) << 4 | (in[2 * i + 1] & 15));
}

uint8_t OrOfRow(const uint8_t* in) {
  uint8_t all = 0;
  for (size_t i = 0; i < static_cast<size_t>(kWidth); ++i) all |= in[i];
  return all;
}

// Which pixels of a row are not 0: a byte for each 8, pixel k of them in bit k.
void SetPixelsOfRow(const uint8_t* in, uint8_t* bits) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (size_t i = 0; i < static_cast<size_t>(kWidth); i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const auto set = static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero)));
    bits[i / 8] = static_cast<uint8_t>(set);
    bits[i / 8 + 1] = static_cast<uint8_t>(set >> 8);
  }
#else
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  for (size_t i = 0; i < static_cast<size_t>(kWidth); i += 8) {
    uint64_t v;
    std::memcpy(&v, in + i, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    const uint64_t high_bits = (((v & kLow7) + kLow7) | v) & ~kLow7;  // the high bit of each byte not 0
    bits[i / 8] = static_cast<uint8_t>(((high_bits >> 7) * 0x0102040810204080ull) >> 56);
  }
#endif
}

// What the files of a graphics snapshot take from its page, in one pass a
// row at a time, so that each row comes from memory once: the picture's
// filtered rows, which pixels are set (for the overlay text), and whether
// the page holds attributes only (0 to 15), as drawing leaves it.
bool ScanGraphicsPage(const uint8_t* page, uint8_t* filtered_rows, uint8_t* set_pixels) {
  uint8_t all = 0;
  for (size_t y = 0; y < static_cast<size_t>(kHeight); ++y) {
    const uint8_t* in = page + y * kWidth;
    uint8_t* out = filtered_rows + y * kFilteredRow;
    out[0] = 0;
    PackRow(in, out + 1);
    all |= OrOfRow(in);
    SetPixelsOfRow(in, set_pixels + y * (kWidth / 8));
  }
  return all < 16;
}

// A glyph row's 8 bits as the packed pixels they become: a byte of 0xF
// halves (80 columns, 8 pixels in 4 bytes), or of 0xFF bytes (40 columns,
// each glyph pixel two wide, 16 pixels in 8 bytes), in memory order.
template <size_t kBytes>
constexpr std::array<std::array<uint8_t, kBytes>, 256> SpreadBits() {
  std::array<std::array<uint8_t, kBytes>, 256> masks{};
  constexpr unsigned kBitsPerByte = 8 / kBytes;
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned i = 0; i < kBytes; ++i) {
      const bool left = (bits >> (7 - kBitsPerByte * i)) & 1u;
      const bool right = (bits >> (8 - kBitsPerByte * (i + 1))) & 1u;
      masks[bits][i] = static_cast<uint8_t>((left ? 0xF0 : 0) | (right ? 0x0F : 0));
    }
  }
  return masks;
}

// One glyph row of a cell: the 8 bits in the foreground and background,
// each a nibble repeated, into kBytes bytes.
template <size_t kBytes>
void PutGlyphRow(uint8_t* out, uint8_t bits, uint64_t fg, uint64_t bg) {
  static constexpr auto kSpread = SpreadBits<kBytes>();
  using Word = std::conditional_t<kBytes == 8, uint64_t, uint32_t>;
  Word mask;
  std::memcpy(&mask, kSpread[bits].data(), sizeof mask);
  const Word pixels = (mask & static_cast<Word>(fg)) | (~mask & static_cast<Word>(bg));
  std::memcpy(out, &pixels, sizeof pixels);
}

// Every nibble of a word the colour, so that a mask picks the pixels.
constexpr uint64_t Repeated(unsigned colour) { return colour * 0x1111111111111111ull; }

// The first `rows` rows of cells, each kBytes packed bytes wide.
template <size_t kBytes>
void PutTextCells(const std::vector<TextCell>& page, int rows, int cell_h, uint8_t* filtered_rows) {
  constexpr int kCols = kBytes == 8 ? 40 : 80;
  for (int r = 0; r < rows; ++r) {
    uint8_t* row = filtered_rows + static_cast<size_t>(r * cell_h) * kFilteredRow + 1;
    for (int c = 0; c < kCols; ++c) {
      const TextCell& cell = page[static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c)];
      const uint64_t fg = Repeated(cell.fg & 15u), bg = Repeated(cell.bg & 7u);
      const uint8_t* glyph = cell_h == 8 ? Glyph8(cell.ch) : Glyph14(cell.ch);
      uint8_t* out = row + static_cast<size_t>(c) * kBytes;
      for (int y = 0; y < cell_h; ++y, out += kFilteredRow) PutGlyphRow<kBytes>(out, glyph[y], fg, bg);
    }
  }
}

// A text page as RenderVisible shows it, cursor included, but in palette
// indices, which its colours are: 25 rows in the 8 x 14 font, 43 in the 8 x 8,
// 40 columns doubling each cell's width, black below the last row.
void PackTextPage(const Surface& s, uint8_t* filtered_rows) {
  std::fill(filtered_rows, filtered_rows + kFilteredRow * kHeight, uint8_t{0});
  const std::vector<TextCell>& page = s.text_pages[static_cast<size_t>(s.visible_page)];
  if (page.size() != static_cast<size_t>(kMaxTextCols) * kMaxTextRows) return;
  const int cell_h = s.rows == 43 ? 8 : 14;
  const int rows = std::clamp(s.rows, 1, kHeight / cell_h);
  const bool wide = s.cols == 40;
  const int cols = wide ? 40 : 80;
  if (wide) {
    PutTextCells<8>(page, rows, cell_h, filtered_rows);
  } else {
    PutTextCells<4>(page, rows, cell_h, filtered_rows);
  }
  // The cursor: scan lines 0-7 cover the cell height in eight equal bands,
  // in the cell's foreground.
  const int cursor_col = std::min(s.col, cols);
  if (!s.cursor_visible || s.cursor_start > s.cursor_end || s.row < 1 || s.row > rows || cursor_col < 1) return;
  const TextCell& cell = page[static_cast<size_t>(s.row - 1) * kMaxTextCols + static_cast<size_t>(cursor_col - 1)];
  const int y0 = std::max(s.cursor_start * cell_h / 8, 0), y1 = std::min((s.cursor_end + 1) * cell_h / 8, cell_h);
  for (int y = y0; y < y1; ++y) {
    uint8_t* out = filtered_rows + static_cast<size_t>((s.row - 1) * cell_h + y) * kFilteredRow + 1 +
                   static_cast<size_t>(cursor_col - 1) * (wide ? 8 : 4);
    if (wide) {
      PutGlyphRow<8>(out, 0xFF, Repeated(cell.fg & 15u), 0);
    } else {
      PutGlyphRow<4>(out, 0xFF, Repeated(cell.fg & 15u), 0);
    }
  }
}

// ---- PNG ----

void PutBigEndian32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Appends a chunk whose data are already at `at` + 8, leaving room for its
// length and type before them; returns where the next chunk goes.
uint8_t* FinishChunk(uint8_t* at, const char (&type)[5], size_t size) {
  PutBigEndian32(at, static_cast<uint32_t>(size));
  std::memcpy(at + 4, type, 4);
  const uint32_t crc = static_cast<uint32_t>(crc32(0, at + 4, static_cast<uInt>(size + 4)));
  PutBigEndian32(at + 8 + size, crc);
  return at + 12 + size;
}

// A 16-colour palette PNG of kHeight filtered rows, into `png`; empty when
// zlib fails (it has no memory).
std::string_view EncodePalettePng(const uint8_t* rows, const uint32_t (&palette)[16], ZlibStream& zlib,
                                  std::vector<uint8_t>& png) {
  constexpr size_t kChunkFrame = 12, kHeader = 13, kPaletteBytes = 16 * 3, kRowBytes = kFilteredRow * kHeight;
  if (!zlib.Ready()) return {};
  z_stream& z = zlib.stream;
  const size_t max_size =
      8 + kChunkFrame + kHeader + kChunkFrame + kPaletteBytes + kChunkFrame + deflateBound(&z, kRowBytes) + kChunkFrame;
  png.resize(max_size);
  uint8_t* at = png.data();
  constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  at = std::copy(std::begin(kSignature), std::end(kSignature), at);

  uint8_t* data = at + 8;
  PutBigEndian32(data, kWidth);
  PutBigEndian32(data + 4, kHeight);
  const uint8_t kFormat[5] = {4, 3, 0, 0, 0};  // 4 bits a pixel, palette, deflate, filtered by row, not interlaced
  std::copy(std::begin(kFormat), std::end(kFormat), data + 8);
  at = FinishChunk(at, "IHDR", kHeader);

  data = at + 8;
  for (size_t i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k) data[3 * i + static_cast<size_t>(k)] = static_cast<uint8_t>(palette[i] >> (16 - 8 * k));
  }
  at = FinishChunk(at, "PLTE", kPaletteBytes);

  z.next_in = const_cast<Bytef*>(rows);
  z.avail_in = static_cast<uInt>(kRowBytes);
  z.next_out = at + 8;
  z.avail_out = static_cast<uInt>(png.data() + max_size - (at + 8) - kChunkFrame);
  const int deflated = deflate(&z, Z_FINISH);
  const size_t size = z.total_out;
  deflateReset(&z);
  if (deflated != Z_STREAM_END) return {};
  at = FinishChunk(at, "IDAT", size);
  at = FinishChunk(at, "IEND", 0);
  return {reinterpret_cast<const char*>(png.data()), static_cast<size_t>(at - png.data())};
}

// ---- PGM ----

void CopyAttributes(const uint8_t* __restrict page, char* __restrict out) {
  for (size_t i = 0; i < kPixels; ++i) out[i] = static_cast<char>(page[i] & 15);
}

// The attribute of every pixel of a graphics page, after the header: the
// page itself when it holds attributes only.
std::string_view PgmPixels(const uint8_t* page, bool only_attributes, SnapshotBuffers& scratch) {
  if (only_attributes) return {reinterpret_cast<const char*>(page), kPixels};
  scratch.pgm.resize(kPixels);
  CopyAttributes(page, scratch.pgm.data());
  return {scratch.pgm.data(), kPixels};
}

// ---- Text ----

// The UTF-8 of every CP437 code (one to three bytes).
struct Utf8OfCodes {
  char bytes[256][3]{};
  uint8_t size[256]{};
  Utf8OfCodes() {
    std::string one;
    for (int code = 0; code < 256; ++code) {
      one.clear();
      AppendUtf8(one, Cp437ToUnicode(static_cast<uint8_t>(code)));
      size[code] = static_cast<uint8_t>(std::min(one.size(), sizeof bytes[code]));
      std::copy_n(one.begin(), size[code], bytes[code]);
    }
  }
};

// Rows of `cols` codes, as UTF-8 lines, into a buffer sized for the longest.
template <typename CodeAt>
std::string TextRows(int rows, int cols, const CodeAt& code_at) {
  static const Utf8OfCodes utf8;
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  std::string out(static_cast<size_t>(rows) * (static_cast<size_t>(cols) * 3 + 1), '\0');
  char* at = out.data();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const uint8_t code = code_at(r, c);
      std::copy_n(utf8.bytes[code], utf8.size[code], at);
      at += utf8.size[code];
    }
    *at++ = '\n';
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

// The 16 pixel bits of a wide cell's row as 8, bit k set where either of
// pixels 2k and 2k + 1 is.
unsigned PairedPixels(unsigned pixels) {
  unsigned bits = (pixels | pixels >> 1) & 0x5555u;
  bits = (bits | bits >> 1) & 0x3333u;
  bits = (bits | bits >> 2) & 0x0F0Fu;
  return (bits | bits >> 4) & 0x00FFu;
}

// The cells that lie wholly on the page, from which of its pixels are set,
// into `keys` (kMaxTextCols a row); the others are left as they are.
template <int kCellHeight, bool kWide>
void CellsOfPage(const uint8_t* set_pixels, CellRows* keys) {
  constexpr size_t kBytesPerRow = kWidth / 8;
  constexpr int kRows = kHeight / kCellHeight, kCols = kWide ? kWidth / 16 : kWidth / 8;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const uint8_t* in =
          set_pixels + static_cast<size_t>(r * kCellHeight) * kBytesPerRow + static_cast<size_t>(c) * (kWide ? 2 : 1);
      CellRows& cell = keys[static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c)];
      for (int y = 0; y < kCellHeight; ++y, in += kBytesPerRow)
        cell.SetRow(y, kWide ? PairedPixels(in[0] | in[1] << 8) : in[0]);
    }
  }
}

// The glyphs of the font of one cell height in that form, each once, in an
// open-addressed table. A blank key marks an empty slot: no blank cell is
// looked up.
class GlyphTable {
 public:
  static constexpr size_t kSlots = 1024;

  explicit GlyphTable(int cell_height) {
    for (int code = 0; code < 256; ++code) {
      const uint8_t* glyph =
          cell_height == 8 ? Glyph8(static_cast<uint8_t>(code)) : Glyph14(static_cast<uint8_t>(code));
      CellRows key;
      for (int y = 0; y < cell_height; ++y) {
        unsigned mirrored = 0;  // the font has the leftmost pixel in bit 7
        for (int x = 0; x < 8; ++x) mirrored |= ((glyph[y] >> (7 - x)) & 1u) << x;
        key.SetRow(y, mirrored);
      }
      if (key.Blank()) continue;
      size_t slot = SlotOf(key);
      while (!keys_[slot].Blank() && keys_[slot] != key) slot = (slot + 1) % kSlots;
      keys_[slot] = key;
    }
  }

  // The slot of the glyph `cell` is (not blank), or -1 when it is none.
  int Find(const CellRows& cell) const {
    for (size_t slot = SlotOf(cell);; slot = (slot + 1) % kSlots) {
      if (keys_[slot] == cell) return static_cast<int>(slot);
      if (keys_[slot].Blank()) return -1;
    }
  }

 private:
  static size_t SlotOf(const CellRows& key) {
    const uint64_t mixed = (key.rows_0_to_7 ^ key.rows_8_to_13 * 0x9E3779B97F4A7C15ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(mixed >> 54);  // the top 10 bits, for the 1024 slots
  }

  std::array<CellRows, kSlots> keys_{};
};

// ReadScreenChar reads a cell of the active page: a cell it is asked about is
// copied to the same place on the page of a scratch surface with the grid
// shown, and asked about there.
struct CellReader {
  Surface& cells;
  int cell_width = 8;
  int cell_height = 8;
  // Whether each row and column is in the grid; -1 until asked.
  std::array<int8_t, kMaxTextRows> row_in_grid;
  std::array<int8_t, kMaxTextCols> col_in_grid;
};

CellReader StartCellReader(Surface& cells, const Surface& s) {
  if (cells.pages[0].size() != kPixels) cells.pages[0].assign(kPixels, 0);
  cells.mode = s.mode;
  cells.rows = s.rows;
  cells.cols = s.cols;
  cells.active_page = 0;
  CellReader reader{cells, s.cols == 40 ? 16 : 8, s.rows == 43 ? 8 : 14, {}, {}};
  reader.row_in_grid.fill(-1);
  reader.col_in_grid.fill(-1);
  return reader;
}

// Copies cell (r, c) of `from` (a page of kWidth x kHeight) to the reader's
// page, or puts a solid cell there when `from` is null.
void PutCell(CellReader& reader, int r, int c, const uint8_t* from) {
  uint8_t* to = reader.cells.pages[0].data();
  for (int y = 0; y < reader.cell_height; ++y) {
    const size_t at =
        static_cast<size_t>(r * reader.cell_height + y) * kWidth + static_cast<size_t>(c * reader.cell_width);
    if (from) {
      std::copy_n(from + at, reader.cell_width, to + at);
    } else {
      std::fill_n(to + at, reader.cell_width, uint8_t{15});
    }
  }
}

// A cell outside the grid reads as 32 too, its colour as 0, and a cell is in
// the grid when its row and its column are. Each is asked about once, with a
// solid cell in the first column, or the first row, which always are.
bool InGrid(CellReader& reader, int r, int c) {
  int8_t& row = reader.row_in_grid[static_cast<size_t>(r)];
  if (row < 0) {
    PutCell(reader, r, 0, nullptr);
    row = ReadScreenChar(reader.cells, r + 1, 1, true) != 0;
  }
  int8_t& col = reader.col_in_grid[static_cast<size_t>(c)];
  if (col < 0) {
    PutCell(reader, 0, c, nullptr);
    col = ReadScreenChar(reader.cells, 1, c + 1, true) != 0;
  }
  return row && col;
}

// The character ReadScreenChar reads for cell (r, c) of the page; 32 for a
// code outside 0-255.
uint8_t ReadCellOf(CellReader& reader, const uint8_t* page, int r, int c) {
  PutCell(reader, r, c, page);
  const int read = ReadScreenChar(reader.cells, r + 1, c + 1, false);
  return static_cast<uint8_t>(read >= 0 && read <= 255 ? read : 32);
}

// The set pixels of every cell of the page, kMaxTextCols a row, in the
// scratch's cell_keys.
const std::vector<CellRows>& CellKeysOfPage(SnapshotBuffers& scratch, int cell_width, int cell_height) {
  std::vector<CellRows>& keys = scratch.cell_keys;
  keys.assign(static_cast<size_t>(kMaxTextRows) * kMaxTextCols, CellRows{});
  const uint8_t* set = scratch.set_pixels.data();
  if (cell_width == 8) {
    cell_height == 8 ? CellsOfPage<8, false>(set, keys.data()) : CellsOfPage<14, false>(set, keys.data());
  } else {
    cell_height == 8 ? CellsOfPage<8, true>(set, keys.data()) : CellsOfPage<14, true>(set, keys.data());
  }
  return keys;
}

// The overlay cells of the visible graphics page as ReadScreenChar reads them,
// without asking it about most of them: a blank cell and one that is no glyph
// of the font read as 32, and cells of the same glyph read alike, so each
// glyph on the page is asked about once. A page of lines or fills then costs
// a pass over its pixels rather than thousands of font look-ups. Which
// pixels are set is in the scratch's set_pixels already.
std::string OverlayTextOfVisiblePage(const Surface& s, SnapshotBuffers& scratch) {
  CellReader reader = StartCellReader(scratch.cells, s);
  static const GlyphTable glyphs8(8), glyphs14(14);
  const GlyphTable& glyphs = reader.cell_height == 8 ? glyphs8 : glyphs14;
  std::array<int16_t, GlyphTable::kSlots> code_of_glyph;
  code_of_glyph.fill(-1);
  const uint8_t* page = s.pages[static_cast<size_t>(s.visible_page)].data();
  const std::vector<CellRows>& keys = CellKeysOfPage(scratch, reader.cell_width, reader.cell_height);

  return TextRows(kMaxTextRows, kMaxTextCols, [&](int r, int c) {
    const CellRows& cell = keys[static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c)];
    if (cell.Blank()) return uint8_t{32};
    const int glyph = glyphs.Find(cell);
    if (glyph < 0 || !InGrid(reader, r, c)) return uint8_t{32};
    int16_t& code = code_of_glyph[static_cast<size_t>(glyph)];
    if (code < 0) code = ReadCellOf(reader, page, r, c);
    return static_cast<uint8_t>(code);
  });
}

// The text rows of what is shown: the cells of the visible text page, or in
// graphics mode the overlay cells of the visible page as they read back.
std::string TextOfVisible(const Surface& s, SnapshotBuffers& scratch) {
  if (s.mode == Mode::Text) {
    const std::vector<TextCell>& page = s.text_pages[static_cast<size_t>(s.visible_page)];
    return TextRows(s.rows, s.cols, [&](int r, int c) {
      const size_t i = static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c);
      return i < page.size() ? page[i].ch : uint8_t{32};
    });
  }
  return OverlayTextOfVisiblePage(s, scratch);
}

// ---- Files ----

// Writes `head` and then `body` into a new file, with one call unless the
// system takes less.
bool WriteWholeFile(const std::string& path, std::string_view head, std::string_view body) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  iovec parts[2];
  size_t count = 0;
  for (const std::string_view piece : {head, body}) {
    if (!piece.empty()) parts[count++] = {const_cast<char*>(piece.data()), piece.size()};
  }
  bool written = true;
  for (size_t first = 0; written && first < count;) {
    const ssize_t n = ::writev(fd, parts + first, static_cast<int>(count - first));
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    // Past what the system took.
    for (size_t took = written ? static_cast<size_t>(n) : 0; took > 0;) {
      const size_t step = std::min(took, parts[first].iov_len);
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + step;
      parts[first].iov_len -= step;
      took -= step;
      if (parts[first].iov_len == 0) ++first;
    }
  }
  return ::close(fd) == 0 && written;
}

// Writes through a temporary beside the target, then renames it into place.
// An earlier snapshot of that name goes first: ext4 writes a file renamed over
// another out to the disk at once, which costs more than the whole snapshot.
bool Replace(const std::string& target, std::string_view head, std::string_view body = {}) {
  const std::string temp = target + ".part";
  if (!WriteWholeFile(temp, head, body)) {
    ::unlink(temp.c_str());
    return false;
  }
  ::unlink(target.c_str());
  if (::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool ValidPages(const Surface& s) {
  if (s.mode == Mode::Graphics) {
    return s.visible_page >= 0 && s.visible_page < kGraphicsPages &&
           s.pages[static_cast<size_t>(s.visible_page)].size() == static_cast<size_t>(kWidth) * kHeight;
  }
  return s.visible_page >= 0 && s.visible_page < kTextPages && s.rows <= kMaxTextRows && s.cols <= kMaxTextCols;
}

}  // namespace

bool WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name) {
  return WriteSnapshot(s, dir, name, *MakeSnapshotBuffers());
}

namespace {

// The picture of what is shown as a PNG in scratch.png; `page` is the
// graphics page shown (null for a text screen) and `only_attributes` whether
// it holds attributes 0-15 alone.
std::string_view ShownPng(const Surface& s, SnapshotBuffers& scratch, const uint8_t*& page, bool& only_attributes) {
  uint32_t palette[16];
  std::copy(std::begin(kPalette), std::end(kPalette), palette);
  page = nullptr;
  only_attributes = true;
  if (s.mode == Mode::Graphics) {
    palette[0] = kPalette[s.bg & 15];  // attribute 0 shows in the background colour
    page = s.pages[static_cast<size_t>(s.visible_page)].data();
    only_attributes = ScanGraphicsPage(page, scratch.FilteredRows(), scratch.set_pixels.data());
  } else {
    PackTextPage(s, scratch.FilteredRows());
  }
  return EncodePalettePng(scratch.FilteredRows(), palette, scratch.zlib, scratch.png);
}

}  // namespace

bool WriteShownPicture(const Surface& s, const std::string& path) {
  if (!ValidPages(s)) return false;
  const SnapshotBuffersPtr scratch = MakeSnapshotBuffers();
  const uint8_t* page = nullptr;
  bool only_attributes = true;
  const std::string_view png = ShownPng(s, *scratch, page, only_attributes);
  return !png.empty() && Replace(path, png);
}

bool WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name, SnapshotBuffers& scratch) {
  const std::string base = (std::filesystem::path(dir) / name).string();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ValidPages(s)) {
    std::fprintf(stderr, "snapshot %s: the surface has no visible page to show\n", name.c_str());
    return false;
  }
  const uint8_t* page = nullptr;
  bool only_attributes = true;
  const std::string_view png = ShownPng(s, scratch, page, only_attributes);
  bool ok = !png.empty() && Replace(base + ".png", png);
  if (page) {
    ok = Replace(base + ".pgm", "P5\n640 350\n15\n", PgmPixels(page, only_attributes, scratch)) && ok;
  } else {
    // A text screen has no pixel attributes; drop one left by an earlier graphics snapshot.
    ::unlink((base + ".pgm").c_str());
  }
  ok = Replace(base + ".txt", TextOfVisible(s, scratch)) && ok;
  if (!ok) std::fprintf(stderr, "snapshot %s: cannot write all its files in '%s'\n", name.c_str(), dir.c_str());
  return ok;
}

}  // namespace surface
