// The command processor: one command line run by the system's shell, its
// output shown on the display at the text position as it arrives.
#pragma once

#include <string_view>

namespace surface {

struct Surface;

// "CD" alone prints the current directory; "cd DIR" changes the program's own
// directory; "pause" prints "Press any key to continue . . ." and waits for a
// key. Anything else runs with /bin/sh -c, the line passed in UTF-8 and the
// output shown in CP437.
//
// Once the command has run for half a second, the keys are its input, a line
// at a time: typed characters are echoed after its output, Backspace takes one
// back, Enter sends the line, Ctrl+Z sends what is typed and ends the input.
// Ctrl+C or Ctrl+Break (NUL + scan code 0) shows ^C and sends SIGINT to the
// command's process group, then SIGKILL if it has not ended a second later
// (at once for a second Ctrl+C). Keys the command did not read go back to the
// front of the key buffer when it ends, for whatever reads next, and the line
// typed but not sent is taken off the display; other keys are ignored.
// A shell that cannot start reports error 5 (7 when memory is short).
void RunCommand(Surface& s, std::string_view command_line);

}  // namespace surface
