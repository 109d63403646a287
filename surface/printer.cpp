// The printer channel "LPT1:" on a file, a device or a command's input.
// It opens lazily at the first write and closes after any failure, so a
// printer switched back on works at the next try.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "surface/surface.h"

namespace surface {

namespace {

// A write into a pipe whose command has gone must fail with EPIPE, not end
// the program; the disposition is restored afterwards so that commands we
// start later still get the default one.
struct IgnoreBrokenPipe {
  struct sigaction old {};
  IgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
  }
  ~IgnoreBrokenPipe() { sigaction(SIGPIPE, &old, nullptr); }
  IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
  IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;
};

int DeviceErrorFromErrno(int e) {
  switch (e) {
    case EPIPE: return err::kDeviceFault;
    case ENOSPC: return err::kOutOfPaper;
    default: return err::kDeviceIoError;
  }
}

// Closes the stream; for a pipe, returns whether the command ended well.
bool CloseStream(PrinterChannel& p) {
  if (!p.stream) return true;
  std::FILE* stream = p.stream;
  const bool pipe = p.is_pipe;
  p.stream = nullptr;
  p.is_pipe = false;
  if (!pipe) return std::fclose(stream) == 0;
  IgnoreBrokenPipe guard;  // pclose flushes what is left
  const int status = pclose(stream);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Opens a file or device for appending without waiting: a FIFO that nobody
// reads fails at once (ENXIO) instead of freezing the program, and counts as
// a printer that is not there. Once open, writes block as a printer's do.
std::FILE* OpenAppending(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = fdopen(fd, "a");
  if (!stream) close(fd);
  return stream;
}

bool OpenChannel(Surface& s) {
  PrinterChannel& p = s.printer;
  const std::string& dest = p.destination;
  if (!dest.empty() && dest[0] == '|') {
    const std::string command = dest.substr(1);
    if (command.find_first_not_of(" \t") != std::string::npos) p.stream = popen(command.c_str(), "we");
    p.is_pipe = p.stream != nullptr;
  } else if (!dest.empty() && dest.find('\0') == std::string::npos) {
    p.stream = OpenAppending(ResolvePath(dest));
  }
  if (p.stream) return true;
  ReportError(s, err::kDeviceUnavailable);
  return false;
}

bool Put(std::FILE* stream, const char* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, stream) == size;
}

}  // namespace

void SetPrinterDestination(Surface& s, std::string_view destination) {
  if (destination.empty()) return;
  CloseStream(s.printer);
  s.printer.destination = std::string(destination);
}

bool PrinterWrite(Surface& s, std::string_view bytes) {
  PrinterChannel& p = s.printer;
  if (!p.stream && !OpenChannel(s)) return false;
  IgnoreBrokenPipe guard;
  errno = 0;
  bool ok = true;
  size_t start = 0;
  // Each line end goes out at once, so a line printer prints while we work.
  while (ok && start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      ok = Put(p.stream, bytes.data() + start, bytes.size() - start);
      break;
    }
    ok = Put(p.stream, bytes.data() + start, end - start + 1);
    if (ok && bytes[end] == '\r') ok = Put(p.stream, "\n", 1);
    if (ok) ok = std::fflush(p.stream) == 0;
    start = end + 1;
  }
  if (ok) return true;
  const int e = errno ? errno : EIO;
  CloseStream(p);
  ReportError(s, DeviceErrorFromErrno(e));
  return false;
}

void PrinterClose(Surface& s) {
  if (!s.printer.stream) return;
  const bool pipe = s.printer.is_pipe;
  errno = 0;
  if (CloseStream(s.printer)) return;
  // A command that failed (or a last flush that did) lost the printout.
  ReportError(s, pipe ? err::kDeviceFault : DeviceErrorFromErrno(errno ? errno : EIO));
}

}  // namespace surface
