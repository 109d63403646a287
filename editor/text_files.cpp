#include "editor/text_files.h"

#include <algorithm>
#include <cstring>

#include "editor/key_code.h"
#include "editor/name_prompt.h"
#include "editor/screen_text.h"
#include "media/number_text.h"
#include "surface/cp437.h"

namespace editor {

namespace {

const char kRetrieving[] = "Retrieving file. Please wait.  Line number:      ";

bool IsNoName(const std::string& name) { return name.empty() || name == " "; }

// What reading a named file gave.
enum class TextSource { NewFile, Failed, Read };

// The most of a file a load can use. Every buffer line comes from at most 81
// characters of the file (a line of exactly 81 characters is cut to 80;
// anything longer is split at every 80, and each character, a tab included,
// fills at least one column), each at most 3 bytes in UTF-8 (code page 437
// has nothing beyond U+FFFF), and its line end of at most 2, after a byte
// order mark of 3; and a load stops at the piece after kLoadLimit. Twice that
// leaves room for what a later conversion may add; it is still only some
// 800 KB, however large the file is.
constexpr size_t kLoadReadBytes =
    2 * (static_cast<size_t>(kLoadLimit + 1) * static_cast<size_t>((kLineWidth + 1) * 3 + 2) + 3);

// Reads the start of the named file without making or removing anything. A
// name with nothing behind it, or an empty file, is a new file; a name that
// cannot be opened (a folder, a bad path) has had the handler's message. The
// bytes are read and split here because the file layer's line reader takes a
// last line end with nothing after it for the end itself, which would lose an
// empty last line.
TextSource ReadTextSource(surface::Surface& s, EditorState& ed, const std::string& name, std::vector<uint8_t>& bytes,
                          bool& cut) {
  if (surface::IsNewFileName(name)) return TextSource::NewFile;
  int64_t length = 0;
  {
    surface::DosFile probe;
    if (!surface::OpenFile(s, probe, name, surface::FileMode::Input)) return TextSource::Failed;
    length = surface::FileLength(s, probe);
    surface::CloseFile(s, probe);
  }
  if (ed.file_error != FileError::None) return TextSource::Failed;
  // A device or a pipe shows no length and is not read either.
  if (length == 0) return TextSource::NewFile;
  // Only what the buffer can hold is read, so a log of gigabytes loads its first lines at once.
  if (!surface::ReadFilePrefix(s, name, kLoadReadBytes, bytes, &cut) || ed.file_error != FileError::None)
    return TextSource::Failed;
  return TextSource::Read;
}

// A file's text ready for the buffer.
struct FileText {
  TextForm form;
  std::string_view raw;  // code page 437: the text, split into lines as they are stored
  // UTF-8: as many lines as a load can store, in code page 437 with their
  // tabs, form feeds and escapes converted.
  std::vector<std::string> converted;
  // What code page 437 cannot hold: how many characters, and the file line
  // and character (from 1) of the first.
  size_t missing = 0;
  int missing_line = 0;
  int missing_column = 0;
};

// One UTF-8 line in code page 437, its tabs, form feeds and escapes turned
// into what the buffer holds for them first, so that the pictures of those
// codes (○ ♀ ←) can be told from them.
std::string ConvertedUtf8Line(std::string_view line, const surface::PicturedCodes& pictured,
                              surface::Utf8TextMisses& misses) {
  const auto holds = [&line](char c) { return std::memchr(line.data(), c, line.size()) != nullptr; };
  if (!holds('\t') && !holds('\f') && !holds('\x1B')) return surface::Utf8TextToCp437(line, pictured, misses);
  std::string plain;
  plain.reserve(line.size());
  for (const char c : line) {
    if (c == '\t') {
      plain.append(8, ' ');
    } else {
      plain += c == '\f' ? kFormFeedMark : c == '\x1B' ? kEscapeMark : c;
    }
  }
  return surface::Utf8TextToCp437(plain, pictured, misses);
}

// The form and text of a file's first bytes; UTF-8 is converted here, all of
// what can be stored, so that a text holding a character code page 437
// lacks is refused before anything is stored.
FileText PrepareFileText(const std::vector<uint8_t>& bytes, EncodingChoice choice, bool cut) {
  FileText out;
  std::string_view text;
  out.form =
      DetectTextForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), choice, cut, text);
  if (out.form.encoding == TextEncoding::Cp437) {
    out.raw = text;
    return out;
  }
  const surface::PicturedCodes pictured = PicturedCodesOf(out.form);
  surface::Utf8TextMisses misses;
  // Every line fills at least one buffer line, so no more can be stored.
  for (std::string_view line; out.converted.size() <= static_cast<size_t>(kLoadLimit) && TakeFileLine(text, line);) {
    out.converted.push_back(ConvertedUtf8Line(line, pictured, misses));
    if (misses.count == 0) continue;
    if (out.missing == 0) {
      // Found again in the line as it stands, where tabs are one character.
      surface::Utf8TextToCp437(line, pictured, misses);
      const std::string_view before = line.substr(0, misses.first);
      out.missing_line = static_cast<int>(out.converted.size());
      out.missing_column = 1 + static_cast<int>(std::count_if(before.begin(), before.end(), [](char c) {
                             return (static_cast<uint8_t>(c) & 0xC0) != 0x80;
                           }));
    }
    out.missing += misses.count;
  }
  return out;
}

