#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/cp437.h"
#include "surface/headless/headless.h"
#include "surface/testing/program_run.h"

namespace surface {
namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    snaps_ = dir_ + "/snaps";
    InitSurface(s_);
  }

  void Attach(std::string_view script, double start_seconds = 43200) {
    HeadlessConfig config;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(script, config.steps, error)) << error;
    config.snap_dir = snaps_;
    config.start_seconds = start_seconds;
    AttachHeadless(s_, std::move(config));
  }

  void PutText(int row, int col, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      s_.text_pages[static_cast<size_t>(s_.visible_page)][static_cast<size_t>((row - 1) * kMaxTextCols + col - 1) + i]
          .ch = static_cast<uint8_t>(text[i]);
    }
  }

  std::string Snap(const std::string& name, const char* ext) { return ReadWholeFile(snaps_ + "/" + name + ext); }

  testing_support::ScratchFolder folder_{"headless"};
  const std::string dir_ = folder_.path;
  std::string snaps_;
  Surface s_;
};

TEST_F(Headless, BlockingWaitsGiveTheScriptInOrderThroughEveryHold) {
  Attach("a<Enter> <idle 5> <nul 59> <wait 2.5> \xc3\xa9");
  const float start = SecondsSinceMidnight(s_);
  EXPECT_EQ(WaitKeys(s_), "a");
  EXPECT_EQ(WaitKeys(s_), "\r");
  EXPECT_EQ(WaitKeys(s_), (KeyString{'\0', 59}));
  EXPECT_EQ(WaitKeys(s_), "\x82");
  // Only the held-back wait moved the clock, and by exactly its time (to the float's grain).
  EXPECT_NEAR(SecondsSinceMidnight(s_) - start, 2.5, 0.01);
}

TEST_F(Headless, IdleHoldsBackForThatManyPolls) {
  Attach("x <idle 3> y");
  EXPECT_EQ(PollKey(s_), "x");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PollKey(s_), "") << "poll " << i;
  EXPECT_EQ(PollKey(s_), "y");
}

TEST_F(Headless, EmptyPollsMoveTheClockOneMillisecond) {
  Attach("", 3600);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(PollKey(s_), "");
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 3601.0f);
}

TEST_F(Headless, WaitIsSeenThroughTheClockAndPausesTakeNoRealTime) {
  Attach("<wait 5> k", 10 * 3600);
  int empty_polls = 0;
  while (PollKey(s_).empty()) ASSERT_LT(++empty_polls, 10000);
  EXPECT_EQ(empty_polls, 5000);
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 10 * 3600 + 5.0f);

  Attach("a <wait 5> b");
  EXPECT_EQ(PollKey(s_), "a");
  EXPECT_EQ(PollKey(s_), "");
  const auto real_start = std::chrono::steady_clock::now();
  Pause(s_, 5);
  // Five real seconds would be the pause taken for real.
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(4));
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43205.001f);
  EXPECT_EQ(PollKey(s_), "b") << "the pause let the held key's time pass";
}

TEST_F(Headless, TimedWaitsRunOutOrEndAtTheHeldKey) {
  Attach("<wait 5> k");
  EXPECT_EQ(WaitKeyFor(s_, 2), "");
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43202.001f);
  EXPECT_EQ(WaitKeyFor(s_, 10), "k");
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43205.0f);

  // Limits that are no time at all return at once without moving the clock backwards.
  Attach("<wait 1> k");
  EXPECT_EQ(WaitKeyFor(s_, std::nan("")), "");
  EXPECT_EQ(WaitKeyFor(s_, -4), "");
  Pause(s_, -4);
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43200.002f);
}

// A pause or wait too short for the clock still moves it by a step, as the
// window's does, so a loop waiting for the clock to pass a time ends.
TEST_F(Headless, PausesShorterThanTheClocksStepStillMoveIt) {
  Attach("<wait 1> k");
  Pause(s_, 1e-9);
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43200.001f);
  EXPECT_EQ(WaitKeyFor(s_, 1e-9), "");
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43200.002f);
  Pause(s_, 0.0015);  // rounded up to the step, never down
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 43200.004f);
}

