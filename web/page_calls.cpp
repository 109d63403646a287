// What the page asks of a program besides running it: the picture in a
// picture file, drawn as egapng's to-png draws it (the picture codec's check,
// then DrawScreenFile at 1:1 in the 16 colours), for its PNG download.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/screen_file.h"
#include "surface/surface.h"

// RGBA rows of the picture in `path` (malloc'd: the page frees it), its size
// in `size` (width, height); null when the file is no picture file.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* page_picture_rgba(const char* path, int* size) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const media::ScreenFileCheck check = media::CheckScreenFile(bytes);
  if (!check.ok) return nullptr;
  const int width = check.header.width, height = check.header.height;
  if (width < 1 || height < 1 || width > surface::kWidth || height > surface::kHeight) return nullptr;
  surface::Surface s;
  surface::InitSurface(s);
  s.mode = surface::Mode::Graphics;
  media::DrawScreenFile(s, bytes, {0, 0, width - 1, height - 1});
  auto* rgba = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height * 4));
  if (!rgba) return nullptr;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = surface::kPalette[s.pages[0][static_cast<size_t>(y) * surface::kWidth + x] & 15];
      uint8_t* px = rgba + (static_cast<size_t>(y) * width + x) * 4;
      px[0] = static_cast<uint8_t>(c >> 16);
      px[1] = static_cast<uint8_t>(c >> 8);
      px[2] = static_cast<uint8_t>(c);
      px[3] = 255;
    }
  }
  size[0] = width;
  size[1] = height;
  return rgba;
}
