#include "paint/files/screen_files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/number_text.h"
#include "media/screen_file.h"
#include "paint/core/error_handler.h"
#include "paint/core/field_input.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/unsaved_work.h"
#include "paint/files/area_picker.h"
#include "paint/files/file_chooser.h"
#include "paint/files/file_names.h"

namespace paint {

namespace {

constexpr TransferArea kWholeArea = media::kDrawingArea;
constexpr int kWholeAreaRight = media::kDrawingArea.right;

// The whole drawing area: a picture saved or loaded so is the one on disk.
bool IsWholeArea(const TransferArea& a) { return a == kWholeArea; }
constexpr const char* kPicturePattern = "*.EGA";
constexpr const char* kFirstCornerPrompt = "Hit [SPACEBAR] to set upper left corner or [ESC] to exit.";
constexpr const char* kSecondCornerPrompt = "Hit [SPACEBAR] to set lower right corner or [ESC] to exit.";

constexpr std::string_view kStrikeAnyKey = "  Strike any key.";
static_assert(media::kScreenFileMessageChars + kStrikeAnyKey.size() <= 78);
// The whole files read are short enough for the checker's messages to fit.
static_assert(surface::kMaxWholeFileBytes / media::kScreenFileRecordBytes < 10'000'000);

// A refusal on the status line, waited out at the keyboard itself.
void ShowRefusal(surface::Surface& s, const std::string& message) {
  PrintAt(s, 1, 1, Padded(message + std::string(kStrikeAnyKey), 78), true);
  surface::WaitKeys(s);
}

void SaveArea(surface::Surface& s, PaintState& p) {
  TransferArea& area = p.files.transfer_area;
  if (area.right != kWholeAreaRight) {
    PickedCorners c;
    if (!PickCorners(s, p, kFirstCornerPrompt, kSecondCornerPrompt, c)) return;
    // The saved rectangle runs between the pen points, one pixel being allowed.
    area = {.left = c.x1 + 2, .top = c.y1 + 2, .right = c.x2 + 2, .bottom = c.y2 + 2};
  }
  ClearStatusLine(s);
  PrintAt(s, 1, 1, "File Name (Strike [ENTER] without typing name to exit): ");
  std::string field(8, ' ');
  FieldInput(s, p, 57, 64, field, 9);
  const std::string name = WithoutBlanks(field);
  if (name.empty()) return;
  if (!IsLegalFileName(name)) {
    PrintAt(s, 1, 1, Padded("Illegal file name.  Strike any key to exit.", 78), true);
    surface::WaitKeys(s);
    return;
  }
  TogglePenCursor(s, p);
  PrintAt(s, 1, 1, Padded("Saving file.  Please wait ...   Row:", 77));
  // The file layer writes beside an old file of the name and renames over it,
  // so a failed save keeps the old picture.
  const bool written =
      media::WriteScreenFile(s, name + ".EGA", area, [&s](int y) { PrintAt(s, 1, 41, media::SignedNumberText(y)); });
  TogglePenCursor(s, p);
  if (written && IsWholeArea(area)) NotePictureKept(s, p);
}

// The bytes of a picture that can be drawn, with their check. False, with the
// screen as it was, after the file layer's error or a refusal shown on the
// status line.
bool ReadPicture(surface::Surface& s, const std::string& name, std::vector<uint8_t>& bytes,
                 media::ScreenFileCheck& check) {
  int64_t length = 0;
  {
    surface::DosFile probe;
    if (!surface::OpenFile(s, probe, name, surface::FileMode::Input)) return false;
    length = surface::FileLength(s, probe);
    surface::CloseFile(s, probe);
  }
  // Whole files are read up to a limit the file layer would report as a
  // shortage of memory, an error that ends the program.
  if (length > static_cast<int64_t>(surface::kMaxWholeFileBytes)) {
    ShowRefusal(s, "Not a picture file: more than 64 MB.");
    return false;
  }
  if (!surface::ReadFileBytes(s, name, bytes)) return false;
  check = media::CheckScreenFile(bytes);
  if (!check.ok) {
    ShowRefusal(s, check.message);
    return false;
  }
  return true;
}

void LoadArea(surface::Surface& s, PaintState& p) {
  const ChooserResult chosen = FileChooser(s, p, kPicturePattern);
  if (!chosen.Chosen()) return;
  const std::string& name = chosen.name;
  // The whole file is read and checked before the user picks an area or
  // anything is cleared.
  std::vector<uint8_t> bytes;
  media::ScreenFileCheck check;
  if (!ReadPicture(s, name, bytes, check)) return;

  TransferArea& area = p.files.transfer_area;
  if (area.right != kWholeAreaRight) {
    // The corners are the pen positions, picked in the mode in force.
    PickedCorners c;
    if (!PickCorners(s, p, kFirstCornerPrompt, kSecondCornerPrompt, c)) return;
    area = {.left = c.x1, .top = c.y1, .right = c.x2, .bottom = c.y2};
  }
  if (area.left == area.right || area.top == area.bottom) {
    PrintAt(s, 1, 1, Padded("Screen area improperly defined.  Strike any key to continue program ...", 76));
    surface::WaitKeys(s);
    return;
  }
  TogglePenCursor(s, p);
  surface::FillBox(s, area.left, area.top, area.right, area.bottom, 0);
  PrintAt(s, 1, 1, Padded("Loading file.  Please wait ...", 77), true);
  media::DrawScreenFile(s, bytes, check, area);
  TogglePenCursor(s, p);
  if (IsWholeArea(area)) NotePictureKept(s, p);
}

}  // namespace

void SaveScreenFile(surface::Surface& s, PaintState& p) {
  RunInMoveMode(s, p, [&] { SaveArea(s, p); });
  p.files.transfer_area = {};
  ClearErrorFlag(p);
}

void LoadScreenFile(surface::Surface& s, PaintState& p) {
  LoadArea(s, p);
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
  ClearErrorFlag(p);
  p.files.transfer_area = {};
}

void SaveScreen(surface::Surface& s, PaintState& p) {
  p.files.transfer_area = kWholeArea;
  SaveScreenFile(s, p);
}

void LoadScreen(surface::Surface& s, PaintState& p) {
  p.files.transfer_area = kWholeArea;
  LoadScreenFile(s, p);
}

}  // namespace paint
