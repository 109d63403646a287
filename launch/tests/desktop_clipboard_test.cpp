// The desktop's clipboard as a person uses it: both programs in a window
// under a virtual X server, typed at with xdotool, with xclip as the other
// program on the desktop. Pictures and text out and in, an empty clipboard
// and an owner that never answers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "media/screen_file.h"
#include "surface/png/png_bytes.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::ScratchFolder;
using testing_support::WriteWholeFile;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

bool CanRun() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("xclip"); }

// Shell functions the sessions use. `keys PID KEYS...` types at the window
// of the program with that process id (false when it ended without one).
// `take TYPE FILE [OLD]` waits until the clipboard offers TYPE (with content
// other than OLD's) and writes it to FILE. `offer [-t TYPE] FILE` owns the
// clipboard with an xclip (process id in $x) that serves FILE, once the
// clipboard answers from it. `silent_owner` owns the clipboard with a process
// that never answers again.
const char* const kSessionHelpers = R"sh(
keys() {
  w=$1; shift
  # Looked for more often than xdotool's search --sync does (every half
  # second), and no longer once the program has ended without a window. Only
  # a window shown on the screen can take the focus.
  until win=$(xdotool search --onlyvisible --all --pid "$w" --name '^(KALMOTH|RONDELY)( - .*)?$' 2>/dev/null |
      head -n 1) &&
      [ -n "$win" ]; do
    kill -0 "$w" 2>/dev/null || return 1
    sleep 0.05
  done
  xdotool windowfocus --sync "$win" key --delay 30 "$@" 2>/dev/null
}
take() {
  for i in $(seq 100); do
    if xclip -o -selection clipboard -t "$1" > take.tmp 2>/dev/null && [ -s take.tmp ] && ! cmp -s take.tmp "${3:-/dev/null}"; then
      mv take.tmp "$2"; return 0
    fi
    sleep 0.1
  done
  return 1
}
offer() {
  xclip -i -quiet -selection clipboard "$@" >/dev/null 2>&1 & x=$!
  until xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1; do
    kill -0 $x 2>/dev/null || return 1
    sleep 0.05
  done
}
silent_owner() {
  printf 'never' >never.txt && offer never.txt && owner=$x && kill -STOP $owner
}
)sh";

// Runs `script` (after the helpers) in `dir` under a virtual X server; the exit status.
int RunSession(const std::string& dir, const std::string& script) {
  WriteWholeFile(dir + "/session.sh", std::string(kSessionHelpers) + script);
  // The desktop libraries the window loads (D-Bus) keep memory to the end; that is not ours to report.
  const std::string line =
      "cd '" + dir + "' && env -u XDG_CONFIG_HOME -u XDG_STATE_HOME ASAN_OPTIONS=detect_leaks=0 HOME='" + dir +
      "' timeout 120 " + testing_support::UnderVirtualScreen("sh session.sh") + " >session.log 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The drawing area a picture file holds, as attributes of a 640 x 350 page.
std::vector<uint8_t> DrawnPage(const std::string& path) {
  const std::string file = ReadWholeFile(path);
  surface::Surface s;
  surface::InitSurface(s);
  s.mode = surface::Mode::Graphics;
  media::DrawScreenFile(s, std::vector<uint8_t>(file.begin(), file.end()), media::kDrawingArea);
  return s.pages[0];
}

surface::RgbImage ReadPng(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  surface::RgbImage image;
  std::string error;
  EXPECT_TRUE(surface::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), 1 << 24, image, error))
      << path << ": " << error;
  return image;
}

// The RGB of the page's pixels in the rectangle, row by row.
std::vector<uint8_t> PageRgb(const std::vector<uint8_t>& page, int left, int top, int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const uint32_t c = surface::kPalette[page[static_cast<size_t>(y) * surface::kWidth + x] & 15];
      rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
  }
  return rgb;
}

// A 24-bit PNG of noise, large enough that xclip hands it over incrementally.
std::string NoisePng(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  uint32_t seed = 12345;
  for (uint8_t& b : rgb) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<uint8_t>(seed >> 16);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr));
  std::string png(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr));
  png.resize(size);
  return png;
}

class DesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanRun()) GTEST_SKIP() << "Xvfb, xdotool or xclip is not installed";
    ASSERT_FALSE(dir_.path.empty());
  }
  std::string Path(const std::string& name) const { return dir_.path + "/" + name; }
  void Session(const std::string& script) {
    ASSERT_EQ(RunSession(dir_.path, script), 0) << ReadWholeFile(Path("session.log"));
  }
  // A headless run of KALMOTH with the key script, in the same folder.
  void Headless(const std::string& script) {
    const testing_support::RunResult run = testing_support::RunProgram(KALMOTH_EXE, dir_.path, script);
    ASSERT_EQ(run.status, 0) << run.output;
  }
  ScratchFolder dir_{"desktop-clipboard"};
};

