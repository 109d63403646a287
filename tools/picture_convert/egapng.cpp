// egapng: converts picture files (.EGA) to PNG images in the 16 EGA colours
// and back, through the same picture codec the programs use.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "media/ega_colours.h"
#include "media/screen_file.h"
#include "surface/png/png_bytes.h"
#include "surface/surface.h"

namespace {

using surface::RgbImage;

constexpr const char* kUsage =
    "usage: egapng to-png IN.EGA OUT.png [--stretch]\n"
    "       egapng to-ega IN.png OUT.EGA [--stretch] [--scale-down]\n"
    "to-png   draws the picture at 1:1 in the 16 EGA colours. --stretch gives it\n"
    "         the 4:3 shape it had on its monitor: every row 48/35 times as tall\n"
    "         (640 x 350 becomes 640 x 480; height = H * 48 / 35, rounded).\n"
    "to-ega   takes each pixel to the nearest of the 16 colours. --stretch is the\n"
    "         inverse of to-png's: rows squashed by 35/48 (height = H * 35 / 48,\n"
    "         rounded), for an image of square pixels (a photo, a screenshot, a\n"
    "         PNG made with to-png --stretch) to keep its shape on the monitor.\n"
    "         Pictures larger than 640 x 342 are refused unless --scale-down\n"
    "         shrinks them to fit, keeping their aspect.\n";

// The largest picture a file holds when the paint program writes it.
constexpr int kMaxPictureWidth = 640;
constexpr int kMaxPictureHeight = 342;
// PNGs beyond this are refused before their pixels are allocated, scaled down or not.
constexpr int64_t kMaxPngPixels = int64_t{1} << 26;

// One line on stderr, the way every failure ends.
int Fail(const std::string& what) {
  std::fprintf(stderr, "egapng: %s\n", what.c_str());
  return 1;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) out.insert(out.end(), buffer, buffer + n);
  const bool failed = std::ferror(in) != 0;
  const int saved_errno = errno;
  std::fclose(in);
  if (failed) error = "cannot read " + path + ": " + std::strerror(saved_errno);
  return !failed;
}

// Written beside the final name and renamed over it: a failure never leaves a
// partial file, and an old file of that name stays as it was.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string temp = path + ".egapng-" + std::to_string(getpid());
  std::FILE* out = std::fopen(temp.c_str(), "wbx");
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fclose(out) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  error = "cannot write " + path + ": " + std::strerror(errno);
  std::remove(temp.c_str());
  return false;
}

int ToPng(const std::string& in_path, const std::string& out_path, bool stretch) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(in_path, bytes, error)) return Fail(error);
  const media::ScreenFileCheck check = media::CheckScreenFile(bytes);
  if (!check.ok) return Fail(in_path + ": " + check.message);
  const int width = check.header.width, height = check.header.height;
  if (width > surface::kWidth || height > surface::kHeight)
    return Fail(in_path + ": a " + std::to_string(width) + " x " + std::to_string(height) +
                " picture is larger than the 640 x 350 page and cannot be drawn at 1:1");

  surface::Surface s;
  surface::InitSurface(s);
  s.mode = surface::Mode::Graphics;
  media::DrawScreenFile(s, bytes, check, {0, 0, width - 1, height - 1});

  // 640 x 350 shown at 4:3 makes each pixel 48/35 times as tall as it is wide;
  // every output row takes the source row under its centre.
  const int out_height = stretch ? std::max(1, (height * 96 + 35) / 70) : height;
  std::vector<uint8_t> indices(static_cast<size_t>(width) * out_height);
  for (int j = 0; j < out_height; ++j) {
    const int y = stretch ? std::min(height - 1, (2 * j + 1) * 35 / 96) : j;
    const uint8_t* row = s.pages[0].data() + static_cast<size_t>(y) * surface::kWidth;
    std::copy(row, row + width, indices.begin() + static_cast<ptrdiff_t>(j) * width);
  }
  std::vector<uint8_t> palette;
  for (uint32_t c : surface::kPalette) {
    palette.push_back(static_cast<uint8_t>(c >> 16));
    palette.push_back(static_cast<uint8_t>(c >> 8));
    palette.push_back(static_cast<uint8_t>(c));
  }
  std::vector<uint8_t> png;
  if (!surface::EncodeIndexedPng(width, out_height, indices, palette, png, error)) return Fail(error);
  if (!WriteWholeFile(out_path, png, error)) return Fail(error);
  return 0;
}

