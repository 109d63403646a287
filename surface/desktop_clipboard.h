// The desktop's clipboard as the programs see it: bytes of a MIME type put
// there and taken from there through the front end. Without a desktop
// (headless) putting and taking do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/surface.h"

namespace surface {

// The types the programs exchange: pictures as PNG, text as UTF-8.
constexpr const char* kPngType = "image/png";
constexpr const char* kUtf8TextType = "text/plain;charset=utf-8";

// True when there is a desktop clipboard to put on and take from.
bool HasDesktopClipboard(const Surface& s);

// Makes `bytes` the clipboard's content of type `type` (the front end keeps
// its own copy). False without a desktop or when the desktop refused.
bool PutOnDesktopClipboard(Surface& s, const std::string& type, std::vector<uint8_t> bytes);

// The clipboard's content of type `type` into `bytes` (emptied first unless
// Taken). An owner that does not answer within kDesktopAnswerSeconds gives
// TimedOut; the window stays alive while it waits.
DesktopTake TakeFromDesktopClipboard(Surface& s, const std::string& type, std::vector<uint8_t>& bytes);

constexpr double kDesktopAnswerSeconds = 2.0;

}  // namespace surface