// Adds the text's lines to the buffer after line `ed.line_count`. Returns
// false when it stopped at the line limit; `read_counter` counts file lines
// read, `split_lines` those stored that were over 80 columns.
bool ReadLinesIntoBuffer(surface::Surface& s, EditorState& ed, const FileText& file, int& read_counter,
                         int& split_lines) {
  read_counter = 0;
  split_lines = 0;
  std::string_view raw = file.raw;
  const bool converted = file.form.encoding == TextEncoding::Utf8;
  const auto next_line = [&](std::string_view& line) {
    if (!converted) return TakeFileLine(raw, line);
    if (static_cast<size_t>(read_counter) >= file.converted.size()) return false;
    line = file.converted[static_cast<size_t>(read_counter)];
    return true;
  };
  const ColourPair progress = ReversedMenuColours(ed.settings);
  for (std::string_view line; next_line(line);) {
    ++read_counter;
    PrintAt(s, 22, 60, media::SignedNumberText(read_counter), progress);
    const int room = std::max(kLoadLimit - ed.line_count, 0);
    const std::span<std::string> free_lines =
        room == 0
            ? std::span<std::string>()
            : std::span(ed.buffer.text).subspan(static_cast<size_t>(ed.line_count) + 1, static_cast<size_t>(room));
    const LinePieces pieces = LoadedLinePieces(line, free_lines, converted);
    ed.line_count += static_cast<int>(std::min(pieces.count, free_lines.size()));
    if (pieces.over_width && !free_lines.empty()) ++split_lines;
    if (pieces.count > free_lines.size()) {
      // The line that no longer fits is counted but not stored; a buffer
      // already at or past that count is not pushed further.
      ed.line_count = std::max(ed.line_count, kLoadLimit + 1);
      return false;
    }
  }
  return true;
}

// A line of a message box, centred in the width of the others.
void PrintNotice(surface::Surface& s, int row, std::string_view text) {
  constexpr size_t kWidth = 66;
  const size_t width = std::max(kWidth, text.size() + 2);
  const size_t left = (width - text.size() + 1) / 2;
  PrintAt(s, row, static_cast<int>(std::max<size_t>((kLineWidth - std::min<size_t>(width, kLineWidth)) / 2, 1)),
          std::string(left, ' ') + std::string(text) + std::string(width - left - text.size(), ' '),
          ColourPair{s.fg, s.bg});
}

std::string SplitLinesText(int split_lines) {
  return split_lines == 1 ? "1 line was longer than 80 columns and was split."
                          : std::to_string(split_lines) + " lines were longer than 80 columns and were split.";
}

// Refuses a text with characters code page 437 lacks, in one message; true
// when it did. `what` is "loaded" or "appended".
bool RefusedText(surface::Surface& s, const FileText& file, const char* what) {
  if (file.missing == 0) return false;
  const std::string count = file.missing == 1 ? "a character" : std::to_string(file.missing) + " characters";
  PrintNotice(s, 15,
              "Line " + std::to_string(file.missing_line) + ", column " + std::to_string(file.missing_column) + ": " +
                  count + " code page 437 cannot hold.");
  PrintNotice(s, 16, std::string("Nothing was ") + what + ".  Strike any key to continue...");
  ReadKeyCode(s);
  return true;
}

// After a complete load: tells how many lines were split, so that the user
// knows a save will write them otherwise.
void ShowSplitLines(surface::Surface& s, int split_lines) {
  if (split_lines == 0) return;
  PrintNotice(s, 15, SplitLinesText(split_lines));
  PrintNotice(s, 16, "Strike any key to continue...");
  ReadKeyCode(s);
}

}  // namespace

