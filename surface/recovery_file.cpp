// Recovery files of unsaved work: when they are written, how they are laid
// out, and how the ones left behind are found at start.
#include "surface/recovery_file.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "surface/cp437.h"
#include "surface/paths.h"

namespace surface {

namespace {

constexpr double kQuietSeconds = 2;     // a copy this long after the last change
constexpr double kLongestSeconds = 30;  // and at least this often during continuous work
constexpr std::string_view kHeader = "recovery file 1";
constexpr std::string_view kSuffix = ".recovery";
// A name stays within what every file system takes; a longer folder keeps its end.
constexpr size_t kLongestFolderTag = 160;
// No copy is larger than the work it copies: a larger file is no recovery file.
constexpr size_t kLargestFile = size_t{16} << 20;

std::string FolderTag(const std::string& folder) {
  std::string tag = folder;
  std::replace(tag.begin(), tag.end(), '/', '%');
  if (tag.size() > kLongestFolderTag) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(AddToFingerprint(kFingerprintStart, folder)));
    tag = std::string(hash) + "~" + tag.substr(tag.size() - kLongestFolderTag);
  }
  return tag;
}

std::string NamePrefix(std::string_view program, const std::string& folder) {
  return std::string(program) + "-" + FolderTag(folder) + "-";
}

// The writer's id in a name "PREFIX-PID.recovery", or 0 when it is not one.
long WriterOfName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return 0;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

// The local date and the front end's time of day, for the header.
std::string MadeAt(Surface& s) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const long seconds = static_cast<long>(std::floor(TimeOfDay(s))) % 86400;
  char time[16];
  std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return std::string(date) + " " + time;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Reads "WORD" then the rest of the line.
bool TakeLine(std::string_view& bytes, std::string_view word, std::string& rest) {
  const size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string_view line = bytes.substr(0, end);
  if (!line.starts_with(word) || (line.size() > word.size() && line[word.size()] != ' ')) return false;
  rest = std::string(line.substr(std::min(line.size(), word.size() + 1)));
  bytes.remove_prefix(end + 1);
  return true;
}

bool TakeCount(std::string_view text, size_t& count) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  count = std::strtoul(std::string(text).c_str(), nullptr, 10);
  return true;
}

// `size` bytes and the line end after them.
bool TakeBytes(std::string_view& bytes, size_t size, std::string& out) {
  if (bytes.size() < size + 1 || bytes[size] != '\n') return false;
  out = std::string(bytes.substr(0, size));
  bytes.remove_prefix(size + 1);
  return true;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && bytes.size() <= kLargestFile;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

std::string PutAside(const std::string& path) {
  const std::string aside = path + std::string(kDamagedSuffix);
  if (rename(path.c_str(), aside.c_str()) != 0) {
    return "a damaged recovery file " + path + " could not be put aside (" + std::strerror(errno) + ")";
  }
  return "a damaged recovery file was put aside as " + aside;
}

bool Keeping(const Surface& s) { return s.work.fingerprint && !s.work.failed && !s.state_dir.empty(); }

bool HoldsUnsaved(const Surface& s) { return s.unsaved_work && s.unsaved_work(); }

void RemoveCopy(Surface& s) {
  if (!s.work.path.empty()) unlink(s.work.path.c_str());
  s.work.path.clear();
  s.work.changed_at = -1;
  s.work.pending_since = -1;
}

// Looks at the work at a key read: notes a change, or removes the copy of work no longer unsaved.
void LookAtWork(Surface& s) {
  WorkKeeping& w = s.work;
  if (!HoldsUnsaved(s)) {
    if (!w.path.empty()) RemoveCopy(s);
    w.changed_at = -1;
    w.pending_since = -1;
    w.seen_any = false;
    return;
  }
  const uint64_t now_seen = w.fingerprint();
  if (w.seen_any && now_seen == w.seen) return;
  w.seen = now_seen;
  w.seen_any = true;
  w.changed_at = TimeOfDay(s);
  if (w.pending_since < 0) w.pending_since = w.changed_at;
}

// Seconds until the copy is due (0: now); negative when none is.
double SecondsUntilCopy(Surface& s) {
  const WorkKeeping& w = s.work;
  if (w.changed_at < 0) return -1;
  const double quiet_left = kQuietSeconds - SecondsSince(s, w.changed_at);
  const double longest_left = kLongestSeconds - SecondsSince(s, w.pending_since);
  return std::max(0.0, std::min(quiet_left, longest_left));
}

}  // namespace

uint64_t AddToFingerprint(uint64_t h, std::string_view bytes) {
  constexpr uint64_t kPrime = 0x100000001b3ULL;
  size_t at = 0;
  // Eight bytes at a time: the whole picture is looked at on every key.
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * kPrime;
  return h;
}

const std::string* RecoveredWork::Part(std::string_view name) const {
  for (const RecoveryPart& part : parts) {
    if (part.name == name) return &part.bytes;
  }
  return nullptr;
}

void KeepWork(Surface& s, std::string_view program, std::function<uint64_t()> fingerprint,
              std::function<std::vector<RecoveryPart>()> contents) {
  s.work.fingerprint = std::move(fingerprint);
  s.work.contents = std::move(contents);
  s.work.program = std::string(program);
  s.work.folder = WorkingFolder();
  if (s.work.folder.empty()) s.work.failed = true;
}

std::string RecoveryFileBytes(std::string_view program, const std::string& folder, const Writer& writer,
                              std::string_view made_at, const std::vector<RecoveryPart>& parts) {
  std::string out = std::string(kHeader) + "\n";
  out += "program " + std::string(program) + "\n";
  out += "writer " + std::to_string(writer.pid) + " " + std::to_string(writer.started) + "\n";
  out += "folder " + std::to_string(folder.size()) + "\n" + folder + "\n";
  out += "made " + std::string(made_at) + "\n";
  for (const RecoveryPart& part : parts) {
    out += "part " + part.name + " " + std::to_string(part.bytes.size()) + "\n" + part.bytes + "\n";
  }
  out += "end " + Hex(AddToFingerprint(kFingerprintStart, out)) + "\n";
  return out;
}

