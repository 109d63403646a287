// The save journal and the writers' temporaries. A rewrite in place (a file
// with other hard links) cannot be made atomic by a rename, so its old
// contents go to a backup first and an entry naming target and backup is
// put on disk before the copy starts; it is dropped only after the copy has
// reached the disk. An entry whose writer is gone therefore means a copy cut
// off, and the backup goes back.
#include "surface/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "surface/paths.h"
#include "surface/surface.h"

namespace surface {

namespace {

constexpr std::string_view kEntryPrefix = "save-";
constexpr std::string_view kEntrySuffix = ".journal";
constexpr std::string_view kEntryHeader = "rewrite journal 1";

// When the process started, in clock ticks since boot (field 22 of its stat
// line): with the id, it tells a writer from a later process given its id.
// 0 when the process is not there.
unsigned long long StartTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  // The command name in parentheses may hold blanks; fields count from after it.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22 && (fields >> field); ++n) {
    if (n == 22) return std::strtoull(field.c_str(), nullptr, 10);
  }
  return 0;
}

bool ProcessRuns(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// The writer id in a temporary's name ".NAME.KIND.PID.XXXXXX", or 0.
pid_t WriterOfTemporary(std::string_view name, std::string_view kind) {
  constexpr size_t kUnique = 6;
  if (name.size() < 2 + kUnique || name.front() != '.') return 0;
  const size_t dot = name.size() - kUnique - 1;
  if (name[dot] != '.') return 0;
  const size_t pid_start = name.rfind('.', dot - 1);
  if (pid_start == std::string_view::npos || pid_start == 0) return 0;
  const std::string_view digits = name.substr(pid_start + 1, dot - pid_start - 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  const std::string marker = "." + std::string(kind);
  if (name.substr(0, pid_start).size() <= marker.size() || !name.substr(0, pid_start).ends_with(marker)) return 0;
  return static_cast<pid_t>(std::strtol(std::string(digits).c_str(), nullptr, 10));
}

// A path written with its length first, so that any byte a name may hold
// (a line break among them) reads back as it was.
void PutPath(std::string& out, std::string_view label, const std::string& path) {
  out += std::string(label) + " " + std::to_string(path.size()) + "\n" + path + "\n";
}

bool GetPath(std::istream& in, std::string_view label, std::string& path) {
  std::string word;
  size_t size = 0;
  if (!(in >> word >> size) || word != label || size > 4096 || in.get() != '\n') return false;
  path.assign(size, '\0');
  if (!in.read(path.data(), static_cast<std::streamsize>(size)) || in.get() != '\n') return false;
  return !path.empty() && path.front() == '/';
}

struct Entry {
  pid_t writer = 0;
  unsigned long long started = 0;
  std::string target;
  std::string backup;
};

bool ReadEntry(const std::string& path, Entry& e) {
  std::ifstream in(path, std::ios::binary);
  std::string header;
  if (!std::getline(in, header) || header != kEntryHeader) return false;
  std::string word;
  long long pid = 0;
  if (!(in >> word >> pid >> e.started) || word != "writer" || pid <= 0 || in.get() != '\n') return false;
  e.writer = static_cast<pid_t>(pid);
  return GetPath(in, "target", e.target) && GetPath(in, "backup", e.backup);
}

bool WriterGone(const Entry& e) { return !WriterRuns({e.writer, e.started}); }

// Copies the backup back over the target in place; 0 or the errno.
int PutBack(const Entry& e) {
  const int from = open(e.backup.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  const int to = open(e.target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  int result = to < 0 ? errno : CopyContents(from, to);
  if (to >= 0) close(to);
  close(from);
  return result;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  const std::string cwd = WorkingFolder();
  return cwd.empty() ? path : JoinPath(cwd, path);
}

}  // namespace

Writer ThisWriter() { return {getpid(), StartTimeOf(getpid())}; }

bool WriterRuns(const Writer& w) { return ProcessIdRuns(w.pid) && StartTimeOf(static_cast<pid_t>(w.pid)) == w.started; }

bool ProcessIdRuns(long pid) { return ProcessRuns(static_cast<pid_t>(pid)); }

int WriteWholeFileAtomically(const std::string& path, std::string_view bytes) {
  std::string part = WriterTemplate(path, "tmp");
  const int fd = mkostemp(part.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  for (size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) error = errno;
    if (put == 0) error = EIO;
    if (put > 0) done += static_cast<size_t>(put);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(part.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(part.c_str());
    return error;
  }
  SyncFolder(DirectoryOf(path));
  return 0;
}

int CopyContents(int from, int to, const std::function<int()>& after_piece) {
  std::vector<char> piece(size_t{64} << 10);
  off_t at = 0;
  for (;;) {
    const ssize_t got = pread(from, piece.data(), piece.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = pwrite(to, piece.data() + done, static_cast<size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
    at += got;
    if (after_piece) {
      if (const int e = after_piece()) return e;
    }
  }
  if (ftruncate(to, at) != 0) return errno;
  if (fsync(to) != 0) return errno;
  return 0;
}

std::string WriterTemplate(const std::string& target, std::string_view kind) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return dir + "." + base + "." + std::string(kind) + "." + std::to_string(getpid()) + ".XXXXXX";
}

void SweepLeftovers(Surface& s, const std::string& dir) {
  for (const std::string& swept : s.swept_folders) {
    if (swept == dir) return;
  }
  s.swept_folders.push_back(dir);
  for (const std::string& name : FolderEntries(dir)) {
    const pid_t writer = WriterOfTemporary(name, "tmp");
    if (writer == 0 || writer == getpid() || ProcessRuns(writer)) continue;
    const std::string path = JoinPath(dir, name);
    struct stat st {};
    // Only plain files of our own making; anything else with such a name is left alone.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
}

std::string BeginJournaledRewrite(const Surface& s, const std::string& target, const std::string& backup) {
  if (s.state_dir.empty()) return {};
  std::string text = std::string(kEntryHeader) + "\n";
  text += "writer " + std::to_string(getpid()) + " " + std::to_string(StartTimeOf(getpid())) + "\n";
  PutPath(text, "target", Absolute(target));
  PutPath(text, "backup", Absolute(backup));
  // Named after the writer and the backup's unique end, so each writer's entries never clash.
  const std::string entry = JoinPath(s.state_dir, std::string(kEntryPrefix) + std::to_string(getpid()) + "-" +
                                                      BaseOf(backup).substr(BaseOf(backup).size() - 6)) +
                            std::string(kEntrySuffix);
  if (WriteWholeFileAtomically(entry, text) != 0) return {};
  return entry;
}

void EndJournaledRewrite(const std::string& entry) {
  if (entry.empty()) return;
  unlink(entry.c_str());
  SyncFolder(DirectoryOf(entry));
}

std::vector<std::string> RecoverInterruptedSaves(const std::vector<std::string>& dirs) {
  std::vector<std::string> told;
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    for (const std::string& name : FolderEntries(dir)) {
      const std::string path = JoinPath(dir, name);
      // An entry cut off while it was written never started its copy.
      if (name.starts_with("." + std::string(kEntryPrefix))) {
        const size_t dash = name.find('-');
        const pid_t writer = static_cast<pid_t>(std::strtol(name.c_str() + dash + 1, nullptr, 10));
        if (!ProcessRuns(writer)) unlink(path.c_str());
        continue;
      }
      if (!name.starts_with(kEntryPrefix) || !name.ends_with(kEntrySuffix)) continue;
      Entry e;
      if (!ReadEntry(path, e)) {
        const std::string aside = path + std::string(kDamagedSuffix);
        rename(path.c_str(), aside.c_str());
        told.push_back("a damaged save journal entry was put aside as " + aside);
        continue;
      }
      if (!WriterGone(e)) continue;
      struct stat st {};
      if (lstat(e.backup.c_str(), &st) != 0) {
        // The backup goes only after the copy reached the disk: that save was complete.
        EndJournaledRewrite(path);
        continue;
      }
      if (const int err = PutBack(e)) {
        told.push_back("could not put back " + e.target + " from " + e.backup + " (" + std::strerror(err) +
                       "); both are left as they are");
        continue;
      }
      unlink(e.backup.c_str());
      SyncFolder(DirectoryOf(e.backup));
      EndJournaledRewrite(path);
      told.push_back("put back " + e.target + " as it was before a save that was cut off");
    }
  }
  return told;
}

}  // namespace surface