TEST_F(DesktopClipboard, KalmothCopiesTheDrawingAreaOrItsCutPixelForPixel) {
  // A line drawn from the pen point (322, 182), saved; then a cut of 3 x 2
  // pixels whose top-left is the pen point after "6 6" (20 pixels on).
  Session(std::string("'") + KALMOTH_EXE + "' & p=$!\n" +
          "keys $p space d Right Right Right Down Down 6 6 ctrl+shift+c && take image/png whole.png\n"
          "keys $p s W H O L E Return a c space Right Right Down space ctrl+shift+c && take image/png cut.png "
          "whole.png\n"
          "keys $p x n y; wait $p\n");
  const std::vector<uint8_t> page = DrawnPage(Path("WHOLE.EGA"));
  const surface::RgbImage whole = ReadPng(Path("whole.png"));
  ASSERT_EQ(whole.width, 640);
  ASSERT_EQ(whole.height, 342);
  EXPECT_EQ(whole.rgb, PageRgb(page, 0, 8, 640, 342));
  // The stroke is there and the pen cursor is not (its yellow centre).
  EXPECT_NE(whole.rgb, std::vector<uint8_t>(whole.rgb.size(), 0));
  const surface::RgbImage cut = ReadPng(Path("cut.png"));
  ASSERT_EQ(cut.width, 3);
  ASSERT_EQ(cut.height, 2);
  EXPECT_EQ(cut.rgb, PageRgb(page, 345, 184, 3, 2));
  EXPECT_NE(cut.rgb, std::vector<uint8_t>(cut.rgb.size(), 0));
}

TEST_F(DesktopClipboard, KalmothPastesAtThePenAsEgapngMapsItAsOneUndoStep) {
  WriteWholeFile(Path("in.png"), NoisePng(640, 342));
  const std::string egapng = std::string("'") + EGAPNG_EXE + "' to-ega in.png IN.EGA";
  ASSERT_EQ(std::system(("cd '" + dir_.path + "' && " + egapng).c_str()), 0);
  // The pasted picture becomes KALMOTH's clipboard: copying it out again
  // takes the clipboard from xclip, which then ends.
  Session(std::string("offer -t image/png in.png\n'") + KALMOTH_EXE + "' & p=$!\n" +
          "keys $p space ctrl+shift+v s P A S T E D Return ctrl+shift+c; wait $x; take image/png again.png in.png\n"
          "keys $p ctrl+z s U N D O N E Return x n y; wait $p\n");
  const std::vector<uint8_t> pasted = DrawnPage(Path("PASTED.EGA"));
  const std::vector<uint8_t> mapped = DrawnPage(Path("IN.EGA"));
  // IN.EGA holds the picture at 0, 8; the paste put it at the pen point, cut at the edges.
  constexpr int kLeft = 322, kTop = 182;
  int differing = 0;
  for (int y = 8; y < surface::kHeight; ++y) {
    for (int x = 0; x < surface::kWidth; ++x) {
      const bool inside = x >= kLeft && y >= kTop;
      const uint8_t want = inside ? mapped[static_cast<size_t>(y - kTop + 8) * surface::kWidth + x - kLeft] : 0;
      differing += pasted[static_cast<size_t>(y) * surface::kWidth + x] != want;
    }
  }
  EXPECT_EQ(differing, 0);
  const surface::RgbImage again = ReadPng(Path("again.png"));
  ASSERT_EQ(again.width, 640 - kLeft);
  ASSERT_EQ(again.height, 350 - kTop);
  EXPECT_EQ(again.rgb, PageRgb(mapped, 0, 8, again.width, again.height));
  EXPECT_EQ(DrawnPage(Path("UNDONE.EGA")), std::vector<uint8_t>(pasted.size(), 0));
}

// No owner at all, or one that never answers: the paste gives up (the second
// after its wait) and the keys after it are carried out as usual. Each is a
// case of its own, under a server of its own, so that the waits run side by side.
struct PasteOwner {
  const char* name;
  std::string before, after;  // session lines before the program's keys and at the end
};

void PrintTo(const PasteOwner& owner, std::ostream* os) { *os << owner.name; }

class DesktopClipboardOwner : public DesktopClipboard, public ::testing::WithParamInterface<PasteOwner> {};