// The size an image is shrunk to so that it fits the largest picture, keeping its aspect.
void FitPicture(int width, int height, int& fit_width, int& fit_height) {
  fit_width = width;
  fit_height = height;
  if (width <= kMaxPictureWidth && height <= kMaxPictureHeight) return;
  const int64_t w = width, h = height;
  if (w * kMaxPictureHeight >= h * kMaxPictureWidth) {
    fit_width = kMaxPictureWidth;
    fit_height = static_cast<int>(std::max<int64_t>(1, (2 * h * kMaxPictureWidth + w) / (2 * w)));
  } else {
    fit_height = kMaxPictureHeight;
    fit_width = static_cast<int>(std::max<int64_t>(1, (2 * w * kMaxPictureHeight + h) / (2 * h)));
  }
}

// Options of to-ega.
struct ToEgaOptions {
  bool stretch = false;     // squash rows by 35/48, undoing to-png --stretch
  bool scale_down = false;  // shrink what is larger than a picture instead of refusing it
};

int ToEga(const std::string& in_path, const std::string& out_path, const ToEgaOptions& options) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(in_path, bytes, error)) return Fail(error);
  RgbImage image;
  if (!surface::DecodePng(bytes, kMaxPngPixels, image, error)) return Fail(in_path + ": " + error);
  // The height the image has on the monitor's pixels, rounded as to-png --stretch
  // rounds the other way, so that the picture it made comes back at its own height.
  const int shown_height =
      options.stretch ? std::max(1, static_cast<int>((int64_t{image.height} * 70 + 48) / 96)) : image.height;
  const bool too_large = image.width > kMaxPictureWidth || shown_height > kMaxPictureHeight;
  if (too_large && !options.scale_down)
    return Fail(in_path + ": the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                (options.stretch
                     ? " (" + std::to_string(image.width) + " x " + std::to_string(shown_height) + " squashed)"
                     : "") +
                ", larger than a picture's 640 x 342 (--scale-down shrinks it to fit)");
  int width = 0, height = 0;
  FitPicture(image.width, shown_height, width, height);

  // Image rows per picture row: with --stretch (shown_height / height) x
  // 48/35, which at the full height is exactly the inverse of to-png's row
  // choice, so its picture comes back pixel for pixel.
  const media::RowRatio rows = options.stretch ? media::RowRatio{int64_t{48} * shown_height, int64_t{35} * height}
                                               : media::RowRatio{image.height, height};
  const std::vector<uint8_t> attributes = media::MapToEgaColours(image, width, height, rows);
  surface::Surface s;
  surface::InitSurface(s);
  s.mode = surface::Mode::Graphics;
  for (int y = 0; y < height; ++y) {
    std::copy_n(attributes.begin() + static_cast<ptrdiff_t>(y) * width, width,
                s.pages[0].begin() + static_cast<ptrdiff_t>(y) * surface::kWidth);
  }
  const std::vector<uint8_t> file = media::EncodeScreenFile(s, {0, 0, width - 1, height - 1});
  if (!WriteWholeFile(out_path, file, error)) return Fail(error);
  return 0;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3) {
    const std::vector<std::string> flags(args.begin() + 3, args.end());
    const auto has = [&](const char* flag) { return std::count(flags.begin(), flags.end(), flag) == 1; };
    if (args[0] == "to-png" && flags.size() == static_cast<size_t>(has("--stretch")))
      return ToPng(args[1], args[2], has("--stretch"));
    const ToEgaOptions options{has("--stretch"), has("--scale-down")};
    if (args[0] == "to-ega" && flags.size() == static_cast<size_t>(options.stretch + options.scale_down))
      return ToEga(args[1], args[2], options);
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}