bool ParseRecoveryFile(std::string_view bytes, RecoveredWork& work, Writer& writer) {
  const size_t end_at = bytes.rfind("end ");
  if (end_at == std::string_view::npos ||
      bytes.substr(end_at) != "end " + Hex(AddToFingerprint(kFingerprintStart, bytes.substr(0, end_at))) + "\n") {
    return false;
  }
  std::string_view rest = bytes.substr(0, end_at);
  std::string line;
  if (!TakeLine(rest, kHeader, line) || !line.empty()) return false;
  if (!TakeLine(rest, "program", work.program) || work.program.empty()) return false;
  if (!TakeLine(rest, "writer", line)) return false;
  {
    std::istringstream fields(line);
    if (!(fields >> writer.pid >> writer.started) || writer.pid <= 0) return false;
  }
  size_t size = 0;
  if (!TakeLine(rest, "folder", line) || !TakeCount(line, size) || !TakeBytes(rest, size, work.folder)) return false;
  if (!TakeLine(rest, "made", work.made_at)) return false;
  work.parts.clear();
  while (!rest.empty()) {
    if (!TakeLine(rest, "part", line)) return false;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0 || !TakeCount(line.substr(blank + 1), size)) return false;
    RecoveryPart part;
    part.name = line.substr(0, blank);
    if (!TakeBytes(rest, size, part.bytes)) return false;
    work.parts.push_back(std::move(part));
  }
  return true;
}

void WriteRecoveryCopy(Surface& s) {
  WorkKeeping& w = s.work;
  if (!Keeping(s) || !w.contents) return;
  if (w.path.empty())
    w.path = JoinPath(s.state_dir, NamePrefix(w.program, w.folder) + std::to_string(getpid())) + std::string(kSuffix);
  const std::string bytes = RecoveryFileBytes(w.program, w.folder, ThisWriter(), MadeAt(s), w.contents());
  w.seen = w.fingerprint();
  w.seen_any = true;
  w.changed_at = -1;
  w.pending_since = -1;
  if (const int error = WriteWholeFileAtomically(w.path, bytes)) {
    std::fprintf(stderr, "%s: cannot write the recovery file %s (%s); going on without recovery files\n",
                 w.program.c_str(), w.path.c_str(), std::strerror(error));
    w.failed = true;
    w.path.clear();
  }
}

Input WaitInputKeepingWork(Surface& s) {
  if (!Keeping(s)) return WaitInput(s);
  LookAtWork(s);
  for (;;) {
    const double left = SecondsUntilCopy(s);
    if (left < 0) return WaitInput(s);
    if (left > 0) {
      Input in = WaitInputFor(s, left);
      if (in.mouse || !in.key.empty()) return in;
      continue;
    }
    // Due: written only while nothing waits, so that no key waits for it.
    Input in = PollInput(s);
    if (in.mouse || !in.key.empty()) return in;
    WriteRecoveryCopy(s);
    if (!Keeping(s)) return WaitInput(s);
  }
}

KeyString WaitKeyKeepingWork(Surface& s) {
  for (;;) {
    Input in = WaitInputKeepingWork(s);
    if (!in.mouse) return std::move(in.key);
  }
}

void DropRecoveryCopy(Surface& s) { RemoveCopy(s); }

std::vector<RecoveredWork> FindRecoveredWork(const Surface& s, std::string_view program, const std::string& folder,
                                             std::vector<std::string>& told) {
  std::vector<RecoveredWork> found;
  if (s.state_dir.empty() || folder.empty()) return found;
  const std::string prefix = NamePrefix(program, folder);
  std::vector<std::string> names = FolderEntries(s.state_dir);
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, RecoveredWork>> dated;
  for (const std::string& name : names) {
    const long pid = WriterOfName(name, prefix);
    if (pid == 0 || pid == getpid()) continue;
    const std::string path = JoinPath(s.state_dir, name);
    RecoveredWork work;
    Writer writer;
    std::string bytes;
    const bool whole = ReadWhole(path, bytes) && ParseRecoveryFile(bytes, work, writer);
    if (!whole) {
      // A damaged file of a program still running may be one it is replacing right now.
      if (ProcessIdRuns(pid)) continue;
      told.push_back(PutAside(path));
      continue;
    }
    if (work.program != program || work.folder != folder || WriterRuns(writer)) continue;
    work.path = path;
    dated.emplace_back(work.made_at, std::move(work));
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [made, work] : dated) found.push_back(std::move(work));
  return found;
}

void RemoveRecoveredWork(const RecoveredWork& work) {
  if (!work.path.empty()) unlink(work.path.c_str());
}

std::vector<std::string> RecoveryQuestionLines(const RecoveredWork& work, size_t width) {
  const std::string lead = "Folder: ";
  std::string folder = Utf8NameToCp437(work.folder);
  const size_t room = std::max<size_t>(width, lead.size() + 8) - lead.size();
  if (folder.size() > room) folder = "..." + folder.substr(folder.size() - (room - 3));
  const size_t blank = work.made_at.find(' ');
  const std::string date = work.made_at.substr(0, blank);
  const std::string time = blank == std::string::npos ? "" : work.made_at.substr(blank + 1);
  return {lead + folder, date == Today() ? "Copy made today at " + time : "Copy made on " + date + " at " + time};
}

std::string PutRecoveredWorkAside(const RecoveredWork& work) { return PutAside(work.path); }

}  // namespace surface
