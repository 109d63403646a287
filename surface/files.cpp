// DOS-style files on a POSIX file system. Names are matched case-insensitively
// so that pictures saved as Pic1.EGA are found as PIC1.EGA; the programs'
// CP437 names become UTF-8 here, and names read from disk become CP437 here,
// so nothing else needs to know the system's encoding. Replacing files goes
// through a temporary beside the target so a failed save never leaves a
// half-written file behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "surface/cp437.h"
#include "surface/paths.h"
#include "surface/save_journal.h"
#include "surface/surface.h"

namespace surface {

namespace {

constexpr int kEndOfText = 26;       // ^Z: DOS text files may end with it
constexpr uint8_t kZeros[256] = {};  // padding for short records, written without a copy

// ---------------------------------------------------------------- errors

// A file's failure must stay a file failure. The programs' handlers take the
// device numbers (24, 25, 27, 57, 68) for the printer's, so a file never gives
// one: a disk's EIO is a disk-media error, as is whatever the table does not know.
int FileErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return err::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::kPermissionDenied;  // a program being run is a file in use
    case ENOSPC:
    case EDQUOT:
    case EFBIG:      // the file may grow no further: a file-size limit or the file system's own
    case EOVERFLOW:  // a size or offset too large for the file system
      return err::kDiskFull;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return err::kBadFileName;
    case ENOTDIR:
    case ELOOP: return err::kPathNotFound;  // links that lead round in a circle lead nowhere
    case EEXIST: return err::kFileAlreadyExists;
    case EISDIR:
    case ENXIO:  // a pipe nobody reads, a socket, a device without its hardware
    case ENODEV:
    case ESPIPE:  // records asked of a pipe
    case EBUSY:
    case ENOTEMPTY: return err::kPathFileAccessError;
    default: return err::kDiskMediaError;  // whatever else the disk reports (EFAULT, EUCLEAN ...)
  }
}

void ReportErrno(Surface& s, int e) { ReportErrorWithCause(s, FileErrorFromErrno(e), e); }

bool BadName(std::string_view name) { return name.empty() || name.find('\0') != std::string_view::npos; }

// ---------------------------------------------------------------- failures made on purpose

// What a made failure looks like to the code that meets it: the error Linux
// file systems give for a damaged disk, or a full disk for FileFaults::Full.
constexpr int kMadeDiskError = EUCLEAN;

int MadeErrno(const Surface& s) { return s.file_faults.kind == FileFaults::Kind::Full ? ENOSPC : kMadeDiskError; }

// Counts one operation of `kind` (Write also for Full); true when it is the one to fail.
bool MadeToFail(Surface& s, FileFaults::Kind kind) {
  using Kind = FileFaults::Kind;
  FileFaults& faults = s.file_faults;
  int64_t& count = kind == Kind::Open     ? faults.opens
                   : kind == Kind::Close  ? faults.closes
                   : kind == Kind::Rename ? faults.renames
                                          : faults.writes;
  ++count;
  const Kind wanted = faults.kind == Kind::Full ? Kind::Write : faults.kind;
  return wanted != Kind::None && wanted == kind && count == faults.nth;
}

// One step of a rewrite in place; the step made to be cut off kills the process there.
void RewriteStep(Surface& s) {
  FileFaults& faults = s.file_faults;
  if (faults.kind == FileFaults::Kind::Kill && ++faults.rewrite_steps == faults.nth) raise(SIGKILL);
}

