#include "editor/name_lookup.h"

#include <filesystem>
#include <system_error>

#include "surface/files.h"

namespace editor {

bool IsNewFileName(std::string_view name) {
  if (name.empty()) return false;
  const std::filesystem::path path = surface::ResolvePath(name);
  std::error_code ec;
  if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::not_found) return false;
  // A folder that is not there (or a file used as one) is a bad path, not a new file.
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() || std::filesystem::is_directory(folder, ec);
}

bool IsPlainFile(std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(surface::ResolvePath(name), ec));
}

}  // namespace editor
