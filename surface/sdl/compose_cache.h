// libX11 compiles the locale's whole Compose table (what makes dead keys and
// the Compose key give accented letters) each time a window's input method
// opens, about a third of the window's start, unless it is told of a folder
// to keep the compiled table in; it then maps the table from there on later
// starts. It keeps none for root.
#pragma once

#include <sys/types.h>

#include <string>

namespace surface {

// The folder the compiled table is kept in: the cache folder's
// kalmoth-rondely/compose; empty without a home or cache folder.
std::string ComposeCacheFolder();

// Names the folder to libX11 (XCOMPOSECACHE) for this start, making it when
// needed. Leaves the environment alone and returns false where the user's own
// choice stands (XCOMPOSECACHE named, or a ~/.compose-cache folder, which
// libX11 uses by itself), for root (`euid` 0), and when the folder cannot be
// made: the table is then compiled as before and the start goes on. True when
// the variable was set; the caller takes it back once the input method is
// open, so that programs started from the window find the environment as it was.
bool NameComposeCache(uid_t euid);

}  // namespace surface