// ---------------------------------------------------------------- names

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Case-insensitive order first, byte order to break ties.
bool NameBefore(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char fa = Fold(a[i]), fb = Fold(b[i]);
    if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The entry of `dir` that is `component` ignoring case (an exact match wins;
// among several others the first in name order), or empty when none is.
std::string MatchInDirectory(const std::string& dir, const std::string& component) {
  // The name as spelt is there: no need to read a folder of perhaps thousands of entries.
  struct stat st {};
  if (lstat(JoinPath(dir, component).c_str(), &st) == 0) return component;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  bool exact = false;
  while (dirent* e = readdir(d)) {
    const std::string entry = e->d_name;
    if (entry == component) {
      exact = true;
      break;
    }
    if (SameFolded(entry, component) && (best.empty() || NameBefore(entry, best))) best = entry;
  }
  closedir(d);
  return exact ? component : best;
}

// ---------------------------------------------------------------- modes

bool IsOpen(Surface& s, const DosFile& f) {
  if (f.stream) return true;
  ReportError(s, err::kBadFileNumber);
  return false;
}

bool Readable(FileMode m) { return m == FileMode::Input; }
bool Writable(FileMode m) { return m == FileMode::Output || m == FileMode::Append; }
bool RecordMode(FileMode m) { return m == FileMode::Random || m == FileMode::RandomNew; }

// Open and in a mode that allows the operation; reports 52 or 54 otherwise.
bool Usable(Surface& s, const DosFile& f, bool mode_ok) {
  if (!IsOpen(s, f)) return false;
  if (mode_ok) return true;
  ReportError(s, err::kBadFileMode);
  return false;
}

void ResetClosed(DosFile& f) {
  f.stream = nullptr;
  f.temp_path.clear();
  f.failed = false;
  f.read_only = false;
  f.rewrite_in_place = false;
  f.pushback = -1;
  f.text_left = -1;
  f.record_offset = -1;
  f.record_writing = false;
}

// A write failed: report once; the file keeps nothing more.
void MarkFailed(Surface& s, DosFile& f, int e) {
  if (f.failed) return;
  f.failed = true;
  // The handler may end the program: drop the half-written replacement first.
  if (!f.temp_path.empty()) unlink(f.temp_path.c_str());
  ReportErrno(s, e);
}

// Counts one write call; when it is the one made to fail, it fails as the disk would.
bool WriteMadeToFail(Surface& s, DosFile& f) {
  if (f.failed || !MadeToFail(s, FileFaults::Kind::Write)) return false;
  MarkFailed(s, f, MadeErrno(s));
  return true;
}

bool WriteBytes(Surface& s, DosFile& f, const void* data, size_t size) {
  if (f.failed) return false;
  if (size == 0) return true;
  errno = 0;
  if (std::fwrite(data, 1, size, f.stream) != size) {
    MarkFailed(s, f, errno ? errno : EIO);
    return false;
  }
  return true;
}

// Mode bits a new file gets from the process's umask (mkstemp makes 0600).
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// open() that never waits: a pipe with nobody at its other end must not hang
// the program. Once open, reads and writes block as usual (a pipe without a
// writer then simply reads as ended).
int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Waits for the disk to hold the folder entry of `path` (a rename, a new file).
void SyncFolderOf(const std::string& path) { SyncFolder(DirectoryOf(path)); }

// Where a link that leads nowhere would have its file: the name at the end of
// its chain of links, each relative target taken from the folder of its link.
// 0, or the errno that stops the walk (a chain that goes round is ELOOP).
int EndOfLinkChain(const std::string& path, std::string& end) {
  constexpr int kMaxLinks = 40;  // as many as the system itself follows
  std::string at = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      end = at;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      end = at;
      return 0;
    }
    std::string target(4096, '\0');
    const ssize_t n = readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<size_t>(n));
    if (target.empty()) return ENOENT;
    at = target.front() == '/' ? target : JoinPath(DirectoryOf(at), target);
  }
  return ELOOP;
}

// Output and RandomNew: write to ".NAME.tmpXXXXXX" beside the real target
// (through a symlink, beside what it points at, even when that is not there
// yet) and rename at CloseFile. Devices and pipes have nothing to rename over
// and are written directly.
bool OpenReplacement(Surface& s, DosFile& f, const std::string& path) {
  std::string target = path;
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno == ENOENT) {
    // A link that leads nowhere stays a link: its file is made where it leads.
    if (const int e = EndOfLinkChain(path, target)) {
      ReportErrno(s, e);
      return false;
    }
  }
  if (exists && S_ISDIR(st.st_mode)) {
    ReportError(s, err::kPathFileAccessError);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = OpenWithoutWaiting(path, O_WRONLY | O_TRUNC);
    std::FILE* direct = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!direct) {
      const int e = errno;
      if (fd >= 0) close(fd);
      ReportErrno(s, e);
      return false;
    }
    f.stream = direct;
    return true;
  }
  if (exists) {
    if (access(path.c_str(), W_OK) != 0) {
      ReportErrno(s, errno);
      return false;
    }
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  // The temporary's name tells its writer, so one left by a killed writer can be told and swept up.
  SweepLeftovers(s, DirectoryOf(target));
  std::string temp = WriterTemplate(target, "tmp");
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    ReportErrno(s, errno);
    return false;
  }
  fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode());
  std::FILE* stream = fdopen(fd, "w+b");
  if (!stream) {
    const int e = errno;
    close(fd);
    unlink(temp.c_str());
    ReportErrno(s, e);
    return false;
  }
  f.stream = stream;
  f.path = target;
  f.temp_path = temp;
  // Renaming over a file with other links would leave them the old contents.
  f.rewrite_in_place = exists && st.st_nlink > 1;
  return true;
}

