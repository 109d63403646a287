#include "surface/sdl/compose_cache.h"

#include <sys/stat.h>

#include <cstdlib>

#include "surface/paths.h"
#include "surface/user_folders.h"

namespace surface {

std::string ComposeCacheFolder() {
  const std::string folder = DefaultCacheFolder("kalmoth-rondely");
  return folder.empty() ? folder : JoinPath(folder, "compose");
}

bool NameComposeCache(uid_t euid) {
  if (euid == 0 || std::getenv("XCOMPOSECACHE")) return false;
  const char* home = std::getenv("HOME");
  struct stat st {};
  if (home && *home && stat(JoinPath(home, ".compose-cache").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  const std::string folder = ComposeCacheFolder();
  std::string why;
  if (!PrepareUserFolder(folder, why)) return false;
  return setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}

}  // namespace surface
