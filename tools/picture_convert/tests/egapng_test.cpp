// The egapng tool, run as a user runs it, in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/screen_file.h"
#include "surface/png/png_bytes.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// Runs the built egapng program through the shell in a scratch folder and judges it by exit
// status, stderr text and the files it leaves behind. A test writes its input files, calls Run,
// then reads the output back and compares it with pixels or bytes it worked out itself. Screen
// files come from drawing on a surface and encoding it, PNGs from the converter's own libpng
// wrapper. The whole-file helpers carry contents as strings while the encoders use byte vectors,
// so the two converters here sit between them.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
std::vector<uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The bytes of picture records (header first), each field little-endian 16-bit.
std::vector<uint8_t> FileOf(const std::vector<std::array<int, 4>>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records)
    for (int v : r) {
      bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
  return bytes;
}

struct ToolRun {
  // Stays -1 when the shell did not exit normally, which matches none of the statuses 0, 1 and 2
  // that the tests expect.
  int status = -1;
  std::string errors;  // what it wrote on stderr
};

class EgapngTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.path + "/" + name; }

  // Runs egapng with `args` inside the scratch folder.
  ToolRun Run(const std::vector<std::string>& args) {
    // Builds cd '<folder>' && '<exe>' 'to-png' 'IN.EGA' 'out.png' 2> '<folder>/stderr.txt'.
    // EGAPNG_EXE must be a string literal, since it is joined to its neighbours at compile time.
    // The single quotes keep spaces intact, so no argument may itself contain a single quote.
    std::string command = "cd '" + folder_.path + "' && '" EGAPNG_EXE "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2> '" + folder_.path + "/stderr.txt'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = ReadWholeFile(Path("stderr.txt"));
    // Removed before returning, so that Names() lists only what the test and the tool put there.
    fs::remove(Path("stderr.txt"));
    return run;
  }

  // The names in the scratch folder, so a test can see that nothing was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; without sorting, two listings of the same files
    // could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A picture file of a rectangle of a busy page in all 16 colours.
  static std::vector<uint8_t> BusyPicture(const media::ScreenRect& area) {
    surface::Surface s;
    surface::InitSurface(s);
    // A fixed seed gives the same page on each run. The colour comes from the top byte because the
    // low bits of such a generator repeat quickly: the first step gives a top byte of 204, and 204
    // % 16 is colour 12.
    uint32_t seed = 7;
    for (uint8_t& p : s.pages[0]) {
      seed = seed * 1103515245u + 12345u;
      p = static_cast<uint8_t>((seed >> 24) % 16);
    }
    return media::EncodeScreenFile(s, area);
  }

  static std::vector<uint8_t> Png(int width, int height, const std::vector<uint8_t>& indices,
                                  const std::vector<uint8_t>& palette) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(surface::EncodeIndexedPng(width, height, indices, palette, out, error)) << error;
    return out;
  }

  static surface::RgbImage ReadPng(const std::string& path) {
    surface::RgbImage image;
    std::string error;
    EXPECT_TRUE(surface::DecodePng(AsBytes(ReadWholeFile(path)), 1 << 24, image, error)) << error;
    return image;
  }

  testing_support::ScratchFolder folder_{"egapng"};
};

TEST_F(EgapngTest, PictureToPngAndBackGivesTheSameBytes) {
  // Heights that --stretch rounds up, rounds down and keeps at 1.
  const media::ScreenRect areas[] = {media::kDrawingArea, {100, 30, 299, 129}, {0, 0, 638, 6}, {5, 5, 5, 5}};
  for (const bool stretch : {false, true}) {
    for (const media::ScreenRect& area : areas) {
      const std::vector<uint8_t> picture = BusyPicture(area);
      const int height = area.bottom - area.top + 1;
      std::vector<std::string> to_png = {"to-png", "IN.EGA", "out.png"}, to_ega = {"to-ega", "out.png", "BACK.EGA"};
      if (stretch) {
        to_png.push_back("--stretch");
        to_ega.push_back("--stretch");
      }
      WriteWholeFile(Path("IN.EGA"), AsText(picture));
      ASSERT_EQ(Run(to_png).status, 0);
      const surface::RgbImage image = ReadPng(Path("out.png"));
      EXPECT_EQ(image.width, area.right - area.left + 1);
      EXPECT_EQ(image.height, stretch ? std::max(1, (height * 96 + 35) / 70) : height);
      ASSERT_EQ(Run(to_ega).status, 0);
      EXPECT_EQ(AsBytes(ReadWholeFile(Path("BACK.EGA"))), picture)
          << area.left << "," << area.top << (stretch ? " stretched" : "");
    }
  }
}

