#include "surface/desktop_clipboard.h"

#include <utility>

namespace surface {

bool HasDesktopClipboard(const Surface& s) {
  return s.front_end.put_on_desktop_clipboard && s.front_end.take_from_desktop_clipboard;
}

bool PutOnDesktopClipboard(Surface& s, const std::string& type, std::vector<uint8_t> bytes) {
  if (!s.front_end.put_on_desktop_clipboard) return false;
  return s.front_end.put_on_desktop_clipboard(s, type, std::move(bytes));
}

DesktopTake TakeFromDesktopClipboard(Surface& s, const std::string& type, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!s.front_end.take_from_desktop_clipboard) return DesktopTake::NoDesktop;
  const DesktopTake took = s.front_end.take_from_desktop_clipboard(s, type, bytes);
  if (took != DesktopTake::Taken) bytes.clear();
  return took;
}

}  // namespace surface