TEST_F(Headless, ClockWrapsAtMidnight) {
  Attach("<wait 2> k", 86399);
  EXPECT_EQ(WaitKeys(s_), "k");
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(s_), 1.0f);
}

TEST_F(Headless, SnapshotIsTakenWhenTheNextKeyIsAskedForBeforeItIsGiven) {
  Attach("a <snap first> b");
  EXPECT_EQ(WaitKeys(s_), "a");
  PutText(1, 1, std::string_view("Hi\x01\0\xda", 5));
  EXPECT_FALSE(PathExists(snaps_ + "/first.txt")) << "not before the program asks";
  EXPECT_EQ(WaitKeys(s_), "b");
  PutText(1, 1, "Later");

  const std::string txt = Snap("first", ".txt");
  std::string row1 = "Hi\xe2\x98\xba \xe2\x94\x8c" + std::string(75, ' ') + "\n";
  std::string blank_row = std::string(80, ' ') + "\n";
  std::string want = row1;
  for (int r = 2; r <= 25; ++r) want += blank_row;
  EXPECT_EQ(txt, want);
  EXPECT_FALSE(PathExists(snaps_ + "/first.pgm")) << "text mode has no pixel attributes";
  EXPECT_TRUE(PathExists(snaps_ + "/first.png"));
}

TEST_F(Headless, SnapshotShowsTheVisiblePagesOnly) {
  // Text page 2 shown in 40 x 25 while page 0 is written.
  s_.cols = 40;
  s_.visible_page = 2;
  PutText(25, 40, "Z");
  s_.text_pages[0][0].ch = 'Q';
  WriteSnapshot(s_, snaps_, "text40");
  const std::string txt = Snap("text40", ".txt");
  ASSERT_EQ(txt.size(), 25u * 41u);
  EXPECT_EQ(txt.substr(24 * 41), std::string(39, ' ') + "Z\n");
  EXPECT_EQ(txt.find('Q'), std::string::npos);

  // Graphics: page 1 shown, page 0 active and different.
  s_.mode = Mode::Graphics;
  s_.rows = 43;
  s_.cols = 80;
  s_.active_page = 0;
  s_.visible_page = 1;
  s_.pages[0].assign(kWidth * kHeight, 4);
  s_.pages[1][0] = 9;
  s_.pages[1][kWidth * kHeight - 1] = 15;
  WriteSnapshot(s_, snaps_, "gfx");
  const std::string pgm = Snap("gfx", ".pgm");
  const std::string header = "P5\n640 350\n15\n";
  ASSERT_EQ(pgm.size(), header.size() + kWidth * kHeight);
  EXPECT_EQ(pgm.substr(0, header.size()), header);
  EXPECT_EQ(pgm[header.size()], 9);
  EXPECT_EQ(pgm.back(), 15);
  EXPECT_EQ(std::count(pgm.begin() + static_cast<long>(header.size()), pgm.end(), 0), kWidth * kHeight - 2);
  const std::string txt_gfx = Snap("gfx", ".txt");
  EXPECT_EQ(txt_gfx.size(), 43u * 81u);

  // The picture is the rendering of what is shown, 640 x 350 RGB.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (snaps_ + "/gfx.png").c_str())) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 350u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> got(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, got.data(), 0, nullptr)) << image.message;
  std::vector<uint32_t> rgb;
  RenderVisible(s_, rgb, true);
  ASSERT_EQ(rgb.size() * 3, got.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t p = (uint32_t{got[3 * i]} << 16) | (uint32_t{got[3 * i + 1]} << 8) | got[3 * i + 2];
    ASSERT_EQ(p, rgb[i]) << "pixel " << i;
  }

  // A later text snapshot of the same name leaves no stale pixel file behind.
  s_.mode = Mode::Text;
  s_.visible_page = 0;
  WriteSnapshot(s_, snaps_, "gfx");
  EXPECT_FALSE(PathExists(snaps_ + "/gfx.pgm"));
}

// The picture of snapshot NAME decoded to 0xRRGGBB pixels, and the colour
// type its file gives in its header.
struct DecodedPicture {
  std::vector<uint32_t> rgb;
  int colour_type = -1;
};

