// The slide show (quick command Y, Edit menu Slideshow): a list of up to 40
// pictures shown one after another on the page, timed or stepped by keys.
#pragma once

#include "paint/paint_state.h"
#include "paint/present/slide_list.h"

namespace paint {

// The quick command: the pen cursor is taken off the page around the show.
void SlideShow(surface::Surface& s, PaintState& p);

// Keyboard / Disk file / eXit, each choice leading to the slide menu (Begin /
// Edit / Delay / Save / eXit). The list is empty on entry and gone on leaving.
void SlideShowMenu(surface::Surface& s, PaintState& p);

// Asks for the delay: a number of seconds, or K and/or D for a key per picture.
void AskSlideDelay(surface::Surface& s, PaintState& p);

// The show itself: the key line and a key, then frames 1 to list.count, each
// a picture drawn into the drawing area or a message; the page cleared at the end.
void RunSlideShow(surface::Surface& s, PaintState& p, const SlideList& list);

}  // namespace paint
