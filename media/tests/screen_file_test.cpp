// The picture file: what the writer stores, what the checker refuses, and how
// the reader scales a file into a rectangle.
#include "media/screen_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

using media::ScreenRect;
using Record = std::array<int, 4>;

// The file bytes of the given records, each field little-endian 16-bit signed.
std::vector<uint8_t> FileOf(const std::vector<Record>& records) {
  std::vector<uint8_t> out;
  for (const Record& r : records) {
    for (int v : r) {
      const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
      out.push_back(static_cast<uint8_t>(u & 0xFF));
      out.push_back(static_cast<uint8_t>(u >> 8));
    }
  }
  return out;
}

class ScreenFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Blank(); }

  void Blank() {
    surface::InitSurface(s_);
    s_.mode = surface::Mode::Graphics;
  }

  uint8_t& Px(int x, int y) { return s_.pages[0][static_cast<size_t>(y) * surface::kWidth + x]; }

  // A busy picture: runs of every length and colour, black gaps, nothing regular.
  void DrawNoise() {
    uint32_t seed = 12345;
    uint8_t attr = 0;
    for (int y = 0; y < surface::kHeight; ++y) {
      for (int x = 0; x < surface::kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 4 == 0) attr = static_cast<uint8_t>((seed >> 20) % 16);
        Px(x, y) = attr;
      }
    }
  }

  std::vector<uint8_t> Page() const { return s_.pages[0]; }

  surface::Surface s_;
};

TEST_F(ScreenFileTest, WholeAreaOfOneLineIsTheHeaderAndOneRunByteForByte) {
  surface::FillBox(s_, 10, 8, 19, 8, 14);
  const std::vector<uint8_t> expected = {0x80, 0x02, 0x56, 0x01, 0, 0, 0, 0, 10, 0, 1, 0, 20, 0, 14, 0};
  EXPECT_EQ(media::EncodeScreenFile(s_, media::kDrawingArea), expected);
}

TEST_F(ScreenFileTest, EncodesMaximalRunsWithinTheRectangle) {
  struct Box {
    int x1, y1, x2, y2, attr;
  };
  const struct {
    const char* name;
    std::vector<Box> boxes;
    ScreenRect area;
    std::vector<Record> records;
  } cases[] = {
      {"all black", {}, media::kDrawingArea, {{640, 342, 0, 0}}},
      // 1, 1, 2, 0, 2 from the left edge; the 2 left of the rectangle does not join the first run.
      {"row 1 1 2 0 2",
       {{99, 50, 99, 50, 2}, {100, 50, 101, 50, 1}, {102, 50, 102, 50, 2}, {104, 50, 104, 50, 2}},
       {100, 50, 109, 52},
       {{10, 3, 0, 0}, {0, 1, 2, 1}, {2, 1, 3, 2}, {4, 1, 5, 2}}},
      {"run cut at both edges", {{80, 60, 130, 61, 5}}, {90, 61, 110, 61}, {{21, 1, 0, 0}, {0, 1, 21, 5}}},
      {"one pixel", {{7, 9, 7, 9, 15}}, {7, 9, 7, 9}, {{1, 1, 0, 0}, {0, 1, 1, 15}}},
      {"corners in any order",
       {{3, 4, 4, 4, 9}, {2, 5, 2, 5, 9}},
       {5, 5, 2, 4},
       {{4, 2, 0, 0}, {1, 1, 3, 9}, {0, 2, 1, 9}}},
      {"clamped to the page", {{639, 349, 639, 349, 3}}, {638, 348, 700, 400}, {{2, 2, 0, 0}, {1, 2, 2, 3}}},
  };
  for (const auto& c : cases) {
    Blank();
    for (const Box& b : c.boxes) surface::FillBox(s_, b.x1, b.y1, b.x2, b.y2, b.attr);
    EXPECT_EQ(media::EncodeScreenFile(s_, c.area), FileOf(c.records)) << c.name;
  }
}

