// The slide show: the list entry screen, slide files written and read back,
// the show stepped by keys or timed (across midnight too), the frame messages
// and slide files that must not upset it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "paint/core/screen_text.h"
#include "paint/paint_state.h"
#include "paint/present/slide_show.h"
#include "paint_run.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

using paint::Padded;
using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kKeyLine = "  [ESC]=Exit  [PgUp]=Previous  [Home]=First  [End]=Last  [Any other key]=Next";
const std::string kListPrompt = "Type in screen file names in the display order.  Strike [ESC] when done.";
// Into the slide show, then the chooser's first slide file.
const std::string kLoadSlides = kPastTitle + "y d <Enter> ";

std::string Int16(int v) {
  const auto u = static_cast<uint16_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A picture file: the header, then runs of StartX, Row, EndX, Attribute.
std::string Picture(int width, int height, const std::vector<std::array<int, 4>>& runs) {
  std::string bytes = Int16(width) + Int16(height) + Int16(0) + Int16(0);
  for (const auto& r : runs) bytes += Int16(r[0]) + Int16(r[1]) + Int16(r[2]) + Int16(r[3]);
  return bytes;
}

// A slide file as the show writes it: each item quoted on a line of its own.
std::string SlideFile(const std::string& delay, const std::vector<std::string>& names) {
  std::string bytes = "\"" + delay + "\"\r\n";
  for (const std::string& name : names) bytes += "\"" + name + "\"\r\n";
  return bytes;
}

// A whole-screen picture with one yellow run at the top, and a quarter-size one
// whose single pixel is drawn as a 2 x 2 block.
const std::string kPictureA = Picture(640, 342, {{10, 1, 20, 14}});
const std::string kPictureB = Picture(320, 171, {{5, 1, 6, 9}});
const std::vector<Dot> kDotsA = DotRow(10, 19, 8, 14);
const std::vector<Dot> kDotsB = {{10, 8, 9}, {11, 8, 9}, {10, 9, 9}, {11, 9, 9}};

std::string AreaIs(const PaintRun& run, const std::string& snap, const std::vector<Dot>& dots) {
  return AreaDifference(AreaOf(run.Pixels(snap)), ExpectedArea(dots, kNoCursor, kNoCursor));
}

TEST(SlideShow, ListTypedOnTheEntryScreenIsSavedAsQuotedLines) {
  // Reached through the Edit menu. Frame 1 takes 14 keys, the last three
  // overwriting its 12th cell; Backspace, Enter, Shift+Tab, Down, Up, Left and
  // Down again (held at the bottom row) move as the screen's keys do; the
  // blank-led name in frame 23 is left out of the count.
  std::string downs;
  for (int i = 0; i < 25; ++i) downs += "<Down> ";
  const PaintRun run =
      RunPaint(kPastTitle + "/ e s k PICTURE1234567 <Enter> AB <BkSp> C <ShiftTab> R <Down> <Space> X <Up> <Up> Q " +
               "<Left> Z " + downs + "L <snap list> <Esc> d k <Enter> s KEYS <Enter> x x <snap back>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("list", 1)), kListPrompt);
  EXPECT_EQ(Trimmed(run.Row("list", 3)),
            Padded("Screen file no.  1 ", 21) + Padded("ZICTURE12347", 14) + Padded("Screen file no.  21 ", 20) + "Q");
  EXPECT_EQ(Trimmed(run.Row("list", 4)),
            Padded("Screen file no.  2 ", 21) + Padded("AC", 14) + Padded("Screen file no.  22 ", 20) + "R");
  EXPECT_EQ(Trimmed(run.Row("list", 5)),
            Padded("Screen file no.  3 ", 21) + Padded("", 14) + Padded("Screen file no.  23 ", 20) + " X");
  EXPECT_EQ(Trimmed(run.Row("list", 22)), Padded("Screen file no.  20 ", 21) + Padded("L", 14) + "Screen file no.  40");

  std::vector<std::string> names(22);
  names[0] = "ZICTURE12347";
  names[1] = "AC";
  names[19] = "L";
  names[20] = "Q";
  names[21] = "R";
  EXPECT_EQ(run.File("KEYS.SLD"), SlideFile("K", names));
  // Leaving puts the pen cursor back on the (cleared) page.
  EXPECT_EQ(Trimmed(run.Row("back", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("back")), ExpectedArea({}, 320, 180)), "");
}

TEST(SlideShow, ControlCharactersAreNotTypedIntoNames) {
  // Ctrl+J would put a line break inside the quoted name and the file would
  // read back as two frames; ^Z would end the file's text.
  const PaintRun run = RunPaint(kPastTitle + "y k A <Ctrl-J> B <chr 26> C <chr 1> <chr 31> .EGA <Esc> s CTRL <Enter> " +
                                "x d <Enter> e <snap list> <Esc> x x");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("CTRL.SLD"), SlideFile("", {"ABC.EGA"}));
  EXPECT_EQ(Trimmed(run.Row("list", 3)),
            Padded("Screen file no.  1 ", 21) + Padded("ABC.EGA", 14) + "Screen file no.  21");
  EXPECT_EQ(Trimmed(run.Row("list", 4)), Padded("Screen file no.  2 ", 35) + "Screen file no.  22");
}

struct StepCase {
  const char* name;
  std::string previous, first, last;
};

class SlideShowKeys : public ::testing::TestWithParam<StepCase> {};

TEST_P(SlideShowKeys, StepThroughTheLoadedFrames) {
  const StepCase& c = GetParam();
  const PaintRun run =
      RunPaint(kLoadSlides + "b <snap keyline> <Space> <snap frame1> " + c.previous + " <snap previous> " + c.last +
                   " <snap last> " + c.first + " <snap first> <Space> <snap frame2> <Space> <snap frame3> <Esc> " +
                   "<snap ended> x x",
               {},
               {{"SHOW.SLD", SlideFile("K", {"A.EGA", "", "b.ega", "MISSING.EGA"})},
                {"A.EGA", kPictureA},
                {"B.EGA", kPictureB}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("keyline", 1)), kKeyLine);
  // PgUp on the first frame shows it again; End goes to the last, Home to the first.
  for (const char* snap : {"frame1", "previous", "first"}) {
    EXPECT_EQ(AreaIs(run, snap, kDotsA), "") << snap;
    EXPECT_EQ(Trimmed(run.Row(snap, 1)), "") << snap;
  }
  EXPECT_EQ(Trimmed(run.Row("last", 1)), "MISSING.EGA is not a valid screen file.");
  EXPECT_EQ(AreaIs(run, "last", {}), "");
  EXPECT_EQ(Trimmed(run.Row("frame2", 1)), "No screen file defined for this frame.");
  EXPECT_EQ(AreaIs(run, "frame3", kDotsB), "");
  // Esc on frame 3 ends the show before frame 4 and clears the page.
  EXPECT_EQ(AreaIs(run, "ended", {}), "");
  EXPECT_FALSE(run.Has("MISSING.EGA"));
}

INSTANTIATE_TEST_SUITE_P(SlideShow, SlideShowKeys,
                         ::testing::Values(StepCase{"cursor_keys", "<PgUp>", "<Home>", "<End>"},
                                           StepCase{"keypad_digits", "9", "7", "1"}),
                         CaseName<StepCase>);

TEST(SlideShow, DisplayModeShowsTheKeyLineOverPicturesAndBadPicturesAreNamed) {
  // A stored width of 0 cannot be scaled: the frame says so instead, and the
  // key line does not hide it.
  const PaintRun run = RunPaint(kLoadSlides + "b <Space> <snap picture> <Space> <snap bad> <Esc> x x", {},
                                {{"SHOW.SLD", SlideFile("D", {"A.EGA", "BAD.EGA"})},
                                 {"A.EGA", kPictureA},
                                 {"BAD.EGA", Picture(0, 342, {{10, 1, 20, 14}})}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("picture", 1)), kKeyLine);
  EXPECT_EQ(AreaIs(run, "picture", kDotsA), "");
  EXPECT_EQ(Trimmed(run.Row("bad", 1)), "BAD.EGA is not a valid screen file.\u263A");
  EXPECT_EQ(AreaIs(run, "bad", {}), "");
}

TEST(SlideShow, NameWithoutExtensionFindsThePicture) {
  // SCENE1 is looked for as SCENE1.EGA; a file named exactly as typed comes
  // first; a name with nothing under either is named as typed.
  const PaintRun run =
      RunPaint(kLoadSlides + "b <Space> <snap scene> <Space> <snap plain> <Space> <snap none> <Esc> x x", {},
               {{"SHOW.SLD", SlideFile("K", {"scene1", "PLAIN", "none"})},
                {"SCENE1.EGA", kPictureA},
                {"PLAIN", kPictureB},
                {"PLAIN.EGA", kPictureA}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("scene", 1)), "");
  EXPECT_EQ(AreaIs(run, "scene", kDotsA), "");
  EXPECT_EQ(AreaIs(run, "plain", kDotsB), "");
  EXPECT_EQ(Trimmed(run.Row("none", 1)), "none is not a valid screen file.");
  EXPECT_FALSE(run.Has("NONE.EGA"));
}

TEST(SlideShow, DelayTypedAtThePromptIsKeptInCapitals) {
  // The second prompt starts from the delay in force, which Enter keeps.
  const PaintRun run =
      RunPaint(kPastTitle + "y k <Esc> d <snap prompt> <Del> 2k <Enter> s D1 <Enter> " + "d <Enter> s D2 <Enter> x x");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("prompt", 1).substr(0, 53), "No. of seconds / K=keyboard / D=Display Status Line: ");
  EXPECT_EQ(run.File("D1.SLD"), SlideFile("2K", {}));
  EXPECT_EQ(run.File("D2.SLD"), SlideFile("2K", {}));
}

