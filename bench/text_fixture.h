// The text the editor's figures load and save, and vim's beside them: 1598
// lines (as many as the editor loads), 128 KB, in CR LF, with tabs.
#pragma once

#include <string>

namespace bench {

constexpr int kTextLines = 1598;

inline std::string LongTextWithTabs() {
  static constexpr const char* kWords[] = {"lorem", "the", "quick",  "amber", "lantern", "moth", "over", "a",
                                           "fern",  "of",  "hollow", "light", "and",     "page", "box",  "line"};
  std::string text;
  for (int line = 0; line < kTextLines; ++line) {
    // Some lines are indented by a tab or two; a tab loads as 8 columns, so
    // that every line stays within the 80 the editor keeps.
    const int tabs = line % 50 == 0 ? 2 : line % 16 == 0 ? 1 : 0;
    std::string row(static_cast<size_t>(tabs), '\t');
    const size_t columns = 80 - 8 * static_cast<size_t>(tabs);
    for (int word = line; row.size() - static_cast<size_t>(tabs) < columns; ++word) {
      row += kWords[(word * 7 + line) % 16];
      row += ' ';
    }
    row.resize(static_cast<size_t>(tabs) + columns);
    if (row.back() == ' ') row.back() = '.';
    text += row + "\r\n";
  }
  return text;
}

}  // namespace bench
