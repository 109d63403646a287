#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/screen_text.h"
#include "editor/text_files.h"

namespace editor {
namespace {

std::string Pad(const std::string& s) { return PadTo(s, kLineWidth); }

// The pieces stored in `room` buffer lines that held other text before.
std::vector<std::string> Pieces(std::string_view file_line, size_t room = kBufferLines) {
  std::vector<std::string> lines(room, std::string(kLineWidth, '#'));
  lines.resize(std::min(LoadedLinePieces(file_line, lines).count, room));
  return lines;
}

TEST(LoadConversion, LinesBecomeBufferLines) {
  struct Case {
    const char* name;
    std::string file_line;
    std::vector<std::string> want;
    size_t max_pieces = kBufferLines;
  };
  const std::string x200(200, 'x');
  const std::string y81 = std::string(80, 'y') + "Z";
  // A tab gives 8 blanks at column 3 and at column 76 alike. The length is judged after that: 75 +
  // 8 + 1 is 84, which splits into 80 and 4, while exactly 81 loses its last character instead of
  // starting a second line. Some literals are written in two parts because a hex escape would take
  // a following "b" as another digit.
  const Case cases[] = {
      {"empty line", "", {Pad("")}},
      {"tab at column 3 becomes 8 blanks", "ab\tcd", {Pad("ab        cd")}},
      {"form feed and escape become their marks",
       "a\fb\x1B",
       {Pad("a\x15"
            "b\x14")}},
      {"81 characters are cut to 80", y81, {std::string(80, 'y')}},
      {"200 characters split as 80, 80, 40",
       x200,
       {std::string(80, 'x'), std::string(80, 'x'), Pad(std::string(40, 'x'))}},
      {"a tab can push a line past 81", std::string(75, 'a') + "\tb", {std::string(75, 'a') + "     ", Pad("   b")}},
      {"a huge line gives only the pieces asked for",
       std::string(5'000'000, '\t'),
       {std::string(80, ' '), std::string(80, ' ')},
       2},
  };
  for (const Case& c : cases) EXPECT_EQ(Pieces(c.file_line, c.max_pieces), c.want) << c.name;
}

// A line longer than the room says so with the one piece past it, and only then.
TEST(LoadConversion, CountsOnePiecePastTheRoom) {
  struct Case {
    std::string file_line;
    size_t room;
    size_t want;
  };
  const Case cases[] = {{std::string(200, 'x'), 1, 2},
                        {std::string(200, 'x'), 3, 3},
                        {std::string(81, 'x'), 1, 1},
                        {"", 0, 1},
                        {std::string(10'000, '\t'), 2, 3}};
  for (const Case& c : cases) {
    std::vector<std::string> lines(c.room);
    EXPECT_EQ(LoadedLinePieces(c.file_line, lines).count, c.want) << c.file_line.size() << " in " << c.room;
  }
}

TEST(LoadConversion, LineEndsEndLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> want;
  };
  // CR LF is one line end, but LF CR is two, which puts an empty line between "c" and "d". A ^Z
  // with nothing before it on its line adds no line.
  const Case cases[] = {
      {"blank lines at the end are lines", "a\r\n\r\n\r\n", {"a", "", ""}},
      {"the last line end starts no line", "a\r\nb\r\n", {"a", "b"}},
      {"a last line without a line end", "a\r\nb", {"a", "b"}},
      {"only a line end", "\r\n", {""}},
      {"lone CR, lone LF, and LF CR as two", "a\rb\nc\n\rd", {"a", "b", "c", "", "d"}},
      {"^Z ends the text", "a\r\n\x1A\r\nb\r\n", {"a"}},
      {"^Z inside a line",
       "ab\x1A"
       "cd",
       {"ab"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    std::string_view text = c.text;
    std::vector<std::string> lines;
    // Each call takes the line and its end off the front of text, and the loop stops when it
    // returns false.
    for (std::string_view line; TakeFileLine(text, line);) lines.emplace_back(line);
    EXPECT_EQ(lines, c.want) << c.name;
  }
}

TEST(SaveConversion, BufferLinesBecomeFileLines) {
  struct Case {
    const char* name;
    std::string line;
    bool tabs;
    std::string want;
  };
  // 19 leading blanks are 2 times 8 plus 3, hence two tabs and three blanks. Sixteen blanks after
  // the "a" would fill two tabs as well, but they stay because text stands before them.
  const Case cases[] = {
      {"trailing blanks dropped", Pad("abc"), false, "abc"},
      {"blank line is empty", Pad(""), true, ""},
      {"marks turned back into control codes",
       Pad("a\x15"
           "b\x14"),
       false, "a\fb\x1B"},
      {"19 leading blanks become two tabs and three blanks", Pad(std::string(19, ' ') + "x  y"), true, "\t\t   x  y"},
      {"no compression without /T", Pad(std::string(19, ' ') + "x"), false, std::string(19, ' ') + "x"},
      {"inner blanks are never compressed", Pad("a" + std::string(16, ' ') + "b"), true,
       "a" + std::string(16, ' ') + "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedLineText(c.line, c.tabs), c.want) << c.name;
}

TEST(Conversion, FormFeedAndEscapeSurviveARoundTrip) {
  const std::string file_line = "\fpage\x1B[1m";
  EXPECT_EQ(SavedLineText(Pieces(file_line).at(0), false), file_line);
}

}  // namespace
}  // namespace editor