TEST_F(EgapngTest, StretchSquashesAFourByThreeImageToTheMonitorsShape) {
  // 320 x 240 of square pixels, red above blue: 175 rows on the monitor's
  // taller pixels, red in the rows whose centres lie in the image's top half.
  std::vector<uint8_t> indices(320 * 240);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = i / 320 < 120 ? 0 : 1;
  WriteWholeFile(Path("photo.png"), AsText(Png(320, 240, indices, {0xAA, 0, 0, 0, 0, 0xAA})));
  ASSERT_EQ(Run({"to-ega", "photo.png", "PHOTO.EGA", "--stretch"}).status, 0);
  std::vector<std::array<int, 4>> records = {{320, 175, 0, 0}};
  for (int row = 1; row <= 175; ++row) records.push_back({0, row, 320, row <= 87 ? 4 : 1});
  EXPECT_EQ(AsBytes(ReadWholeFile(Path("PHOTO.EGA"))), FileOf(records));

  // 640 x 480 squashes to 640 x 350, taller than a picture: refused, or
  // shrunk to 625 x 342 with the flags in either order.
  std::vector<uint8_t> screen(640 * 480, 0);
  WriteWholeFile(Path("screen.png"), AsText(Png(640, 480, screen, {0, 0, 0xAA})));
  const ToolRun refused = Run({"to-ega", "screen.png", "SCREEN.EGA", "--stretch"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("640 x 350"), std::string::npos) << refused.errors;
  ASSERT_EQ(Run({"to-ega", "screen.png", "SCREEN.EGA", "--scale-down", "--stretch"}).status, 0);
  const media::ScreenFileCheck check = media::CheckScreenFile(AsBytes(ReadWholeFile(Path("SCREEN.EGA"))));
  EXPECT_EQ(check.header.width, 625);
  EXPECT_EQ(check.header.height, 342);
}

TEST_F(EgapngTest, PngIsInTheEgaColoursAndStretchesToFourByThree) {
  // Row 0 blue, the last row yellow, light grey between.
  const std::vector<uint8_t> picture = [] {
    surface::Surface s;
    surface::InitSurface(s);
    surface::FillBox(s, 0, 0, 639, 349, 7);
    surface::FillBox(s, 0, 0, 639, 0, 1);
    surface::FillBox(s, 0, 349, 639, 349, 14);
    return media::EncodeScreenFile(s, {0, 0, 639, 349});
  }();
  WriteWholeFile(Path("IN.EGA"), AsText(picture));
  const struct {
    std::vector<std::string> args;
    int height;
  } cases[] = {{{"to-png", "IN.EGA", "flat.png"}, 350}, {{"to-png", "IN.EGA", "tall.png", "--stretch"}, 480}};
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.args).status, 0) << c.args[2];
    const surface::RgbImage image = ReadPng(Path(c.args[2]));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, c.height);
    auto rgb_at = [&](int x, int y) {
      const uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * 640 + x) * 3;
      return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    EXPECT_EQ(rgb_at(0, 0), 0x0000AAu);
    EXPECT_EQ(rgb_at(639, 1), 0xAAAAAAu);
    EXPECT_EQ(rgb_at(639, c.height - 2), 0xAAAAAAu);
    EXPECT_EQ(rgb_at(0, c.height - 1), 0xFFFF55u);
  }
}

TEST_F(EgapngTest, PngColoursGoToTheNearestAttribute) {
  // Near black, brown, yellow and light blue.
  const std::vector<uint8_t> palette = {0x10, 0x10, 0x10, 0xA0, 0x50, 0x10, 0xF0, 0xF0, 0x60, 0x50, 0x50, 0xF0};
  WriteWholeFile(Path("in.png"), AsText(Png(4, 1, {0, 1, 2, 3}, palette)));
  ASSERT_EQ(Run({"to-ega", "in.png", "OUT.EGA"}).status, 0);
  // Records of four 16-bit values, low byte first. The first is the size, 4 x 1, then two zeros.
  // The others are runs: start x, row counted from 1, end x (exclusive), colour. So 1, 1, 2, 6 is
  // the brown pixel at x = 1. The near-black pixel becomes colour 0 and gets no record.
  const std::vector<uint8_t> expected = {4, 0, 1, 0, 0, 0, 0,  0, 1, 0, 1, 0, 2, 0, 6, 0,
                                         2, 0, 1, 0, 3, 0, 14, 0, 3, 0, 1, 0, 4, 0, 9, 0};
  EXPECT_EQ(AsBytes(ReadWholeFile(Path("OUT.EGA"))), expected);
}