bool OpenInPlace(Surface& s, DosFile& f, const std::string& path, FileMode mode) {
  int fd = -1;
  switch (mode) {
    case FileMode::Input: fd = OpenWithoutWaiting(path, O_RDONLY); break;
    case FileMode::Append: fd = OpenWithoutWaiting(path, O_WRONLY | O_APPEND | O_CREAT, 0666); break;
    default:
      fd = OpenWithoutWaiting(path, O_RDWR | O_CREAT, 0666);
      // A read-only file can still be read by record (the editor learns lengths this way).
      if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && access(path.c_str(), F_OK) == 0) {
        fd = OpenWithoutWaiting(path, O_RDONLY);
        f.read_only = fd >= 0;
      }
      break;
  }
  if (fd < 0) {
    ReportErrno(s, errno);
    return false;
  }
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    close(fd);
    f.read_only = false;
    ReportError(s, err::kPathFileAccessError);
    return false;
  }
  if (mode == FileMode::Input && !(known && S_ISREG(st.st_mode))) f.text_left = kMaxStreamTextBytes;
  const char* how = mode == FileMode::Input ? "rb" : mode == FileMode::Append ? "ab" : f.read_only ? "rb" : "r+b";
  std::FILE* stream = fdopen(fd, how);
  if (!stream) {
    const int e = errno;
    close(fd);
    f.read_only = false;
    ReportErrno(s, e);
    return false;
  }
  f.stream = stream;
  f.path = path;
  return true;
}

// ---------------------------------------------------------------- reading

int NextByte(DosFile& f) {
  if (f.pushback >= 0) {
    const int c = f.pushback;
    f.pushback = -1;
    return c;
  }
  if (f.text_left == 0) return EOF;
  const int c = std::getc(f.stream);
  if (c == EOF) return c;
  if (c != kEndOfText) {
    if (f.text_left > 0) --f.text_left;
    return c;
  }
  // ^Z ends the text for good: put it back so every later read stops there too.
  std::ungetc(c, f.stream);
  return EOF;
}

