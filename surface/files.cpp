// Placeholder bodies: replaced by the real file layer.
#include "surface/surface.h"

namespace surface {

std::string ResolvePath(std::string_view name) { return std::string(name); }
bool FileExists(std::string_view) { return false; }
bool OpenFile(Surface& s, DosFile&, std::string_view, FileMode, int) {
  ReportError(s, err::kFileNotFound);
  return false;
}
void CloseFile(Surface&, DosFile&) {}
void DiscardFile(DosFile&) {}
void GetRecord(Surface&, DosFile&, int64_t, std::span<uint8_t>) {}
void PutRecord(Surface&, DosFile&, int64_t, std::span<const uint8_t>) {}
int64_t FileLength(Surface&, DosFile&) { return 0; }
void DeleteFile(Surface&, std::string_view) {}
bool AtEndOfFile(Surface&, DosFile&) { return true; }
std::string ReadFileLine(Surface&, DosFile&) { return {}; }
std::string ReadItem(Surface&, DosFile&) { return {}; }
double ReadNumberItem(Surface&, DosFile&) { return 0; }
void WriteFileText(Surface&, DosFile&, std::string_view) {}
void WriteFileLine(Surface&, DosFile&, std::string_view) {}
void WriteItems(Surface&, DosFile&, std::span<const ListItem>) {}
std::vector<std::string> ListDirectory(std::string_view) { return {}; }

}  // namespace surface
