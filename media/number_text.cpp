/*
 * Formats a signed integer as blank-padded decimal text for the screen.
 */
#include "media/number_text.h"

namespace media {

std::string SignedNumberText(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace media
