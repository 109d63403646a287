// A folder of its own in the temporary directory for a benchmark's files,
// removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

struct BenchFolder {
  std::string path;  // empty when the folder could not be made
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "surface-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace bench