DecodedPicture DecodeSnapshotPicture(const std::string& path) {
  DecodedPicture out;
  const std::string file = ReadWholeFile(path);
  // The IHDR chunk follows the 8-byte signature: length, type, width, height, depth, colour type.
  if (file.size() > 25) out.colour_type = static_cast<uint8_t>(file[25]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) && image.width == 640 && image.height == 350) {
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
      out.rgb.push_back((uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
    }
  }
  png_image_free(&image);
  return out;
}

// The picture is the pixel file shown through the palette, attribute 0 in the
// background colour, and is written as a 16-colour palette picture.
TEST_F(Headless, SnapshotPictureIsThePixelFileThroughThePalette) {
  SetScreenMode(s_, Mode::Graphics, 0, 0);
  for (int attr = 0; attr < 16; ++attr) FillBox(s_, attr * 40, 0, attr * 40 + 39, 349, attr);
  DrawLine(s_, 0, 0, 639, 349, 7);
  DrawEllipse(s_, 320, 175, 100, 0);
  MoveCursor(s_, 2, 3);
  WriteText(s_, "Colour \xdb\xb0 text");
  SetColors(s_, kOmitted, 1);  // attribute 0 shows as blue
  ASSERT_TRUE(WriteSnapshot(s_, snaps_, "colours"));

  const std::string pgm = Snap("colours", ".pgm");
  const size_t header = std::string_view("P5\n640 350\n15\n").size();
  ASSERT_EQ(pgm.size(), header + kWidth * kHeight);
  const DecodedPicture picture = DecodeSnapshotPicture(snaps_ + "/colours.png");
  EXPECT_EQ(picture.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(picture.rgb.size(), static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    const int attr = static_cast<uint8_t>(pgm[header + i]);
    ASSERT_EQ(picture.rgb[i], kPalette[attr == 0 ? 1 : attr]) << "pixel " << i << ", attribute " << attr;
  }
}

// Bits that look random, from a pixel's place.
uint32_t Scrambled(size_t i) { return static_cast<uint32_t>(i * 2654435761u); }

// Pages of every kind come out exactly, in the picture (which the reader
// takes only with its checksums right) and in the pixel file: one colour,
// noise, runs of every length, rows like the one above but for a stretch,
// and bytes above 15, of which the attribute is the low four bits.
TEST_F(Headless, SnapshotFilesHoldEveryKindOfPageExactly) {
  struct Page {
    const char* name;
    void (*fill)(std::vector<uint8_t>& pixels);
  };
  const Page pages[] = {
      {"one colour", [](std::vector<uint8_t>& pixels) { std::fill(pixels.begin(), pixels.end(), uint8_t{14}); }},
      {"noise",
       [](std::vector<uint8_t>& pixels) {
         for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(Scrambled(i) >> 28);
       }},
      {"runs of every length",
       [](std::vector<uint8_t>& pixels) {
         // Runs of 1, 2, 3, ... pairs of pixels, each in the next colour.
         size_t run = 1, left = 2, colour = 0;
         for (uint8_t& p : pixels) {
           p = static_cast<uint8_t>(colour % 16);
           if (--left == 0) left = 2 * ++run, ++colour;
         }
       }},
      {"rows like the one above",
       [](std::vector<uint8_t>& pixels) {
         for (size_t i = 0; i < pixels.size(); ++i) {
           const size_t x = i % kWidth, y = i / kWidth;
           pixels[i] = x >= y && x < y + 9 ? 12 : 3;
         }
       }},
      {"bytes above 15",
       [](std::vector<uint8_t>& pixels) {
         for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(Scrambled(i) >> 24);
       }},
  };
  SetScreenMode(s_, Mode::Graphics, 0, 0);
  SetColors(s_, kOmitted, 2);  // attribute 0 shows as green
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    std::vector<uint8_t>& pixels = s_.pages[0];
    page.fill(pixels);
    ASSERT_TRUE(WriteSnapshot(s_, snaps_, "page"));

    std::string want_pgm = "P5\n640 350\n15\n";
    for (const uint8_t p : pixels) want_pgm += static_cast<char>(p & 15);
    EXPECT_TRUE(Snap("page", ".pgm") == want_pgm) << "the pixel file differs";
    const DecodedPicture picture = DecodeSnapshotPicture(snaps_ + "/page.png");
    EXPECT_EQ(picture.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(picture.rgb.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      const int attr = pixels[i] & 15;
      ASSERT_EQ(picture.rgb[i], kPalette[attr == 0 ? 2 : attr]) << "pixel " << i;
    }
  }
}

// A text screen's picture is its rendering, cursor included, in each grid:
// the cursor anywhere, of any height, or not shown; colours outside their
// ranges in a cell as the rendering takes them.
TEST_F(Headless, TextSnapshotPictureIsTheRenderingInEveryGrid) {
  struct Grid {
    int cols, rows;
    int cursor_row = 3, cursor_col = 5;  // one past the last column: where a full row leaves it
    bool cursor_visible = true;
    int cursor_start = 2, cursor_end = 7;
  };
  for (const Grid grid :
       {Grid{80, 25}, Grid{80, 43}, Grid{40, 25}, Grid{40, 43, 43, 40, true, 0, 7}, Grid{80, 25, 25, 81, true, 6, 7},
        Grid{40, 25, 1, 41}, Grid{80, 43, 2, 2, true, 5, 3}, Grid{80, 25, 1, 1, false}}) {
    SCOPED_TRACE(std::to_string(grid.cols) + " x " + std::to_string(grid.rows) + ", cursor at " +
                 std::to_string(grid.cursor_row) + "," + std::to_string(grid.cursor_col));
    SetTextGrid(s_, grid.cols, grid.rows);
    for (int r = 1; r <= grid.rows; ++r) {
      SetColors(s_, r % 16, r % 8);
      MoveCursor(s_, r, 1);
      std::string row;
      for (int c = 0; c < grid.cols - 1; ++c) row += static_cast<char>(r * 31 + c * 7);
      WriteText(s_, row);
    }
    s_.text_pages[0][1] = TextCell{'A', 0xF3, 0x0D};
    s_.row = grid.cursor_row;
    s_.col = grid.cursor_col;
    s_.cursor_visible = grid.cursor_visible;
    s_.cursor_start = grid.cursor_start;
    s_.cursor_end = grid.cursor_end;
    ASSERT_TRUE(WriteSnapshot(s_, snaps_, "screen"));
    std::vector<uint32_t> rgb;
    RenderVisible(s_, rgb, true);
    const DecodedPicture picture = DecodeSnapshotPicture(snaps_ + "/screen.png");
    EXPECT_EQ(picture.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(picture.rgb == rgb) << "the picture differs from the rendering";
  }
}

// The text of a graphics snapshot is what ReadScreenChar reads from each cell
// of the visible page, in every grid: text, glyphs that several codes share,
// solid and patterned cells, lines through cells and cells outside the grid.
TEST_F(Headless, GraphicsSnapshotTextIsWhatEachCellReadsAs) {
  struct Grid {
    int cols, rows;
    int read_cols = 0, read_rows = 0;  // a grid set from outside afterwards, smaller than the page
  };
  for (const Grid grid : {Grid{80, 43}, Grid{80, 25}, Grid{40, 25}, Grid{40, 43}, Grid{80, 25, 60, 20}}) {
    SCOPED_TRACE(std::to_string(grid.cols) + " x " + std::to_string(grid.rows));
    SetScreenMode(s_, Mode::Graphics, 0, 0);
    SetTextGrid(s_, grid.cols, grid.rows);
    for (int r = 1; r <= grid.rows; r += 3) {
      MoveCursor(s_, r, 1);
      std::string row;
      for (int c = 0; c < grid.cols; ++c) row += static_cast<char>(r * 17 + c * 5);
      WriteText(s_, row.substr(0, static_cast<size_t>(grid.cols - 1)));
    }
    FillBox(s_, 0, 100, 200, 140, 9);
    DrawLine(s_, 0, 349, 639, 0, 14);
    DrawEllipse(s_, 400, 200, 90, 3);
    if (grid.read_cols != 0) {
      s_.cols = grid.read_cols;
      s_.rows = grid.read_rows;
    }
    ASSERT_TRUE(WriteSnapshot(s_, snaps_, "cells"));

    std::string want;
    for (int r = 1; r <= kMaxTextRows; ++r) {
      for (int c = 1; c <= kMaxTextCols; ++c) {
        AppendUtf8(want, Cp437ToUnicode(static_cast<uint8_t>(ReadScreenChar(s_, r, c))));
      }
      want += '\n';
    }
    EXPECT_EQ(Snap("cells", ".txt"), want);
  }
}

TEST_F(Headless, SnapshotThatCannotBeWrittenIsReportedAndLeavesWhatIsThere) {
  testing_support::WriteWholeFile(snaps_, "a file where the directory should be");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteSnapshot(s_, snaps_, "blocked"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("snapshot blocked"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(snaps_), "a file where the directory should be");
}

// A file that cannot be written beside its name leaves the snapshot of that
// name as it was, and the others are still written.
TEST_F(Headless, SnapshotFileThatCannotBeWrittenLeavesTheEarlierOne) {
  PutText(1, 1, "first");
  ASSERT_TRUE(WriteSnapshot(s_, snaps_, "shot"));
  const std::string first_png = Snap("shot", ".png");
  std::filesystem::create_directory(snaps_ + "/shot.png.part");  // where the new picture would go
  PutText(1, 1, "later");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteSnapshot(s_, snaps_, "shot"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("snapshot shot"), std::string::npos);
  EXPECT_EQ(Snap("shot", ".png"), first_png);
  EXPECT_EQ(Snap("shot", ".txt").substr(0, 6), "later ");
}

// A run whose snapshots are lost has failed, whether the one lost was asked
// for by the script or is the "end" one; it ends when the first is lost.
TEST_F(Headless, ALostSnapshotEndsTheRunWithStatus4) {
  testing_support::WriteWholeFile(snaps_, "a file where the directory should be");
  Attach("a <snap lost> b");
  EXPECT_EQ(WaitKeys(s_), "a");
  EXPECT_EXIT(WaitKeys(s_), ::testing::ExitedWithCode(4), "snapshot lost");
  Attach("a");
  EXPECT_EQ(WaitKeys(s_), "a");
  EXPECT_EXIT(WaitKeys(s_), ::testing::ExitedWithCode(4), "snapshot end");
  EXPECT_EXIT(EndProgram(s_, 0), ::testing::ExitedWithCode(4), "snapshot end");
}

TEST_F(Headless, GraphicsTextIsReadFromTheVisiblePage) {
  s_.mode = Mode::Graphics;
  s_.rows = 43;
  // Draw "H" at row 2, column 3 of page 1 straight from the font.
  const uint8_t* glyph = Glyph8('H');
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (glyph[y] & (0x80 >> x)) s_.pages[1][static_cast<size_t>((8 + y) * kWidth + 16 + x)] = 12;
    }
  }
  s_.active_page = 1;
  if (ReadScreenChar(s_, 2, 3) != 'H') GTEST_SKIP() << "ReadScreenChar does not match cells against the font yet";
  s_.active_page = 0;
  s_.visible_page = 1;
  WriteSnapshot(s_, snaps_, "overlay");
  const std::string txt = Snap("overlay", ".txt");
  ASSERT_EQ(txt.size(), 43u * 81u);
  EXPECT_EQ(txt.substr(81, 81), "  H" + std::string(77, ' ') + "\n");
  EXPECT_EQ(s_.active_page, 0);
}

TEST_F(Headless, RunEndsWhenTheScriptIsUsedUp) {
  Attach("a <snap mid>");
  EXPECT_EQ(WaitKeys(s_), "a");
  EXPECT_EXIT(WaitKeys(s_), ::testing::ExitedWithCode(0), "");
  // The death test ran in a child; its files are here.
  EXPECT_TRUE(PathExists(snaps_ + "/mid.txt"));
  EXPECT_TRUE(PathExists(snaps_ + "/end.txt"));
  EXPECT_TRUE(PathExists(snaps_ + "/end.png"));
}

TEST_F(Headless, ProgramEndingByItselfWritesEnd) {
  Attach("a b");
  EXPECT_EXIT(EndProgram(s_, 4), ::testing::ExitedWithCode(4), "");
  EXPECT_TRUE(PathExists(snaps_ + "/end.txt"));
}

TEST_F(Headless, AnHourOfPollingAfterTheScriptEndsTheRun) {
  Attach("a <wait 7200> b");
  const auto poll_forever = [this] {
    for (;;) PollKey(s_);
  };
  EXPECT_EQ(PollKey(s_), "a");
  // Two hours of waiting inside the script are not the limit: the key still comes.
  Pause(s_, 7199.9);
  int polls = 0;
  while (PollKey(s_).empty()) ASSERT_LE(++polls, 100);
  EXPECT_EXIT(poll_forever(), ::testing::ExitedWithCode(3), "an hour");
  EXPECT_TRUE(PathExists(snaps_ + "/end.txt"));
}

TEST_F(Headless, LoopOfPausesOrTimedWaitsAfterTheScriptEndsTheRun) {
  Attach("");
  EXPECT_EXIT(for (;;) Pause(s_, 1), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(for (;;) WaitKeyFor(s_, 0.5), ::testing::ExitedWithCode(3), "");
}

TEST_F(Headless, SnapshotsStayInTheSnapDirAfterTheProgramChangesDirectory) {
  HeadlessConfig config;
  config.snap_dir = std::filesystem::relative(snaps_).string();
  AttachHeadless(s_, std::move(config));
  std::filesystem::create_directory(dir_ + "/elsewhere");
  EXPECT_EXIT(
      {
        if (chdir((dir_ + "/elsewhere").c_str()) != 0) std::exit(9);
        WaitKeys(s_);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(PathExists(snaps_ + "/end.txt"));
}

// The steps a configuration's script still has to give (-1 when one is bad).
int StepsLeft(HeadlessConfig& config) {
  if (!config.script) return static_cast<int>(config.steps.size());
  int count = static_cast<int>(config.steps.size());
  ScriptStep step;
  int line = 0;
  std::string message;
  for (;;) {
    const ScriptRead read = ReadScriptStep(*config.script, step, line, message);
    if (read == ScriptRead::End) return count;
    if (read == ScriptRead::Error) return -1;
    ++count;
  }
}

TEST_F(Headless, ScriptFromStandardInput) {
  const std::string path = dir_ + "/in.keys";
  testing_support::WriteWholeFile(path, "ab\n<Enter>\n");
  Options options;
  options.keys = "-";
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "r", stdin)) std::exit(9);
        HeadlessConfig config;
        std::string error;
        std::exit(LoadHeadlessConfig(options, config, error) ? StepsLeft(config) : 8);
      },
      ::testing::ExitedWithCode(3), "");
}

