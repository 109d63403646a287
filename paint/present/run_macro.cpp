#include "paint/present/run_macro.h"

#include "paint/core/error_handler.h"
#include "paint/core/key_reader.h"
#include "paint/files/file_chooser.h"

namespace paint {

void RunMacroCommand(surface::Surface& s, PaintState& p) {
  const ChooserResult chosen = FileChooser(s, p, "*.MAC");
  // The old macro's file is closed and its position reset, so that even the
  // same file chosen again plays from its first byte.
  StopMacro(s, p.macro);
  p.macro.name = chosen.name;
  ClearErrorFlag(p);
}

}  // namespace paint
