// DOS-style files: names resolved against the current directory and found
// case-insensitively in every component; random-access records, one at a time
// or in runs; whole files read or written at once; sequential text read line
// by line or item by item (quoted lists) and written with CR LF.
// Names are given and listed in CP437, as the programs spell them, and reach
// the system as UTF-8 (see Cp437NameToUtf8); contents are bytes as written.
// A failing operation reports its error number through ReportError and then
// has no effect. Nothing throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace surface {

struct Surface;

// Failures made on purpose, for tests: the n-th operation of one kind fails as
// a damaged disk would (error 72), or, for Full, the n-th write fails as on a
// full disk (error 61). Each kind is counted on its own from the start of the
// run. Open counts OpenFile; Write and Full count the write calls (one per
// WriteFileText, WriteFileLine, WriteItems, PutRecord, PutRecords or
// WriteFileBytes); Close counts CloseFile; Rename counts the commits of a
// replacement (the rename over the old file, or the rewrite of a linked one).
struct FileFaults {
  // Kill: the process kills itself (SIGKILL) at the N-th step of a rewrite in
  // place (backup made, journal noted, each piece copied, backup removed), as
  // a power cut would, so that the journal's recovery can be tested.
  enum class Kind { None, Open, Write, Full, Close, Rename, Kill };
  Kind kind = Kind::None;
  int64_t nth = 0;
  int64_t opens = 0;  // operations of each kind made so far
  int64_t writes = 0;
  int64_t closes = 0;
  int64_t renames = 0;
  int64_t rewrite_steps = 0;
};

// Reads "KIND:N" (KIND open, write, full, close, rename or kill; N from 1 to 999999999).
// False, leaving `faults` as it was, when the text is not of that form.
bool ParseFileFault(std::string_view text, FileFaults& faults);

enum class FileMode {
  Input,      // sequential read; error 53 when missing
  Output,     // sequential write of a new file that replaces the old one at CloseFile
  Append,     // sequential write at the end (created when missing)
  Random,     // records read and written in place (created when missing)
  RandomNew,  // records written to a new file that replaces the old one at CloseFile
};

// An open file, owned by the caller. A closed DosFile gives error 52 when used.
// It owns its stream: one dropped without CloseFile is discarded (an unsaved
// replacement never takes the old file's place; anything else is closed), so
// an early return cannot leak it. Moving hands the open file over.
struct DosFile {
  std::FILE* stream = nullptr;
  FileMode mode = FileMode::Input;
  int record_length = 1;
  std::string path;        // the file as it will be known
  std::string temp_path;   // Output/RandomNew: where the new contents are written
  bool failed = false;     // a write failed: CloseFile keeps the old file
  bool read_only = false;  // Random on a file we may not write: records read, writes give 70
  // Output/RandomNew over a file with other hard links: CloseFile copies the
  // new contents into it (after a backup beside it) so every name keeps them.
  bool rewrite_in_place = false;
  int pushback = -1;  // one byte read ahead by item reading
  // Input: bytes sequential reads may still take (-1: no limit). A device or
  // pipe may never end, so it reads as ended after kMaxStreamTextBytes.
  int64_t text_left = -1;
  // Where the last record access left the stream (-1: not known), and whether it
  // wrote: the next record in the same direction needs no seek, which would
  // also flush the stream's buffer.
  int64_t record_offset = -1;
  bool record_writing = false;

  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();
};

// The path on disk a name in the system's own spelling (UTF-8, as options
// give it) resolves to: in every component the entry spelt exactly so, else
// the first matching it case-insensitively, else the component as given, so
// that a new file takes the case typed.
std::string ResolvePath(std::string_view system_name);
// The same for a DOS-style name as the programs spell it (CP437).
std::string DiskPath(std::string_view name);

// Look-ups: nothing is opened, made or removed, and nothing is reported.
// Something usable as a file is at the name (a link to one counts; a folder does not).
bool FileExists(std::string_view name);
// Anything at all is at the name, a link that leads nowhere included.
bool NameExists(std::string_view name);
// The name is a regular file itself, not a link, folder or device.
bool IsPlainFile(std::string_view name);
// A regular file is at the name, itself or through links (not a folder,
// device or pipe, whose reading could be endless or block).
bool IsRegularFile(std::string_view name);
// Nothing is at the name but perhaps a link that leads nowhere, and the folder
// the name would be made in is there: opening it for output makes a new file.
bool IsNewFileName(std::string_view name);

