// The headless front end's key-script parser, on any text.
#include <string>
#include <vector>

#include "reliability/fuzz/fuzz_target.h"
#include "surface/headless/headless.h"

using fuzzing::Require;

// The script is parsed from memory, so no private folder is needed.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<surface::ScriptStep> steps;
  int line = 0;
  std::string message;
  const bool parsed = surface::ParseKeyScript(text, steps, line, message);
  if (!parsed) {
    Require(steps.empty(), "a script that fails to parse gives no steps");
    Require(line >= 1 && !message.empty(), "a parse error names its line and says what is wrong");
  } else {
    Require(line == 0 && message.empty(), "a parsed script has no error");
  }
  for (const surface::ScriptStep& step : steps) {
    switch (step.kind) {
      case surface::ScriptStep::Kind::Key:
        Require(step.key.size() == 1 || (step.key.size() == 2 && step.key[0] == '\0'),
                "a key is one character or NUL and a scan code");
        break;
      case surface::ScriptStep::Kind::Wait:
        Require(step.seconds >= 0 && step.seconds <= 1e6, "a wait is between 0 and a million seconds");
        break;
      case surface::ScriptStep::Kind::Idle: Require(step.polls >= 0, "an idle count is not negative"); break;
      case surface::ScriptStep::Kind::Snap:
        Require(!step.name.empty() && step.name.find_first_of("/\\.") == std::string::npos,
                "a snapshot name cannot leave the snapshot folder");
        break;
      case surface::ScriptStep::Kind::Mouse:
        Require(!step.mouse.empty() && step.mouse.size() <= 3, "a mouse step is one to three events");
        for (const surface::MouseEvent& e : step.mouse) {
          surface::MouseEvent back;
          Require(surface::ReadMouseKey(surface::MouseKey(e), back) && back.x == e.x && back.y == e.y &&
                      back.kind == e.kind && back.notches == e.notches,
                  "a mouse event is on the canvas and comes back whole from the type-ahead buffer");
        }
        break;
    }
  }
  // The one-string form must agree with the two-part form.
  std::vector<surface::ScriptStep> again;
  std::string error;
  Require(surface::ParseKeyScript(text, again, error) == parsed, "both forms agree on success");
  Require(again.size() == steps.size(), "both forms give the same steps");
  Require(parsed == error.empty(), "the one-string form has an error exactly when parsing fails");
  if (!parsed) Require(error == "line " + std::to_string(line) + ": " + message, "the error reads line N: message");
  return 0;
}
