#include "surface/desktop_clipboard.h"

#include <utility>

namespace surface {

namespace {

bool Put(Surface& s, const DesktopContent& content) {
  return s.front_end.put_on_desktop_clipboard && s.front_end.put_on_desktop_clipboard(s, content);
}

DesktopTake Take(Surface& s, DesktopContent& content) {
  if (!s.front_end.take_from_desktop_clipboard) return DesktopTake::NoDesktop;
  return s.front_end.take_from_desktop_clipboard(s, content);
}

}  // namespace

bool HasDesktopClipboard(const Surface& s) {
  return s.front_end.put_on_desktop_clipboard && s.front_end.take_from_desktop_clipboard;
}

bool PutTextOnDesktopClipboard(Surface& s, const std::string& utf8) { return Put(s, {false, utf8, {}}); }

bool PutPictureOnDesktopClipboard(Surface& s, const RgbImage& picture) { return Put(s, {true, {}, picture}); }

DesktopTake TakeTextFromDesktopClipboard(Surface& s, std::string& utf8) {
  DesktopContent content;
  const DesktopTake took = Take(s, content);
  utf8 = took == DesktopTake::Taken ? std::move(content.text) : std::string();
  return took;
}

DesktopTake TakePictureFromDesktopClipboard(Surface& s, RgbImage& picture) {
  DesktopContent content;
  content.is_picture = true;
  const DesktopTake took = Take(s, content);
  picture = took == DesktopTake::Taken ? std::move(content.picture) : RgbImage{};
  return took;
}

}  // namespace surface
