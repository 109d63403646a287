// Placeholder body: replaced by the real command processor.
#include "surface/surface.h"

namespace surface {

void RunCommand(Surface&, std::string_view) {}

}  // namespace surface
