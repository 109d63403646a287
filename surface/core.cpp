#include <cstdlib>
#include <ctime>

#include "surface/surface.h"

namespace surface {

void InitSurface(Surface& s) {
  for (auto& page : s.pages) page.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  for (auto& page : s.text_pages) page.assign(static_cast<size_t>(kMaxTextCols) * kMaxTextRows, TextCell{});
  s.mode = Mode::Text;
  s.cols = 80;
  s.rows = 25;
  s.row = 1;
  s.col = 1;
}

void ReportError(Surface& s, int code) { ReportErrorWithCause(s, code, 0); }

void ReportErrorWithCause(Surface& s, int code, int os_error) {
  s.reported_os_error = os_error;
  if (s.on_error) {
    s.on_error(code);
    s.reported_os_error = 0;
    return;
  }
  std::fprintf(stderr, "error %d\n", code);
  EndProgram(s, 1);
}

void EndProgram(Surface& s, int status) {
  if (s.front_end.end) s.front_end.end(s, status);
  PrinterClose(s);
  std::fflush(stdout);
  std::exit(status);
}

void NoteChange(Surface& s) {
  ++s.generation;
  // Offered at every change so progress shows on time; the front end throttles
  // presenting itself with a cheap clock read.
  if (s.front_end.tick) s.front_end.tick(s);
}

}  // namespace surface
