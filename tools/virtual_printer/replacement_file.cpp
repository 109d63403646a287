// Output files written beside their name and renamed over it when whole.
#include "tools/virtual_printer/replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace lptview {

bool OpenReplacement(ReplacementFile& file, const std::string& path) {
  // One name per process: two viewers writing the same file never share one.
  file.path = path;
  file.temp = path + "." + std::to_string(getpid()) + ".part";
  const int fd = open(file.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  file.stream = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && !file.stream) {
    close(fd);
    std::remove(file.temp.c_str());
  }
  return file.stream != nullptr;
}

bool CommitReplacement(ReplacementFile& file, bool written) {
  if (!file.stream) return false;
  bool ok = written && std::fflush(file.stream) == 0 && fsync(fileno(file.stream)) == 0;
  ok = std::fclose(file.stream) == 0 && ok;
  file.stream = nullptr;
  ok = ok && std::rename(file.temp.c_str(), file.path.c_str()) == 0;
  if (!ok) std::remove(file.temp.c_str());
  return ok;
}

void DiscardReplacement(ReplacementFile& file) {
  if (!file.stream) return;
  std::fclose(file.stream);
  file.stream = nullptr;
  std::remove(file.temp.c_str());
}

}  // namespace lptview