TEST(SlideShow, ControlCharacterInTheDelayIsABlank) {
  // Ctrl+J would put a line break inside the slide file's first line.
  const PaintRun run = RunPaint(kPastTitle + "y k <Esc> d <Del> 2 <Ctrl-J> k <Enter> s DL <Enter> x x");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("DL.SLD"), SlideFile("2 K", {}));
}

TEST(SlideShow, TimedShowAcrossMidnightEndsAndLeavesThePageClear) {
  // A wait that looked for the clock to pass 24:00:01 would never end.
  const PaintRun run = RunPaint(kLoadSlides + "b <Space> <snap ended> x x", {"--clock=23:59:58"},
                                {{"SHOW.SLD", SlideFile("3", {"A.EGA", "A.EGA"})}, {"A.EGA", kPictureA}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaIs(run, "ended", {}), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

TEST(SlideShow, DelayTooShortForTheClockEnds) {
  // A billionth of a second is below the clock's step; waiting for it must still end.
  const PaintRun run = RunPaint(kLoadSlides + "b <Space> <snap ended> x x", {},
                                {{"SHOW.SLD", SlideFile("1E-9", {"A.EGA", "A.EGA"})}, {"A.EGA", kPictureA}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

TEST(SlideShow, FileOfFortyFiveNamesKeepsTheFirstForty) {
  std::vector<std::string> names;
  for (int i = 1; i <= 45; ++i) names.push_back("N" + std::to_string(i) + ".EGA");
  const PaintRun run = RunPaint(kLoadSlides + "b <Space> <End> <snap last> <Esc> s COPY <Enter> x x", {},
                                {{"SHOW.SLD", SlideFile("K", names)}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("last", 1)), "N40.EGA is not a valid screen file.");
  names.resize(40);
  EXPECT_EQ(run.File("COPY.SLD"), SlideFile("K", names));
}

TEST(SlideShow, FileWithNothingInItIsRefused) {
  const PaintRun run = RunPaint(kLoadSlides + "<snap refused> <Space> <snap menu> x", {}, {{"EMPTY.SLD", "\r\n"}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("refused", 1).substr(0, 77),
            "This is not a valid slide file.  Strike any key to return to program.        ");
  // The Begin menu is skipped: the Keyboard / Disk file menu is back.
  EXPECT_NE(run.Row("menu", 1).find("Disk file    eXit"), std::string::npos);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

struct OddFileCase {
  const char* name;
  std::string slides;
  std::string first_frame;  // row 1 of the first frame; "" when its name is too odd to spell out
};

class SlideShowOddFiles : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(SlideShowOddFiles, ShowAMessageAndGoOn) {
  const OddFileCase& c = GetParam();
  const PaintRun run = RunPaint(kLoadSlides + "b <Space> <snap first> <Esc> x x", {}, {{"ODD.SLD", c.slides}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  if (!c.first_frame.empty()) {
    EXPECT_EQ(Trimmed(run.Row("first", 1)), c.first_frame);
  }
  EXPECT_NE(run.Row("first", 1).find("is not a valid screen file."), std::string::npos);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(
    SlideShow, SlideShowOddFiles,
    ::testing::Values(
        // A name longer than a field is cut to the field's 12 characters.
        OddFileCase{"long_name", SlideFile("K", {std::string(100000, 'A')}),
                    "AAAAAAAAAAAA is not a valid screen file."},
        // Devices have no length and are never read.
        OddFileCase{"device", SlideFile("K", {"/dev/zero"}), "/dev/zero is not a valid screen file."},
        OddFileCase{"folder", SlideFile("K", {".."}), ".. is not a valid screen file."},
        // Control bytes, NULs, stray quotes and commas: frames of odd names, each with its message.
        OddFileCase{"noise", SlideFile("K", {}) + std::string("\x01\xff\"\0,\r\x1b[2J\r\r\n\"\",\x7f\0", 18), ""},
        OddFileCase{"unclosed_quote", "\"K\r\n\"A.EGA", "A.EGA is not a valid screen file."}),
    CaseName<OddFileCase>);

// The show run in-process on a headless surface, so that every timed pause can be watched.
struct ShowRig {
  testing_support::ScratchFolder folder{"kalmoth-slides"};
  surface::Surface s;
  paint::PaintState p;

  explicit ShowRig(double start_seconds) {
    surface::InitSurface(s);
    surface::HeadlessConfig config;
    config.start_seconds = start_seconds;
    surface::AttachHeadless(s, std::move(config));
    s.front_end.end = [](surface::Surface&, int status) {
      throw std::runtime_error("the program ended with status " + std::to_string(status));
    };
    surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
    surface::SetTextGrid(s, 80, 43);
  }
  std::string Path(const std::string& name, const std::string& bytes) const {
    const std::string path = folder.path + "/" + name;
    testing_support::WriteWholeFile(path, bytes);
    return path;
  }
  double Now() { return surface::SecondsSinceMidnight(s); }
};

struct TimedCase {
  const char* name;
  std::string delay;
  double start;
  double hold;  // seconds each frame stays
};

class SlideShowTimed : public ::testing::TestWithParam<TimedCase> {};

TEST_P(SlideShowTimed, HoldsEveryFrameForTheDelayWithoutReadingKeys) {
  const TimedCase& c = GetParam();
  ShowRig rig(c.start);
  rig.p.present.slide_delay = c.delay;
  paint::SlideList list;
  list.names[0] = rig.Path("A.EGA", kPictureA);
  list.names[2] = rig.Path("B.EGA", kPictureB);
  list.count = 3;
  // Which frame each pause shows (the picture's colour at (10, 8), or the
  // message's first letter), and for how long, run by run.
  std::vector<std::pair<int, double>> held;
  const auto sleep = rig.s.front_end.sleep;
  rig.s.front_end.sleep = [&](surface::Surface& s, double seconds) {
    int frame = surface::ReadPixel(s, 10, 8);
    if (frame == 0) frame = surface::ReadScreenChar(s, 1, 1);
    if (held.empty() || held.back().first != frame) held.emplace_back(frame, 0);
    held.back().second += seconds;
    sleep(s, seconds);
  };
  rig.s.keys = {"a", "b", surface::KeyString(1, surface::kEsc)};
  const double before = rig.Now();
  paint::RunSlideShow(rig.s, rig.p, list);
  double took = rig.Now() - before;
  if (took < 0) took += 86400;

  // The first key starts the show; the others wait, unread, for whoever asks next.
  EXPECT_EQ(rig.s.keys, (std::deque<surface::KeyString>{"b", surface::KeyString(1, surface::kEsc)}));
  EXPECT_NEAR(took, 3 * c.hold, 0.05);
  if (c.hold == 0) {
    EXPECT_TRUE(held.empty());
    return;
  }
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0].first, 14);
  EXPECT_EQ(held[1].first, 'N');
  EXPECT_EQ(held[2].first, 9);
  for (const auto& [frame, seconds] : held) EXPECT_NEAR(seconds, c.hold, 0.05) << frame;
}

INSTANTIATE_TEST_SUITE_P(SlideShow, SlideShowTimed,
                         ::testing::Values(TimedCase{"three_seconds", "3", 43200, 3},
                                           TimedCase{"across_midnight", "3", 86397.5, 3},
                                           TimedCase{"exponent_held_to_the_longest_delay", "1E30", 43200, 9999},
                                           TimedCase{"no_number_waits_nothing", "", 43200, 0}),
                         CaseName<TimedCase>);

}  // namespace
}  // namespace paint_test
