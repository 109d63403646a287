// The line conversions of text printing and the reading of picture lines.
#include <gtest/gtest.h>

#include <string>

#include "editor/print/print_picture.h"
#include "editor/print/print_text.h"
#include "editor/screen_text.h"
#include "surface/cp437.h"

namespace editor {
namespace {

std::string Cp(const std::string& utf8) { return surface::Utf8ToCp437(utf8); }
// The text must already be CP437, one byte for each character; UTF-8 box characters take several
// bytes and would make the padding too short.
std::string Pad(const std::string& cp437) { return PadTo(cp437, kLineWidth); }

TEST(PrintedLine, MarksRestoredAndLineDrawingTranslatedUnlessAllowed) {
  struct Case {
    const char* name;
    std::string line;  // CP437, padded to a buffer line
    std::string line_drawing;
    std::string want;
  };
  // Each character is replaced by exactly one other, so the 27 corners and tees give 27 "#". The
  // double vertical bar is the one whose result depends on its place: "[" and "]" take turns
  // within a line.
  const Case cases[] = {
      {"trailing blanks dropped, form feed and escape marks restored",
       "a\x15"
       "b\x14  c   ",
       "N", "a\fb\x1B  c"},
      {"single lines", Cp("┌┐└┘├┤┬┴┼─│"), "N", "+++++++++-|"},
      {"double and mixed corners and tees", Cp("╔╗╚╝╠╣╦╩╬╨╤╥╙╘╡╒╢╞╓╖╟╫╕╪╜╛╧"), "N", std::string(27, '#')},
      {"double horizontal", Cp("═"), "N", "="},
      {"blocks", Cp("░▒▓█▄▐▌▀■"), "N", "@@@@@@@@@"},
      {"a double box", Cp("╔══╗"), "N", "#==#"},
      {"three double bars: first and third open", Cp("║a║b║"), "N", "[a]b["},
      {"other characters pass unchanged", Cp("~é½▬ ▲") + "\x07", "N", Cp("~é½▬ ▲") + "\x07"},
      {"Y sends box characters, still restores the marks", Cp("╔═║║█") + "\x15", "Y", Cp("╔═║║█") + "\f"},
      {"only a capital Y allows them", Cp("╔║"), "y", "#["},
      {"a blank line sends nothing", "", "N", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintedLineText(Pad(c.line), c.line_drawing), c.want);
  }
  // Each line starts its bars with "[" again, whatever the last one ended on.
  EXPECT_EQ(PrintedLineText(Pad(Cp("║")), "N"), "[");
  // A turn carried over from the call before would give "]" here.
  EXPECT_EQ(PrintedLineText(Pad(Cp("║")), "N"), "[");
}

// The line is read from its end, after trailing blanks are dropped: orientation letter, one
// separator, printer letter, one separator, and the rest is the name. Any character serves as a
// separator, so "~~abcd" gives D, skips c, gives B, skips a and leaves an empty name. "~~abc" is
// one character short and is refused. Name and letters come back in upper case.
TEST(PictureLineParse, LastLetterOrientationThenPrinterThenName) {
  struct Case {
    const char* line;
    bool parsed;
    std::string name;
    char printer;
    char orientation;
  };
  const Case cases[] = {
      {"~~USA.EGA/L/P", true, "USA.EGA", 'L', 'P'},
      {"~~pic.ega/h/l", true, "PIC.EGA", 'H', 'L'},
      {"~~pic.ega-x-q  ", true, "PIC.EGA", 'X', 'Q'},
      {"~~sub/a b.ega/H/P", true, "SUB/A B.EGA", 'H', 'P'},
      {"~~/L/P", true, "", 'L', 'P'},
      {"~~abcd", true, "", 'B', 'D'},
      {"~~abc", false, "", 0, 0},
      {"~~", false, "", 0, 0},
      {"~USA.EGA/L/P", false, "", 0, 0},
      {" ~~USA.EGA/L/P", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new value for each case, so a refused line must leave the name empty and both letters 0,
    // with nothing left from the case before.
    PictureLine got;
    ASSERT_EQ(ParsePictureLine(c.line, got), c.parsed);
    EXPECT_EQ(got.name, c.name);
    EXPECT_EQ(got.printer_letter, c.printer);
    EXPECT_EQ(got.orientation_letter, c.orientation);
  }
}

// Both functions take capitals only, so "h" and "l" fall to the defaults, nine pins and portrait.
// A picture line may still use lower case, because ParsePictureLine has raised the letters by
// then. The meaning also depends on the place: "L" as printer letter is nine pins, and "H" as
// orientation letter is portrait.
TEST(PictureLineParse, OnlyHAndLChooseTwentyFourPinsAndLandscape) {
  EXPECT_EQ(PinsOfLetter('H'), media::PrinterPins::TwentyFour);
  EXPECT_EQ(OrientationOfLetter('L'), media::PrintOrientation::Landscape);
  for (const char other : {'L', 'P', 'h', '9', '/'}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(PinsOfLetter(other), media::PrinterPins::Nine);
  }
  for (const char other : {'P', 'H', 'l', 'X'}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(OrientationOfLetter(other), media::PrintOrientation::Portrait);
  }
}

}  // namespace
}  // namespace editor