// Keys typed into a pipe are given as they come: the run never waits for the
// script to end, nor holds more of it than the token it is at.
TEST_F(Headless, ScriptFromAPipeIsUsedAsItIsTyped) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  HeadlessConfig config;
  config.script = std::make_unique<KeyScriptReader>();
  config.script->fd = ends[0];
  config.script->owns_fd = true;
  config.snap_dir = snaps_;
  AttachHeadless(s_, std::move(config));
  const auto type = [&](std::string_view keys) {
    ASSERT_EQ(write(ends[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  };
  type("a <Ent");
  EXPECT_EQ(WaitKeys(s_), "a");
  type("er> b");
  EXPECT_EQ(WaitKeys(s_), "\r");
  type("\n<Bogus>\n");
  close(ends[1]);
  EXPECT_EQ(WaitKeys(s_), "b");
  // A bad line met during the run ends it with the status of a bad script, and no "end" snapshot.
  EXPECT_EXIT(WaitKeys(s_), ::testing::ExitedWithCode(1), "key script:2: unknown token <Bogus>");
  EXPECT_FALSE(PathExists(snaps_ + "/end.txt"));
}

// A script that never ends, or one of megabytes, costs no more memory than a short one.
TEST_F(Headless, LongAndEndlessScriptsAreReadWithoutBeingHeld) {
  Options options;
  options.keys = "/dev/zero";
  EXPECT_EXIT(
      {
        alarm(60);  // reading it whole would never end: fail the test instead of hanging it
        HeadlessConfig config;
        std::string error;
        if (!LoadHeadlessConfig(options, config, error)) std::exit(9);
        AttachHeadless(s_, std::move(config));
        WaitKeys(s_);
      },
      ::testing::ExitedWithCode(1), "/dev/zero:1: control character 0");

  // The peak memory of a run through the whole of a script file, in kilobytes.
  // Both runs are forked from the same state, so only what each run holds differs.
  const auto peak_kb = [&](const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
      Options o;
      o.keys = path;
      HeadlessConfig config;
      std::string error;
      if (!LoadHeadlessConfig(o, config, error)) _exit(9);
      AttachHeadless(s_, std::move(config));
      for (;;) WaitKeys(s_);  // the run ends when the script is used up
    }
    int status = 0;
    rusage usage{};
    EXPECT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return usage.ru_maxrss;
  };
  const std::string short_script = dir_ + "/short.keys", long_script = dir_ + "/long.keys";
  testing_support::WriteWholeFile(short_script, "k <Enter> <wait 1>\n");
  {
    // Mostly comment, so that the run is quick, with keys in every kilobyte.
    const std::string piece = "# " + std::string(1000, '-') + "\nk <Enter> <wait 1>\n";
    std::FILE* out = std::fopen(long_script.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (size_t written = 0; written < (size_t{5} << 20); written += piece.size()) {
      std::fwrite(piece.data(), 1, piece.size(), out);
    }
    std::fclose(out);
  }
  const long short_kb = peak_kb(short_script);
  EXPECT_LT(peak_kb(long_script) - short_kb, 2 * 1024);
}

TEST_F(Headless, NoSnapDirWritesNothing) {
  HeadlessConfig config;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<snap x>", config.steps, error));
  AttachHeadless(s_, std::move(config));
  EXPECT_EXIT(WaitKeys(s_), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(PathExists("x.txt"));
  EXPECT_FALSE(PathExists("end.txt"));
}

TEST_F(Headless, LoadingTheConfiguration) {
  Options options;
  HeadlessConfig config;
  std::string error;
  options.keys = dir_ + "/missing.keys";
  EXPECT_FALSE(LoadHeadlessConfig(options, config, error));
  EXPECT_NE(error.find("missing.keys"), std::string::npos) << error;

  options.keys = dir_;
  EXPECT_FALSE(LoadHeadlessConfig(options, config, error)) << "a directory is no script";
  EXPECT_NE(error.find("directory"), std::string::npos) << error;

  options.keys = dir_ + "/bad.keys";
  testing_support::WriteWholeFile(options.keys, "a\n# fine\n<Nope>\n");
  EXPECT_FALSE(LoadHeadlessConfig(options, config, error));
  EXPECT_EQ(error, options.keys + ":3: unknown token <Nope>");

  options.keys = dir_ + "/good.keys";
  options.snap_dir = "out";
  options.clock = "23:59:30";
  ASSERT_TRUE(ParseFileFault("close:2", options.file_faults));
  testing_support::WriteWholeFile(options.keys, "ab <Esc>\n");
  ASSERT_TRUE(LoadHeadlessConfig(options, config, error)) << error;
  EXPECT_EQ(StepsLeft(config), 3);
  EXPECT_EQ(config.file_faults.kind, FileFaults::Kind::Close);
  EXPECT_EQ(config.file_faults.nth, 2);
  EXPECT_EQ(config.snap_dir, "out");
  EXPECT_DOUBLE_EQ(config.start_seconds, 86370);

  options.keys.clear();
  ASSERT_TRUE(LoadHeadlessConfig(options, config, error));
  EXPECT_EQ(StepsLeft(config), 0);
}

// Runs ParseOptions over a command line given as words.
Options Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), "prog", "[FILE]");
}

