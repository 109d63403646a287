// The bookkeeping both programs' undo histories share, whatever their steps
// hold: the steps oldest first, the first `done` of them the ones undo takes
// back (from the last), the rest the ones redo gives again, and what they cost.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace media {

// Adds `step` after the first `done` steps: the steps redo could have given
// again go first, then the oldest while the steps cost more than `max_bytes`
// or number more than `max_steps` (a step dearer than `max_bytes` alone goes
// too). `bytes` is kept as the sum of `cost(step)` over the steps; `cost`
// must give a step the same figure each time it is asked. Never fails.
template <class Step, class Cost>
void AddHistoryStep(std::deque<Step>& steps, size_t& done, size_t& bytes, Step step, Cost cost, size_t max_bytes,
                    size_t max_steps) {
  while (steps.size() > done) {
    bytes -= cost(steps.back());
    steps.pop_back();
  }
  bytes += cost(step);
  steps.push_back(std::move(step));
  ++done;
  while (!steps.empty() && (bytes > max_bytes || steps.size() > max_steps)) {
    bytes -= cost(steps.front());
    steps.pop_front();
    --done;
  }
}

}  // namespace media
