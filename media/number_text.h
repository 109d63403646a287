// Number texts as the programs show them.
#pragma once

#include <string>

namespace media {

// The signed form: a blank for the sign of a non-negative number (else "-"),
// the digits, a trailing blank. 5 -> " 5 ", -12 -> "-12 ".
std::string SignedNumberText(long value);

}  // namespace media
