// The command processor: a few DOS built-ins that must act on this process
// (cd, pause), everything else through /bin/sh with its output shown on the
// display as it arrives.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cerrno>
#include <string>

#include "surface/cp437.h"
#include "surface/surface.h"

extern char** environ;

namespace surface {

namespace {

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
  const std::string path = ResolvePath(name);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || chdir(path.c_str()) != 0)
    ShowLine(s, "Invalid directory");
}

// Runs the line with /bin/sh -c, output and errors shown as they come.
void RunShell(Surface& s, const std::string& line) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ReportError(s, errno == ENOMEM ? err::kOutOfMemory : err::kIllegalFunctionCall);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  // The command gets default signal handling whatever this process inherited.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string command = line;
  char* argv[] = {sh, dash_c, command.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, sh, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    ReportError(s, spawned == ENOMEM ? err::kOutOfMemory : err::kIllegalFunctionCall);
    return;
  }
  std::string pending;
  char buffer[4096];
  bool shell_ended = false;
  int status = 0;
  // Once the shell has ended, only what it left in the pipe (at most the
  // pipe's capacity) is still read.
  size_t drain_left = 0;
  for (;;) {
    // A job the command left running in the background ("prog &") may hold
    // the pipe open for as long as it likes; the command is done when the shell is.
    if (!shell_ended && waitpid(child, &status, WNOHANG) == child) {
      shell_ended = true;
      drain_left = 1 << 16;
    }
    // A quiet command still lets the window take its events now and then.
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, shell_ended ? 0 : 100) == 0) {
      if (shell_ended) break;
      if (s.front_end.tick) s.front_end.tick(s);
      continue;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ShowOutput(s, pending, std::string_view(buffer, static_cast<size_t>(n)));
    if (s.front_end.tick) s.front_end.tick(s);
    if (shell_ended) {
      if (drain_left <= static_cast<size_t>(n)) break;
      drain_left -= static_cast<size_t>(n);
    }
  }
  close(fds[0]);
  while (!shell_ended && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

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