TEST_F(EgapngTest, LargeImageIsRefusedUnlessScaledDown) {
  // 1280 x 100: red on the left half, blue on the right.
  std::vector<uint8_t> indices(1280 * 100);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = i % 1280 < 640 ? 0 : 1;
  WriteWholeFile(Path("big.png"), AsText(Png(1280, 100, indices, {0xAA, 0, 0, 0, 0, 0xAA})));

  const ToolRun refused = Run({"to-ega", "big.png", "BIG.EGA"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("1280 x 100"), std::string::npos) << refused.errors;
  EXPECT_NE(refused.errors.find("--scale-down"), std::string::npos) << refused.errors;
  EXPECT_FALSE(fs::exists(Path("BIG.EGA")));

  ASSERT_EQ(Run({"to-ega", "big.png", "BIG.EGA", "--scale-down"}).status, 0);
  std::vector<std::array<int, 4>> records = {{640, 50, 0, 0}};
  for (int row = 1; row <= 50; ++row) {
    records.push_back({0, row, 320, 4});
    records.push_back({320, row, 640, 1});
  }
  EXPECT_EQ(AsBytes(ReadWholeFile(Path("BIG.EGA"))), FileOf(records));
}

// Every failure is one line on stderr and a non-zero status, and leaves no
// output, partial or temporary; an old output file stays as it was.
TEST_F(EgapngTest, BadInputOrOutputFailsWithOneLineAndLeavesNoFile) {
  WriteWholeFile(Path("DAMAGED.EGA"), std::string("\x00\x00\x56\x01\x00\x00\x00\x00", 8));
  WriteWholeFile(Path("WIDE.EGA"), std::string("\xE8\x03\x0A\x00\x00\x00\x00\x00", 8));  // 1000 x 10
  WriteWholeFile(Path("GOOD.EGA"), AsText(BusyPicture({0, 0, 9, 9})));
  WriteWholeFile(Path("text.png"), "not a picture\n");
  ASSERT_EQ(Run({"to-png", "GOOD.EGA", "good.png"}).status, 0);
  const std::string good_png = ReadWholeFile(Path("good.png"));
  WriteWholeFile(Path("cut.png"), good_png.substr(0, good_png.size() - 20));  // ends inside the pixel data
  fs::create_directory(Path("taken"));
  WriteWholeFile(Path("old.out"), "old");
  const std::vector<std::string> before = Names();

  const struct {
    std::vector<std::string> args;
    const char* says;  // part of the message
  } cases[] = {
      {{"to-png", "DAMAGED.EGA", "old.out"}, "a size of 0 x 342 cannot be drawn"},
      {{"to-png", "WIDE.EGA", "old.out"}, "larger than the 640 x 350 page"},
      {{"to-png", "MISSING.EGA", "old.out"}, "cannot read MISSING.EGA"},
      {{"to-ega", "text.png", "old.out"}, "not a readable PNG image"},
      {{"to-ega", "cut.png", "old.out"}, "damaged PNG image"},
      {{"to-ega", "missing.png", "old.out"}, "cannot read missing.png"},
      {{"to-png", "GOOD.EGA", "no/such/folder/out.png"}, "cannot write no/such/folder/out.png"},
      {{"to-png", "GOOD.EGA", "taken"}, "cannot write taken"},
      {{"to-ega", "good.png", "taken"}, "cannot write taken"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_EQ(Names(), before) << c.args[1];
  }
  EXPECT_EQ(ReadWholeFile(Path("old.out")), "old");
  EXPECT_TRUE(fs::is_directory(Path("taken")));

  const std::vector<std::string> usage_errors[] = {{},
                                                   {"to-gif", "a", "b"},
                                                   {"to-png", "a", "b", "--scale-down"},
                                                   {"to-ega", "a", "b", "--stretch", "--stretch"},
                                                   {"to-ega", "a", "b", "--stretch", "--scale"}};
  for (const auto& args : usage_errors) {
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("usage: egapng"), std::string::npos);
  }
}

}  // namespace
