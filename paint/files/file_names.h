// The file names the user types: 1-8 letters and digits, to which the program
// appends the extension.
#pragma once

#include <string>
#include <string_view>

namespace paint {

// True for a name of letters A-Z or a-z and digits only; the blank name is not one.
bool IsLegalFileName(std::string_view name);

// The text with its letters a-z in capitals; every other byte unchanged.
std::string InCapitals(std::string_view text);

}  // namespace paint