TEST_P(DesktopClipboardOwner, KalmothWithNothingToPasteOrASilentOwnerChangesNothing) {
  Session(std::string("'") + KALMOTH_EXE + "' & p=$!\n" + GetParam().before +
          "keys $p space d Right ctrl+shift+v Right s N O P A S T E Return x n y; wait $p\n" + GetParam().after);
  std::filesystem::rename(Path("NOPASTE.EGA"), Path("WINDOW.EGA"));
  Headless("<Space> d <Right> <Right> s NOPASTE <Enter> x n y");
  EXPECT_EQ(DrawnPage(Path("WINDOW.EGA")), DrawnPage(Path("NOPASTE.EGA")));
}

TEST_P(DesktopClipboardOwner, RondelyWithNothingToPasteOrASilentOwnerTypesNothing) {
  Session(std::string("'") + RONDELY_EXE + "' & p=$!\n" + GetParam().before +
          "keys $p space e a ctrl+shift+v b Escape s ctrl+y o u t period t x t Return q y; wait $p\n" +
          GetParam().after);
  EXPECT_EQ(ReadWholeFile(Path("out.txt")), "ab\r\n");
}

INSTANTIATE_TEST_SUITE_P(Owners, DesktopClipboardOwner,
                         ::testing::Values(PasteOwner{"NothingToPaste", "", ""},
                                           PasteOwner{"SilentOwner", "silent_owner\n", "kill -9 $owner\n"}),
                         [](const ::testing::TestParamInfo<PasteOwner>& owner) {
                           return std::string(owner.param.name);
                         });

TEST_F(DesktopClipboard, RondelyCopiesMarkedOrAllLinesAsUtf8) {
  // Box drawing in code page 437 with trailing blanks, then enough lines that
  // the copy goes out incrementally.
  std::string file = "\xC9\xCD\xBB  \r\n\xBA \xBA\r\n\xC8\xCD\xBC\r\n";
  std::string want = "\u2554\u2550\u2557\n\u2551 \u2551\n\u255A\u2550\u255D\n";
  for (int i = 0; i < 1000; ++i) {
    file += std::string(79, 'a' + i % 26) + " \r\n";
    want += std::string(79, 'a' + i % 26) + "\n";
  }
  WriteWholeFile(Path("in.txt"), file);
  Session(std::string("'") + RONDELY_EXE + "' in.txt & p=$!\n" +
          "keys $p space e ctrl+shift+c && take UTF8_STRING all.txt\n"
          "keys $p alt+m Down Down alt+m ctrl+shift+c && take 'text/plain;charset=utf-8' marked.txt all.txt\n"
          "keys $p Escape q y; wait $p\n");
  EXPECT_EQ(ReadWholeFile(Path("all.txt")), want);
  EXPECT_EQ(ReadWholeFile(Path("marked.txt")), "\u2554\u2550\u2557\n\u255A\u2550\u255D\n");
}

TEST_F(DesktopClipboard, ALargeTextGoesFromOneWindowToAnotherIncrementally) {
  std::string file = "\xC9\xCD\xBB\r\n";
  for (int i = 0; i < 1000; ++i) file += std::string(79, 'a' + i % 26) + "\r\n";
  WriteWholeFile(Path("in.txt"), file);
  // The second window pastes what the first copied, in pieces of the first's making.
  Session(std::string("'") + RONDELY_EXE + "' in.txt & p=$!; first=$p\n" +
          "keys $p space e ctrl+shift+c && take UTF8_STRING all.txt\n'" + RONDELY_EXE + "' & p=$!\n" +
          "keys $p space e ctrl+shift+v Escape s ctrl+y o u t period t x t Return q y; wait $p\n"
          // Under a bare X server the first window, focused again once the
          // second is gone, misses keys; it has served its purpose.
          "kill $first; wait $first; true\n");
  EXPECT_EQ(ReadWholeFile(Path("out.txt")), file);
}

TEST_F(DesktopClipboard, RondelyTypesPastedTextInCodePage437) {
  WriteWholeFile(Path("paste.txt"), "\u2554\u2550\u2550\u2557\tend\r\n\u2551\u20AC \u2603\u2551\n");
  Session(std::string("offer paste.txt\n'") + RONDELY_EXE + "' & p=$!\n" +
          "keys $p space e ctrl+shift+v Escape s ctrl+y o u t period t x t Return "
          "e ctrl+z u Escape s ctrl+y u n d o n e period t x t Return q y; wait $p; kill $x\n");
  EXPECT_EQ(ReadWholeFile(Path("out.txt")), "\xC9\xCD\xCD\xBB    end\r\n\xBA? ?\xBA\r\n");
  // One undo takes the whole paste back.
  EXPECT_EQ(ReadWholeFile(Path("undone.txt")), "u\r\n");
}

}  // namespace
