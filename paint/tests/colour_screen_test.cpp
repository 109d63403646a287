// The colour and screen commands: the palette, pen width, reverse video,
// blanking, hiding the status line, and the menu items that reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "paint/core/screen_text.h"
#include "paint/paint_state.h"
#include "paint/tools/colour_screen.h"
#include "paint_run.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// A graphics page as the paint program sets it up, driven by a key script.
struct CommandRig {
  surface::Surface s;
  paint::PaintState p;

  explicit CommandRig(const std::string& script, double start_seconds = 43200) {
    surface::InitSurface(s);
    surface::HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(surface::ParseKeyScript(script, config.steps, error)) << error;
    config.start_seconds = start_seconds;
    surface::AttachHeadless(s, std::move(config));
    // The program ending (the script used up, an hour without a key) must fail the test, not end it.
    s.front_end.end = [](surface::Surface&, int status) {
      throw std::runtime_error("the program ended with status " + std::to_string(status));
    };
    // Pauses are counted, with the status line they show, and a wait that never ends fails.
    s.front_end.sleep = [this, sleep = s.front_end.sleep](surface::Surface& surf, double seconds) {
      status_while_paused.clear();
      for (int col = 1; col <= 80; ++col)
        status_while_paused += static_cast<char>(surface::ReadScreenChar(surf, 1, col));
      paused += seconds;
      if (paused > 60) throw std::runtime_error("still pausing after a minute");
      sleep(surf, seconds);
    };
    surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
    surface::SetTextGrid(s, 80, 43);
    surface::SetColors(s, p.pen.colour);
  }

  CommandRig(const CommandRig&) = delete;  // its hooks hold `this`
  CommandRig& operator=(const CommandRig&) = delete;

  double Now() { return surface::SecondsSinceMidnight(s); }

  double paused = 0;
  std::string status_while_paused;
};

double SecondsBetween(double from, double to) { return to >= from ? to - from : to + 86400 - from; }

// "d 6" draws x 323-332 of row 182 in the pen colour 7; after the colour
// keys, "4" draws back over 322-331 in the colour they chose.
struct PaletteCase {
  const char* name;
  std::string keys;
  int colour;  // the pen colour the keys leave
};

class Palette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(Palette, SetsThePenColourAndLeavesNothingBehind) {
  const PaletteCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d 6 " + c.keys + " 4");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  std::vector<Dot> dots = DotRow(322, 331, 182, c.colour);
  dots.push_back({332, 182, 7});
  // The marker below the status line is gone too.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(dots, 320, 180)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), c.colour == 0 ? "" : kStatus + "Draw");
}

INSTANTIATE_TEST_SUITE_P(Table, Palette,
                         ::testing::Values(
                             // The marker starts on swatch 0, not on the colour in use.
                             PaletteCase{"EnterAtOnceIsSwatchZero", "k f <Enter>", 0},
                             PaletteCase{"Digit", "k F 9 <Enter>", 9}, PaletteCase{"LowerA", "k f a <Enter>", 10},
                             PaletteCase{"UpperA", "k f A <Enter>", 10}, PaletteCase{"LetterF", "k f f <Enter>", 15},
                             PaletteCase{"LeftWrapsToFifteen", "k f <Left> <Enter>", 15},
                             PaletteCase{"RightWrapsToZero", "k f <Left> <Right> <Enter>", 0},
                             PaletteCase{"RightSteps", "k f 3 <Right> <Right> <Enter>", 5},
                             PaletteCase{"OtherKeysIgnored", "k f 6 g <Space> <Up> <F1> <nul 200> <Enter>", 6},
                             PaletteCase{"EscKeepsTheColour", "k f 3 <Esc>", 7}, PaletteCase{"ExitInTheMenu", "k x", 7},
                             PaletteCase{"EscInTheMenu", "k <Esc>", 7},
                             PaletteCase{"BackgroundLeavesThePen", "k b 4 <Enter>", 7},
                             PaletteCase{"ChosenAgainFromZero", "k f 9 <Enter> k f <Right> <Enter>", 1}),
                         CaseName<PaletteCase>);

