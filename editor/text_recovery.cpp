#include "editor/text_recovery.h"

#include <cstdio>
#include <sstream>

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "editor/settings_file.h"
#include "surface/cp437.h"
#include "surface/recovery_file.h"

namespace editor {

namespace {

constexpr std::string_view kProgram = "rondely";
// The editing window is at most 42 rows (43 with the status row).
constexpr int kMaxWindowRows = 42;

std::string PositionText(const EditorState& ed) {
  return std::to_string(ed.current_line) + " " + std::to_string(ed.cursor_row) + " " + std::to_string(ed.cursor_col) +
         " " + std::to_string(ed.line_count) + " " + std::to_string(ed.last_typed_line);
}

std::string SettingsText(const EditorSettings& st) {
  return std::to_string(st.menu_fg) + " " + std::to_string(st.menu_bg) + " " + std::to_string(st.text_fg) + " " +
         std::to_string(st.text_bg) + " " + std::to_string(StoredInsertNumber(st)) + " " +
         std::to_string(st.screen_rows);
}

// The form the text's file came in, so that a save of the recovered text writes it in that form again.
std::string FormText(const TextForm& form) {
  return std::to_string(static_cast<int>(form.encoding)) + " " + std::to_string(static_cast<int>(form.line_end)) + " " +
         std::to_string(form.last_line_ended) + " " + std::to_string(form.byte_order_mark) + " " +
         std::to_string(form.control_pictures);
}

bool TakeForm(const std::string& text, TextForm& form) {
  std::istringstream in(text);
  int encoding = 0, line_end = 0, ended = 0, mark = 0, pictures = 0;
  if (!(in >> encoding >> line_end >> ended >> mark >> pictures)) return false;
  if (encoding < 0 || encoding > 1 || line_end < 0 || line_end > 2) return false;
  for (const int flag : {ended, mark, pictures}) {
    if (flag != 0 && flag != 1) return false;
  }
  form.encoding = static_cast<TextEncoding>(encoding);
  form.line_end = static_cast<LineEnd>(line_end);
  form.last_line_ended = ended != 0;
  form.byte_order_mark = mark != 0;
  form.control_pictures = pictures != 0;
  return true;
}

std::vector<surface::RecoveryPart> WorkParts(const EditorState& ed) {
  std::string text, colours;
  text.reserve(static_cast<size_t>(kBufferLines) * kLineWidth);
  for (int line = 1; line <= kBufferLines; ++line) {
    text += ed.buffer.text[static_cast<size_t>(line)];
    const ColourPair& c = ed.buffer.colours[static_cast<size_t>(line)];
    colours += static_cast<char>(c.fg);
    colours += static_cast<char>(c.bg);
  }
  return {{"text", std::move(text)},
          {"colours", std::move(colours)},
          {"name", ed.file_name},
          {"position", PositionText(ed)},
          {"settings", SettingsText(ed.settings)},
          {"line-drawing", ed.settings.line_drawing},
          {"form", FormText(ed.text_form)}};
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Takes the parts into `ed` when every one is whole and in range; false, with
// `ed` as it was, otherwise.
bool TakeParts(const surface::RecoveredWork& work, EditorState& ed) {
  const std::string* text = work.Part("text");
  const std::string* colours = work.Part("colours");
  const std::string* name = work.Part("name");
  const std::string* position = work.Part("position");
  const std::string* settings = work.Part("settings");
  const std::string* line_drawing = work.Part("line-drawing");
  const std::string* form = work.Part("form");
  if (!text || !colours || !name || !position || !settings || !line_drawing || !form) return false;
  if (text->size() != static_cast<size_t>(kBufferLines) * kLineWidth || colours->size() != 2u * kBufferLines) {
    return false;
  }
  EditorState taken;
  if (!TakeForm(*form, taken.text_form)) return false;
  std::istringstream where(*position);
  std::istringstream how(*settings);
  EditorSettings& st = taken.settings;
  if (!(where >> taken.current_line >> taken.cursor_row >> taken.cursor_col >> taken.line_count >>
        taken.last_typed_line) ||
      !(how >> st.menu_fg >> st.menu_bg >> st.text_fg >> st.text_bg >> st.insert_number >> st.screen_rows)) {
    return false;
  }
  if (!InRange(taken.current_line, 1, kLastCursorLine) || !InRange(taken.cursor_row, 1, kMaxWindowRows) ||
      !InRange(taken.cursor_col, 1, kLineWidth) || !InRange(taken.line_count, 0, kBufferLines) ||
      !InRange(taken.last_typed_line, 0, kBufferLines) || !InRange(st.menu_fg, 0, 15) || !InRange(st.menu_bg, 0, 15) ||
      !InRange(st.text_fg, 0, 15) || !InRange(st.text_bg, 0, 15) || (st.insert_number != 0 && st.insert_number != -1) ||
      (st.screen_rows != 25 && st.screen_rows != 43)) {
    return false;
  }
  st.insert_mode = st.insert_number != 0;
  for (int line = 1; line <= kBufferLines; ++line) {
    const size_t at = static_cast<size_t>(line - 1);
    const int fg = static_cast<unsigned char>((*colours)[2 * at]);
    const int bg = static_cast<unsigned char>((*colours)[2 * at + 1]);
    if (!InRange(fg, 0, 15) || !InRange(bg, 0, 15)) return false;
    ed.buffer.text[static_cast<size_t>(line)] = text->substr(at * kLineWidth, kLineWidth);
    taken.buffer.colours[static_cast<size_t>(line)] = {fg, bg};
  }
  ed.buffer.colours = std::move(taken.buffer.colours);
  st.line_drawing = *line_drawing;
  ed.settings = st;
  ed.file_name = *name;
  ed.text_form = taken.text_form;
  ed.current_line = taken.current_line;
  ed.cursor_row = taken.cursor_row;
  ed.cursor_col = taken.cursor_col;
  ed.line_count = taken.line_count;
  ed.last_typed_line = taken.last_typed_line;
  return true;
}

// The parts are checked whole before the question, so a damaged copy is never asked about.
bool PartsFit(const surface::RecoveredWork& work, const EditorState& ed) {
  EditorState trial;
  trial.settings = ed.settings;
  return TakeParts(work, trial);
}

void ShowQuestion(surface::Surface& s, const EditorSettings& st, const surface::RecoveredWork& work) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetTextGrid(s, 80, 25);
  surface::SetColors(s, st.text_fg, st.text_bg);
  surface::ClearScreen(s);
  const ColourPair c = MenuColours(st);
  PrintAt(s, 4, 19, surface::Utf8ToCp437("╔════════════════════════════════════════╗"), c);
  PrintAt(s, 5, 19, surface::Utf8ToCp437("║     A text was left unsaved here       ║"), c);
  PrintAt(s, 6, 19, surface::Utf8ToCp437("╚════════════════════════════════════════╝"), c);
  int row = 9;
  for (const std::string& line : surface::RecoveryQuestionLines(work, 70)) PrintAt(s, row++, 6, line, c);
  const std::string* name = work.Part("name");
  const std::string shown = TrimRight(name ? *name : "");
  PrintAt(s, row, 6, "File Name: " + (shown.empty() ? std::string("(none)") : ToUpper(shown)), c);
  PrintAt(s, row + 3, 6, std::string(surface::kRecoverQuestion) + " ", ReversedMenuColours(st));
  surface::MoveCursor(s, surface::kOmitted, surface::kOmitted, 0);
}

bool IsYesCode(int key) { return key == 'Y' || key == 'y' || key == ExtendedCode(surface::scan::kF1 + 2); }

}  // namespace

void KeepEditorWork(surface::Surface& s, EditorState& ed) {
  surface::KeepWork(
      s, kProgram,
      [&ed] {
        uint64_t h = surface::kFingerprintStart;
        for (const surface::RecoveryPart& part : WorkParts(ed)) h = surface::AddToFingerprint(h, part.bytes);
        return h;
      },
      [&ed] { return WorkParts(ed); });
}

bool RecoverText(surface::Surface& s, EditorState& ed) {
  std::vector<std::string> told;
  std::vector<surface::RecoveredWork> found = surface::FindRecoveredWork(s, kProgram, surface::WorkingFolder(), told);
  for (const std::string& line : told) std::fprintf(stderr, "rondely: %s\n", line.c_str());
  for (const surface::RecoveredWork& work : found) {
    if (!PartsFit(work, ed)) {
      std::fprintf(stderr, "rondely: %s\n", surface::PutRecoveredWorkAside(work).c_str());
      continue;
    }
    ShowQuestion(s, ed.settings, work);
    const int answer = ReadKeyCode(s);
    if (!IsYesCode(answer)) {
      // Only N gives the work up: a stray key must not lose it, so the copy
      // then stays for a later start.
      if (answer == 'N' || answer == 'n') surface::RemoveRecoveredWork(work);
      continue;
    }
    TakeParts(work, ed);
    surface::WriteRecoveryCopy(s);
    surface::RemoveRecoveredWork(work);
    return true;
  }
  return false;
}

}  // namespace editor
