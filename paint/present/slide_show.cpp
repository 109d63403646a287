#include "paint/present/slide_show.h"

#include <string>
#include <string_view>
#include <vector>

#include "media/screen_file.h"
#include "paint/core/error_handler.h"
#include "paint/core/field_input.h"
#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/files/file_names.h"
#include "paint/present/caught_file_errors.h"

namespace paint {

namespace {

constexpr std::string_view kKeyLine = "  [ESC]=Exit  [PgUp]=Previous  [Home]=First  [End]=Last  [Any other key]=Next";
constexpr std::string_view kNotValid = " is not a valid screen file.";

// The most whole seconds the delay field holds. A larger number (an exponent
// typed, a slide file made elsewhere) would hold a show that reads no keys
// for longer than anyone could wait.
constexpr double kLongestSlideDelay = 9999;
constexpr int kDelayField = 4;  // columns 54-57

constexpr double kSecondsPerDay = 86400;

bool KeyMode(const std::string& delay) { return delay.find_first_of("KD") != std::string::npos; }
bool ShowsKeyLine(const std::string& delay) { return delay.find('D') != std::string::npos; }

double SlideDelaySeconds(const std::string& delay) {
  const auto seconds = static_cast<float>(surface::LeadingNumber(delay));
  if (!(seconds > 0)) return 0;
  return seconds < kLongestSlideDelay ? seconds : kLongestSlideDelay;
}

// Lets `seconds` pass on the clock through timed pauses, reading no keys.
// The time is added up pause by pause, so that passing midnight, where the
// clock starts again from 0, only counts the seconds that really passed.
void WaitSeconds(surface::Surface& s, double seconds) {
  double waited = 0;
  float last = surface::SecondsSinceMidnight(s);
  while (waited < seconds) {
    surface::Pause(s, seconds - waited);
    const float now = surface::SecondsSinceMidnight(s);
    double step = static_cast<double>(now) - last;
    if (step < 0) step += kSecondsPerDay;
    waited += step;
    last = now;
  }
}

enum class FrameFile { Missing, Undrawable, Drawable };

// The file a frame's name stands for: the name as typed or, when it has no
// extension and names no file, the picture of that name, the form in which
// the picture commands take names.
std::string FrameFileName(const std::string& name) {
  if (name.find('.') != std::string::npos || surface::FileExists(name)) return name;
  return name + ".EGA";
}

// What the frame's file holds: Missing for no file or an empty one (devices
// and pipes, which have no length, are never read), Undrawable for one that
// cannot be read or that the picture check refuses. `check` is the check of a
// Drawable one's bytes.
FrameFile ReadFrameFile(surface::Surface& s, const std::string& name, std::vector<uint8_t>& bytes,
                        media::ScreenFileCheck& check) {
  if (!surface::FileExists(name)) return FrameFile::Missing;
  bool empty = false;
  const bool read = ReadCatchingFileErrors(s, [&] {
    {
      surface::DosFile f;
      if (!surface::OpenFile(s, f, name, surface::FileMode::Input)) return;
      empty = surface::FileLength(s, f) <= 0;
      surface::CloseFile(s, f);
    }
    if (!empty) surface::ReadFileBytes(s, name, bytes);
  });
  if (empty) return FrameFile::Missing;
  if (!read) return FrameFile::Undrawable;
  check = media::CheckScreenFile(bytes);
  if (!check.ok) return FrameFile::Undrawable;
  return FrameFile::Drawable;
}

void ShowFrame(surface::Surface& s, PaintState& p, const std::string& name) {
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  if (name.empty()) {
    PrintAt(s, 1, 1, "No screen file defined for this frame.");
    return;
  }
  std::vector<uint8_t> bytes;
  media::ScreenFileCheck check;
  switch (ReadFrameFile(s, FrameFileName(name), bytes, check)) {
    case FrameFile::Missing: PrintAt(s, 1, 1, name + std::string(kNotValid)); break;
    case FrameFile::Undrawable: PrintAt(s, 1, 1, name + std::string(kNotValid) + "\x01", true); break;
    case FrameFile::Drawable:
      media::DrawScreenFile(s, bytes, check, media::kDrawingArea);
      ClearStatusLine(s);
      // Only over a picture: over a message it would hide what went wrong.
      if (ShowsKeyLine(p.present.slide_delay)) PrintAt(s, 1, 1, kKeyLine);
      break;
  }
}

// The frame after f in a show stepped by keys; count + 1 ends the show.
int NextFrame(const surface::KeyString& key, int f, int count) {
  using surface::ExtendedKey;
  namespace scan = surface::scan;
  if (key == ExtendedKey(scan::kPgUp) || key == "9") return f > 1 ? f - 1 : 1;
  if (key == ExtendedKey(scan::kHome) || key == "7") return 1;
  if (key == ExtendedKey(scan::kEnd) || key == "1") return count;
  if (key == surface::KeyString(1, surface::kEsc)) return count + 1;
  return f + 1;
}

void SlideMenu(surface::Surface& s, PaintState& p, SlideList& list) {
  for (;;) {
    // An empty choice (a macro ended) shows the menu again.
    const std::string choice = OpenMenu(s, p, "   Begin      Edit       Delay      Save       eXit    ", "BEDSX");
    if (choice == "X") break;
    if (choice == "B") RunSlideShow(s, p, list);
    if (choice == "E") EditSlideList(s, p, list);
    if (choice == "D") AskSlideDelay(s, p);
    if (choice == "S") SaveSlideFile(s, p, list);
  }
  ClearErrorFlag(p);
}

}  // namespace

void SlideShow(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  SlideShowMenu(s, p);
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
}

void SlideShowMenu(surface::Surface& s, PaintState& p) {
  SlideList list;
  for (;;) {
    const std::string choice = OpenMenu(s, p, " Keyboard   Disk file    eXit    ", "KDX");
    if (choice == "X") break;
    if (choice == "K") {
      EditSlideList(s, p, list);
      SlideMenu(s, p, list);
    } else if (choice == "D" && LoadSlideFile(s, p, list)) {
      // A file not chosen or not valid skips the menu.
      SlideMenu(s, p, list);
    }
  }
}

void AskSlideDelay(surface::Surface& s, PaintState& p) {
  ClearStatusLine(s);
  PrintAt(s, 1, 1, "No. of seconds / K=keyboard / D=Display Status Line: ");
  // A delay longer than the field (from a slide file) would run on past it.
  std::string field = Padded(p.present.slide_delay.substr(0, kDelayField), kDelayField);
  FieldInput(s, p, 54, 57, field, 9);
  // The field shows control characters typed into it; in the delay they
  // would break the slide file's first line.
  for (char& c : field) {
    if (!IsTypeable(surface::KeyString(1, c))) c = ' ';
  }
  p.present.slide_delay = InCapitals(WithoutBlanks(field));
  ClearStatusLine(s);
}

void RunSlideShow(surface::Surface& s, PaintState& p, const SlideList& list) {
  ClearStatusLine(s);
  PrintAt(s, 1, 1, kKeyLine);
  KeyReader(s, p.macro);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  const std::string& delay = p.present.slide_delay;
  int f = 1;
  while (f <= list.count) {
    ShowFrame(s, p, list.names[static_cast<size_t>(f - 1)]);
    if (KeyMode(delay)) {
      f = NextFrame(KeyReader(s, p.macro), f, list.count);
    } else {
      ++f;
      WaitSeconds(s, SlideDelaySeconds(delay));
    }
  }
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  ClearErrorFlag(p);
}

}  // namespace paint
