#include "paint/work_recovery.h"

#include <cstdio>
#include <cstring>

#include "media/screen_file.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/unsaved_work.h"
#include "surface/cp437.h"

namespace paint {

namespace {

constexpr std::string_view kProgram = "kalmoth";
constexpr size_t kTilesBytes = static_cast<size_t>(kTileCount) * kTileBytes;

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A whole drawing area and twenty tiles, or nothing.
bool PartsFit(const surface::RecoveredWork& work) {
  const std::string* picture = work.Part("picture");
  const std::string* tiles = work.Part("tiles");
  if (!picture || !tiles || tiles->size() != kTilesBytes) return false;
  const media::ScreenFileCheck check = media::CheckScreenFile(Bytes(*picture));
  const media::ScreenRect& area = media::kDrawingArea;
  return check.ok && check.header.width == area.right - area.left + 1 &&
         check.header.height == area.bottom - area.top + 1;
}

void ShowQuestion(surface::Surface& s, const surface::RecoveredWork& work) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetTextGrid(s, 80, 25);
  surface::SetColors(s, 14, 1);
  PrintAt(s, 7, 21, surface::Utf8ToCp437("╔═════════════════════════════════════╗"));
  PrintAt(s, 8, 21, surface::Utf8ToCp437("║  A picture was left unsaved here    ║"));
  PrintAt(s, 9, 21, surface::Utf8ToCp437("╚═════════════════════════════════════╝"));
  surface::SetColors(s, 3, 0);
  int row = 12;
  for (const std::string& line : surface::RecoveryQuestionLines(work, 72)) PrintAt(s, row++, 6, line);
  PrintAt(s, row + 2, 6, surface::kRecoverQuestion);
}

}  // namespace

std::optional<surface::RecoveredWork> AskToRecoverPicture(surface::Surface& s) {
  std::vector<std::string> told;
  std::vector<surface::RecoveredWork> found = surface::FindRecoveredWork(s, kProgram, surface::WorkingFolder(), told);
  for (const std::string& line : told) std::fprintf(stderr, "kalmoth: %s\n", line.c_str());
  for (surface::RecoveredWork& work : found) {
    if (!PartsFit(work)) {
      std::fprintf(stderr, "kalmoth: %s\n", surface::PutRecoveredWorkAside(work).c_str());
      continue;
    }
    ShowQuestion(s, work);
    const surface::KeyString answer = surface::WaitKeys(s);
    if (IsYes(answer)) return std::move(work);
    // Only N gives the work up: a stray key must not lose it, so the copy then
    // stays for a later start.
    if (answer == "N" || answer == "n") surface::RemoveRecoveredWork(work);
  }
  return std::nullopt;
}

void KeepPaintWork(surface::Surface& s, PaintState& p) {
  surface::KeepWork(
      s, kProgram, [&s, &p] { return WorkFingerprint(s, p); },
      [&s, &p] {
        // The picture as a whole-screen file would hold it: without the pen cursor.
        TogglePenCursor(s, p);
        const std::vector<uint8_t> picture = media::EncodeScreenFile(s, media::kDrawingArea);
        TogglePenCursor(s, p);
        std::string tiles;
        for (const Tile& tile : p.patterns.tiles) tiles.append(tile.begin(), tile.end());
        return std::vector<surface::RecoveryPart>{
            {"picture", std::string(picture.begin(), picture.end())},
            {"tiles", std::move(tiles)},
        };
      });
}

void RestoreRecoveredPicture(surface::Surface& s, PaintState& p, const surface::RecoveredWork& work) {
  TogglePenCursor(s, p);
  media::DrawScreenFile(s, Bytes(*work.Part("picture")), media::kDrawingArea);
  TogglePenCursor(s, p);
  const std::string& tiles = *work.Part("tiles");
  for (size_t t = 0; t < p.patterns.tiles.size(); ++t) {
    std::memcpy(p.patterns.tiles[t].data(), tiles.data() + t * kTileBytes, kTileBytes);
  }
  surface::WriteRecoveryCopy(s);
  surface::RemoveRecoveredWork(work);
}

}  // namespace paint
