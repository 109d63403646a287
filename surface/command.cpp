// The command processor: a few DOS built-ins that must act on this process
// (cd, pause), everything else through /bin/sh with its output shown on the
// display as it arrives and the keyboard as its input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <string>
#include <utility>

#include "surface/cp437.h"
#include "surface/surface.h"

extern char** environ;

namespace surface {

namespace {

using Clock = std::chrono::steady_clock;

// Keys reach a command only once it has run this long: one that ends at once
// leaves every key typed ahead, and every step of a key script, to whatever
// reads after it, as it always did.
constexpr auto kKeyboardDelay = std::chrono::milliseconds(500);
// After Ctrl+C or Ctrl+Break, how long the command has to end before it is killed.
constexpr auto kInterruptGrace = std::chrono::seconds(1);
// How long one round waits for output before it looks at the keys.
constexpr int kRoundMs = 10;
constexpr double kRoundSeconds = kRoundMs / 1000.0;
// What a command that does not read may be sent before more lines wait here.
constexpr size_t kMaxQueuedInput = size_t{64} << 10;
constexpr size_t kMaxTypedLine = 4096;
// Once the shell has ended, only what it left in the pipe (at most the pipe's
// capacity) is still read.
constexpr size_t kDrainBytes = size_t{1} << 16;

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;

// Ctrl+Break puts NUL + scan code 0 in the PC keyboard's buffer.
bool IsBreakKey(const KeyString& key) { return key == ExtendedKey(scan::kCtrlBreak); }
bool IsInterruptKey(const KeyString& key) { return key == KeyString(1, kCtrlC) || IsBreakKey(key); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int Columns(const Surface& s) { return std::clamp(s.cols, 1, kMaxTextCols); }

// ---------------------------------------------------------------- output

// Bytes a UTF-8 sequence starting with `lead` takes (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Shows command output: UTF-8 in, CP437 on the display. `pending` holds an
// incomplete sequence left at the end of the previous chunk.
void ShowOutput(Surface& s, std::string& pending, std::string_view chunk) {
  std::string bytes = pending + std::string(chunk);
  pending.clear();
  // Keep a sequence cut off at the end of the chunk for the next one.
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) != 0x80) {
      if (SequenceLength(c) > back) {
        pending = bytes.substr(bytes.size() - back);
        bytes.resize(bytes.size() - back);
      }
      break;
    }
  }
  std::string run;
  auto flush = [&] {
    if (!run.empty()) WriteText(s, run);
    run.clear();
  };
  size_t pos = 0;
  while (pos < bytes.size()) {
    const char32_t c = DecodeUtf8(bytes, pos);
    if (c == U'\n') {
      flush();
      WriteText(s, "", true);
    } else if (c == U'\t') {
      flush();
      const int column = CursorColumn(s) - 1;
      WriteText(s, std::string(static_cast<size_t>(8 - column % 8), ' '));
    } else if (c < 32 || c == 127) {
      // CR and other controls have no place on the display.
    } else {
      const int code = UnicodeToCp437(c);
      if (code > 0) run.push_back(static_cast<char>(code));
    }
  }
  flush();
}

void ShowLine(Surface& s, std::string_view text) {
  std::string pending;
  ShowOutput(s, pending, text);
  WriteText(s, "", true);
}

// ---------------------------------------------------------------- built-ins

void PrintDirectory(Surface& s) {
  std::string dir(4096, '\0');
  while (!getcwd(dir.data(), dir.size())) {
    if (errno != ERANGE) {
      ShowLine(s, "Invalid directory");
      return;
    }
    dir.resize(dir.size() * 2);
  }
  dir.resize(dir.find('\0'));
  ShowLine(s, dir);
}

void ChangeDirectory(Surface& s, std::string_view name) {
  const std::string path = DiskPath(name);
  struct stat st {};
  if (name.find('\0') != std::string_view::npos || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      chdir(path.c_str()) != 0)
    ShowLine(s, "Invalid directory");
}

