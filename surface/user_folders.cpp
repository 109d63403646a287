#include "surface/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "surface/paths.h"
#include "surface/surface.h"

namespace surface {

namespace {

std::string XdgFolder(const char* variable, std::string_view home_default, std::string_view program) {
  const char* named = std::getenv(variable);
  if (named && named[0] == '/') return JoinPath(named, program);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return JoinPath(JoinPath(home, home_default), program);
  return {};
}

}  // namespace

std::string DefaultStateFolder(std::string_view program) {
  return XdgFolder("XDG_STATE_HOME", ".local/state", program);
}

std::string DefaultConfigFolder(std::string_view program) { return XdgFolder("XDG_CONFIG_HOME", ".config", program); }

std::string DefaultCacheFolder(std::string_view name) { return XdgFolder("XDG_CACHE_HOME", ".cache", name); }

bool PrepareUserFolder(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "no folder named";
    return false;
  }
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = std::strerror(ENOTDIR);
    return false;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

std::string SettingsFilePlace(const Surface& s, std::string_view name) {
  if (s.config_dir.empty() || NameExists(name)) return std::string(name);
  std::string why;
  if (!PrepareUserFolder(s.config_dir, why)) return std::string(name);
  return JoinPath(s.config_dir, name);
}

}  // namespace surface
