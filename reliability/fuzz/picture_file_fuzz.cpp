// The picture file reader on any bytes: the checker decides, and a picture it
// accepts draws inside its target only, at 1:1 and scaled; one it refuses
// leaves the page as it was.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "media/screen_file.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

namespace {

// The page outside `r` is what it was before.
bool UnchangedOutside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                      const media::ScreenRect& r) {
  for (int y = 0; y < surface::kHeight; ++y) {
    for (int x = 0; x < surface::kWidth; ++x) {
      if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) continue;
      const size_t i = static_cast<size_t>(y) * surface::kWidth + static_cast<size_t>(x);
      if (before[i] != after[i]) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  // Something on the page, so that a change outside the target would show.
  for (int y = 0; y < surface::kHeight; y += 7) surface::DrawLine(s, 0, y, surface::kWidth - 1, y, 9);
  const std::vector<uint8_t> before = s.pages[0];

  const media::ScreenFileCheck check = media::CheckScreenFile(bytes);
  for (const media::ScreenRect target : {media::kDrawingArea, media::ScreenRect{100, 50, 300, 120}}) {
    s.pages[0] = before;
    const bool drawn = media::DrawScreenFile(s, bytes, target);
    Require(drawn == check.ok, "a picture draws exactly when the checker accepts it");
    if (!check.ok) {
      Require(s.pages[0] == before, "a refused picture leaves the page as it was");
      Require(!check.message.empty() && check.message.size() <= media::kScreenFileMessageChars,
              "a refusal says why, with room on the status line for the hint to strike a key");
      continue;
    }
    Require(UnchangedOutside(before, s.pages[0], target), "a picture draws inside its target only");
    Require(std::all_of(s.pages[0].begin(), s.pages[0].end(), [](uint8_t a) { return a < 16; }),
            "every pixel is one of the 16 attributes");
    // What is on the page saves as a picture the checker takes back.
    const std::vector<uint8_t> saved = media::EncodeScreenFile(s, target);
    Require(media::CheckScreenFile(saved).ok, "a saved picture is accepted");
  }
  return 0;
}