// ---------------------------------------------------------------- file descriptors

// A file descriptor closed when it goes, so that no way out of a command,
// a failing one included, leaves one open.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  int get() const { return fd_; }  // -1 when closed
  bool open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A pipe's two ends, closed on exec; false, with errno set, when the system has none to give.
bool OpenPipe(FileDescriptor& read_end, FileDescriptor& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end = FileDescriptor(fds[0]);
  write_end = FileDescriptor(fds[1]);
  return true;
}

// ---------------------------------------------------------------- keyboard input

// What the keyboard gives a running command, as a line-at-a-time terminal
// would: the line being typed is shown after the output (taken away before
// more output and put back after it, so output never lands inside it) and
// sent with Enter; keys the command never took are handed back at its end,
// so that they reach whatever reads next, as keys typed ahead always did.
struct CommandInput {
  FileDescriptor fd;  // our end of the command's input; closed once that has ended
  std::string line;   // typed, not sent yet (CP437)
  // Where the typed line is shown, and how many of its characters are.
  int echo_row = 0;
  int echo_col = 0;
  size_t echo_shown = 0;
  std::string queued;                             // bytes sent that the pipe has not taken yet
  std::deque<std::pair<KeyString, size_t>> sent;  // keys sent, and the bytes each became
  std::deque<KeyString> kept;                     // keys for whatever reads after the command
  bool interrupted = false;
  // Once no key can come again, our end is closed so that the command sees
  // the end of its input; this read end of the same pipe still tells what it
  // left unread.
  FileDescriptor unread_probe;
};

void HideEcho(Surface& s, CommandInput& in) {
  if (in.echo_shown == 0) return;
  s.row = in.echo_row;
  s.col = in.echo_col;
  WriteText(s, std::string(in.echo_shown, ' '));
  s.row = in.echo_row;
  s.col = in.echo_col;
  in.echo_shown = 0;
}

// Shows the typed line at the text position, as much of its end as fits on
// the row: it must never scroll, or taking it away again could not undo it.
void ShowEcho(Surface& s, CommandInput& in) {
  if (in.line.empty()) return;
  const int room = Columns(s) - s.col + 1;
  if (room <= 0) return;
  const size_t shown = std::min(in.line.size(), static_cast<size_t>(room));
  in.echo_row = s.row;
  in.echo_col = s.col;
  WriteText(s, std::string_view(in.line).substr(in.line.size() - shown));
  in.echo_shown = shown;
}

