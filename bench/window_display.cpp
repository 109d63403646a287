#include "bench/window_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

namespace {

struct VirtualServer {
  pid_t pid = -1;
  bool ready = false;
  VirtualServer() {
    if (std::getenv("DISPLAY")) {
      ready = true;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 3);
      // Without -noreset the server starts itself afresh whenever its last
      // client leaves, which a desktop (its window manager connected) never
      // does: each start after the last one ended would wait about 20 ms for it.
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      std::fprintf(stderr, "no display and Xvfb did not start: the window figures are left out\n");
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready = true;
  }
  ~VirtualServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

}  // namespace

bool EnsureWindowDisplay() {
  static VirtualServer server;
  return server.ready;
}

}  // namespace bench
