#include "editor/text_files.h"

#include <algorithm>

#include "editor/key_code.h"
#include "editor/name_prompt.h"
#include "editor/screen_text.h"
#include "media/number_text.h"

namespace editor {

namespace {

constexpr char kEndOfText = 26;  // ^Z: nothing after it is text

const char kRetrieving[] = "Retrieving file. Please wait.  Line number:      ";

bool IsNoName(const std::string& name) { return name.empty() || name == " "; }

// What reading a named file gave.
enum class TextSource { NewFile, Failed, Read };

// The most of a file a load can use. Every buffer line comes from at most 81
// bytes of the file (a line of exactly 81 characters is cut to 80; anything
// longer is split at every 80, and each character, a tab included, fills at
// least one column) and its line end of at most 2, and a load stops at the
// piece after kLoadLimit. Twice that leaves room for what a later conversion
// may add; it is still only some 260 KB, however large the file is.
constexpr size_t kLoadReadBytes = 2 * static_cast<size_t>(kLoadLimit + 1) * static_cast<size_t>(kLineWidth + 1 + 2);

// Reads the start of the named file without making or removing anything. A
// name with nothing behind it, or an empty file, is a new file; a name that
// cannot be opened (a folder, a bad path) has had the handler's message. The
// bytes are read and split here because the file layer's line reader takes a
// last line end with nothing after it for the end itself, which would lose an
// empty last line.
TextSource ReadTextSource(surface::Surface& s, EditorState& ed, const std::string& name, std::vector<uint8_t>& bytes) {
  if (surface::IsNewFileName(name)) return TextSource::NewFile;
  int64_t length = 0;
  {
    surface::DosFile probe;
    if (!surface::OpenFile(s, probe, name, surface::FileMode::Input)) return TextSource::Failed;
    length = surface::FileLength(s, probe);
    surface::CloseFile(s, probe);
  }
  if (ed.file_error != 0) return TextSource::Failed;
  // A device or a pipe shows no length and is not read either.
  if (length == 0) return TextSource::NewFile;
  // Only what the buffer can hold is read, so a log of gigabytes loads its first lines at once.
  if (!surface::ReadFilePrefix(s, name, kLoadReadBytes, bytes) || ed.file_error != 0) return TextSource::Failed;
  return TextSource::Read;
}

// Adds the text's lines to the buffer after line `ed.line_count`. Returns
// false when it stopped at the line limit; `read_counter` counts file lines read.
bool ReadLinesIntoBuffer(surface::Surface& s, EditorState& ed, const std::vector<uint8_t>& bytes, int& read_counter) {
  read_counter = 0;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string line;
  while (TakeFileLine(text, line)) {
    ++read_counter;
    PrintAt(s, 22, 60, media::SignedNumberText(read_counter), ReversedMenuColours(ed.settings));
    // One piece more than there is room for tells that the limit was reached.
    const int room = std::max(kLoadLimit - ed.line_count, 0);
    for (const std::string& piece : LoadedLinePieces(line, static_cast<size_t>(room) + 1)) {
      if (ed.line_count + 1 > kLoadLimit) {
        // The line that no longer fits is counted but not stored; a buffer
        // already at or past that count is not pushed further.
        ed.line_count = std::max(ed.line_count, kLoadLimit + 1);
        return false;
      }
      ++ed.line_count;
      ed.buffer.text[static_cast<size_t>(ed.line_count)] = piece;
    }
  }
  return true;
}

}  // namespace

bool TakeFileLine(std::string_view& text, std::string& line) {
  if (text.empty() || text.front() == kEndOfText) return false;
  const size_t end = text.find_first_of("\r\n\x1A");
  line.assign(text.substr(0, end));
  if (end == std::string_view::npos) {
    text = {};
    return true;
  }
  size_t next = end;
  if (text[end] != kEndOfText) ++next;  // the ^Z stays, so the next call stops there
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  text.remove_prefix(next);
  return true;
}

std::vector<std::string> LoadedLinePieces(const std::string& file_line, size_t max_pieces) {
  max_pieces = std::max<size_t>(max_pieces, 1);
  // Converting stops once the pieces wanted are full, so a huge line without
  // line ends, as in a binary file, costs no more than what can still be stored.
  const size_t enough = max_pieces * kLineWidth;
  std::string line;
  for (char c : file_line) {
    if (line.size() >= enough) break;
    if (c == '\t') {
      line.append(8, ' ');
    } else if (c == '\f') {
      line += kFormFeedMark;
    } else if (c == '\x1B') {
      line += kEscapeMark;
    } else {
      line += c;
    }
  }
  if (line.size() == kLineWidth + 1) line.pop_back();
  std::vector<std::string> pieces;
  size_t pos = 0;
  do {
    pieces.push_back(PadTo(std::string_view(line).substr(pos, kLineWidth), kLineWidth));
    pos += kLineWidth;
  } while (pos < line.size() && pieces.size() < max_pieces);
  return pieces;
}

std::string SavedLineText(const std::string& buffer_line, bool compress_tabs) {
  std::string line = TrimRight(buffer_line);
  for (char& c : line) {
    if (c == kFormFeedMark) c = '\f';
    if (c == kEscapeMark) c = '\x1B';
  }
  if (compress_tabs && !line.empty()) {
    const size_t blanks = line.find_first_not_of(' ');
    line = std::string(blanks / 8, '\t') + std::string(blanks % 8, ' ') + line.substr(blanks);
  }
  return line;
}

void LoadFile(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 22, 15, kRetrieving, ReversedMenuColours(ed.settings));
  std::vector<uint8_t> bytes;
  const TextSource source = IsNoName(ed.file_name) ? TextSource::NewFile : ReadTextSource(s, ed, ed.file_name, bytes);
  // A name that cannot be opened leaves the text as it was: a typo at the
  // prompt must not cost it.
  if (source != TextSource::Failed) {
    for (int i = 1; i <= ed.line_count + 1 && i <= kBufferLines; ++i)
      ed.buffer.text[static_cast<size_t>(i)].assign(kLineWidth, ' ');
    ed.line_count = 0;
    // Lines typed before belong to the text just blanked; they must not bring the count back.
    ed.last_typed_line = 0;
    int read_counter = 0;
    if (source == TextSource::Read && !ReadLinesIntoBuffer(s, ed, bytes, read_counter)) {
      // Shown in the colours the progress line left in force.
      const ColourPair current{s.fg, s.bg};
      PrintAt(s, 15, 7, "        There are too many lines to load the complete file.       ", current);
      PrintAt(s, 16, 7, " The first 1599 lines were loaded.  Strike any key to continue... ", current);
      ReadKeyCode(s);
    }
    NoteTextKept(ed);
  }
  ed.file_error = 0;
}

