// What keeps a save recoverable when the process is killed in the middle of
// it: writers named in the temporaries they leave, a journal of in-place
// rewrites in the state folder, and the sweeping up after writers that are gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace surface {

struct Surface;

// Writes everything `from` holds over `to` from its start, cuts `to` to that
// length and waits for the disk. `after_piece`, when given, is called after
// each piece written and stops the copy with the errno it returns (0: go on).
// 0 or the errno of the failure.
int CopyContents(int from, int to, const std::function<int()>& after_piece = {});

// A running process as journal entries and recovery files name it: its id
// and when it started (in clock ticks since boot), which tells it from a
// later process given the same id.
struct Writer {
  long pid = 0;
  unsigned long long started = 0;
};
Writer ThisWriter();
// True while that very process runs.
bool WriterRuns(const Writer& w);
// True while some process has the id (the start is not known, as for a
// name that gives only the id).
bool ProcessIdRuns(long pid);

// Writes `bytes` as the file `path`: into a temporary beside it (named after
// WriterTemplate, so a sweep removes one left by a kill), then fsync, rename
// over `path` and fsync of the folder, so `path` is always either the old
// file or the whole new one. 0 or the errno of the failure (the temporary is
// then removed).
int WriteWholeFileAtomically(const std::string& path, std::string_view bytes);

// The name of a temporary (`kind` "tmp" or "bak") for `target`, beside it,
// that tells its writer: ".NAME.KIND.PID.XXXXXX", a template for mkostemp.
std::string WriterTemplate(const std::string& target, std::string_view kind);

// Removes, once per folder in a run, the temporaries (".NAME.tmp.PID.XXXXXX")
// that writers no longer running left in `dir`. Backups are never removed
// here: a backup left by a cut-off rewrite is put back by the journal.
// Nothing is reported; what cannot be removed stays.
void SweepLeftovers(Surface& s, const std::string& dir);

// Before an in-place rewrite of `target`, whose old contents are in
// `backup`: notes both in a journal entry in the state folder, on disk
// (fsynced) before this returns. Returns the entry's path, empty when there
// is no state folder or the entry could not be written (the rewrite then
// goes on unjournaled, as a save without a state folder does).
std::string BeginJournaledRewrite(const Surface& s, const std::string& target, const std::string& backup);
// After the rewrite reached the disk and the backup is gone: drops the entry.
void EndJournaledRewrite(const std::string& entry);

// At a program's start: every journal entry in `dirs` whose writer is gone
// puts its backup back over the target (in place, so every name of the file
// has it again) and is dropped; an entry whose backup is gone finished its
// copy and is just dropped; a damaged entry is renamed aside. Returns one
// line for the user per entry handled.
std::vector<std::string> RecoverInterruptedSaves(const std::vector<std::string>& dirs);

}  // namespace surface
