// Snapshots of what is shown: a picture (PNG), the pixel attributes of a
// graphics page (PGM) and the text rows (UTF-8). Each file is written beside
// its final name and renamed over it, so a reader never sees half a file.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>

#include "surface/cp437.h"
#include "surface/headless/headless.h"
#include "surface/text.h"

namespace surface {

namespace {

namespace fs = std::filesystem;

constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

// A picture in the 16 colours: palette indices, two pixels a byte (the left
// one in the high half), and the palette.
struct PalettePicture {
  std::vector<uint8_t> nibbles;  // kHeight rows of kWidth / 2 bytes
  png_color palette[16]{};
};

png_color PngColour(uint32_t rgb) {
  return {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
}

// A graphics page holds its palette indices already; attribute 0 shows in the
// background colour, as RenderVisible shows it.
PalettePicture PictureOfGraphicsPage(const Surface& s) {
  PalettePicture out;
  for (int i = 0; i < 16; ++i) out.palette[i] = PngColour(kPalette[i == 0 ? s.bg & 15 : i]);
  const uint8_t* page = s.pages[static_cast<size_t>(s.visible_page)].data();
  out.nibbles.resize(kPixels / 2);
  uint8_t* packed = out.nibbles.data();
  for (size_t i = 0; i < kPixels / 2; ++i)
    packed[i] = static_cast<uint8_t>((page[2 * i] & 15) << 4 | (page[2 * i + 1] & 15));
  return out;
}

// A rendered text screen in palette indices. The 16 colours differ in the top
// two bits of their components, so those six bits index a table that gives
// the palette index back; a run of one colour is looked up once. False when a
// pixel is no palette colour.
bool PictureOfRendering(const std::vector<uint32_t>& rgb, PalettePicture& out) {
  const auto key = [](uint32_t p) { return ((p >> 18) & 0x30) | ((p >> 12) & 0x0C) | ((p >> 6) & 0x03); };
  uint8_t index_of_key[64]{};
  uint32_t colour_of_key[64];
  std::fill(std::begin(colour_of_key), std::end(colour_of_key), uint32_t{0xFFFFFFFF});
  for (uint8_t i = 0; i < 16; ++i) {
    index_of_key[key(kPalette[i])] = i;
    colour_of_key[key(kPalette[i])] = kPalette[i];
    out.palette[i] = PngColour(kPalette[i]);
  }
  uint32_t run_colour = kPalette[0];
  unsigned run_index = 0;
  const auto index_of = [&](uint32_t p) {
    if (p != run_colour) {
      if (colour_of_key[key(p)] != p) return 16u;
      run_colour = p;
      run_index = index_of_key[key(p)];
    }
    return run_index;
  };
  out.nibbles.resize(rgb.size() / 2);
  const uint32_t* pixel = rgb.data();
  uint8_t* packed = out.nibbles.data();
  for (size_t i = 0; i < rgb.size() / 2; ++i) {
    const unsigned left = index_of(pixel[2 * i]), right = index_of(pixel[2 * i + 1]);
    if (left > 15 || right > 15) return false;
    packed[i] = static_cast<uint8_t>(left << 4 | right);
  }
  return true;
}

// libpng reports errors by longjmp, so this function holds nothing that has a
// destructor. Fast deflate and no filters: a snapshot is taken at every <snap>
// of every whole-program test, and flat colours compress well enough anyway.
bool WritePalettePng(std::FILE* out, const PalettePicture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, kWidth, kHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, picture.palette, 16);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, picture.nibbles.data() + static_cast<size_t>(y) * (kWidth / 2));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteRgbPng(const std::vector<uint32_t>& rgb, const fs::path& path) {
  std::vector<uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
  for (uint32_t p : rgb) {
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), kWidth * 3, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// What is shown, as a 16-colour palette PNG; as an RGB one should the
// rendering ever hold another colour.
bool WritePng(const Surface& s, const fs::path& path) {
  PalettePicture picture;
  if (s.mode == Mode::Graphics) {
    picture = PictureOfGraphicsPage(s);
  } else {
    std::vector<uint32_t> rgb;
    RenderVisible(s, rgb, true);
    if (rgb.size() != kPixels) return false;
    if (!PictureOfRendering(rgb, picture)) return WriteRgbPng(rgb, path);
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = WritePalettePng(out, picture);
  return std::fclose(out) == 0 && written;
}

bool WriteBytes(const fs::path& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// The header and the attribute of every pixel of the visible page.
bool WritePgm(const Surface& s, const fs::path& path) {
  static constexpr std::string_view kHeader = "P5\n640 350\n15\n";
  const uint8_t* page = s.pages[static_cast<size_t>(s.visible_page)].data();
  const size_t size = kHeader.size() + kPixels;
  const std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(size);
  std::copy(kHeader.begin(), kHeader.end(), bytes.get());
  char* pixels = bytes.get() + kHeader.size();
  for (size_t i = 0; i < kPixels; ++i) pixels[i] = static_cast<char>(page[i] & 15);
  return WriteBytes(path, std::string_view(bytes.get(), size));
}

// The UTF-8 of every CP437 code (one to three bytes), worked out once per
// snapshot, so that each cell is a copy of a few bytes.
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
  const Utf8OfCodes utf8;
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

// A cell's pixels in the font's form, as ReadScreenChar matches them against
// it: a byte a row, bit 7 the leftmost pixel, set where the attribute is not
// 0; in a 16-wide cell a bit covers two pixels.
struct CellRows {
  uint64_t rows_0_to_7 = 0;  // a byte a row, row 0 lowest
  uint64_t rows_8_to_13 = 0;
  auto operator<=>(const CellRows&) const = default;
  void SetRow(int y, unsigned bits) { (y < 8 ? rows_0_to_7 : rows_8_to_13) |= uint64_t{bits & 0xFF} << (8 * (y % 8)); }
};

// Which of the 8 attributes from `in` are not 0, a bit each, the first in bit 7.
unsigned SetPixelBits(const uint8_t* in) {
  uint64_t v;
  std::memcpy(&v, in, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t high_bits = (((v & kLow7) + kLow7) | v) & ~kLow7;
  return static_cast<unsigned>((high_bits * 0x0002040810204081ull) >> 56);
}

// The 16 pixels of a wide cell's row as 8 bits, each set where either pixel of its pair is.
unsigned PairedPixelBits(const uint8_t* in) {
  const unsigned pixels = SetPixelBits(in) << 8 | SetPixelBits(in + 8);
  unsigned bits = 0;
  for (int pair = 0; pair < 8; ++pair) {
    if ((pixels >> (14 - 2 * pair)) & 3) bits |= 0x80u >> pair;
  }
  return bits;
}

// The overlay cells of the visible graphics page as ReadScreenChar reads them,
// without asking it about most of them: a blank cell and one that is no glyph
// of the font read as 32, and cells of the same glyph read alike, so each
// glyph on the page is asked about once. A page of lines or fills then costs
// a pass over its pixels rather than thousands of font look-ups.
std::string OverlayTextOfVisiblePage(const Surface& s) {
  const int cell_width = s.cols == 40 ? 16 : 8, cell_height = s.rows == 43 ? 8 : 14;
  std::vector<CellRows> glyphs(256);
  for (int code = 0; code < 256; ++code) {
    const uint8_t* glyph = cell_height == 8 ? Glyph8(static_cast<uint8_t>(code)) : Glyph14(static_cast<uint8_t>(code));
    for (int y = 0; y < cell_height; ++y) glyphs[static_cast<size_t>(code)].SetRow(y, glyph[y]);
  }
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  std::vector<int> code_of_glyph(glyphs.size(), -1);

  // ReadScreenChar reads the active page: it reads a surface whose active page
  // is a copy of the visible one, made when it is first needed.
  Surface view;
  const auto read_char = [&](int row, int col, bool want_colour) {
    if (view.pages[0].empty()) {
      view.mode = s.mode;
      view.rows = s.rows;
      view.cols = s.cols;
      view.active_page = 0;
      view.pages[0] = s.pages[static_cast<size_t>(s.visible_page)];
    }
    return ReadScreenChar(view, row, col, want_colour);
  };
  const uint8_t* page = s.pages[static_cast<size_t>(s.visible_page)].data();
  return TextRows(kMaxTextRows, kMaxTextCols, [&](int r, int c) {
    const int x0 = c * cell_width, y0 = r * cell_height;
    if (x0 + cell_width > kWidth || y0 + cell_height > kHeight) return uint8_t{32};
    CellRows cell;
    for (int y = 0; y < cell_height; ++y) {
      const uint8_t* in = page + static_cast<size_t>(y0 + y) * kWidth + static_cast<size_t>(x0);
      cell.SetRow(y, cell_width == 16 ? PairedPixelBits(in) : SetPixelBits(in));
    }
    if (cell == CellRows{}) return uint8_t{32};
    const auto glyph = std::lower_bound(glyphs.begin(), glyphs.end(), cell);
    if (glyph == glyphs.end() || *glyph != cell) return uint8_t{32};
    // A cell outside the grid reads as 32 too; its colour reads as 0.
    if (read_char(r + 1, c + 1, true) == 0) return uint8_t{32};
    int& code = code_of_glyph[static_cast<size_t>(glyph - glyphs.begin())];
    if (code < 0) {
      const int read = read_char(r + 1, c + 1, false);
      code = read >= 0 && read <= 255 ? read : 32;
    }
    return static_cast<uint8_t>(code);
  });
}

// The text rows of what is shown: the cells of the visible text page, or in
// graphics mode the overlay cells of the visible page as they read back.
std::string TextOfVisible(const Surface& s) {
  if (s.mode == Mode::Text) {
    const std::vector<TextCell>& page = s.text_pages[static_cast<size_t>(s.visible_page)];
    return TextRows(s.rows, s.cols, [&](int r, int c) {
      const size_t i = static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c);
      return i < page.size() ? page[i].ch : uint8_t{32};
    });
  }
  return OverlayTextOfVisiblePage(s);
}

// Writes through a temporary beside the target, then renames it into place.
// An earlier snapshot of that name goes first: ext4 writes a file renamed over
// another out to the disk at once, which costs more than the whole snapshot.
bool Replace(const fs::path& target, const std::function<bool(const fs::path&)>& write) {
  fs::path temp = target;
  temp += ".part";
  std::error_code ec;
  if (!write(temp)) {
    fs::remove(temp, ec);
    return false;
  }
  ::unlink(target.c_str());
  fs::rename(temp, target, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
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
  const fs::path base = fs::path(dir) / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ValidPages(s)) {
    std::fprintf(stderr, "snapshot %s: the surface has no visible page to show\n", name.c_str());
    return false;
  }
  const auto with = [&](const char* ext) {
    fs::path p = base;
    p += ext;
    return p;
  };
  bool ok = Replace(with(".png"), [&](const fs::path& p) { return WritePng(s, p); });
  if (s.mode == Mode::Graphics) {
    ok = Replace(with(".pgm"), [&](const fs::path& p) { return WritePgm(s, p); }) && ok;
  } else {
    // A text screen has no pixel attributes; drop one left by an earlier graphics snapshot.
    fs::remove(with(".pgm"), ec);
  }
  ok = Replace(with(".txt"), [&](const fs::path& p) { return WriteBytes(p, TextOfVisible(s)); }) && ok;
  if (!ok) std::fprintf(stderr, "snapshot %s: cannot write all its files in '%s'\n", name.c_str(), dir.c_str());
  return ok;
}

}  // namespace surface