void UnreadByte(DosFile& f, int c) {
  if (c != EOF) f.pushback = c;
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Having read a CR, also takes the LF of a CR LF pair.
void FinishLineEnd(DosFile& f, int c) {
  if (c != '\r') return;
  const int next = NextByte(f);
  if (next != '\n') UnreadByte(f, next);
}

// Nothing is left but possibly one line end (and a ^Z).
bool OnlyEndRemains(DosFile& f) {
  if (f.pushback < 0 && f.text_left == 0) return true;
  const off_t at = ftello(f.stream);
  if (at < 0) {  // a pipe cannot be rewound: look one byte ahead only
    const int c = NextByte(f);
    UnreadByte(f, c);
    return c == EOF;
  }
  int bytes[3];
  int n = 0;
  if (f.pushback >= 0) bytes[n++] = f.pushback;
  int64_t room = f.text_left < 0 ? 3 : f.text_left;  // bytes past the limit read as the end
  while (n < 3) {
    if (room-- <= 0) {
      bytes[n++] = EOF;
      break;
    }
    const int c = std::getc(f.stream);
    bytes[n++] = c == kEndOfText ? EOF : c;
    if (c == EOF || c == kEndOfText) break;
  }
  fseeko(f.stream, at, SEEK_SET);
  auto end_at = [&](int i) { return i >= n || bytes[i] == EOF; };
  if (end_at(0)) return true;
  if (bytes[0] == '\n') return end_at(1);
  if (bytes[0] == '\r') return end_at(1) || (bytes[1] == '\n' && end_at(2));
  return false;
}

bool ReadablePastEnd(Surface& s, DosFile& f) {
  if (!Usable(s, f, Readable(f.mode))) return false;
  if (OnlyEndRemains(f)) {
    ReportError(s, err::kInputPastEnd);
    return false;
  }
  return true;
}

void SkipBlanks(DosFile& f) {
  int c = NextByte(f);
  while (IsBlank(c)) c = NextByte(f);
  UnreadByte(f, c);
}

// Consumes the rest of an item up to and including its separator (a comma
// or a line end); `keep` collects the first kMaxItemBytes of what lies before it.
void ReadToSeparator(DosFile& f, std::string* keep) {
  for (;;) {
    const int c = NextByte(f);
    if (c == EOF || c == ',') return;
    if (IsLineEnd(c)) {
      FinishLineEnd(f, c);
      return;
    }
    if (keep && keep->size() < kMaxItemBytes) keep->push_back(static_cast<char>(c));
  }
}

// A quoted text from after its opening quote to its closing quote, of which
// the first kMaxItemBytes are kept; an unclosed quote ends at the line end.
std::string ReadQuoted(DosFile& f) {
  std::string text;
  for (;;) {
    const int c = NextByte(f);
    if (c == EOF || c == '"') return text;
    if (IsLineEnd(c)) {
      UnreadByte(f, c);
      return text;
    }
    if (text.size() < kMaxItemBytes) text.push_back(static_cast<char>(c));
  }
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
}

}  // namespace

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') number.push_back(text[i++]), digits = true;
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number.push_back(text[i++]), digits = true;
  }
  if (!digits) return 0;
  if (i < text.size() && (Fold(text[i]) == 'E' || Fold(text[i]) == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    const size_t first_digit = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent.push_back(text[j++]);
    if (j > first_digit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

bool ParseFileFault(std::string_view text, FileFaults& faults) {
  using Kind = FileFaults::Kind;
  const struct {
    std::string_view name;
    Kind kind;
  } kinds[] = {{"open", Kind::Open},   {"write", Kind::Write},   {"full", Kind::Full},
               {"close", Kind::Close}, {"rename", Kind::Rename}, {"kill", Kind::Kill}};
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view name = text.substr(0, colon), count = text.substr(colon + 1);
  if (count.empty() || count.size() > 9) return false;
  int64_t nth = 0;
  for (const char c : count) {
    if (c < '0' || c > '9') return false;
    nth = nth * 10 + (c - '0');
  }
  if (nth < 1) return false;
  for (const auto& k : kinds) {
    if (k.name != name) continue;
    faults = FileFaults{};
    faults.kind = k.kind;
    faults.nth = nth;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- names

std::string ResolvePath(std::string_view system_name) {
  std::string given(system_name);
  std::replace(given.begin(), given.end(), '\\', '/');
  std::string resolved = given.starts_with('/') ? "/" : "";
  bool dir_exists = true;  // once a component is missing, the rest is taken as given
  size_t start = 0;
  while (start <= given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    const std::string component = given.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string found = component;
    if (dir_exists && component != "." && component != "..") {
      found = MatchInDirectory(resolved, component);
      if (found.empty()) {
        found = component;
        dir_exists = false;
      }
    }
    resolved = JoinPath(resolved, found);
  }
  return resolved;
}

std::string DiskPath(std::string_view name) { return ResolvePath(Cp437NameToUtf8(name)); }

bool FileExists(std::string_view name) {
  if (BadName(name)) return false;
  struct stat st {};
  return stat(DiskPath(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool NameExists(std::string_view name) {
  if (BadName(name)) return false;
  struct stat st {};
  return lstat(DiskPath(name).c_str(), &st) == 0;
}

bool IsRegularFile(std::string_view name) {
  if (BadName(name)) return false;
  struct stat st {};
  return stat(DiskPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsPlainFile(std::string_view name) {
  if (BadName(name)) return false;
  struct stat st {};
  return lstat(DiskPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsNewFileName(std::string_view name) {
  if (BadName(name)) return false;
  const std::string path = DiskPath(name);
  struct stat st {};
  // Anything that can be reached, or that cannot be told (no permission, a
  // file used as a folder, links that go round), is no new file.
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) return false;
  // Through a link that leads nowhere the file would be made where it leads.
  std::string made = path;
  if (EndOfLinkChain(path, made) != 0) return false;
  // A folder that is not there is a bad path, not a new file.
  return stat(DirectoryOf(made).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------- open and close

bool OpenFile(Surface& s, DosFile& f, std::string_view name, FileMode mode, int record_length) {
  if (f.stream) {
    ReportError(s, err::kFileAlreadyOpen);
    return false;
  }
  ResetClosed(f);
  if (record_length < 1) {
    ReportError(s, err::kIllegalFunctionCall);
    return false;
  }
  if (BadName(name)) {
    ReportError(s, err::kBadFileName);
    return false;
  }
  f.mode = mode;
  f.record_length = record_length;
  const std::string path = DiskPath(name);
  f.path = path;
  if (MadeToFail(s, FileFaults::Kind::Open)) {
    ReportErrno(s, kMadeDiskError);
    return false;
  }
  if (mode == FileMode::Output || mode == FileMode::RandomNew) return OpenReplacement(s, f, path);
  return OpenInPlace(s, f, path, mode);
}

namespace {

// Commits the replacement of a file with other hard links by copying the new
// contents into the file itself, so that every name keeps them. The old
// contents go to a backup beside it first: made as a temporary (swept up
// should the writer be killed), noted in the save journal, then given its
// backup name, so that a journal entry with a backup always means a copy
// that may have been cut off, and the next start puts it back. A failure
// seen here copies the old contents back, and when even that fails the
// backup and its entry stay, so they are never lost. A made failure
// (`fail_part_way`) stops the copy after its first piece, as a disk failing
// mid-way would. 0 or the errno of the failure.
int RewriteInPlace(Surface& s, const DosFile& f, bool fail_part_way) {
  const int target = open(f.path.c_str(), O_RDWR | O_CLOEXEC);
  if (target < 0) return errno;
  const int source = open(f.temp_path.c_str(), O_RDONLY | O_CLOEXEC);
  int e = source < 0 ? errno : 0;
  std::string filling = WriterTemplate(f.path, "tmp");
  const int kept = e ? -1 : mkostemp(filling.data(), O_CLOEXEC);
  if (!e && kept < 0) e = errno;
  std::string backup = filling;
  backup.replace(backup.rfind(".tmp."), 5, ".bak.");
  bool keep_backup = false;
  std::string entry;
  if (!e) e = CopyContents(target, kept);
  if (!e) {
    RewriteStep(s);
    entry = BeginJournaledRewrite(s, f.path, backup);
    RewriteStep(s);
    if (rename(filling.c_str(), backup.c_str()) != 0) e = errno;
  }
  if (!e) {
    SyncFolderOf(backup);
    RewriteStep(s);
    e = CopyContents(source, target, [&s, fail_part_way] {
      RewriteStep(s);
      return fail_part_way ? kMadeDiskError : 0;
    });
    if (e) keep_backup = CopyContents(kept, target) != 0;
  }
  if (kept >= 0) {
    close(kept);
    // The backup goes before the entry: an entry without its backup never needs putting back.
    if (!keep_backup) {
      unlink(backup.c_str());
      unlink(filling.c_str());
      RewriteStep(s);
      EndJournaledRewrite(entry);
    }
  }
  if (source >= 0) close(source);
  close(target);
  return e;
}

// Makes the replacement the file: renamed over the old one, or copied into it
// when it has other links. 0 or the errno of the failure.
int CommitReplacement(Surface& s, const DosFile& f) {
  const bool made_to_fail = MadeToFail(s, FileFaults::Kind::Rename);
  if (f.rewrite_in_place) return RewriteInPlace(s, f, made_to_fail);
  if (made_to_fail) return kMadeDiskError;
  if (rename(f.temp_path.c_str(), f.path.c_str()) != 0) return errno;
  SyncFolderOf(f.path);
  return 0;
}

// CloseFile, telling whether everything written reached its place.
bool CloseAndCommit(Surface& s, DosFile& f) {
  if (!f.stream) return true;  // closing what is not open is harmless, as CLOSE always was
  bool ok = true;
  int error = MadeToFail(s, FileFaults::Kind::Close) ? kMadeDiskError : 0;
  if (!error && !f.failed && !f.read_only) {
    if (std::fflush(f.stream) != 0) error = errno;
    // Only files being replaced must reach the disk before they take the old one's place.
    if (!error && !f.temp_path.empty() && fsync(fileno(f.stream)) != 0) error = errno;
  }
  if (std::fclose(f.stream) != 0 && !error && !f.failed) error = errno;
  f.stream = nullptr;
  if (error) MarkFailed(s, f, error);
  if (f.failed) ok = false;
  if (!f.temp_path.empty()) {
    const int e = f.failed ? 0 : CommitReplacement(s, f);
    // Renamed away or not, the temporary must be gone before the handler, which may end the program, runs.
    if (f.failed || e || f.rewrite_in_place) unlink(f.temp_path.c_str());
    if (e) {
      ok = false;
      ReportErrno(s, e);
    }
  }
  ResetClosed(f);
  return ok;
}

}  // namespace

void CloseFile(Surface& s, DosFile& f) { CloseAndCommit(s, f); }

void DiscardFile(DosFile& f) {
  if (!f.stream) return;
  std::fclose(f.stream);
  if (!f.temp_path.empty()) unlink(f.temp_path.c_str());
  ResetClosed(f);
}

DosFile::DosFile(DosFile&& other) noexcept { *this = std::move(other); }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this == &other) return *this;
  DiscardFile(*this);
  stream = std::exchange(other.stream, nullptr);
  mode = other.mode;
  record_length = other.record_length;
  path = std::exchange(other.path, {});
  temp_path = std::exchange(other.temp_path, {});
  failed = other.failed;
  read_only = other.read_only;
  rewrite_in_place = other.rewrite_in_place;
  pushback = other.pushback;
  text_left = other.text_left;
  record_offset = other.record_offset;
  record_writing = other.record_writing;
  ResetClosed(other);
  return *this;
}

// Never renames: only CloseFile commits a replacement.
DosFile::~DosFile() { DiscardFile(*this); }

// ---------------------------------------------------------------- records

namespace {

size_t RecordBytes(const DosFile& f) { return static_cast<size_t>(std::max(f.record_length, 1)); }

// Checks a run of `bytes` from record `first` and gives its byte offset;
// reports and gives -1 when the run cannot be used.
int64_t RecordRunOffset(Surface& s, DosFile& f, int64_t first, size_t bytes, bool writing) {
  if (!Usable(s, f, RecordMode(f.mode))) return -1;
  if (writing && f.failed) return -1;
  if (writing && f.read_only) {
    ReportError(s, err::kPermissionDenied);
    return -1;
  }
  if (f.record_length < 1) {  // only a DosFile filled in by hand can have one
    ReportError(s, err::kIllegalFunctionCall);
    return -1;
  }
  if (first < 1 || first - 1 > INT64_MAX / f.record_length) {
    ReportError(s, err::kBadRecordNumber);
    return -1;
  }
  const int64_t offset = (first - 1) * f.record_length;
  if (bytes > static_cast<uint64_t>(INT64_MAX - offset)) {
    ReportError(s, err::kBadRecordNumber);
    return -1;
  }
  return offset;
}

// Moves the stream to `offset` unless the last access in the same direction
// ended there. A direction change always seeks, as C streams require.
bool SeekRecords(DosFile& f, int64_t offset, bool writing) {
  if (f.record_offset == offset && f.record_writing == writing) return true;
  f.record_offset = -1;
  if (fseeko(f.stream, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  f.record_offset = offset;
  f.record_writing = writing;
  return true;
}

void ReadRecordsAt(Surface& s, DosFile& f, int64_t offset, std::span<uint8_t> out) {
  std::fill(out.begin(), out.end(), 0);
  if (!SeekRecords(f, offset, false)) {
    ReportErrno(s, errno);
    return;
  }
  errno = 0;
  // Past the end the records simply read as zero bytes.
  const size_t got = std::fread(out.data(), 1, out.size(), f.stream);
  if (got == out.size()) {
    f.record_offset += static_cast<int64_t>(got);
    return;
  }
  f.record_offset = -1;  // at the end: seek again so that a grown file is read
  if (std::ferror(f.stream)) {
    std::clearerr(f.stream);
    ReportErrno(s, errno ? errno : EIO);
  }
}

// Writes `data` and then zeros up to `size` bytes.
void WriteRecordsAt(Surface& s, DosFile& f, int64_t offset, std::span<const uint8_t> data, size_t size) {
  if (!SeekRecords(f, offset, true)) {
    MarkFailed(s, f, errno);
    return;
  }
  f.record_offset = -1;
  if (!WriteBytes(s, f, data.data(), data.size())) return;
  for (size_t left = size - data.size(); left > 0;) {
    const size_t n = std::min(left, sizeof kZeros);
    if (!WriteBytes(s, f, kZeros, n)) return;
    left -= n;
  }
  f.record_offset = offset + static_cast<int64_t>(size);
}

}  // namespace

void GetRecord(Surface& s, DosFile& f, int64_t record, std::span<uint8_t> out) {
  const size_t want = std::min(out.size(), RecordBytes(f));
  const int64_t offset = RecordRunOffset(s, f, record, want, false);
  if (offset < 0) return;
  std::fill(out.begin() + static_cast<ptrdiff_t>(want), out.end(), 0);
  ReadRecordsAt(s, f, offset, out.first(want));
}

void GetRecords(Surface& s, DosFile& f, int64_t first, std::span<uint8_t> out) {
  const int64_t offset = RecordRunOffset(s, f, first, out.size(), false);
  if (offset >= 0) ReadRecordsAt(s, f, offset, out);
}

void PutRecord(Surface& s, DosFile& f, int64_t record, std::span<const uint8_t> data) {
  const size_t length = RecordBytes(f);
  const int64_t offset = RecordRunOffset(s, f, record, length, true);
  if (offset < 0 || WriteMadeToFail(s, f)) return;
  if (data.size() > length) {
    ReportError(s, err::kIllegalFunctionCall);  // would overwrite the next record
    return;
  }
  // A short record is padded with zeros to its full length.
  WriteRecordsAt(s, f, offset, data, length);
}

void PutRecords(Surface& s, DosFile& f, int64_t first, std::span<const uint8_t> data) {
  const size_t length = RecordBytes(f);
  const size_t size = (data.size() + length - 1) / length * length;
  const int64_t offset = RecordRunOffset(s, f, first, size, true);
  if (offset >= 0 && size > 0 && !WriteMadeToFail(s, f)) WriteRecordsAt(s, f, offset, data, size);
}

int64_t FileLength(Surface& s, DosFile& f) {
  if (!IsOpen(s, f)) return 0;
  if (!f.read_only && f.mode != FileMode::Input) std::fflush(f.stream);
  struct stat st {};
  if (fstat(fileno(f.stream), &st) != 0) {
    ReportErrno(s, errno);
    return 0;
  }
  return static_cast<int64_t>(st.st_size);
}

void DeleteFile(Surface& s, std::string_view name) {
  if (BadName(name)) {
    ReportError(s, err::kBadFileName);
    return;
  }
  const std::string path = DiskPath(name);
  struct stat st {};
  // Only files are deleted: a name that leads to a directory, a device or a
  // pipe (a picture line naming /dev/null, say) must never remove it.
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    ReportError(s, err::kPathFileAccessError);
    return;
  }
  if (unlink(path.c_str()) != 0) ReportErrno(s, errno);
}

// ---------------------------------------------------------------- whole files

namespace {

// Reads at most `limit` bytes from the open file into `out`; `more` tells
// whether anything followed. A regular file is read in one go (one byte more
// shows that it ended); devices and pipes in growing pieces. False after
// reporting a read error.
bool ReadUpTo(Surface& s, DosFile& f, size_t limit, std::vector<uint8_t>& out, bool& more) {
  struct stat st {};
  const bool regular = fstat(fileno(f.stream), &st) == 0 && S_ISREG(st.st_mode);
  constexpr size_t kPiece = size_t{64} << 10;
  std::vector<uint8_t> bytes;
  size_t want = kPiece;
  if (regular) want = static_cast<uint64_t>(st.st_size) < limit ? static_cast<size_t>(st.st_size) + 1 : limit;
  for (;;) {
    const size_t at = bytes.size();
    want = std::min(want, limit - at);
    if (want == 0) break;
    bytes.resize(at + want);
    errno = 0;
    const size_t got = std::fread(bytes.data() + at, 1, want, f.stream);
    bytes.resize(at + got);
    if (std::ferror(f.stream)) {
      ReportErrno(s, errno ? errno : EIO);
      return false;
    }
    if (got < want) {
      more = false;
      out.swap(bytes);
      return true;
    }
    want = std::max(kPiece, bytes.size());
  }
  // Filled to the limit: one byte more tells whether the file went on.
  errno = 0;
  const int next = std::getc(f.stream);
  if (next == EOF && std::ferror(f.stream)) {
    ReportErrno(s, errno ? errno : EIO);
    return false;
  }
  more = next != EOF;
  out.swap(bytes);
  return true;
}

}  // namespace

bool ReadFileBytes(Surface& s, std::string_view name, std::vector<uint8_t>& out) {
  DosFile f;
  if (!OpenFile(s, f, name, FileMode::Input)) return false;
  struct stat st {};
  if (fstat(fileno(f.stream), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) > kMaxWholeFileBytes) {
    ReportError(s, err::kOutOfMemory);
    return false;
  }
  std::vector<uint8_t> bytes;
  bool more = false;
  if (!ReadUpTo(s, f, kMaxWholeFileBytes, bytes, more)) return false;
  if (more) {  // a device or a pipe that never ends, or a file that grew
    ReportError(s, err::kOutOfMemory);
    return false;
  }
  CloseFile(s, f);
  out.swap(bytes);
  return true;
}

bool ReadFilePrefix(Surface& s, std::string_view name, size_t max_bytes, std::vector<uint8_t>& out, bool* truncated) {
  DosFile f;
  if (!OpenFile(s, f, name, FileMode::Input)) return false;
  std::vector<uint8_t> bytes;
  bool more = false;
  if (!ReadUpTo(s, f, max_bytes, bytes, more)) return false;
  CloseFile(s, f);
  out.swap(bytes);
  if (truncated) *truncated = more;
  return true;
}

bool WriteFileBytes(Surface& s, std::string_view name, std::span<const uint8_t> bytes) {
  DosFile f;
  if (!OpenFile(s, f, name, FileMode::Output)) return false;
  if (!WriteMadeToFail(s, f)) WriteBytes(s, f, bytes.data(), bytes.size());
  return CloseAndCommit(s, f);
}

// ---------------------------------------------------------------- sequential text

bool AtEndOfFile(Surface& s, DosFile& f) {
  if (!Usable(s, f, Readable(f.mode) || RecordMode(f.mode))) return true;
  if (RecordMode(f.mode)) {
    const off_t at = ftello(f.stream);
    return at < 0 || at >= FileLength(s, f);
  }
  return OnlyEndRemains(f);
}

std::string ReadFileLine(Surface& s, DosFile& f, size_t max_bytes) {
  std::string line;
  if (!ReadablePastEnd(s, f)) return line;
  for (;;) {
    const int c = NextByte(f);
    if (c == EOF) break;
    if (IsLineEnd(c)) {
      FinishLineEnd(f, c);
      break;
    }
    if (line.size() < max_bytes) line.push_back(static_cast<char>(c));
  }
  return line;
}

std::string ReadItem(Surface& s, DosFile& f) {
  if (!ReadablePastEnd(s, f)) return {};
  SkipBlanks(f);
  const int first = NextByte(f);
  if (first == '"') {
    std::string text = ReadQuoted(f);
    ReadToSeparator(f, nullptr);
    return text;
  }
  UnreadByte(f, first);
  std::string text;
  ReadToSeparator(f, &text);
  TrimTrailingBlanks(text);
  return text;
}

double ReadNumberItem(Surface& s, DosFile& f) {
  if (!ReadablePastEnd(s, f)) return 0;
  SkipBlanks(f);
  int c = NextByte(f);
  if (c == '"') {
    const std::string text = ReadQuoted(f);
    ReadToSeparator(f, nullptr);
    return LeadingNumber(text);
  }
  // A number also ends at a blank, so "1 2" holds two numbers.
  std::string text;
  while (c != EOF && c != ',' && !IsLineEnd(c) && !IsBlank(c)) {
    if (text.size() < kMaxItemBytes) text.push_back(static_cast<char>(c));
    c = NextByte(f);
  }
  while (IsBlank(c)) c = NextByte(f);
  if (IsLineEnd(c)) {
    FinishLineEnd(f, c);
  } else if (c != ',') {
    UnreadByte(f, c);
  }
  return LeadingNumber(text);
}

void WriteFileText(Surface& s, DosFile& f, std::string_view text) {
  if (!Usable(s, f, Writable(f.mode)) || WriteMadeToFail(s, f)) return;
  WriteBytes(s, f, text.data(), text.size());
}

void WriteFileLine(Surface& s, DosFile& f, std::string_view text) {
  if (!Usable(s, f, Writable(f.mode)) || WriteMadeToFail(s, f)) return;
  if (WriteBytes(s, f, text.data(), text.size())) WriteBytes(s, f, "\r\n", 2);
}

std::string ListLine(std::span<const ListItem> items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line.push_back(',');
    if (!items[i].quoted) {
      line += items[i].text;
      continue;
    }
    // The list form has no escape for a quote inside a quoted text; a
    // single quote keeps the rest of the line readable.
    std::string text = items[i].text;
    std::replace(text.begin(), text.end(), '"', '\'');
    line += '"' + text + '"';
  }
  line += "\r\n";
  return line;
}

void WriteItems(Surface& s, DosFile& f, std::span<const ListItem> items) {
  if (!Usable(s, f, Writable(f.mode)) || WriteMadeToFail(s, f)) return;
  const std::string line = ListLine(items);
  WriteBytes(s, f, line.data(), line.size());
}

// ---------------------------------------------------------------- directory

namespace {

// DOS wildcards: '*' any run, '?' any one character, ignoring case; a
// pattern ending in ".*" also matches a name without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return MatchesPattern(name, pattern.substr(0, pattern.size() - 2));
  size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<std::string> ListDirectory(std::string_view pattern) {
  if (pattern.find('\0') != std::string_view::npos) return {};
  std::string given(pattern);
  std::replace(given.begin(), given.end(), '\\', '/');
  std::string dir = ".";
  const size_t slash = given.rfind('/');
  if (slash != std::string::npos) {
    dir = slash == 0 ? "/" : DiskPath(given.substr(0, slash));
    given = given.substr(slash + 1);
  }
  if (given.empty()) given = "*.*";
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Dot names are never DOS names; this also hides our save temporaries.
    if (name.empty() || name[0] == '.') continue;
    // Matched as the programs see it, so the pattern they give means what it shows.
    const std::string listed = Utf8NameToCp437(name);
    if (!MatchesPattern(listed, given)) continue;
    struct stat st {};
    if (stat(JoinPath(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(listed);
  }
  closedir(d);
  std::sort(names.begin(), names.end(), NameBefore);
  return names;
}

}  // namespace surface
