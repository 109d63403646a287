// Output files written beside their name and renamed over it only when
// whole, so that nobody ever finds half a page or half a document under it.
#pragma once

#include <cstdio>
#include <string>

namespace lptview {

struct ReplacementFile {
  std::string path;  // the name it will have
  std::string temp;  // where it is written meanwhile
  std::FILE* stream = nullptr;
};

// Opens a new file beside `path` for writing; false (nothing made) when it cannot.
bool OpenReplacement(ReplacementFile& file, const std::string& path);

// Flushes and syncs the file and renames it over `path`. False when any of
// that failed, or when `written` says the writer failed; the new file is then
// removed and whatever stood under `path` stays as it was.
bool CommitReplacement(ReplacementFile& file, bool written);

// Closes and removes a file not to be kept; nothing when none is open.
void DiscardReplacement(ReplacementFile& file);

}  // namespace lptview
