// Start-up of the paint program, and the lines of its title screen.
#pragma once

#include <string>
#include <string_view>

#include "paint/core/core_state.h"

namespace paint {

// Installs the error handler, takes the command line as the macro to play (or
// shows the title screen when it is empty), captures the cursor images and
// leaves the graphics page ready with the pen shown. The pattern file is read
// before, by the program above core, so that the tiles it notes as kept are
// the file's.
void StartUp(surface::Surface& s, CoreState& p, const std::string& command_line);

// The title screen's own lines, at the lengths the layout leaves for them.
inline constexpr std::string_view kProductTitle = "KALMOTH PICTURE KIT";
inline constexpr std::string_view kAuthorCredit = "Written by Vexor";
inline constexpr std::string_view kPublisher = "Moth Lantern Soft";
inline constexpr std::string_view kAddressLine1 = "Suite 9, 12 Lamplight Crescent";
inline constexpr std::string_view kAddressLine2 = "Fernhollows, QZ 00042";
static_assert(kProductTitle.size() == 19 && kAuthorCredit.size() == 16 && kPublisher.size() == 17);
static_assert(kAddressLine1.size() == 30 && kAddressLine2.size() == 21);

}  // namespace paint
