#include "bench/ratio_report.h"

#include <algorithm>
#include <cstdio>

namespace bench {

std::span<const RatioPair> ReportedPairs() {
  static constexpr RatioPair kPairs[] = {
      {"whole-page fill in the border colour", "BM_FloodFillWholePage", "BM_OpenCvFloodFillWholePage"},
      {"whole-page fill in the border colour", "BM_FloodFillWholePage", "BM_OnePassOverPage"},
      {"whole-page fill, another border", "BM_FloodFillWholePageOtherBorder", "BM_OpenCvFloodFillWholePage"},
      {"whole-page fill, another border", "BM_FloodFillWholePageOtherBorder", "BM_OnePassOverPage"},
      {"fill of the one-pixel maze", "BM_FloodFillMaze", "BM_OpenCvFloodFillMaze"},
      {"fill of the one-pixel maze", "BM_FloodFillMaze", "BM_OnePassOverPage"},
      {"whole-page tile fill", "BM_TileFillWholePage", "BM_OnePassOverPage"},
      {"editor load + save, whole process", "BM_EditorLoadAndSaveProcess", "BM_VimLoadAndSaveProcess"},
      {"editor load in one process", "BM_EditorLoadFile", "BM_ReadTextFileWhole"},
      {"editor load, LF line ends", "BM_EditorLoadFileWithLfEnds", "BM_ReadTextFileWhole"},
      {"editor load, UTF-8 with LF", "BM_EditorLoadUtf8File", "BM_EditorLoadFileWithLfEnds"},
      {"editor undo + redo of a load", "BM_EditorUndoRedoOfALoad", "BM_CopyEditorBuffer"},
      {"editor start-up to the first key", "BM_EditorStartUpProcess", "BM_VimStartUpProcess"},
      {"paint start-up to the first key", "BM_PaintStartUpProcess", "BM_VimStartUpProcess"},
      {"100 000 pen steps in Draw mode", "BM_PenStepsProcess", "BM_PaintPastTitleProcess"},
      {"undo or redo of a whole-page step", "BM_UndoRedoWholePage", "BM_CopyOfDrawingArea"},
      {"keeping a whole-page step", "BM_KeepWholePageStep", "BM_CopyOfDrawingArea"},
      {"picture save as one record run", "BM_SavePictureAsOneRecordRun", "BM_WriteSyscallOfSameBytes"},
      {"picture save as whole file", "BM_SavePictureAsWholeFile", "BM_WriteSyscallOfSameBytes"},
      {"picture save as whole file", "BM_SavePictureAsWholeFile", "BM_WriteFsyncRenameOfSameBytes"},
      {"picture save record by record", "BM_SavePictureRecordByRecord", "BM_WriteFsyncRenameOfSameBytes"},
      {"worst-case picture save, encoded", "BM_SaveWorstCasePicture", "BM_WriteFsyncRenameOfSameBytes"},
      {"text and pictures printed in the window", "BM_PrintTextWithPicturesInTheWindow",
       "BM_PrintTextWithPicturesHeadless"},
      {"whole dump in the window", "BM_WholeLandscapeDumpInTheWindow", "BM_WholeLandscapeDumpToNullPrinter"},
      {"editor window start to idle", "BM_EditorWindowStartToIdle", "BM_XtermCatStartToIdle"},
      {"paint window start to idle", "BM_PaintWindowStartToIdle", "BM_XtermCatStartToIdle"},
      {"editor CPU, Down held in the window", "BM_EditorWindowScrollCpu", "BM_VimInXtermScrollCpu"},
      {"editor CPU, Down held, beside an xterm of the window's size", "BM_EditorWindowScrollCpu",
       "BM_VimInLargeXtermScrollCpu"},
      {"dump bands polling in the window", "BM_LongestBandStreamPollingWindow", "BM_LongestBandStreamPollingHeadless"},
  };
  return kPairs;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Aggregates such as a mean or deviation over repetitions are passed over, and a failed run
    // leaves no entry.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    // The adjusted time is per iteration in the benchmark's own unit, and the multiplier is that
    // unit's count per second: 250 ms / 1000 = 0.25 s.
    const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    // The function name lacks suffixes such as "/iterations:1/manual_time", so the table's plain
    // names match. A later run under the same name replaces the earlier one.
    seconds_[run.run_name.function_name] = seconds;
  }
}

namespace {

// Picks the largest unit that gives at least 1: 0.0025 becomes "2.50 ms".
std::string TimeText(double seconds) {
  char text[32];
  if (seconds >= 1) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
  }
  return text;
}

}  // namespace

void RatioReporter::PrintRatios(std::ostream& out) const {
  out << "\nEach figure beside its reference, measured in this run (real time; medians of whole processes):\n";
  for (const RatioPair& pair : ReportedPairs()) {
    const auto ours = seconds_.find(pair.ours), reference = seconds_.find(pair.reference);
    std::string line = "  " + std::string(pair.what) + ": " + pair.ours + " / " + pair.reference + " = ";
    // A reference of zero counts as unmeasured, which keeps it out of the division.
    if (ours == seconds_.end() || reference == seconds_.end() || reference->second <= 0) {
      line += ours == seconds_.end() ? "not measured" : "no reference measured";
    } else {
      char ratio[32];
      // Divides the unrounded seconds, so 0.012 against 0.004 gives 3.00; above 1 means slower
      // than the reference.
      std::snprintf(ratio, sizeof ratio, "%.2f", ours->second / reference->second);
      line += TimeText(ours->second) + " / " + TimeText(reference->second) + " = " + ratio;
    }
    out << line << '\n';
  }
}

}  // namespace bench
