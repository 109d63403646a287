// Snapshots of what is shown: a picture (PNG), the pixel attributes of a
// graphics page (PGM) and the text rows (UTF-8). Each file is written beside
// its final name and renamed over it, so a reader never sees half a file.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "surface/cp437.h"
#include "surface/headless/headless.h"
#include "surface/text.h"

namespace surface {

namespace {

namespace fs = std::filesystem;

bool WritePng(const Surface& s, const fs::path& path) {
  std::vector<uint32_t> rgb;
  RenderVisible(s, rgb, true);
  if (rgb.size() != static_cast<size_t>(kWidth) * kHeight) return false;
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
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), kWidth * 3, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

std::string PgmOfVisiblePage(const Surface& s) {
  std::string out = "P5\n640 350\n15\n";
  const std::vector<uint8_t>& page = s.pages[static_cast<size_t>(s.visible_page)];
  for (uint8_t a : page) out += static_cast<char>(a & 15);
  return out;
}

// The text rows of what is shown: the cells of the visible text page, or in
// graphics mode the overlay cells of the visible page as they read back.
std::string TextOfVisible(const Surface& s) {
  std::string out;
  if (s.mode == Mode::Text) {
    const std::vector<TextCell>& page = s.text_pages[static_cast<size_t>(s.visible_page)];
    for (int r = 0; r < s.rows; ++r) {
      for (int c = 0; c < s.cols; ++c) {
        const size_t i = static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c);
        AppendUtf8(out, Cp437ToUnicode(i < page.size() ? page[i].ch : 32));
      }
      out += '\n';
    }
    return out;
  }
  // ReadScreenChar reads the active page, so read a copy whose active page is the visible one.
  Surface view = s;
  view.active_page = s.visible_page;
  for (int r = 1; r <= kMaxTextRows; ++r) {
    for (int c = 1; c <= kMaxTextCols; ++c) {
      const int code = ReadScreenChar(view, r, c);
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(code >= 0 && code <= 255 ? code : 32)));
    }
    out += '\n';
  }
  return out;
}

// Writes through a temporary beside the target, then renames it into place.
bool Replace(const fs::path& target, const std::function<bool(const fs::path&)>& write) {
  fs::path temp = target;
  temp += ".part";
  std::error_code ec;
  if (!write(temp)) {
    fs::remove(temp, ec);
    return false;
  }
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
    ok = Replace(with(".pgm"), [&](const fs::path& p) { return WriteBytes(p, PgmOfVisiblePage(s)); }) && ok;
  } else {
    // A text screen has no pixel attributes; drop one left by an earlier graphics snapshot.
    fs::remove(with(".pgm"), ec);
  }
  ok = Replace(with(".txt"), [&](const fs::path& p) { return WriteBytes(p, TextOfVisible(s)); }) && ok;
  if (!ok) std::fprintf(stderr, "snapshot %s: cannot write all its files in '%s'\n", name.c_str(), dir.c_str());
  return ok;
}

}  // namespace surface
