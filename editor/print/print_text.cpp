// The text printing utility: the print screen, the job with its retry from
// line 1, and the line conversions on the way to the printer or a file.
#include "editor/print/print_text.h"

#include <array>
#include <cstdint>

#include "editor/key_code.h"
#include "editor/print/print_picture.h"
#include "editor/screen_text.h"
#include "editor/text_files.h"
#include "media/number_text.h"
#include "surface/cp437.h"
#include "surface/surface.h"

namespace editor {

namespace {

constexpr char kDoubleBar = '\xBA';  // ║, sent as "[" and "]" by turns
constexpr std::string_view kPictureMark = "~~";

// What each box-drawing and block character is sent as when the printer
// lacks them; 0 for a character sent as it is.
const std::array<char, 256>& PlainCharacters() {
  static const std::array<char, 256> table = [] {
    struct Set {
      const char* utf8;
      char ascii;
    };
    const Set sets[] = {
        {"┌┐└┘├┤┬┴┼", '+'}, {"─", '-'},         {"│", '|'}, {"╔╗╚╝╠╣╦╩╬╨╤╥╙╘╡╒╢╞╓╖╟╫╕╪╜╛╧", '#'},
        {"═", '='},         {"░▒▓█▄▐▌▀■", '@'},
    };
    std::array<char, 256> plain{};
    for (const Set& set : sets) {
      for (const char c : surface::Utf8ToCp437(set.utf8)) plain[static_cast<uint8_t>(c)] = set.ascii;
    }
    return plain;
  }();
  return table;
}

// Where the job's lines go: the printer channel, or a file written beside the
// old one and renamed over it when the job closes it.
struct Destination {
  bool printer = false;
  std::string name;
  surface::DosFile file;
};

// The printer channel opens at its first byte, so only a file can fail here.
bool OpenDestination(surface::Surface& s, EditorState& ed, Destination& out) {
  if (out.printer) return true;
  return surface::OpenFile(s, out.file, out.name, surface::FileMode::Output) && ed.file_error == FileError::None;
}

void CloseDestination(surface::Surface& s, Destination& out) {
  if (out.printer) {
    surface::PrinterClose(s);
  } else {
    surface::CloseFile(s, out.file);
  }
}

// Before the job starts over: what line 1 began must not take the old file's place.
void DropDestination(surface::Surface& s, Destination& out) {
  if (out.printer) {
    surface::PrinterClose(s);
  } else {
    surface::DiscardFile(out.file);
  }
}

void DrawPrintScreen(surface::Surface& s, const EditorState& ed) {
  surface::SetColors(s, 0, 0);
  surface::ClearScreen(s);
  const ColourPair menu = MenuColours(ed.settings);
  PrintAt(s, 4, 24, surface::Utf8ToCp437("╔══════════════════════════════╗"), menu);
  PrintAt(s, 5, 24, surface::Utf8ToCp437("║  Text File Printing Utility  ║"), menu);
  PrintAt(s, 6, 24, surface::Utf8ToCp437("╚══════════════════════════════╝"), menu);
  PrintAt(s, 10, 25, "Strike [Esc] to stop printing.", menu);
  PrintAt(s, 20, 15, " Printing file.  Please wait.  Line number:   1  ", ReversedMenuColours(ed.settings));
}

// Sends line `n`; false when it named a picture file that is not there, which ends the job.
bool SendLine(surface::Surface& s, EditorState& ed, Destination& out, int n) {
  const std::string text = PrintedLineText(ed.buffer.text[static_cast<size_t>(n)], ed.settings.line_drawing);
  PictureLine picture;
  if (out.printer && ParsePictureLine(text, picture)) {
    const PictureResult result = PrintPicture(s, ed, picture.name, picture.orientation_letter, picture.printer_letter);
    DrawPrintScreen(s, ed);
    return result != PictureResult::Missing;
  }
  if (out.printer) {
    // The channel adds the 10 after the 13.
    surface::PrinterWrite(s, text + '\r');
  } else {
    surface::WriteFileLine(s, out.file, text);
  }
  return true;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string PrintedLineText(const std::string& buffer_line, std::string_view line_drawing) {
  std::string line = SavedLineText(buffer_line, false);
  if (line_drawing == "Y") return line;
  const std::array<char, 256>& plain = PlainCharacters();
  bool opening = true;
  for (char& c : line) {
    if (c == kDoubleBar) {
      c = opening ? '[' : ']';
      opening = !opening;
    } else if (const char ascii = plain[static_cast<uint8_t>(c)]; ascii != 0) {
      c = ascii;
    }
  }
  return line;
}

bool ParsePictureLine(std::string_view sent_line, PictureLine& out) {
  if (sent_line.substr(0, kPictureMark.size()) != kPictureMark) return false;
  std::string rest = ToUpper(TrimRight(sent_line.substr(kPictureMark.size())));
  if (rest.size() < 4) return false;
  out.orientation_letter = rest.back();
  rest.resize(rest.size() - 2);
  out.printer_letter = rest.back();
  rest.resize(rest.size() - 2);
  out.name = rest;
  return true;
}

void PrintText(surface::Surface& s, EditorState& ed, const std::string& destination) {
  DrawPrintScreen(s, ed);
  Destination out;
  out.printer = destination == kPrinterDestination;
  out.name = destination;
  bool go_on = false;
  for (;;) {
    ed.file_error = FileError::None;
    if (!OpenDestination(s, ed, out)) break;
    // Line 1 goes out even when blank and without a look at the keyboard.
    go_on = SendLine(s, ed, out, 1);
    if (ed.file_error == FileError::OtherKey) {
      // Any key but Esc at the message: the printer may be ready now, so from line 1 again.
      DropDestination(s, out);
      continue;
    }
    if (ed.file_error == FileError::EscStruck) go_on = false;
    break;
  }
  // From here a failing line gets the message and the next line is tried, whatever the key.
  for (int n = 2; go_on && n <= ed.line_count; ++n) {
    if (KeyCode(surface::PollKey(s)) == kKeyEsc) break;
    if (n == ed.line_count && IsBlank(ed.buffer.text[static_cast<size_t>(n)])) break;
    PrintAt(s, 20, 60, media::SignedNumberText(n), ReversedMenuColours(ed.settings));
    go_on = SendLine(s, ed, out, n);
  }
  CloseDestination(s, out);
  ed.file_error = FileError::None;
  surface::SetColors(s, ed.settings.menu_fg, ed.settings.menu_bg);
}

}  // namespace editor
