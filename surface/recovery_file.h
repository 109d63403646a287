// Recovery files: while a program holds unsaved work it keeps a copy of it in
// its state folder, so that a kill, a crash or a power cut loses at most the
// last few seconds; at the next start in the same working folder the copies
// whose programs are gone are offered back.
//
// The copy is written a few seconds after the work last changed (2 s without
// a change, or 30 s after the first change not yet copied) from the key read
// the program is waiting in, and only while no key is waiting, so a key is
// never held up. The timing follows the front end's clock: the headless one's
// virtual clock makes it exact. A copy is written atomically and is removed
// once the work is no longer unsaved (Surface::unsaved_work), or by
// DropRecoveryCopy when the user throws the work away.
//
// A file is named after the program, its working folder and its writer's id:
// "PROGRAM-FOLDER-PID.recovery", FOLDER the path with '%' for each '/'.
// It holds a short text header (the folder, the writer, the time of the copy),
// the program's parts with their lengths, and a checksum over all of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "surface/paths.h"
#include "surface/save_journal.h"
#include "surface/surface.h"

namespace surface {

// Starts keeping recovery copies of a program's work: `fingerprint` and
// `contents` as in WorkKeeping, the working folder taken now. Without a state
// folder nothing is ever written.
void KeepWork(Surface& s, std::string_view program, std::function<uint64_t()> fingerprint,
              std::function<std::vector<RecoveryPart>()> contents);

// Waits for the next key like WaitKeys, keeping the recovery copy meanwhile
// (see above). A folder that cannot be written costs one line on standard
// error, and the run goes on without copies.
KeyString WaitKeyKeepingWork(Surface& s);
// The same for a reader that takes the mouse too, as WaitInput.
Input WaitInputKeepingWork(Surface& s);

// Writes the copy now (after work was recovered, so that it is kept at once).
void WriteRecoveryCopy(Surface& s);

// Removes this run's copy: the user confirmed quitting, or closing without saving.
void DropRecoveryCopy(Surface& s);

// A recovery file read back whole.
struct RecoveredWork {
  std::string path;
  std::string program;
  std::string folder;
  std::string made_at;  // when the copy was made, as the question shows it
  std::vector<RecoveryPart> parts;
  // The part named `name`; nullptr when the copy has none.
  const std::string* Part(std::string_view name) const;
};

// The recovery files `program` left in the state folder for the working
// folder `folder` whose writers are gone, newest first. A damaged or
// truncated one is renamed aside (NAME.damaged) with one line in `told`, and
// never returned. Nothing without a state folder.
std::vector<RecoveredWork> FindRecoveredWork(const Surface& s, std::string_view program, const std::string& folder,
                                             std::vector<std::string>& told);
// Removes a recovery file (the user declined it, or it was taken over).
void RemoveRecoveredWork(const RecoveredWork& work);

// The lines of the recovery question that both programs show: the folder
// (its end, when the line would be longer than `width`) and the time of
// the copy, in CP437.
std::vector<std::string> RecoveryQuestionLines(const RecoveredWork& work, size_t width);
inline constexpr std::string_view kRecoverQuestion = "Recover it? [ Y / N ]";
// Renames a copy whose parts the program cannot take aside (NAME.damaged),
// as a damaged file is, and gives the line that says so.
std::string PutRecoveredWorkAside(const RecoveredWork& work);

// The bytes of a recovery file and their reading, for tests of damage.
std::string RecoveryFileBytes(std::string_view program, const std::string& folder, const Writer& writer,
                              std::string_view made_at, const std::vector<RecoveryPart>& parts);
// False when the bytes are not one whole, undamaged recovery file.
bool ParseRecoveryFile(std::string_view bytes, RecoveredWork& work, Writer& writer);

// A 64-bit fingerprint of bytes, added to `h` (start from kFingerprintStart).
inline constexpr uint64_t kFingerprintStart = 0xcbf29ce484222325ULL;
uint64_t AddToFingerprint(uint64_t h, std::string_view bytes);

}  // namespace surface
