/*
 * Turns file errors during one read into a result by swapping the error handler.
 */
#include "paint/present/caught_file_errors.h"

#include <utility>

namespace paint {

bool ReadCatchingFileErrors(surface::Surface& s, const std::function<void()>& read) {
  bool failed = false;
  std::function<void(int)> handler = std::move(s.on_error);
  s.on_error = [&failed](int) { failed = true; };
  read();
  // The temporary handler refers to the local flag, so it must not outlast this call.
  s.on_error = std::move(handler);
  return !failed;
}

}  // namespace paint
