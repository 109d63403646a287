// Macros played through the paint program's key reader: the input is the
// macro file, played as keys to its end on a surface with the headless front
// end (an empty script). Every "?" pause is answered from the keyboard, with
// Esc at every second pause.
#include <string>

#include "paint/core/key_reader.h"
#include "paint/paint_state.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/headless/headless.h"
#include "surface/surface.h"

using fuzzing::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-macro");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteInputFile("FUZZ.MAC", std::string_view(reinterpret_cast<const char*>(data), size));
  surface::Surface s;
  surface::InitSurface(s);
  surface::AttachHeadless(s, surface::HeadlessConfig{});
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  int errors = 0;
  s.on_error = [&errors](int) { ++errors; };

  paint::MacroPlayback macro;
  macro.name = "FUZZ.MAC";
  size_t keys = 0;
  while (!macro.name.empty()) {
    // A key always waits on the keyboard, so a pause never meets an empty
    // script (which would end the run); the macro itself never takes it.
    if (s.keys.empty()) s.keys.push_back(macro.pauses % 2 == 1 ? std::string(1, surface::kEsc) : std::string("k"));
    const int64_t pauses_before = macro.pauses;
    const surface::KeyString key = paint::KeyReader(s, macro);
    Require(key != "?", "a pause is never handed on as a key");
    if (key.empty()) {
      Require(macro.name.empty(), "an empty key comes only when the macro ends");
      break;
    }
    Require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'), "a key is one character or NUL and a scan code");
    if (macro.pauses == pauses_before) ++keys;
    Require(keys <= size, "a macro gives no more keys than it has bytes");
  }
  paint::StopMacro(s, macro);
  Require(errors == 0, "playing a readable macro gives no error");
  return 0;
}