bool TakeFileLine(std::string_view& text, std::string_view& line) {
  if (text.empty() || text.front() == kEndOfText) return false;
  // The nearest of the three bytes, each found by a whole-block search (a
  // search for any of several bytes looks at the text a byte at a time), in
  // windows that grow: a byte the text lacks, as CR in a file with LF line
  // ends, must not cost a search to the end of the text for every line.
  size_t end = text.size();
  for (size_t from = 0, window = 256; from < text.size(); from = end, window *= 2) {
    end = std::min(text.size(), from + window);
    const size_t to = end;
    for (const char stop : {'\r', '\n', kEndOfText}) {
      if (const void* at = std::memchr(text.data() + from, stop, end - from))
        end = static_cast<size_t>(static_cast<const char*>(at) - text.data());
    }
    if (end < to) break;
  }
  line = text.substr(0, end);
  if (end == text.size()) {
    text = {};
    return true;
  }
  size_t next = end;
  if (text[end] != kEndOfText) ++next;  // the ^Z stays, so the next call stops there
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  text.remove_prefix(next);
  return true;
}

LinePieces LoadedLinePieces(std::string_view file_line, std::span<std::string> out, bool converted) {
  // The columns the converted line fills. Counting stops once one piece past
  // the room is full, so a huge line without line ends, as in a binary file,
  // costs no more than what can still be stored.
  const size_t enough = (out.size() + 1) * kLineWidth;
  size_t columns = 0, used = 0;
  // Found by whole-block searches: a line has few tabs, and a count byte by byte is slow.
  const auto tabs = [](std::string_view text) {
    size_t n = 0;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at)))) != nullptr; ++at)
      ++n;
    return n;
  };
  if (converted) {
    used = std::min(file_line.size(), enough);
    columns = used;
  } else if (file_line.size() < enough / 8) {  // it cannot reach the cap: count the tabs at once
    used = file_line.size();
    columns = used + 7 * tabs(file_line);
  } else {
    for (; used < file_line.size() && columns < enough; ++used) columns += file_line[used] == '\t' ? 8 : 1;
  }
  const bool over_width = columns > kLineWidth;
  if (columns == kLineWidth + 1) columns = kLineWidth;
  const size_t pieces = std::min(columns == 0 ? 1 : (columns + kLineWidth - 1) / kLineWidth, out.size() + 1);
  const size_t stored = std::min(pieces, out.size());
  for (size_t k = 0; k < stored; ++k) out[k].assign(kLineWidth, ' ');
  const size_t stored_columns = std::min(columns, stored * kLineWidth);
  const std::string_view read = file_line.substr(0, used);
  const auto holds = [&read](char c) { return std::memchr(read.data(), c, read.size()) != nullptr; };
  if (converted || (columns == used && !holds('\f') && !holds('\x1B'))) {
    // Nothing to convert, as in most lines: the pieces are copies.
    for (size_t k = 0; k < stored; ++k)
      read.copy(out[k].data(), std::min<size_t>(kLineWidth, stored_columns - k * kLineWidth), k * kLineWidth);
    return {pieces, over_width};
  }
  // Each piece through its own pointer: stores through a string's operator[]
  // make the compiler load the string again for every character.
  size_t column = 0, i = 0;
  for (size_t k = 0; k < stored; ++k) {
    char* piece = out[k].data();
    const size_t first = k * kLineWidth, last = std::min(stored_columns, first + kLineWidth);
    for (; column < last && i < used; ++i) {
      const char c = file_line[i];
      if (c == '\t') {
        column += 8;  // the pieces are blank already
      } else {
        piece[column - first] = c == '\f' ? kFormFeedMark : c == '\x1B' ? kEscapeMark : c;
        ++column;
      }
    }
  }
  return {pieces, over_width};
}

std::string SavedLineText(const std::string& buffer_line, bool compress_tabs, const TextForm& form) {
  std::string line = TrimRight(buffer_line);
  // The marks are never pictured, so they are still single bytes after this.
  if (form.encoding == TextEncoding::Utf8) line = surface::Cp437TextToUtf8(line, PicturedCodesOf(form));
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

bool LoadFile(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 22, 15, kRetrieving, ReversedMenuColours(ed.settings));
  std::vector<uint8_t> bytes;
  bool cut = false;
  const TextSource source =
      IsNoName(ed.file_name) ? TextSource::NewFile : ReadTextSource(s, ed, ed.file_name, bytes, cut);
  const FileText file = source == TextSource::Read ? PrepareFileText(bytes, ed.encoding_choice, cut) : FileText{};
  // A name that cannot be opened, or a text the buffer cannot hold, leaves
  // the text as it was: a typo at the prompt must not cost it.
  const bool refused = RefusedText(s, file, "loaded");
  if (source != TextSource::Failed && !refused) {
    for (int i = 1; i <= ed.line_count + 1 && i <= kBufferLines; ++i)
      ed.buffer.text[static_cast<size_t>(i)].assign(kLineWidth, ' ');
    ed.line_count = 0;
    // Lines typed before belong to the text just blanked; they must not bring the count back.
    ed.last_typed_line = 0;
    int read_counter = 0, split_lines = 0;
    if (source == TextSource::Read && !ReadLinesIntoBuffer(s, ed, file, read_counter, split_lines)) {
      // Shown in the colours the progress line left in force.
      const ColourPair current{s.fg, s.bg};
      PrintAt(s, 15, 7, "        There are too many lines to load the complete file.       ", current);
      PrintAt(s, 16, 7, " The first 1599 lines were loaded.  Strike any key to continue... ", current);
      if (split_lines > 0) PrintNotice(s, 17, SplitLinesText(split_lines));
      ReadKeyCode(s);
    } else {
      ShowSplitLines(s, split_lines);
    }
    ed.text_form = source == TextSource::Read ? file.form : NewTextForm(ed.encoding_choice);
    ShowTextForm(s, ed);
    NoteTextKept(ed);
  }
  ed.file_error = FileError::None;
  return !refused;
}