void AppendFile(surface::Surface& s, EditorState& ed) {
  std::string name;
  if (!NamePrompt(s, ed, "File Name: ", 15, ed.file_name, name)) return;
  ed.file_name = name;
  if (ed.line_count == 0) return;
  PrintAt(s, 22, 15, kRetrieving, ReversedMenuColours(ed.settings));
  if (IsNoName(name)) return;
  std::vector<uint8_t> bytes;
  if (ReadTextSource(s, ed, name, bytes) == TextSource::Read) {
    ed.last_typed_line = 0;
    int read_counter = 0;
    if (!ReadLinesIntoBuffer(s, ed, bytes, read_counter)) {
      const ColourPair current{s.fg, s.bg};
      PrintAt(s, 15, 6, "        There are too many lines to append the complete file.       ", current);
      PrintAt(s, 16, 6,
              " The first " + media::SignedNumberText(read_counter) +
                  " lines were appended.  Strike any key to continue... ",
              current);
      ReadKeyCode(s);
    }
  }
  ed.file_error = 0;
}

void SaveFile(surface::Surface& s, EditorState& ed) {
  std::string name;
  const bool accepted = NamePrompt(s, ed, "File Name: ", 15, ed.file_name, name);
  if (accepted) ed.file_name = name;
  if (accepted && ed.line_count > 0) {
    bool compress_tabs = false;
    if (name.size() >= 2 && ToUpper(name.substr(name.size() - 2)) == "/T") {
      name.resize(name.size() - 2);
      ed.file_name = name;
      compress_tabs = true;
    }
    PrintAt(s, 22, 15, "   Saving file.  Please wait.  Line number:      ", ReversedMenuColours(ed.settings));
    // The new text is written beside the old file and only renamed over it
    // once every line is written, so a failed write leaves the old file whole.
    surface::DosFile f;
    if (surface::OpenFile(s, f, name, surface::FileMode::Output) && ed.file_error == 0) {
      bool failed = false;
      for (int i = 1; i <= ed.line_count && i <= kBufferLines; ++i) {
        const std::string& line = ed.buffer.text[static_cast<size_t>(i)];
        if (i == ed.line_count && TrimRight(line).empty()) break;
        PrintAt(s, 22, 62, media::SignedNumberText(i), ReversedMenuColours(ed.settings));
        surface::WriteFileLine(s, f, SavedLineText(line, compress_tabs));
        if (ed.file_error != 0 || f.failed) {
          failed = true;
          break;
        }
      }
      if (failed) {
        surface::DiscardFile(f);
      } else {
        surface::CloseFile(s, f);
        if (ed.file_error == 0) NoteTextKept(ed);
      }
    }
  }
  ed.file_error = 0;
}

void NoteTextKept(EditorState& ed) {
  ed.kept_text = ed.buffer.text;
  ed.kept_line_count = ed.line_count;
}

bool HoldsUnsavedText(const EditorState& ed) {
  return ed.line_count != ed.kept_line_count || ed.buffer.text != ed.kept_text;
}

}  // namespace editor