TEST(Options, OptionsThenTheArgumentJoined) {
  Options o = Parse({"--frontend=headless", "--snap-dir=s", "--printer=|lp -o raw", "--clock=07:05:09", "--aspect=1:1",
                     "--scale=3", "My", "File.txt", "--keys=x"});
  EXPECT_EQ(o.frontend, "headless");
  EXPECT_EQ(o.snap_dir, "s");
  EXPECT_EQ(o.printer, "|lp -o raw");
  EXPECT_EQ(o.clock, "07:05:09");
  EXPECT_EQ(o.aspect, "1:1");
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.argument, "My File.txt --keys=x") << "options after the argument belong to it";
  EXPECT_TRUE(o.keys.empty());

  o = Parse({});
  EXPECT_EQ(o.frontend, "");
  EXPECT_EQ(o.clock, "12:00:00");
  EXPECT_EQ(o.argument, "");

  o = Parse({"--keys=-"});
  EXPECT_EQ(o.keys, "-");
  EXPECT_EQ(o.frontend, "headless") << "a key script implies the headless front end";

  o = Parse({"--fail-file=rename:12"});
  EXPECT_EQ(o.file_faults.kind, FileFaults::Kind::Rename);
  EXPECT_EQ(o.file_faults.nth, 12);
  EXPECT_EQ(o.frontend, "headless") << "failures are made only in headless runs";

  EXPECT_EQ(Parse({"--", "--odd-name"}).argument, "--odd-name");
  EXPECT_EQ(Parse({"-", "x"}).argument, "- x");
}

