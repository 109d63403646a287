// The printer channel "LPT1:". Bytes go to the destination unchanged and in
// order; every CR is followed by LF; line width is unlimited; the channel is
// flushed at every line end. Failures reach the error handler as device errors.
#pragma once

#include <string_view>

namespace surface {

struct Surface;

// "PATH" (appended) or "|COMMAND" (piped); empty keeps the default LPT1.PRN.
void SetPrinterDestination(Surface& s, std::string_view destination);
// Returns false (after reporting) when the destination cannot be opened or written.
bool PrinterWrite(Surface& s, std::string_view bytes);
// Closes the destination (a pipe's command then finishes).
void PrinterClose(Surface& s);

}  // namespace surface