void AppendFile(surface::Surface& s, EditorState& ed) {
  std::string name;
  if (!NamePrompt(s, ed, "File Name: ", 15, ed.file_name, name)) return;
  const std::string previous_name = ed.file_name;
  ed.file_name = name;
  if (ed.line_count == 0) return;
  PrintAt(s, 22, 15, kRetrieving, ReversedMenuColours(ed.settings));
  if (IsNoName(name)) return;
  std::vector<uint8_t> bytes;
  bool cut = false;
  // The appended file is read in its own form; the text keeps the form it has.
  if (ReadTextSource(s, ed, name, bytes, cut) == TextSource::Read) {
    const FileText file = PrepareFileText(bytes, ed.encoding_choice, cut);
    if (RefusedText(s, file, "appended")) {
      ed.file_name = previous_name;
    } else {
      ed.last_typed_line = 0;
      int read_counter = 0, split_lines = 0;
      if (!ReadLinesIntoBuffer(s, ed, file, read_counter, split_lines)) {
        const ColourPair current{s.fg, s.bg};
        PrintAt(s, 15, 6, "        There are too many lines to append the complete file.       ", current);
        PrintAt(s, 16, 6,
                " The first " + media::SignedNumberText(read_counter) +
                    " lines were appended.  Strike any key to continue... ",
                current);
        if (split_lines > 0) PrintNotice(s, 17, SplitLinesText(split_lines));
        ReadKeyCode(s);
      } else {
        ShowSplitLines(s, split_lines);
      }
    }
  }
  ed.file_error = FileError::None;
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
    WriteTextFile(s, ed, name, compress_tabs);
  }
  ed.file_error = FileError::None;
}

void WriteTextFile(surface::Surface& s, EditorState& ed, const std::string& name, bool compress_tabs) {
  PrintAt(s, 22, 15, "   Saving file.  Please wait.  Line number:      ", ReversedMenuColours(ed.settings));
  // The new text is written beside the old file and only renamed over it
  // once every line is written, so a failed write leaves the old file whole.
  surface::DosFile f;
  if (!surface::OpenFile(s, f, name, surface::FileMode::Output) || ed.file_error != FileError::None) return;
  const TextForm& form = ed.text_form;
  // A blank last line is not written.
  int last = std::min(ed.line_count, kBufferLines);
  if (last == ed.line_count && last > 0 && TrimRight(ed.buffer.text[static_cast<size_t>(last)]).empty()) --last;
  bool failed = false;
  if (form.encoding == TextEncoding::Utf8 && form.byte_order_mark) {
    surface::WriteFileText(s, f, "\xEF\xBB\xBF");
    failed = ed.file_error != FileError::None || f.failed;
  }
  for (int i = 1; i <= last && !failed; ++i) {
    PrintAt(s, 22, 62, media::SignedNumberText(i), ReversedMenuColours(ed.settings));
    std::string line = SavedLineText(ed.buffer.text[static_cast<size_t>(i)], compress_tabs, form);
    if (i < last || form.last_line_ended) line += LineEndBytes(form.line_end);
    surface::WriteFileText(s, f, line);
    failed = ed.file_error != FileError::None || f.failed;
  }
  if (failed) {
    surface::DiscardFile(f);
  } else {
    surface::CloseFile(s, f);
    if (ed.file_error == FileError::None) NoteTextKept(ed);
  }
}

void ShowTextForm(surface::Surface& s, const EditorState& ed) { s.title_note = TextFormName(ed.text_form); }

void NoteTextKept(EditorState& ed) {
  ed.kept_text = ed.buffer.text;
  ed.kept_line_count = ed.line_count;
}

bool HoldsUnsavedText(const EditorState& ed) {
  return ed.line_count != ed.kept_line_count || ed.buffer.text != ed.kept_text;
}

}  // namespace editor
