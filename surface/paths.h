// Path texts and folders as the file layer, the save journal, the recovery
// files and the user folders all need them: one spelling of each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace surface {

// What a damaged file of the state folder is renamed to (a recovery copy, a
// journal entry), so that it is never read again and never lost.
inline constexpr std::string_view kDamagedSuffix = ".damaged";

// `dir` and `name` with one slash between (just `name` when `dir` is empty).
std::string JoinPath(std::string_view dir, std::string_view name);
// The folder part of a path: "." without a slash, "/" for a name at the root.
std::string DirectoryOf(const std::string& path);
// The name after the last slash.
std::string BaseOf(const std::string& path);
// The current folder, absolute; empty when it cannot be told.
std::string WorkingFolder();
// Every name in the folder ("." and ".." included); none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& dir);
// Waits for the disk to hold the folder's entries (a rename or a new file in
// it). Nothing is reported: a folder that cannot be opened is left as it is.
void SyncFolder(const std::string& dir);

}  // namespace surface
