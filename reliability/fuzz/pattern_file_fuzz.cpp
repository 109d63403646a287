// The paint program's pattern file reader: the input is KALMOTH.PAT in the
// current directory, then the set read is saved and read back.
#include <algorithm>
#include <string>

#include "paint/fill/pattern_set.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

namespace {

// What the header promises the reader makes of these bytes.
paint::PatternSet ExpectedPatterns(std::string_view bytes) {
  paint::PatternSet want = paint::DefaultPatternSet();
  if (bytes.size() >= paint::kSettingsLength) want.settings = std::string(bytes.substr(0, paint::kSettingsLength));
  for (int i = 0; i < paint::kTileCount; ++i) {
    const size_t end = static_cast<size_t>(i + 2) * paint::kTileBytes;
    if (bytes.size() >= end)
      std::copy_n(bytes.data() + end - paint::kTileBytes, paint::kTileBytes, want.tiles[i].begin());
  }
  return want;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-pattern-file");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteInputFile(std::string(paint::kPatternFileName), bytes);
  // The reader shows nothing, so the surface needs no display pages: only
  // the error handler, and setting up pages would take most of each run.
  surface::Surface s;
  int errors = 0;
  s.on_error = [&errors](int) { ++errors; };

  paint::PatternSet read;
  paint::LoadPatternFile(s, read);
  Require(errors == 0, "a readable pattern file reads without an error");
  const paint::PatternSet want = ExpectedPatterns(bytes);
  Require(read.settings == want.settings, "record 1 is the settings, or the default when the file is shorter");
  Require(read.tiles == want.tiles, "records 2-21 are the tiles, each the default unless held wholly");

  paint::SavePatternFile(s, read);
  paint::PatternSet back;
  paint::LoadPatternFile(s, back);
  Require(errors == 0, "saving and reading back give no error");
  Require(back.tiles == read.tiles, "saved tiles read back the same");
  Require(back.settings.size() == paint::kSettingsLength, "saved settings are a whole record");
  Require(paint::ChartBorder(back) == paint::ChartBorder(read), "the chart border survives a save");
  return 0;
}
