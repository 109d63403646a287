// Number texts as the programs show them.
#pragma once

#include <string>

namespace media {

// The signed form: a blank for the sign of a non-negative number (else "-"),
// the digits, a trailing blank. 5 -> " 5 ", -12 -> "-12 ".
std::string SignedNumberText(long value);

// The number a typed text begins with, after leading blanks; 0 when there is none.
double LeadingNumber(const std::string& text);

}  // namespace media
