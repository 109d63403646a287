#include "paint/files/file_chooser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "paint/core/field_input.h"
#include "paint/core/key_reader.h"
#include "paint/core/screen_text.h"
#include "paint/files/file_names.h"

namespace paint {

namespace {

constexpr int kNameSlots = 5;
constexpr std::array<int, kNameSlots> kSlotColumns = {1, 16, 31, 46, 61};
constexpr size_t kMaxEntries = 200;

// The list as a directory listing shows it: entries of 12 characters, the
// name field of 8, a point and the extension field of 3, in capitals.
struct ChooserList {
  std::vector<std::string> entries;
  int last_shown = 0;  // entry number (from 1) in the rightmost slot in use
  int slot = 1;        // the slot under the highlight, 1-5
  surface::Image highlight;

  int Count() const { return static_cast<int>(entries.size()); }
  int Shown() const { return std::min(Count(), kNameSlots); }
  const std::string& Highlighted() const { return entries[static_cast<size_t>(last_shown - Shown() + slot - 1)]; }
};

// The entry of a file name, or "" for a name no 8.3 listing can show (longer
// parts, blanks, more than one point, bytes outside printable ASCII): such a
// name could not be chosen back from its entry.
std::string ListingEntry(std::string_view file) {
  const size_t point = file.find('.');
  const std::string_view base = file.substr(0, point);
  const std::string_view extension = point == std::string_view::npos ? "" : file.substr(point + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || extension.find('.') != std::string_view::npos)
    return "";
  for (const char c : file) {
    if (c <= ' ' || c > '~') return "";
  }
  return InCapitals(Padded(base, 8) + "." + Padded(extension, 3));
}

std::vector<std::string> ListEntries(std::string_view pattern) {
  std::vector<std::string> entries;
  for (const std::string& file : surface::ListDirectory(pattern)) {
    std::string entry = ListingEntry(file);
    // Names that differ only in case are one DOS name, listed once.
    if (entry.empty() || std::find(entries.begin(), entries.end(), entry) != entries.end()) continue;
    entries.push_back(std::move(entry));
    if (entries.size() == kMaxEntries) break;
  }
  return entries;
}

// Prints the entries that end with the last one shown into the slots.
void ShowWindow(surface::Surface& s, const ChooserList& list) {
  const int first = list.last_shown - list.Shown() + 1;
  for (int i = 0; i < list.Shown(); ++i)
    PrintAt(s, 1, kSlotColumns[static_cast<size_t>(i)], list.entries[static_cast<size_t>(first - 1 + i)] + "   ");
}

void ToggleHighlight(surface::Surface& s, const ChooserList& list) {
  surface::PutImage(s, 8 * (kSlotColumns[static_cast<size_t>(list.slot - 1)] - 1), 0, list.highlight,
                    surface::PutAction::Xor);
}

// Tab: the name typed, with the extension, "" when blank or illegal.
std::string TypedName(surface::Surface& s, PaintState& p, std::string_view extension) {
  ClearStatusLine(s);
  PrintAt(s, 1, 1, "Type in name of file to retrieve: ");
  std::string field(8, ' ');
  FieldInput(s, p, 35, 42, field, 9);
  const std::string name = InCapitals(WithoutBlanks(field));
  if (name.empty()) return "";
  if (!IsLegalFileName(name)) {
    PrintAt(s, 1, 1, Padded("Illegal file name.  Strike any key to continue.", 78), true);
    surface::WaitKeys(s);
    return "";
  }
  return name + std::string(extension);
}

// The key loop over the list: the chosen or typed name (not yet looked for),
// NoName after Tab with no usable name, or Cancelled after Esc.
ChooserResult RunList(surface::Surface& s, PaintState& p, ChooserList& list, std::string_view extension) {
  using surface::ExtendedKey;
  ToggleHighlight(s, list);
  for (;;) {
    const int64_t pauses = p.macro.pauses;
    const surface::KeyString key = KeyReader(s, p.macro);
    if (p.macro.pauses != pauses) {
      // The pause cleared the status line, list and highlight with it.
      ShowWindow(s, list);
      ToggleHighlight(s, list);
    }
    if (key == ExtendedKey(surface::scan::kRight)) {
      ToggleHighlight(s, list);
      if (list.slot < list.Shown()) {
        ++list.slot;
      } else if (list.Shown() == kNameSlots) {
        list.last_shown = std::min(list.last_shown + 1, list.Count());
        ShowWindow(s, list);
      }
      ToggleHighlight(s, list);
    } else if (key == ExtendedKey(surface::scan::kLeft)) {
      ToggleHighlight(s, list);
      if (list.slot > 1) {
        --list.slot;
      } else if (list.Count() > kNameSlots) {
        list.last_shown = std::max(list.last_shown - 1, kNameSlots);
        ShowWindow(s, list);
      }
      ToggleHighlight(s, list);
    } else if (key == surface::KeyString(1, surface::kEnter)) {
      ToggleHighlight(s, list);
      std::string name = list.Highlighted();
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      return {ChooserOutcome::Chosen, name};
    } else if (key == surface::KeyString(1, surface::kTab)) {
      std::string name = TypedName(s, p, extension);
      if (name.empty()) return {};
      return {ChooserOutcome::Chosen, name};
    } else if (key == surface::KeyString(1, surface::kEsc)) {
      return {ChooserOutcome::Cancelled, ""};
    }
    // Any other key, and the empty key of a macro that ended, is ignored.
  }
}

// Exists as a file with something in it. Only looked at: a missing name is
// not created, and an empty file is not removed.
bool IsNonEmptyFile(surface::Surface& s, std::string_view name) {
  if (!surface::FileExists(name)) return false;
  surface::DosFile probe;
  if (!surface::OpenFile(s, probe, name, surface::FileMode::Input)) return false;
  const int64_t length = surface::FileLength(s, probe);
  surface::CloseFile(s, probe);
  return length > 0;
}

}  // namespace

ChooserResult FileChooser(surface::Surface& s, PaintState& p, std::string_view pattern) {
  const std::string_view extension = pattern.size() >= 4 ? pattern.substr(pattern.size() - 4) : pattern;
  ClearStatusLine(s);
  surface::SetColors(s, 7);
  surface::MoveCursor(s, 1, 1);

  ChooserList list;
  surface::FillBox(s, 0, 0, 95, 7, 7);
  surface::CaptureImage(s, 0, 0, 95, 7, list.highlight);
  surface::PutImage(s, 0, 0, list.highlight, surface::PutAction::Xor);

  ChooserResult result;
  list.entries = ListEntries(pattern);
  if (list.entries.empty()) {
    p.error_flag = ErrorFlag::File;
  } else {
    list.last_shown = list.Shown();
    ShowWindow(s, list);
    result = RunList(s, p, list, extension);
  }

  if (p.error_flag != ErrorFlag::None) {
    result = {ChooserOutcome::NoFiles, ""};
    PrintAt(s, 1, 1, Padded("No files are available.  Strike any key to continue program.", 78), true);
    surface::WaitKeys(s);
  } else if (result.Chosen()) {
    result.name = InCapitals(result.name);
    if (!IsNonEmptyFile(s, result.name)) {
      result = {ChooserOutcome::Missing, ""};
      PrintAt(s, 1, 1, Padded("The file you specified does not exist.  Strike any key to continue.", 74), true);
      surface::WaitKeys(s);
    } else if (p.error_flag == ErrorFlag::File) {
      // Looking at the file failed after all: nothing to open.
      result = {ChooserOutcome::NoFiles, ""};
    } else if (result.name == pattern || pattern.size() < 4 || !result.name.ends_with(extension)) {
      // A file that is itself named like the pattern is none of its files.
      result = {ChooserOutcome::NoName, ""};
    }
  }
  ClearStatusLine(s);
  surface::SetColors(s, p.pen.colour);
  return result;
}

}  // namespace paint
