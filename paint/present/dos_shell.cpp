#include "paint/present/dos_shell.h"

#include <string>

#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/swap_pages.h"
#include "paint/files/file_names.h"

namespace paint {

void DosShell(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  SwapPages(s, p);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  // Light grey whatever the pen colour, which may be black.
  surface::SetColors(s, 7);
  for (;;) {
    surface::MoveCursor(s, surface::CursorRow(s), 1);
    surface::WriteText(s, "Type EXIT to return to program...", true);
    surface::RunCommand(s, "CD");
    const std::string line = WithoutBlanks(surface::ReadLine(s, "DOS Command:>"));
    // The checks take the line in capitals; the line itself runs as typed,
    // since the names of this system's commands and files keep their case.
    const std::string upper = InCapitals(line);
    if (upper.find("MODE") != std::string::npos) {
      surface::WriteText(s, "Can not execute MODE command.", true);
      continue;
    }
    if (upper == "EXIT") break;
    surface::RunCommand(s, line);
  }
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  SwapPages(s, p);
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
}

}  // namespace paint