TEST(ChangeColor, ShowsTheMenuThenTheSwatchesWithTheMarkerUnderSlotZero) {
  const PaintRun run = RunPaint(kPastTitle + "k <snap menu> b <snap bar> c <snap moved> <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The first field is highlighted, which inverts it.
  EXPECT_EQ(Cells(run.Row("menu", 1)).substr(11, 22), U"Foreground    eXit    ");
  const std::vector<uint8_t> bar = run.Pixels("bar");
  const std::vector<uint8_t> moved = run.Pixels("moved");
  ASSERT_FALSE(bar.empty());
  ASSERT_FALSE(moved.empty());
  const auto at = [](const std::vector<uint8_t>& page, int x, int y) { return page[static_cast<size_t>(y * 640 + x)]; };
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(at(bar, 40 * k, 3), 1) << "left frame of " << k;
    EXPECT_EQ(at(bar, 40 * k + 39, 5), 1) << "right frame of " << k;
    EXPECT_EQ(at(bar, 40 * k + 20, 0), 1) << "top frame of " << k;
    EXPECT_EQ(at(bar, 40 * k + 10, 7), 1) << "bottom frame of " << k;
    for (const int x : {1, 20, 38}) EXPECT_EQ(at(bar, 40 * k + x, 4), k) << "swatch " << k;
  }
  // The marker: the arrow of character 24 in the pen colour, in the middle of 40 x 8.
  const uint8_t* arrow = surface::Glyph8(24);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int lit = x >= 16 && x < 24 && ((arrow[y] >> (7 - (x - 16))) & 1) ? 7 : 0;
      EXPECT_EQ(at(bar, x, 8 + y), lit) << x << "," << y;
      EXPECT_EQ(at(moved, 12 * 40 + x, 8 + y), lit) << x << "," << y;
      EXPECT_EQ(at(moved, x, 8 + y), 0) << x << "," << y;
    }
  }
}

TEST(ChangeColor, BackgroundShowsAttributeZeroInTheChosenColourWithoutChangingPixels) {
  CommandRig rig("b 9 <Enter>");
  surface::FillBox(rig.s, 100, 100, 120, 120, 4);
  const std::vector<uint8_t> before = rig.s.pages[0];
  paint::ChangeColor(rig.s, rig.p);
  EXPECT_EQ(rig.p.background, 9);
  EXPECT_EQ(rig.p.pen.colour, 7);
  EXPECT_EQ(rig.s.fg, 7);
  // Only the status line, cleared again, may differ.
  EXPECT_TRUE(std::equal(before.begin() + 640 * 8, before.end(), rig.s.pages[0].begin() + 640 * 8));
  std::vector<uint32_t> rgb;
  surface::RenderVisible(rig.s, rgb, false);
  EXPECT_EQ(rgb[static_cast<size_t>(50 * 640 + 50)], surface::kPalette[9]);
  EXPECT_EQ(rgb[static_cast<size_t>(110 * 640 + 110)], surface::kPalette[4]);
}

TEST(ChangeColor, EscInThePaletteKeepsTheBackground) {
  CommandRig rig("b 9 <Enter> b 3 <Esc>");
  paint::ChangeColor(rig.s, rig.p);
  paint::ChangeColor(rig.s, rig.p);
  EXPECT_EQ(rig.p.background, 9);
  EXPECT_EQ(rig.s.bg, 9);
}

struct WidthCase {
  const char* name;
  std::string keys;
  int half_width;
};

class PenWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PenWidths, DrawSquaresOfTheChosenWidth) {
  const WidthCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap menu> d <Right>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  std::vector<Dot> dots;
  for (int dy = -c.half_width; dy <= c.half_width; ++dy) {
    for (const Dot& d : DotRow(323 - c.half_width, 323 + c.half_width, 182 + dy, 7)) dots.push_back(d);
  }
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(dots, 321, 180)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
}

INSTANTIATE_TEST_SUITE_P(Table, PenWidths,
                         ::testing::Values(WidthCase{"One", "r 3 r 1", 0}, WidthCase{"Three", "r 3", 1},
                                           WidthCase{"Five", "r 5", 2},
                                           // Esc gives the last item: there is no eXit.
                                           WidthCase{"EscIsFive", "r <Esc>", 2},
                                           WidthCase{"OtherKeysIgnored", "r x 2 <Space> 3", 1},
                                           WidthCase{"EnterOnTheSecondField", "r <Right> <Enter>", 1},
                                           WidthCase{"LeftWrapsToFive", "r <Left> <Enter>", 2}),
                         CaseName<WidthCase>);