// The hook runs before its row is read: a pixel it draws on that row or a
// later one is saved, one on a row already read is not.
TEST_F(ScreenFileTest, RowHookRunsBeforeEachPageRowIsEncoded) {
  std::vector<int> rows;
  const std::vector<uint8_t> file = media::EncodeScreenFile(s_, media::kDrawingArea, [&](int y) {
    rows.push_back(y);
    if (y != 100) return;
    surface::SetPixel(s_, 5, y, 3);
    surface::SetPixel(s_, 6, y + 1, 4);
    surface::SetPixel(s_, 7, y - 1, 5);
  });
  ASSERT_EQ(rows.size(), 342u);
  EXPECT_EQ(rows.front(), 8);
  EXPECT_EQ(rows.back(), 349);
  EXPECT_EQ(file, FileOf({{640, 342, 0, 0}, {5, 93, 6, 3}, {6, 94, 7, 4}}));
}

// Saving a rectangle and drawing it into one of the same size restores every
// pixel there and touches nothing else, wherever the target lies.
TEST_F(ScreenFileTest, SameSizeDrawRestoresEveryPixel) {
  const struct {
    ScreenRect area;
    int dx, dy;  // where the target lies relative to the saved rectangle
  } cases[] = {
      {media::kDrawingArea, 0, 0},
      {{37, 20, 300, 200}, 0, 0},
      {{37, 20, 300, 200}, 250, 131},
      {{5, 5, 5, 5}, 100, 0},
  };
  for (const auto& c : cases) {
    Blank();
    DrawNoise();
    const std::vector<uint8_t> before = Page();
    const std::vector<uint8_t> file = media::EncodeScreenFile(s_, c.area);
    Blank();
    const ScreenRect target{c.area.left + c.dx, c.area.top + c.dy, c.area.right + c.dx, c.area.bottom + c.dy};
    ASSERT_TRUE(media::DrawScreenFile(s_, file, target));
    EXPECT_FALSE(s_.viewport.active);
    int wrong = 0;
    for (int y = 0; y < surface::kHeight; ++y) {
      for (int x = 0; x < surface::kWidth; ++x) {
        const bool inside = x >= target.left && x <= target.right && y >= target.top && y <= target.bottom;
        const uint8_t want = inside ? before[static_cast<size_t>(y - c.dy) * surface::kWidth + (x - c.dx)] : 0;
        wrong += Px(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << c.area.left << "," << c.area.top << " +" << c.dx << "," << c.dy;
  }
}

TEST_F(ScreenFileTest, HalfSizeFileFillsTheDrawingAreaWithTwoByTwoBlocks) {
  DrawNoise();
  const std::vector<uint8_t> before = Page();
  const std::vector<uint8_t> file = media::EncodeScreenFile(s_, {0, 0, 319, 170});
  ASSERT_EQ(media::ReadScreenFileHeader(file).width, 320);
  ASSERT_EQ(media::ReadScreenFileHeader(file).height, 171);
  Blank();
  ASSERT_TRUE(media::DrawScreenFile(s_, file, media::kDrawingArea));
  int wrong = 0;
  for (int y = 0; y < surface::kHeight; ++y) {
    for (int x = 0; x < surface::kWidth; ++x) {
      const uint8_t want = y < 8 ? 0 : before[static_cast<size_t>((y - 8) / 2) * surface::kWidth + x / 2];
      wrong += Px(x, y) != want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// One run scaled into a target at the page's top-left corner: the box it gives.
// The cases pin single-precision arithmetic and halves rounded to even.
TEST_F(ScreenFileTest, ScaledRunGivesTheBoxOfItsRoundedCorners) {
  const struct {
    const char* name;
    int width, height;  // stored size
    Record run;
    int target_w, target_h;
    int x1, y1, x2, y2;  // the box drawn, edges included
  } cases[] = {
      {"scale 1", 10, 5, {2, 3, 7, 4}, 10, 5, 2, 2, 6, 2},
      {"x 1.5: 4.5 rounds to 4, not 5", 4, 1, {3, 1, 4, 4}, 6, 1, 4, 0, 5, 0},
      {"x 1.5: 0.5 rounds to 0", 4, 1, {0, 1, 1, 4}, 6, 1, 0, 0, 0, 0},
      {"y 1.5: y2 0.5 rounds to 0", 1, 2, {0, 1, 1, 4}, 1, 3, 0, 0, 0, 0},
      {"shrunk: the last box is clipped at the target's edge", 640, 1, {639, 1, 640, 4}, 320, 1, 319, 0, 319, 0},
      {"x 2/28 in single precision: 21 * xs - 1 is above 0.5", 28, 1, {20, 1, 21, 4}, 2, 1, 1, 0, 1, 0},
      {"shrunk: one pixel high", 4, 342, {0, 3, 4, 4}, 4, 171, 0, 1, 3, 1},
      {"shrunk: a one-pixel run keeps one pixel", 640, 1, {3, 1, 4, 4}, 320, 1, 1, 0, 2, 0},
      {"wider than the page is drawable", 1280, 1, {640, 1, 1280, 4}, 640, 1, 320, 0, 639, 0},
  };
  for (const auto& c : cases) {
    Blank();
    const std::vector<uint8_t> file = FileOf({{c.width, c.height, 0, 0}, c.run});
    ASSERT_TRUE(media::DrawScreenFile(s_, file, {0, 0, c.target_w - 1, c.target_h - 1})) << c.name;
    int wrong = 0;
    for (int y = 0; y < surface::kHeight; ++y) {
      for (int x = 0; x < surface::kWidth; ++x) {
        const bool in_box = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        wrong += Px(x, y) != (in_box ? 4 : 0);
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(ScreenFileTest, LaterRunsDrawOverEarlierOnesInsideTheTarget) {
  // Overlapping runs and attribute 0 never come from the writer, but are drawable.
  const std::vector<uint8_t> file = FileOf({{10, 1, 0, 0}, {0, 1, 10, 4}, {2, 1, 5, 0}, {4, 1, 6, 9}});
  surface::FillBox(s_, 0, 0, 639, 349, 7);
  surface::FillBox(s_, 100, 10, 109, 10, 0);
  ASSERT_TRUE(media::DrawScreenFile(s_, file, {100, 10, 109, 10}));
  const int want[] = {4, 4, 0, 0, 9, 9, 4, 4, 4, 4};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(100 + x, 10), want[x]) << x;
  EXPECT_EQ(Px(99, 10), 7);
  EXPECT_EQ(Px(110, 10), 7);
  EXPECT_EQ(Px(100, 9), 7);
  EXPECT_EQ(Px(100, 11), 7);
}

TEST_F(ScreenFileTest, TrailingPartialRecordIsIgnored) {
  std::vector<uint8_t> file = FileOf({{640, 342, 0, 0}, {10, 1, 20, 14}});
  const std::vector<uint8_t> partial = {0, 0, 1, 0, 100};  // would be a run of a new colour if whole
  file.insert(file.end(), partial.begin(), partial.end());
  const media::ScreenFileCheck check = media::CheckScreenFile(file);
  EXPECT_TRUE(check.ok) << check.message;
  EXPECT_EQ(check.runs, 1);
  ASSERT_TRUE(media::DrawScreenFile(s_, file, media::kDrawingArea));
  std::vector<uint8_t> expected(static_cast<size_t>(surface::kWidth) * surface::kHeight, 0);
  std::fill_n(expected.begin() + 8 * surface::kWidth + 10, 10, uint8_t{14});
  EXPECT_EQ(Page(), expected);
}

// Every pixel different from its left neighbour: 640 x 342 runs, record
// numbers far beyond 16 bits.
TEST_F(ScreenFileTest, WorstCaseRoundTripsWithMoreRecordsThanSixteenBitsCount) {
  for (int y = 0; y < surface::kHeight; ++y)
    for (int x = 0; x < surface::kWidth; ++x) Px(x, y) = static_cast<uint8_t>(1 + (x + y) % 15);
  const std::vector<uint8_t> before = Page();
  const std::vector<uint8_t> file = media::EncodeScreenFile(s_, media::kDrawingArea);
  ASSERT_EQ(media::ScreenFileRecordCount(file), 1 + 640 * 342);
  const media::ScreenFileRun last = media::ReadScreenFileRun(file, media::ScreenFileRecordCount(file));
  EXPECT_EQ(last.start_x, 639);
  EXPECT_EQ(last.row, 342);
  EXPECT_EQ(last.end_x, 640);
  EXPECT_EQ(last.attribute, 1 + (639 + 349) % 15);
  Blank();
  ASSERT_TRUE(media::DrawScreenFile(s_, file, media::kDrawingArea));
  std::vector<uint8_t> expected = before;
  std::fill_n(expected.begin(), 8 * surface::kWidth, uint8_t{0});  // the status line is not in the file
  EXPECT_EQ(Page(), expected);
}

// The draw as the format describes it: one FillBox per run through a
// viewport on the target. DrawScreenFile fills the page directly and must
// give the same pixels and leave the same last point.
void DrawByBoxes(surface::Surface& s, const std::vector<uint8_t>& file, const ScreenRect& target) {
  // The target as the reader takes it: corners sorted, then clamped to the page.
  const auto clamp_x = [](int v) { return std::clamp(v, 0, surface::kWidth - 1); };
  const auto clamp_y = [](int v) { return std::clamp(v, 0, surface::kHeight - 1); };
  const ScreenRect r{clamp_x(std::min(target.left, target.right)), clamp_y(std::min(target.top, target.bottom)),
                     clamp_x(std::max(target.left, target.right)), clamp_y(std::max(target.top, target.bottom))};
  surface::SetViewport(s, r.left, r.top, r.right, r.bottom);
  const media::ScreenFileHeader header = media::ReadScreenFileHeader(file);
  const float xs = static_cast<float>(r.right - r.left + 1) / static_cast<float>(header.width);
  const float ys = static_cast<float>(r.bottom - r.top + 1) / static_cast<float>(header.height);
  for (int64_t k = 2; k <= media::ScreenFileRecordCount(file); ++k) {
    const media::ScreenFileRun run = media::ReadScreenFileRun(file, k);
    const float y1 = static_cast<float>(run.row - 1) * ys;
    const float y2 = ys > 1.0f ? y1 + ys - 1.0f : y1;
    surface::FillBox(s, std::nearbyint(static_cast<float>(run.start_x) * xs), std::nearbyint(y1),
                     std::nearbyint(static_cast<float>(run.end_x) * xs - 1.0f), std::nearbyint(y2), run.attribute);
  }
  surface::ResetViewport(s);
}

TEST_F(ScreenFileTest, DrawGivesThePixelsOfOneBoxPerRunAtEveryScale) {
  DrawNoise();
  const std::vector<uint8_t> noise = media::EncodeScreenFile(s_, {13, 21, 402, 250});
  // Runs in any order, overlapping, of attribute 0 and reaching the edges.
  std::vector<Record> records = {{97, 41, 0, 0}};
  uint32_t seed = 99;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int a = static_cast<int>((seed >> 8) % 97), b = static_cast<int>((seed >> 16) % 97);
    records.push_back({std::min(a, b), 1 + static_cast<int>((seed >> 4) % 41), std::max(a, b) + 1,
                       static_cast<int>((seed >> 24) % 16)});
  }
  const std::vector<uint8_t> overlapping = FileOf(records);
  const ScreenRect targets[] = {
      {13, 21, 402, 250},    // the noise's own size: scale 1 x 1
      {100, 100, 196, 140},  // the other file's own size
      media::kDrawingArea,  {0, 0, 639, 349}, {100, 30, 110, 300}, {639, 349, 200, 111},
      {5, 5, 5, 5},         {0, 8, 779, 8},   {320, 9, 1000, 500},
  };
  for (const std::vector<uint8_t>* file : {&noise, &overlapping}) {
    for (const ScreenRect& t : targets) {
      Blank();
      surface::FillBox(s_, 0, 0, 639, 349, 9);  // drawing outside the target would show
      ASSERT_TRUE(media::DrawScreenFile(s_, *file, t));
      const std::vector<uint8_t> direct = Page();
      const double direct_x = s_.last_x, direct_y = s_.last_y;
      Blank();
      surface::FillBox(s_, 0, 0, 639, 349, 9);
      DrawByBoxes(s_, *file, t);
      EXPECT_EQ(direct, Page()) << t.left << "," << t.top << " - " << t.right << "," << t.bottom;
      EXPECT_EQ(direct_x, s_.last_x);
      EXPECT_EQ(direct_y, s_.last_y);
    }
  }
}

// The checker looks at the whole file: a bad record anywhere refuses it, and a
// refused file draws nothing, so the screen stays as it was.
TEST_F(ScreenFileTest, CheckerRefusesWhatCannotBeDrawnAndAcceptsTheRest) {
  const std::vector<Record> many_good = [] {
    std::vector<Record> r = {{640, 342, 0, 0}};
    for (int row = 1; row <= 342; ++row) r.push_back({0, row, 640, 1 + row % 15});
    r.push_back({0, 343, 1, 1});
    return r;
  }();
  const std::vector<uint8_t> late_bad_colour = [] {
    std::vector<Record> r(1000000, Record{0, 1, 1, 1});
    r[0] = {1, 1, 0, 0};
    r.push_back({0, 1, 1, 16});
    return FileOf(r);
  }();
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;  // empty: accepted
  } cases[] = {
      {"empty", {}, "Not a picture file: shorter than its 8-byte header."},
      {"seven bytes", {128, 2, 86, 1, 0, 0, 0}, "Not a picture file: shorter than its 8-byte header."},
      {"width 0", FileOf({{0, 342, 0, 0}}), "Damaged picture: a size of 0 x 342 cannot be drawn."},
      {"negative height", FileOf({{640, -2, 0, 0}}), "Damaged picture: a size of 640 x -2 cannot be drawn."},
      {"colour 16", FileOf({{640, 342, 0, 0}, {0, 1, 5, 3}, {0, 2, 5, 16}}),
       "Damaged picture: record 3 has a colour outside 0-15."},
      {"colour -1", FileOf({{640, 342, 0, 0}, {0, 1, 5, -1}}), "Damaged picture: record 2 has a colour outside 0-15."},
      {"StartX negative", FileOf({{640, 342, 0, 0}, {-1, 1, 5, 3}}),
       "Damaged picture: record 2 lies outside the picture."},
      {"EndX beyond Width", FileOf({{10, 5, 0, 0}, {5, 1, 11, 3}}),
       "Damaged picture: record 2 lies outside the picture."},
      {"empty run", FileOf({{10, 5, 0, 0}, {5, 1, 5, 3}}), "Damaged picture: record 2 lies outside the picture."},
      {"reversed run", FileOf({{10, 5, 0, 0}, {6, 1, 5, 3}}), "Damaged picture: record 2 lies outside the picture."},
      {"row 0", FileOf({{10, 5, 0, 0}, {0, 0, 5, 3}}), "Damaged picture: record 2 lies outside the picture."},
      {"row beyond Height", FileOf(many_good), "Damaged picture: record 344 lies outside the picture."},
      // The longest messages: the widest size, a record number of seven digits.
      {"smallest size", FileOf({{-32768, -32768, 0, 0}}),
       "Damaged picture: a size of -32768 x -32768 cannot be drawn."},
      {"colour of record 1000001", late_bad_colour, "Damaged picture: record 1000001 has a colour outside 0-15."},
      {"header alone", FileOf({{640, 342, 0, 0}}), ""},
      {"one pixel at the far corner", FileOf({{10, 5, 0, 0}, {9, 5, 10, 15}}), ""},
      {"larger than the page", FileOf({{2000, 900, 0, 0}, {1999, 900, 2000, 2}}), ""},
      {"attribute 0, runs out of order, reserved not 0", FileOf({{10, 5, 7, -7}, {0, 4, 3, 0}, {0, 1, 3, 2}}), ""},
  };
  for (const auto& c : cases) {
    const media::ScreenFileCheck check = media::CheckScreenFile(c.bytes);
    EXPECT_EQ(check.message, c.message) << c.name;
    EXPECT_LE(check.message.size(), media::kScreenFileMessageChars) << c.name;
    EXPECT_EQ(check.ok, check.message.empty()) << c.name;
    if (check.ok) continue;
    Blank();
    surface::FillBox(s_, 0, 0, 639, 349, 6);
    const std::vector<uint8_t> before = Page();
    EXPECT_FALSE(media::DrawScreenFile(s_, c.bytes, media::kDrawingArea)) << c.name;
    EXPECT_EQ(Page(), before) << c.name;
    EXPECT_FALSE(s_.viewport.active) << c.name;
  }
}

// A load checks its bytes once and draws them with that check; a check that
// does not belong to the bytes draws nothing.
TEST_F(ScreenFileTest, DrawWithTheCheckOfOtherBytesDrawsNothing) {
  const std::vector<uint8_t> file = FileOf({{10, 5, 0, 0}, {0, 1, 10, 3}, {2, 5, 4, 9}});
  const struct {
    const char* name;
    std::vector<uint8_t> checked;
    bool draws;
  } cases[] = {
      {"its own check", file, true},
      {"one run fewer", FileOf({{10, 5, 0, 0}, {0, 1, 10, 3}}), false},
      {"another size", FileOf({{20, 5, 0, 0}, {0, 1, 10, 3}, {2, 5, 4, 9}}), false},
      {"a refusal", FileOf({{10, 5, 0, 0}, {0, 1, 10, 3}, {2, 5, 4, 16}}), false},
  };
  for (const auto& c : cases) {
    Blank();
    ASSERT_TRUE(media::DrawScreenFile(s_, file, {100, 100, 109, 104}));
    const std::vector<uint8_t> drawn = Page();
    Blank();
    EXPECT_EQ(media::DrawScreenFile(s_, file, media::CheckScreenFile(c.checked), {100, 100, 109, 104}), c.draws)
        << c.name;
    EXPECT_EQ(Page(), c.draws ? drawn : std::vector<uint8_t>(drawn.size(), 0)) << c.name;
  }
}

// Saving by name goes through the file layer: a failure is reported to the
// error handler and leaves nothing behind.
TEST_F(ScreenFileTest, WriteScreenFileSavesTheEncodedBytesOrReportsTheFailure) {
  const testing_support::ScratchFolder folder("screen-file");
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  std::vector<int> errors;
  s_.on_error = [&](int code) { errors.push_back(code); };
  DrawNoise();

  EXPECT_TRUE(media::WriteScreenFile(s_, "PIC1.EGA", {10, 10, 99, 59}));
  std::vector<uint8_t> saved;
  EXPECT_TRUE(surface::ReadFileBytes(s_, "PIC1.EGA", saved));
  EXPECT_EQ(saved, media::EncodeScreenFile(s_, {10, 10, 99, 59}));

  EXPECT_FALSE(media::WriteScreenFile(s_, "NOSUCH/PIC2.EGA", media::kDrawingArea));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("NOSUCH"));
  std::filesystem::current_path(old_cwd);
}

}  // namespace
