// The file layer's sequential reading: lines, quoted-list items and number
// items in an order the first byte chooses, over a file made of the rest.
#include <cmath>
#include <string>

#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-file-reading");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned order = data[0];
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzing::WriteInputFile("FUZZ.DAT", contents);
  // The reader shows nothing, so the surface needs no display pages: only
  // the error handler, and setting up pages would take most of each run.
  surface::Surface s;
  int last_error = 0;
  s.on_error = [&last_error](int code) { last_error = code; };

  surface::DosFile f;
  Require(surface::OpenFile(s, f, "FUZZ.DAT", surface::FileMode::Input), "a file just written opens");
  for (size_t step = 0;; ++step) {
    // Every read takes at least one byte or fails, so the bytes bound the reads.
    Require(step <= contents.size(), "every read moves on or fails");
    const bool at_end = surface::AtEndOfFile(s, f);
    Require(at_end == surface::AtEndOfFile(s, f), "asking for the end reads nothing");
    if (at_end) break;
    switch ((order >> (2 * (step % 4))) & 3) {
      case 1: surface::ReadItem(s, f); break;
      case 2: {
        const double number = surface::ReadNumberItem(s, f);
        Require(!std::isnan(number), "a number item is a number");
        break;
      }
      default: {
        const std::string line = surface::ReadFileLine(s, f);
        Require(line.find('\n') == std::string::npos, "a line holds no line end");
        break;
      }
    }
    if (last_error != 0) break;
  }
  if (last_error == 0) {
    // At the end every reader reports input past the end and gives nothing.
    Require(surface::ReadFileLine(s, f).empty() && last_error == surface::err::kInputPastEnd,
            "a line past the end is error 62");
    last_error = 0;
    Require(surface::ReadItem(s, f).empty() && last_error == surface::err::kInputPastEnd,
            "an item past the end is error 62");
    last_error = 0;
    Require(surface::ReadNumberItem(s, f) == 0 && last_error == surface::err::kInputPastEnd,
            "a number past the end is error 62");
  } else {
    Require(last_error == surface::err::kInputPastEnd, "the only error reading a plain file is input past the end");
  }
  surface::CloseFile(s, f);
  return 0;
}