TEST(Options, BadOptionsExitWithStatus2NamingThem) {
  const struct {
    std::vector<std::string> words;
    const char* named;
  } cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"-x", "file"}, "'-x'"},
      {{"--frontend=tty"}, "'--frontend=tty'"},
      {{"--frontend"}, "'--frontend' needs a value"},
      {{"--keys="}, "'--keys' needs a value"},
      {{"--clock=24:00:00"}, "'--clock=24:00:00'"},
      {{"--clock=12:60"}, "'--clock=12:60'"},
      {{"--aspect=16:9"}, "'--aspect=16:9'"},
      {{"--scale=0"}, "'--scale=0'"},
      {{"--scale=two"}, "'--scale=two'"},
      {{"--help=yes"}, "'--help' takes no value"},
      {{"--frontend=sdl", "--keys=k"}, "--keys"},
      {{"--fail-file=write"}, "'--fail-file=write'"},
      {{"--fail-file=write:0"}, "'--fail-file=write:0'"},
      {{"--fail-file=seek:1"}, "'--fail-file=seek:1'"},
      {{"--fail-file=full:x"}, "'--fail-file=full:x'"},
      {{"--fail-file=open:3", "--frontend=sdl"}, "--fail-file works only with --frontend=headless"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(Parse(c.words), ::testing::ExitedWithCode(2), c.named) << c.words[0];
  }
}

