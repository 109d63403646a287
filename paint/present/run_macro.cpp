#include "paint/present/run_macro.h"

#include <string>
#include <string_view>

#include "paint/core/key_reader.h"
#include "paint/files/file_chooser.h"

namespace paint {

void RunMacroCommand(surface::Surface& s, PaintState& p) {
  constexpr std::string_view kMacroPattern = "*.MAC";
  std::string& name = p.files.file_name;
  name = kMacroPattern;
  FileChooser(s, p, name);
  const std::string chosen = ChoseFile(p, name, kMacroPattern) ? name : "";
  // The old macro's file is closed and its position reset, so that even the
  // same file chosen again plays from its first byte.
  StopMacro(s, p.macro);
  p.macro.name = chosen;
  name.clear();
  p.error_flag = ErrorFlag::None;
  p.cancel_flag = 0;
}

}  // namespace paint
