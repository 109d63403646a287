// The desktop's clipboard as the programs see it: UTF-8 text and pictures
// put there and taken from there through the front end (which speaks the
// desktop's formats, PNG for pictures). Without a desktop (headless) putting
// and taking do nothing.
#pragma once

#include <string>

#include "surface/surface.h"

namespace surface {

// True when there is a desktop clipboard to put on and take from.
bool HasDesktopClipboard(const Surface& s);

// Makes the text (UTF-8) or picture the clipboard's content. False without a
// desktop or when the desktop refused.
bool PutTextOnDesktopClipboard(Surface& s, const std::string& utf8);
bool PutPictureOnDesktopClipboard(Surface& s, const RgbImage& picture);

// The clipboard's text (UTF-8) or picture; emptied unless Taken. An owner that
// does not answer within kDesktopAnswerSeconds gives TimedOut; the window
// stays alive while it waits.
DesktopTake TakeTextFromDesktopClipboard(Surface& s, std::string& utf8);
DesktopTake TakePictureFromDesktopClipboard(Surface& s, RgbImage& picture);

constexpr double kDesktopAnswerSeconds = 2.0;

}  // namespace surface
