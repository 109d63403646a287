// Placeholder bodies: replaced by the real headless front end.
#include "surface/headless/headless.h"

namespace surface {

bool ParseKeyScript(std::string_view, std::vector<ScriptStep>& steps, std::string&) {
  steps.clear();
  return true;
}
void AttachHeadless(Surface&, HeadlessConfig) {}
void WriteSnapshot(const Surface&, const std::string&, const std::string&) {}

}  // namespace surface
