// The command processor: one command line run by the system's shell, its
// output shown on the display at the text position as it arrives.
#pragma once

#include <string_view>

namespace surface {

struct Surface;

// "CD" alone prints the current directory; "cd DIR" changes the program's own
// directory; "pause" prints "Press any key to continue . . ." and waits for a
// key. Anything else runs with /bin/sh -c, with no input. A shell that cannot
// start reports error 5.
void RunCommand(Surface& s, std::string_view command_line);

}  // namespace surface
