// The reader of recovery files (copies of unsaved work in the state folder):
// whatever the bytes, it gives a whole copy or refuses it, and a copy it
// gives is written back to the same bytes' meaning.
#include <string>

#include "reliability/fuzz/fuzz_target.h"
#include "surface/recovery_file.h"

using fuzzing::Require;

// The reader takes bytes, not files: there is no folder to set up.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  surface::RecoveredWork work;
  surface::Writer writer;
  if (!surface::ParseRecoveryFile(bytes, work, writer)) return 0;
  const std::string again = surface::RecoveryFileBytes(work.program, work.folder, writer, work.made_at, work.parts);
  surface::RecoveredWork back;
  surface::Writer back_writer;
  Require(surface::ParseRecoveryFile(again, back, back_writer), "a copy the reader took is written so it reads again");
  Require(back.program == work.program && back.folder == work.folder && back.made_at == work.made_at,
          "the header reads back the same");
  Require(back_writer.pid == writer.pid && back_writer.started == writer.started, "the writer reads back the same");
  Require(back.parts.size() == work.parts.size(), "every part reads back");
  for (size_t i = 0; i < work.parts.size(); ++i) {
    Require(back.parts[i].name == work.parts[i].name && back.parts[i].bytes == work.parts[i].bytes,
            "each part reads back as it was");
  }
  return 0;
}