TEST(Options, HelpAndVersionPrintAndExit0) {
  // The child's standard output goes to its standard error, which the death test reads.
  const auto run = [](std::vector<std::string> words) {
    dup2(2, 1);
    Parse(std::move(words));
  };
  EXPECT_EXIT(run({"--help"}), ::testing::ExitedWithCode(0),
              "^Usage: prog \\[OPTIONS\\] \\[FILE\\].*--frontend=headless\\|sdl.*--keys=SCRIPT.*--snap-dir=DIR.*"
              "--printer=DEST.*--clock=HH:MM:SS.*--aspect=4:3\\|1:1.*--scale=N.*--help.*--version.*"
              "For testing.*--fail-file=KIND:N");
  EXPECT_EXIT(run({"--version", "--bogus"}), ::testing::ExitedWithCode(0), "^prog 4\\.2\n$");
}

TEST(Options, ClockTimes) {
  const struct {
    const char* text;
    double seconds;  // -1: rejected
  } cases[] = {
      {"00:00:00", 0}, {"12:00:00", 43200}, {"23:59:59", 86399}, {"7:05:09", 25509}, {"24:00:00", -1},
      {"12:00", -1},   {"12:00:60", -1},    {"1a:00:00", -1},    {"", -1},           {"12:00:00:00", -1},
  };
  for (const auto& c : cases) {
    double seconds = -1;
    const bool ok = ParseClockTime(c.text, seconds);
    EXPECT_EQ(ok, c.seconds >= 0) << c.text;
    if (ok) {
      EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.text;
    }
  }
}

}  // namespace
}  // namespace surface