// A write that a command which closed its input answers with EPIPE, never
// with a SIGPIPE, which would end the program.
ssize_t WriteWithoutBrokenPipe(int fd, const char* data, size_t size) {
  sigset_t pipe_signal, old;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old);
  const ssize_t n = write(fd, data, size);
  const int e = errno;
  if (n < 0 && e == EPIPE) {
    const timespec none{};
    while (sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = e;
  return n;
}

// The keys sent that the command has not read, oldest first; forgets all sent.
std::deque<KeyString> TakeUnread(CommandInput& in) {
  int in_pipe = 0;
  const int pipe_fd = in.fd.open() ? in.fd.get() : in.unread_probe.get();
  if (pipe_fd < 0 || ioctl(pipe_fd, FIONREAD, &in_pipe) != 0) in_pipe = 0;
  size_t unread = in.queued.size() + static_cast<size_t>(std::max(in_pipe, 0));
  std::deque<KeyString> keys;
  // A key whose bytes were read in part counts as read.
  while (!in.sent.empty() && in.sent.back().second <= unread) {
    unread -= in.sent.back().second;
    keys.push_front(std::move(in.sent.back().first));
    in.sent.pop_back();
  }
  in.sent.clear();
  in.queued.clear();
  return keys;
}

// The command's input ends: nothing more is sent. `hand_back` keeps for the
// next reader the keys the command has not taken (a command that stopped
// reading); otherwise they are dropped (Ctrl+C) or stay in the pipe for the
// command to read before its end of input (Ctrl+Z).
void EndInput(Surface& s, CommandInput& in, bool hand_back) {
  if (!in.fd.open() && !in.unread_probe.open()) return;
  HideEcho(s, in);
  if (hand_back) {
    std::deque<KeyString> keys = TakeUnread(in);
    for (const char c : in.line) keys.push_back(KeyString(1, c));
    in.kept.insert(in.kept.begin(), keys.begin(), keys.end());
  }
  in.line.clear();
  in.sent.clear();
  in.queued.clear();
  in.fd.Close();
  in.unread_probe.Close();
}

// Gives the pipe what it takes now; a command that no longer reads ends the input.
void FlushInput(Surface& s, CommandInput& in) {
  while (in.fd.open() && !in.queued.empty()) {
    const ssize_t n = WriteWithoutBrokenPipe(in.fd.get(), in.queued.data(), in.queued.size());
    if (n > 0) {
      in.queued.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    EndInput(s, in, true);
  }
}

// No key can ever come again (a key script is used up): the command's input
// ends as Ctrl+Z would end it, so a command waiting for a line ends instead
// of waiting for ever. What was typed or sent and not read is still handed
// back when the command is over, as at any other end.
void EndKeyboard(Surface& s, CommandInput& in) {
  if (!in.fd.open()) return;
  FlushInput(s, in);
  if (!in.fd.open()) return;
  const std::string self = "/proc/self/fd/" + std::to_string(in.fd.get());
  in.unread_probe = FileDescriptor(open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  in.fd.Close();
}

// Sends the typed line, with a line end unless the input ends after it.
void SendLine(Surface& s, CommandInput& in, bool line_end) {
  std::deque<std::pair<KeyString, size_t>> keys;
  std::string bytes;
  for (const char c : in.line) {
    const std::string utf8 = Cp437LineToUtf8(std::string_view(&c, 1));
    keys.emplace_back(KeyString(1, c), utf8.size());
    bytes += utf8;
  }
  if (line_end) {
    keys.emplace_back(KeyString(1, kEnter), 1);
    bytes += '\n';
  }
  if (in.queued.size() + bytes.size() > kMaxQueuedInput) {
    // The command is not reading: this line and what it did not take wait
    // for whatever reads after it.
    EndInput(s, in, true);
    if (line_end) in.kept.push_back(KeyString(1, kEnter));
    return;
  }
  in.line.clear();
  in.queued += bytes;
  in.sent.insert(in.sent.end(), keys.begin(), keys.end());
  FlushInput(s, in);
}

// Ctrl+C and Ctrl+Break: SIGINT to the command's process group, as a
// terminal sends it; what was typed for it is dropped, as a terminal drops it.
void Interrupt(Surface& s, CommandInput& in, pid_t group) {
  EndInput(s, in, false);
  WriteText(s, "^C", true);
  in.interrupted = true;
  kill(-group, SIGINT);
}

// One key typed while the command runs.
void TypeKey(Surface& s, CommandInput& in, const KeyString& key, pid_t group) {
  if (IsInterruptKey(key)) {
    // A second one does not wait for the command to give in.
    if (in.interrupted) {
      kill(-group, SIGKILL);
    } else {
      Interrupt(s, in, group);
    }
    return;
  }
  if (!in.fd.open()) {
    in.kept.push_back(key);
    return;
  }
  if (key.size() != 1) return;  // extended keys have no text
  const char c = key[0];
  if (c == kEnter || c == kCtrlZ) {
    HideEcho(s, in);
    WriteText(s, in.line);
    if (c == kCtrlZ) WriteText(s, "^Z");
    WriteText(s, "", true);
    SendLine(s, in, c == kEnter);
    if (c == kCtrlZ) EndInput(s, in, false);
  } else if (c == kBackspace) {
    if (in.line.empty()) return;
    HideEcho(s, in);
    in.line.pop_back();
    ShowEcho(s, in);
  } else if (static_cast<uint8_t>(c) >= 32 && in.line.size() < kMaxTypedLine) {
    HideEcho(s, in);
    in.line += c;
    ShowEcho(s, in);
  }
}

// ---------------------------------------------------------------- running

// Starts /bin/sh -c LINE in a session of its own (so Ctrl+C can reach its
// whole process group, and nothing it starts can wait on our terminal), with
// `input` as its standard input and `output` as its standard output and
// error. 0 or the error of posix_spawn.
int SpawnShell(const std::string& line, int input, int output, pid_t& child) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, output, 2);
  // The command gets default signal handling and no blocked signals whatever
  // this process inherited, so that Ctrl+C ends it as it would at a terminal.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  // The system reads its command lines in UTF-8.
  std::string command = Cp437LineToUtf8(line);
  char* argv[] = {sh, dash_c, command.data(), nullptr};
  const int spawned = posix_spawn(&child, sh, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return spawned;
}

// True once the shell has ended; it is left a zombie, so that its process
// group cannot be taken by another process before we are done with it.
// A child we cannot wait for (this process set SIGCHLD to be ignored, so the
// system reaped it) has ended too.
bool ShellEnded(pid_t child) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == child;
}

// Hands the keys the command did not take back to the front of the buffer.
void HandBackKeys(Surface& s, CommandInput& in) {
  EndInput(s, in, true);
  s.keys.insert(s.keys.begin(), in.kept.begin(), in.kept.end());
  in.kept.clear();
}

#ifdef __EMSCRIPTEN__
// A web page has no system to run commands on: the command processor says so.
void RunShell(Surface& s, const std::string&) { WriteText(s, "Commands cannot be run in a web page.", true); }
#else
// A shell being run: its process, our end of its output and what the
// output has left unshown, and where the run has got to.
struct ShellRun {
  pid_t child = -1;
  FileDescriptor output;  // closed once every writer has closed it
  std::string pending;    // the start of a character the output has not finished
  bool ended = false;
  size_t drain_left = 0;  // once ended, what is still read of what it left in the pipe
  Clock::time_point started{};
  Clock::time_point interrupted_at{};
  bool killed = false;
};

void ReportStartFailure(Surface& s, int error) {
  ReportError(s, error == ENOMEM ? err::kOutOfMemory : err::kIllegalFunctionCall);
}

// Starts the shell with a pipe for its input and one for its output and
// errors; false, with the error reported, when it could not be started.
bool StartShell(Surface& s, const std::string& line, ShellRun& run, CommandInput& in) {
  FileDescriptor output_read, output_write, input_read, input_write;
  if (!OpenPipe(output_read, output_write) || !OpenPipe(input_read, input_write)) {
    ReportStartFailure(s, errno);
    return false;
  }
  // A command that does not read must never make us wait to write.
  fcntl(input_write.get(), F_SETFL, fcntl(input_write.get(), F_GETFL) | O_NONBLOCK);
  const int spawned = SpawnShell(line, input_read.get(), output_write.get(), run.child);
  // The shell's own ends close here, so that the output ends when its last writer does.
  input_read.Close();
  output_write.Close();
  if (spawned != 0) {
    ReportStartFailure(s, spawned);
    return false;
  }
  run.started = Clock::now();
  run.output = std::move(output_read);
  in.fd = std::move(input_write);
  return true;
}

// Notes the shell's end once it has come. A job the command left running in
// the background ("prog &") may hold the pipe open for as long as it likes;
// the command is done when the shell is.
void NoteShellEnd(ShellRun& run, const CommandInput& in) {
  if (run.ended || !ShellEnded(run.child)) return;
  run.ended = true;
  run.drain_left = kDrainBytes;
  // What ignored the interrupt goes with the shell.
  if (in.interrupted) kill(-run.child, SIGKILL);
  int status = 0;
  while (waitpid(run.child, &status, 0) < 0 && errno == EINTR) {
  }
}

// What one round of output left to do.
struct OutputRound {
  bool over = false;   // the run is done
  bool again = false;  // start the next round without the keyboard
  bool quiet = false;  // no output came in the round's wait
};

// Waits up to one round for output (not at all once the shell has ended) and
// shows what came.
OutputRound ShowOutputRound(Surface& s, ShellRun& run, CommandInput& in) {
  pollfd ready{run.output.get(), POLLIN, 0};
  const int got_ready = poll(&ready, 1, run.ended ? 0 : kRoundMs);
  if (got_ready > 0) {
    char buffer[4096];
    const ssize_t n = read(run.output.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return {.again = true};
    if (n <= 0) {
      // Every writer has closed the output; the shell may still be running.
      run.output.Close();
      return {.again = true};
    }
    HideEcho(s, in);
    ShowOutput(s, run.pending, std::string_view(buffer, static_cast<size_t>(n)));
    ShowEcho(s, in);
    if (s.front_end.tick) s.front_end.tick(s);
    if (run.ended) {
      if (run.drain_left <= static_cast<size_t>(n)) return {.over = true};
      run.drain_left -= static_cast<size_t>(n);
    }
  } else if (run.ended) {
    return {.over = true};
  }
  return {.again = run.ended, .quiet = got_ready == 0};
}

// One round of the keyboard while the shell runs: the interrupt's grace, then
// one key for the command, as fast as anyone types, so that a key script's
// steps come one at a time while the command runs.
void KeyboardRound(Surface& s, ShellRun& run, CommandInput& in, bool quiet) {
  const Clock::time_point now = Clock::now();
  if (in.interrupted && !run.killed && now - run.interrupted_at >= kInterruptGrace) {
    kill(-run.child, SIGKILL);
    run.killed = true;
  }
  if (now - run.started < kKeyboardDelay) {
    // A quiet command still lets the window take its events now and then.
    if (quiet && s.front_end.tick) s.front_end.tick(s);
    return;
  }
  const KeyString key = PollKey(s);
  if (!key.empty()) {
    const bool first_interrupt = IsInterruptKey(key) && !in.interrupted;
    TypeKey(s, in, key, run.child);
    if (first_interrupt) run.interrupted_at = Clock::now();
  } else if (quiet && s.front_end.wait) {
    s.front_end.wait(s, kRoundSeconds);
  } else if (quiet && s.front_end.tick) {
    s.front_end.tick(s);
  }
  FlushInput(s, in);
}

// Runs the line with /bin/sh -c, output and errors shown as they come, the
// keys as its input.
void RunShell(Surface& s, const std::string& line) {
  ShellRun run;
  CommandInput in;
  if (!StartShell(s, line, run, in)) return;
  for (;;) {
    NoteShellEnd(run, in);
    if (run.ended && !run.output.open()) break;
    if (s.front_end.keys_used_up && s.front_end.keys_used_up(s)) EndKeyboard(s, in);
    const OutputRound round = ShowOutputRound(s, run, in);
    if (round.over) break;
    if (!round.again) KeyboardRound(s, run, in, round.quiet);
  }
  run.output.Close();
  HandBackKeys(s, in);
}
#endif

}  // namespace

void RunCommand(Surface& s, std::string_view command_line) {
  const std::string_view line = Trim(command_line);
  if (line.empty()) return;
  const std::string lower = Lower(line);
  if (lower == "cd" || lower == "chdir") {
    PrintDirectory(s);
    return;
  }
  // DOS also takes "cd.." and "cd\" without a blank.
  for (const std::string_view verb : {std::string_view("chdir"), std::string_view("cd")}) {
    if (lower.starts_with(verb) && lower.size() > verb.size() &&
        std::string_view(" \t./\\").find(lower[verb.size()]) != std::string_view::npos) {
      ChangeDirectory(s, Trim(line.substr(verb.size())));
      return;
    }
  }
  if (lower == "pause") {
    WriteText(s, "Press any key to continue . . .");
    WaitKeys(s);
    WriteText(s, "", true);
    return;
  }
  RunShell(s, std::string(line));
}

}  // namespace surface