// Returns false (after reporting) when the file cannot be opened. Output and
// RandomNew through a symbolic link replace the file the link leads to (made
// there when it is missing), so the link stays and leads to the new contents.
bool OpenFile(Surface& s, DosFile& f, std::string_view name, FileMode mode, int record_length = 1);
// Commits Output/RandomNew files by renaming them over the old file.
void CloseFile(Surface& s, DosFile& f);
// Drops a file opened for Output/RandomNew: the old file stays as it was.
void DiscardFile(DosFile& f);

// Records are numbered from 1. Reading past the end gives zero bytes.
// A short record is written padded with zeros; a longer one is error 5.
void GetRecord(Surface& s, DosFile& f, int64_t record, std::span<uint8_t> out);
void PutRecord(Surface& s, DosFile& f, int64_t record, std::span<const uint8_t> data);
// Runs of consecutive records from `first`, back to back in one buffer, with
// one seek at most. A short last record is written padded with zeros; records
// past the end read as zero bytes.
void PutRecords(Surface& s, DosFile& f, int64_t first, std::span<const uint8_t> data);
void GetRecords(Surface& s, DosFile& f, int64_t first, std::span<uint8_t> out);
// Length of the file in bytes.
int64_t FileLength(Surface& s, DosFile& f);
void DeleteFile(Surface& s, std::string_view name);

// A whole file at once. Reading leaves `out` as it was when it fails (a file
// that never ends, such as a device, stops at kMaxWholeFileBytes with error 7).
// Writing replaces the file as a save does: on failure the old file stays.
// Both return false after reporting.
constexpr size_t kMaxWholeFileBytes = size_t{64} << 20;
bool ReadFileBytes(Surface& s, std::string_view name, std::vector<uint8_t>& out);
bool WriteFileBytes(Surface& s, std::string_view name, std::span<const uint8_t> bytes);
// The first `max_bytes` bytes of a file (all of it when it is shorter), with
// no error however long it is, so a reader that can store only so much never
// reads more. `truncated`, when given, tells whether more bytes followed.
// Leaves `out` as it was and returns false, after reporting, when it fails.
bool ReadFilePrefix(Surface& s, std::string_view name, size_t max_bytes, std::vector<uint8_t>& out,
                    bool* truncated = nullptr);

// Sequential text from a device or a pipe, which may never end (/dev/zero),
// reads as ended after this many bytes; a file ends where it ends.
constexpr int64_t kMaxStreamTextBytes = int64_t{16} << 20;

bool AtEndOfFile(Surface& s, DosFile& f);
// One line without its CR LF (or LF); error 62 past the end. Only the first
// `max_bytes` bytes of the line are kept; the rest is skipped to the line end,
// so a file without line ends costs no more than the caller can store.
constexpr size_t kMaxLineBytes = size_t{1} << 20;
std::string ReadFileLine(Surface& s, DosFile& f, size_t max_bytes = kMaxLineBytes);
// One item of a quoted list: a quoted text (without quotes) or an unquoted
// text trimmed of blanks, ended by a comma or line end; error 62 past the end.
// An item keeps at most kMaxItemBytes; the rest is skipped to its separator.
constexpr size_t kMaxItemBytes = size_t{64} << 10;
std::string ReadItem(Surface& s, DosFile& f);
// The number a text begins with after leading blanks: sign, digits, point,
// exponent (E or D); 0 when it does not begin with one.
double LeadingNumber(std::string_view text);
// An item read as a number (0 when it does not begin with one).
double ReadNumberItem(Surface& s, DosFile& f);

// Writes bytes as they are.
void WriteFileText(Surface& s, DosFile& f, std::string_view text);
// Writes the text and CR LF.
void WriteFileLine(Surface& s, DosFile& f, std::string_view text);
// Writes one quoted-list line: items separated by commas, quoted ones in
// double quotes, then CR LF. Numbers are passed already formatted.
// The form has no escape, so a double quote inside a quoted text is written as '.
struct ListItem {
  std::string text;
  bool quoted = false;
};
void WriteItems(Surface& s, DosFile& f, std::span<const ListItem> items);
// The line WriteItems writes, CR LF included.
std::string ListLine(std::span<const ListItem> items);

// Names of the files in the current directory (or the pattern's folder)
// matching a DOS pattern such as "*.EGA" (case-insensitive), sorted by name,
// in CP437 with escapes for what it lacks (Utf8NameToCp437): each opens as listed.
std::vector<std::string> ListDirectory(std::string_view pattern);

}  // namespace surface