TEST(PenWidth, ShowsItsMenu) {
  const PaintRun run = RunPaint(kPastTitle + "r <snap menu> 1");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The first field is highlighted, which inverts it.
  EXPECT_EQ(Cells(run.Row("menu", 1)).substr(11, 22), U" 3 pixels   5 pixels  ");
}

TEST(ReverseVideo, InvertsEveryPixelOnceAndRestoresThePictureTwice) {
  const PaintRun run = RunPaint(kPastTitle + "k f c <Enter> d 666 2 <snap before> f <snap asked> y <snap once> f y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("asked", 1), "Reverse screen colors? [ Y / N ]" + std::string(48, ' '));
  // Pen colour 12 along row 182 and down column 352; the pen cursor is out of the way while asking.
  std::vector<Dot> drawn = DotRow(323, 352, 182, 12);
  for (int y = 183; y <= 192; ++y) drawn.push_back({352, y, 12});
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("before")), ExpectedArea(drawn, 350, 190)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("asked")), ExpectedArea(drawn, kNoCursor, kNoCursor)), "");
  const std::vector<uint8_t> before = AreaOf(run.Pixels("before"));
  const std::vector<uint8_t> once = AreaOf(run.Pixels("once"));
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(once.size(), before.size());
  // Black becomes 15 and the drawn 12 becomes 3; the cursor is put back over the inverted picture.
  size_t wrong = 0;
  for (size_t i = 0; i < before.size(); ++i) wrong += once[i] != 15 - before[i];
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(Trimmed(run.Row("once", 1)), kStatus + "Draw");
  EXPECT_EQ(run.Pixels("end"), run.Pixels("before"));
}

struct QuestionCase {
  const char* name;
  std::string keys;  // the command, its answer
  bool changes;
};

class YesNoQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(YesNoQuestions, OnlyYesChangesThePicture) {
  const QuestionCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d 666 <snap before> " + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Pixels("end") != run.Pixels("before"), c.changes);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
  EXPECT_FALSE(run.Pixels("end").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, YesNoQuestions,
    ::testing::Values(QuestionCase{"BlankNo", "n n", false}, QuestionCase{"BlankEscIsNo", "n <Esc>", false},
                      QuestionCase{"BlankYes", "n y", true}, QuestionCase{"BlankF3", "N <F3>", true},
                      QuestionCase{"ReverseNo", "f n", false}, QuestionCase{"ReverseUpperY", "F Y", true}),
    CaseName<QuestionCase>);

TEST(BlankTheScreen, AsksWithoutThePenCursorThenClearsTheWholePage) {
  const PaintRun run = RunPaint(kPastTitle + "d 666 n <snap asked> y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("asked", 1), "Blank the screen?  [Y / N ]" + std::string(53, ' '));
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("asked")), ExpectedArea(DotRow(323, 352, 182, 7), kNoCursor, kNoCursor)),
            "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 350, 180)), "");
}

// Pen width 5 in colour 1 at the top-left corner makes pixel (0, 9) blue.
const std::string kBlueCorner = "r 5 k f 1 <Enter> & d <Left> m ";

std::vector<Dot> BlueCorner() {
  std::vector<Dot> dots;
  for (int y = 8; y <= 12; ++y) {
    for (const Dot& d : DotRow(0, 4, y, 1)) dots.push_back(d);
  }
  return dots;
}

TEST(EraseStatusLine, BlendsWithPixelZeroNineUntilEscIgnoringOtherKeys) {
  const PaintRun run = RunPaint(kPastTitle + kBlueCorner + "v <snap hidden> a <F1> ? x <snap still> <Esc>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  for (const char* snap : {"hidden", "still"}) {
    const std::vector<uint8_t> page = run.Pixels(snap);
    ASSERT_FALSE(page.empty()) << snap;
    // A "?" pause blanks the status line; it is filled again afterwards.
    size_t not_blue = 0;
    for (size_t i = 0; i < 640 * 8; ++i) not_blue += page[i] != 1;
    EXPECT_EQ(not_blue, 0u) << snap;
    EXPECT_EQ(AreaDifference(AreaOf(page), ExpectedArea(BlueCorner(), kNoCursor, kNoCursor)), "") << snap;
  }
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(BlueCorner(), 0, 8)), "");
}

