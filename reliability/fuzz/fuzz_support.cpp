#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "reliability/fuzz/fuzz_target.h"
#include "surface/testing/program_run.h"

namespace fuzzing {

void EnterPrivateFolder(const std::string& tag) {
  // Lives until exit so that its destructor removes the folder then; a
  // fuzzer keeps running inputs in it for its whole life.
  static testing_support::ScratchFolder folder(tag);
  if (folder.path.empty() || chdir(folder.path.c_str()) != 0) {
    std::perror("cannot enter a private folder");
    std::abort();
  }
}

void WriteInputFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out.flush()), "the input file can be written");
}

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace fuzzing
