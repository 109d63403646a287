// PNG images in memory through libpng's simplified interface: the one PNG
// codec of the picture converter and the window's desktop clipboard, which do
// their own file and transfer handling. A library of its own (surface_png),
// so that only what speaks PNG links libpng.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "surface/surface.h"

namespace surface {

// Any PNG (palette, grey, 16-bit, with alpha composed over black) as RGB.
// Returns false with a one-line reason when the bytes are not a readable PNG
// or hold more than `max_pixels` pixels.
bool DecodePng(std::span<const uint8_t> bytes, int64_t max_pixels, RgbImage& image, std::string& error);

// An indexed PNG: `indices` (width x height, row by row) into `palette`
// (3 bytes per entry, at most 256 entries).
bool EncodeIndexedPng(int width, int height, std::span<const uint8_t> indices, std::span<const uint8_t> palette,
                      std::vector<uint8_t>& out, std::string& error);

// A PNG of the image: indexed when it has at most 256 colours, else RGB.
// False with a one-line reason when libpng cannot make it.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error);

}  // namespace surface