TEST(EraseStatusLine, WaitAcrossMidnightEndsAfterFiveSeconds) {
  // A wait that looked for the clock to pass 23:59:63 would never end; the
  // run would then stop after an hour of virtual time with status 3.
  const PaintRun run = RunPaint(kPastTitle + "v", {"--clock=23:59:58"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(Trimmed(run.Row("end", 1)), "");
  EXPECT_EQ(AreaDifference(AreaOf(page), ExpectedArea({}, kNoCursor, kNoCursor)), "");
}

TEST(EraseStatusLine, AnnouncesItselfThroughoutTheWaitAndTakesFiveSeconds) {
  for (const double start : {43200.0, 86398.0, 86399.5}) {
    CommandRig rig("<Esc>", start);
    const double before = rig.Now();
    paint::EraseStatusLine(rig.s, rig.p);
    EXPECT_EQ(rig.status_while_paused,
              paint::Padded("The pen and status line will disappear in 5 seconds.  Hit [ESC] to return.", 80))
        << start;
    EXPECT_NEAR(rig.paused, 5.0, 0.01) << start;
    EXPECT_NEAR(SecondsBetween(before, rig.Now()), 5.0, 0.01) << start;
  }
}

TEST(WaitSeconds, LeavesTheKeysTypedMeanwhileWaiting) {
  CommandRig rig("");
  rig.s.keys.push_back("a");
  rig.s.keys.push_back(surface::KeyString(1, surface::kEsc));
  const double before = rig.Now();
  paint::WaitSeconds(rig.s, 5);
  EXPECT_NEAR(SecondsBetween(before, rig.Now()), 5.0, 0.01);
  ASSERT_EQ(rig.s.keys.size(), 2u);
  EXPECT_EQ(rig.s.keys.front(), "a");
}

struct MenuRouteCase {
  const char* name;
  std::string before;  // keys before the command, alone the baseline
  std::string quick;   // the command by its quick key
  std::string menu;    // the same through the menus
};

class MenuRoutes : public ::testing::TestWithParam<MenuRouteCase> {};

TEST_P(MenuRoutes, MenuItemDoesWhatItsQuickKeyDoes) {
  const MenuRouteCase& c = GetParam();
  const PaintRun baseline = RunPaint(kPastTitle + c.before);
  const PaintRun quick = RunPaint(kPastTitle + c.before + " " + c.quick);
  const PaintRun menu = RunPaint(kPastTitle + c.before + " " + c.menu);
  ASSERT_EQ(menu.result.status, 0) << menu.result.output;
  ASSERT_FALSE(quick.Pixels("end").empty());
  EXPECT_NE(quick.Pixels("end"), baseline.Pixels("end"));
  EXPECT_EQ(menu.Pixels("end"), quick.Pixels("end"));
  EXPECT_EQ(menu.Text("end"), quick.Text("end"));
}

INSTANTIATE_TEST_SUITE_P(Table, MenuRoutes,
                         ::testing::Values(MenuRouteCase{"PenColor", "d 6", "k f 4 <Enter> 6",
                                                         "<Esc> p c f 4 <Enter> 6"},
                                           MenuRouteCase{"PenWidth", "d 6", "r 5 6", "/ p p 5 6"},
                                           MenuRouteCase{"BlankPen", "d 6", "v", "<Esc> p b"},
                                           MenuRouteCase{"Reverse", "d 6", "f y", "/ e r y"},
                                           MenuRouteCase{"Blank", "d 6", "n y", "<Esc> e b y"},
                                           MenuRouteCase{"PaintTile", "d 6", "z c 4 <Enter>", "/ e p c 4 <Enter>"}),
                         CaseName<MenuRouteCase>);

}  // namespace
}  // namespace paint_test
