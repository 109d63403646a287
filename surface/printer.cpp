// Placeholder bodies: replaced by the real printer channel.
#include "surface/surface.h"

namespace surface {

void SetPrinterDestination(Surface& s, std::string_view d) {
  if (!d.empty()) s.printer.destination = std::string(d);
}
bool PrinterWrite(Surface&, std::string_view) { return true; }
void PrinterClose(Surface&) {}

}  // namespace surface
