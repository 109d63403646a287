#include "editor/settings_file.h"

#include <charconv>
#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/name_lookup.h"
#include "editor/screen_text.h"

namespace editor {

namespace {

// The item as a whole integer within [low, high], or `fallback`.
int IntegerItem(const std::string& item, int low, int high, int fallback) {
  int value = 0;
  const char* end = item.data() + item.size();
  const auto [ptr, ec] = std::from_chars(item.data(), end, value);
  if (ec != std::errc() || ptr != end || value < low || value > high) return fallback;
  return value;
}

// The file holds exactly `text`. Nothing is reported: a file that cannot be
// read is one to write. Only a plain file is read, as a pipe could keep the
// reader waiting.
bool SettingsFileHolds(surface::Surface& s, std::string_view file_name, std::string_view text) {
  if (!IsPlainFile(file_name)) return false;
  bool failed = false;
  auto saved_handler = std::move(s.on_error);
  s.on_error = [&failed](int) { failed = true; };
  std::vector<uint8_t> held;
  bool more = false;
  const bool read = surface::ReadFilePrefix(s, file_name, text.size(), held, &more);
  s.on_error = std::move(saved_handler);
  return read && !failed && !more && std::string_view(reinterpret_cast<const char*>(held.data()), held.size()) == text;
}

}  // namespace

void LoadSettings(surface::Surface& s, EditorSettings& settings, std::string_view file_name) {
  if (!surface::FileExists(file_name)) return;
  // The error handler is not in force yet: a damaged file must only end the reading.
  bool failed = false;
  auto saved_handler = std::move(s.on_error);
  s.on_error = [&failed](int) { failed = true; };

  surface::DosFile f;
  std::string items[7];
  int count = 0;
  const bool opened = surface::OpenFile(s, f, file_name, surface::FileMode::Input) && !failed;
  if (opened && surface::FileLength(s, f) == 0 && IsPlainFile(file_name)) {
    // An empty file holds no settings and is not kept. Only a plain file is
    // removed: a link the user made stays, and so does what it leads to.
    surface::CloseFile(s, f);
    surface::DeleteFile(s, file_name);
  } else if (opened) {
    while (count < 7 && !failed && !surface::AtEndOfFile(s, f)) {
      std::string item = surface::ReadItem(s, f);
      if (failed) break;
      items[count++] = item;
    }
    surface::CloseFile(s, f);
  }
  s.on_error = std::move(saved_handler);

  // Numbers beyond what the screens offer (a background of 8-15, an insert
  // flag other than 0 and -1) are used as they are; only a colour no display
  // has, or rows other than 25 and 43, cannot be.
  const EditorSettings defaults;
  if (count > 0) settings.menu_fg = IntegerItem(items[0], 0, 15, defaults.menu_fg);
  if (count > 1) settings.menu_bg = IntegerItem(items[1], 0, 15, defaults.menu_bg);
  if (count > 2) settings.text_fg = IntegerItem(items[2], 0, 15, defaults.text_fg);
  if (count > 3) settings.text_bg = IntegerItem(items[3], 0, 15, defaults.text_bg);
  if (count > 4) {
    settings.insert_number = IntegerItem(items[4], INT_MIN, INT_MAX, defaults.insert_number);
    settings.insert_mode = settings.insert_number != 0;
  }
  if (count > 5) settings.line_drawing = ToUpper(TrimRight(items[5])) == "Y" ? "Y" : "N";
  if (count > 6) {
    const int rows = IntegerItem(items[6], 25, 43, defaults.screen_rows);
    settings.screen_rows = rows == 43 ? 43 : 25;
  }
}

int StoredInsertNumber(const EditorSettings& settings) {
  if ((settings.insert_number != 0) == settings.insert_mode) return settings.insert_number;
  return settings.insert_mode ? -1 : 0;
}

void SaveSettings(surface::Surface& s, const EditorSettings& settings, std::string_view file_name) {
  const int insert_number = StoredInsertNumber(settings);
  // One value a line, in the quoted-list form the reader takes back.
  const surface::ListItem lines[7] = {{std::to_string(settings.menu_fg)},    {std::to_string(settings.menu_bg)},
                                      {std::to_string(settings.text_fg)},    {std::to_string(settings.text_bg)},
                                      {std::to_string(insert_number)},       {settings.line_drawing, true},
                                      {std::to_string(settings.screen_rows)}};
  std::string text;
  for (const surface::ListItem& line : lines) text += surface::ListLine(std::span(&line, 1));
  // A quit with the settings unchanged writes nothing: a save waits for the disk.
  if (SettingsFileHolds(s, file_name, text)) return;
  surface::WriteFileBytes(s, file_name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace editor
