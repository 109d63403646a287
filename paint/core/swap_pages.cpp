#include "paint/core/swap_pages.h"

#include <utility>

#include "paint/core/screen_text.h"

namespace paint {

void SwapPages(surface::Surface& s, CoreState& p) {
  std::swap(p.active_page, p.other_page);
  surface::SetScreenMode(s, surface::Mode::Graphics, p.active_page, p.active_page);
  ClearStatusLine(s);
}

}  // namespace paint
