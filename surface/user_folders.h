// The folders where Linux keeps a user's settings, state and caches, as the XDG base
// directory rules name them. Only the window uses them: headless runs keep
// their settings in the current folder and state only where told, so that
// scripts and tests never touch the user's home.
#pragma once

#include <string>
#include <string_view>

namespace surface {

struct Surface;

// $XDG_STATE_HOME/PROGRAM, else $HOME/.local/state/PROGRAM; empty when
// neither variable names a folder (a relative path in one is ignored).
std::string DefaultStateFolder(std::string_view program);
// $XDG_CONFIG_HOME/PROGRAM, else $HOME/.config/PROGRAM; empty likewise.
std::string DefaultConfigFolder(std::string_view program);
// $XDG_CACHE_HOME/NAME, else $HOME/.cache/NAME; empty likewise.
std::string DefaultCacheFolder(std::string_view name);

// Makes the folder (and its parents) if needed, private to the user. False
// with `error` set to the system's reason when it cannot be made or written.
bool PrepareUserFolder(const std::string& dir, std::string& error);

// Where a program's settings file `name` is read and written back: the
// current folder when the file is there (or the program has no settings
// folder, as in headless runs), else the settings folder, made when needed
// (the current folder again when it cannot be). Decided once at start, so
// that a later change of folder does not move the file.
std::string SettingsFilePlace(const Surface& s, std::string_view name);

}  // namespace surface
