// The SDL window as a person uses it: a virtual X server, keys typed with
// xdotool into the key-echo program, and the picture it presented.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "surface/sdl/window_geometry.h"
#include "surface/testing/program_run.h"

// Questions for the X server, kept in their own file away from the X headers' macros.
namespace sdl_test {
// Asks a window to close as a window manager does.
bool SendCloseRequest(unsigned long window);
bool WindowManagerRunning();
// The frame a window manager draws around the window (_NET_FRAME_EXTENTS).
bool FrameExtents(unsigned long window, int& left, int& right, int& top, int& bottom);
unsigned long FocusedWindow();
// The window's inside: where it is on the screen and its size.
bool WindowPlace(unsigned long window, int& x, int& y, int& w, int& h);
// What the window shows on the screen, 0xRRGGBB.
bool ReadWindowPixels(unsigned long window, int& w, int& h, std::vector<uint32_t>& rgb);
}  // namespace sdl_test

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Starts argv with its standard output (or the descriptor `out_as`) on a
// pipe, and its standard error in the file `errors` when one is named.
pid_t Spawn(const std::vector<std::string>& args, int& read_fd, int out_as = STDOUT_FILENO,
            const std::string& errors = "") {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    if (out_as != STDOUT_FILENO) dup2(null, STDOUT_FILENO);
    dup2(fds[1], out_as);
    if (!errors.empty()) dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  read_fd = fds[0];
  return pid;
}

// Reads lines from a child's pipe, giving up after a deadline.
struct LineReader {
  int fd = -1;
  std::string buffer;

  bool Next(std::string& line, Clock::time_point deadline) {
    for (;;) {
      const size_t nl = buffer.find('\n');
      if (nl != std::string::npos) {
        line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      char chunk[512];
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
    }
  }
};

// Runs a command to its end (at most 30 s) and returns its standard output.
std::string RunTool(std::vector<std::string> args, int* status = nullptr) {
  args.insert(args.begin(), {"timeout", "30"});
  int fd = -1;
  const pid_t pid = Spawn(args, fd);
  std::string out;
  char chunk[512];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
  close(fd);
  int st = 0;
  waitpid(pid, &st, 0);
  if (status) *status = st;
  return out;
}

struct Ppm {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  }
};

bool ReadPpm(const std::string& path, Ppm& ppm) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> ppm.w >> ppm.h >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || ppm.w <= 0 || ppm.h <= 0) return false;
  ppm.rgb.resize(static_cast<size_t>(ppm.w) * ppm.h * 3);
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
  return static_cast<bool>(in);
}

// Colours of the key-echo program's quarters (top row, then bottom row).
constexpr uint32_t kQuarterRgb[2][4] = {{0x0000AA, 0xAA0000, 0xFFFF55, 0xFFFFFF},
                                        {0x00AA00, 0xAA00AA, 0x555555, 0x55FFFF}};

// Ends the child with `signal`, or with SIGKILL when it is still there after
// 5 s: an X server that took a SIGTERM while it started now and then goes on
// serving, and the test run would wait for it for ever.
void Stop(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  for (int waited_ms = 0; waitpid(pid, nullptr, WNOHANG) == 0; waited_ms += 10) {
    if (waited_ms >= 5000) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    usleep(10000);
  }
  pid = -1;
}

class SdlWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("sdl_window_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    ASSERT_NO_FATAL_FAILURE(StartServer("1280x1024"));
  }

  void TearDown() override {
    StopEcho();
    Stop(manager_, SIGTERM);
    Stop(xvfb_, SIGTERM);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A new virtual screen of the size given ("WxH"), with nothing on it.
  void StartServer(const std::string& size) {
    StopEcho();
    Stop(manager_, SIGTERM);
    Stop(xvfb_, SIGTERM);
    // A display of the tests' own, so tests can run side by side: the server
    // writes its number on descriptor 3 once it takes connections, and ends
    // at once when the display is another's. It never resets: a reset when
    // the last client leaves refuses the next one for a moment.
    for (int tries = 0; tries < 100; ++tries) {
      const int display = testing_support::kFirstTestDisplay + (getpid() + tries) % testing_support::kTestDisplays;
      int fd = -1;
      xvfb_ = Spawn({"Xvfb", ":" + std::to_string(display), "-displayfd", "3", "-screen", "0", size + "x24",
                     "-nolisten", "tcp", "-noreset"},
                    fd, 3, "/dev/null");
      LineReader reader{fd, {}};
      std::string number;
      const bool started = reader.Next(number, Clock::now() + kPatience);
      close(fd);
      if (started) {
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return;
      }
      Stop(xvfb_, SIGTERM);
    }
    FAIL() << "Xvfb did not start";
  }

  // A small window manager on the screen, as a desktop has: it frames windows,
  // closes the focused one on Alt+F4 and keeps windows at their least size.
  void StartWindowManager() {
    if (!OnPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    // On a busy machine openbox now and then gives up at once, saying
    // nothing; another start then succeeds.
    for (int attempt = 0; attempt < 5 && !sdl_test::WindowManagerRunning(); ++attempt) {
      Stop(manager_, SIGTERM);
      int fd = -1;
      manager_ = Spawn({"openbox"}, fd, STDOUT_FILENO, (dir_ / "openbox.log").string());
      close(fd);
      const auto deadline = Clock::now() + kPatience;
      int status = 0;
      while (!sdl_test::WindowManagerRunning() && Clock::now() < deadline) {
        if (waitpid(manager_, &status, WNOHANG) == manager_) {
          manager_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    std::ifstream log(dir_ / "openbox.log");
    ASSERT_TRUE(sdl_test::WindowManagerRunning())
        << "openbox did not start: " << std::string(std::istreambuf_iterator<char>(log), {});
  }

  void StopEcho() {
    Stop(echo_, SIGKILL);
    if (echo_out_.fd >= 0) close(echo_out_.fd);
    echo_out_ = LineReader{};
  }

  // What the key-echo program wrote on standard error.
  std::string EchoErrors() {
    std::ifstream in(dir_ / "echo.err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Starts the key-echo program and waits until its window can take keys.
  void StartEcho(const std::vector<std::string>& options) {
    std::vector<std::string> args = {KEY_ECHO_PATH, (dir_ / "frame").string()};
    args.insert(args.end(), options.begin(), options.end());
    echo_ = Spawn(args, echo_out_.fd, STDOUT_FILENO, (dir_ / "echo.err").string());
    std::string line;
    ASSERT_TRUE(echo_out_.Next(line, Clock::now() + kPatience)) << "no window";
    ASSERT_EQ(line, "ready");
    window_ = RunTool({"xdotool", "search", "--sync", "--name", "^KEYECHO$"});
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
    ASSERT_FALSE(window_.empty());
    RunTool({"xdotool", "windowfocus", "--sync", window_});
  }

  void Type(std::vector<std::string> args) {
    args.insert(args.begin(), {"xdotool", "key", "--delay", "30"});
    int status = 0;
    RunTool(args, &status);
    ASSERT_EQ(status, 0);
  }

  // Moves the pointer to (x, y) of the window and clicks the button there.
  // (xdotool would then wait 100 ms for a next click that never comes; the
  // test waits for the program's lines instead.)
  void Click(int x, int y, const std::string& button) {
    RunTool({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "--delay", "0",
             button});
  }

  // Lines the program wrote up to and including the first that starts with `until`.
  std::vector<std::string> LinesUntil(const std::string& until) {
    std::vector<std::string> lines;
    std::string line;
    const auto deadline = Clock::now() + kPatience;
    while (echo_out_.Next(line, deadline)) {
      lines.push_back(line);
      if (line.rfind(until, 0) == 0) return lines;
    }
    ADD_FAILURE() << "no line starting with " << until;
    return lines;
  }

  // Asks for the presented picture ("p") and reads it.
  Ppm Frame() {
    Type({"p"});
    const std::vector<std::string> lines = LinesUntil("frame ");
    Ppm ppm;
    if (lines.empty() || lines.back().rfind("frame ", 0) != 0) return ppm;
    EXPECT_TRUE(ReadPpm(lines.back().substr(6), ppm));
    return ppm;
  }

  // Waits until the window's inside has the size given.
  bool WaitForWindowSize(int want_w, int want_h) {
    int x = 0, y = 0, w = 0, h = 0;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (sdl_test::WindowPlace(std::stoul(window_), x, y, w, h) && w == want_w && h == want_h) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the window is " << w << " x " << h << ", not " << want_w << " x " << want_h;
    return false;
  }

  // Sends the window a close request and returns the program's exit status
  // (-1 when it did not end by itself).
  int CloseWindow() {
    if (!sdl_test::SendCloseRequest(std::stoul(window_))) return -1;
    return EchoStatus();
  }

  // The key-echo program's exit status once it ends by itself (-1 when it
  // does not within the patience).
  int EchoStatus() {
    int status = 0;
    const auto deadline = Clock::now() + kPatience;
    pid_t ended = 0;
    while ((ended = waitpid(echo_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended != echo_ || !WIFEXITED(status)) return -1;
    echo_ = -1;
    close(echo_out_.fd);
    echo_out_ = LineReader{};
    return WEXITSTATUS(status);
  }

  // What the screen shows of the window, compared with the picture the
  // program made: the same pixels, outside an area (the blinking cursor's) left out.
  void ExpectScreenShowsThePicture(const Ppm& picture, int skip_x0 = 0, int skip_y0 = 0, int skip_x1 = 0,
                                   int skip_y1 = 0) {
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    ASSERT_TRUE(sdl_test::ReadWindowPixels(std::stoul(window_), w, h, shown));
    ASSERT_EQ(w, picture.w);
    ASSERT_EQ(h, picture.h);
    int differ = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool skipped = x >= skip_x0 && x < skip_x1 && y >= skip_y0 && y < skip_y1;
        if (skipped || shown[static_cast<size_t>(y) * w + x] == picture.At(x, y)) continue;
        if (differ++ == 0) ADD_FAILURE() << "first difference at " << x << "," << y;
      }
    }
    EXPECT_EQ(differ, 0) << "pixels the screen shows otherwise than the picture";
  }

  pid_t xvfb_ = -1;
  pid_t manager_ = -1;
  pid_t echo_ = -1;
  LineReader echo_out_;
  std::string window_;
  std::filesystem::path dir_;
};

// A display that is named but cannot be opened must not leave the program
// waiting in a window nobody can see.
TEST(SdlWithoutDisplay, ProgramThatCannotOpenItsWindowEnds) {
  int status = 0;
  const std::string out = RunTool({"timeout", "10", "env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                   "DISPLAY=:65501", KEY_ECHO_PATH, "/nonexistent/frame"},
                                  &status);
  EXPECT_EQ(out.find("ready"), std::string::npos) << out;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(SdlWindow, TypedKeysArriveAsPcKeyStrings) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  // Keypad Home is keypad 7: an extended key with NumLock off, the digit with it on.
  Type({"Up", "KP_Home", "Num_Lock", "KP_Home", "Num_Lock", "alt+h", "ctrl+Right", "F3", "shift+g", "F11"});
  // F11 gives no key. The window then covers the screen and back, and X
  // tells it which keys are held at the moment it takes in the pointer's
  // crossing, which on a busy machine may be keys typed after those still
  // waiting: the next keys wait until the program has taken in the change
  // (it has when it writes the frame asked for with "p").
  ASSERT_TRUE(WaitForWindowSize(1280, 1024));
  Type({"F11"});
  ASSERT_TRUE(WaitForWindowSize(640, 480));
  Type({"p"});
  std::vector<std::string> lines = LinesUntil("frame ");
  lines.pop_back();
  Type({"Escape", "BackSpace", "ctrl+a", "shift+Tab"});
  // Alt held while keypad 6 and 5 are typed gives character 65 when it is let go.
  int status = 0;
  RunTool({"xdotool", "keydown", "Alt_L", "key", "KP_Right", "KP_Begin", "keyup", "Alt_L"}, &status);
  ASSERT_EQ(status, 0);
  // Keys typed while the program is busy ("b") wait in order.
  const std::string ahead = "acdefghijklmnoqrsuvw";
  std::vector<std::string> ahead_keys = {"b"};
  for (char c : ahead) ahead_keys.push_back(std::string(1, c));
  Type(ahead_keys);
  Type({"t"});
  for (const std::string& line : LinesUntil("tone ")) lines.push_back(line);
  std::vector<std::string> want = {"key 00 48", "key 00 47", "key 37", "key 00 23", "key 00 74", "key 00 3d", "key 47",
                                   "key 70",    "key 1b",    "key 08", "key 01",    "key 00 0f", "key 41",    "key 62"};
  for (char c : ahead) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "key %02x", c);
    want.push_back(hex);
  }
  want.push_back("key 74");
  ASSERT_EQ(lines.size(), want.size() + 1) << testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), want);
  // Four ticks of 1/18.2 s take their time, with or without a sound device.
  const int tone_ms = std::atoi(lines.back().c_str() + 5);
  EXPECT_GE(tone_ms, 215);
  EXPECT_LT(tone_ms, 5000);
  // Without a sound card the tone is silent, and so is the terminal.
  EXPECT_EQ(EchoErrors(), "");
}

TEST_F(SdlWindow, PictureKeepsItsShapeAndCrispPixelsAndClosingEndsTheProgram) {
  const struct {
    std::vector<std::string> options;
    int w, h;
    int colour_change_row;  // where canvas row 175 is shown
  } cases[] = {
      {{"--scale=1"}, 640, 480, 240},
      {{"--scale=1", "--aspect=1:1"}, 640, 350, 175},
      {{}, 1280, 960, 480},  // the largest multiple that fits the 1280 x 1024 screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    ASSERT_NO_FATAL_FAILURE(StartEcho(c.options));
    const Ppm frame = Frame();
    ASSERT_EQ(frame.w, c.w);
    ASSERT_EQ(frame.h, c.h);
    for (int row = 0; row < 2; ++row) {
      for (int q = 0; q < 4; ++q) {
        const int x = (q * 2 + 1) * c.w / 8;
        EXPECT_EQ(frame.At(x, c.colour_change_row + (row ? 2 : -3)), kQuarterRgb[row][q]) << row << "," << q;
        EXPECT_EQ(frame.At(x, row ? c.h - 1 : 0), kQuarterRgb[row][q]) << "edge " << row << "," << q;
      }
    }
    // Scaling never blends neighbouring pixels into colours of their own.
    std::set<uint32_t> shown;
    for (int y = 0; y < frame.h; ++y) {
      for (int x = 0; x < frame.w; ++x) shown.insert(frame.At(x, y));
    }
    EXPECT_EQ(shown.size(), 8u);

    // The window manager's close request ends the program at once with status 0.
    ASSERT_EQ(CloseWindow(), 0);
  }
}

TEST_F(SdlWindow, ResizedWindowShowsTheCanvasCentredWithBars) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  const struct {
    int w, h;
    int x, y, canvas_w, canvas_h;
  } cases[] = {{1000, 480, 180, 0, 640, 480}, {640, 600, 0, 60, 640, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    RunTool({"xdotool", "windowsize", "--sync", window_, std::to_string(c.w), std::to_string(c.h)});
    const Ppm frame = Frame();
    ASSERT_EQ(frame.w, c.w);
    ASSERT_EQ(frame.h, c.h);
    const int right = c.x + c.canvas_w - 1, bottom = c.y + c.canvas_h - 1;
    EXPECT_EQ(frame.At(c.x, c.y), kQuarterRgb[0][0]);
    EXPECT_EQ(frame.At(right, bottom), kQuarterRgb[1][3]);
    if (c.x > 0) {
      EXPECT_EQ(frame.At(c.x - 1, c.y), 0x000000u);
      EXPECT_EQ(frame.At(right + 1, bottom), 0x000000u);
    }
    if (c.y > 0) {
      EXPECT_EQ(frame.At(c.x, c.y - 1), 0x000000u);
      EXPECT_EQ(frame.At(right, bottom + 1), 0x000000u);
    }
  }
}

TEST_F(SdlWindow, LeavingFullScreenShowsTheWholeCanvasInTheWindowAgain) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"F11"});
  ASSERT_TRUE(WaitForWindowSize(1280, 1024));
  Type({"F11"});
  // Whether or not a window manager answers, the window returns to its size.
  ASSERT_TRUE(WaitForWindowSize(640, 480));
  Ppm frame = Frame();
  for (const auto deadline = Clock::now() + kPatience; frame.w != 640 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frame = Frame();
  }
  ASSERT_EQ(frame.w, 640);
  ASSERT_EQ(frame.h, 480);
  EXPECT_EQ(frame.At(0, 0), kQuarterRgb[0][0]);
  EXPECT_EQ(frame.At(639, 479), kQuarterRgb[1][3]);
  const std::string geometry = RunTool({"xdotool", "getwindowgeometry", window_});
  EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
}

TEST_F(SdlWindow, TextCursorBlinks) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1", "--text"}));
  // The cursor's cell (8 x 14 canvas pixels, 8 x 19 in the window) changes
  // between frames; nothing else does. Frames some 50 ms apart catch both phases.
  const Ppm first = Frame();
  ASSERT_EQ(first.w, 640);
  bool cursor_changed = false;
  for (int i = 0; i < 20 && !cursor_changed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Ppm next = Frame();
    ASSERT_EQ(next.rgb.size(), first.rgb.size());
    for (int y = 0; y < first.h; ++y) {
      for (int x = 0; x < first.w; ++x) {
        if (next.At(x, y) == first.At(x, y)) continue;
        ASSERT_TRUE(x < 8 && y < 20) << "changed outside the cursor cell at " << x << "," << y;
        cursor_changed = true;
      }
    }
  }
  EXPECT_TRUE(cursor_changed);
}

TEST_F(SdlWindow, ToneIsASquareWaveOfItsFrequencyForItsTicks) {
  // SDL's disk audio driver stands in for a sound card and keeps what it played.
  const std::string played = (dir_ / "tone.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"t"});  // 440 Hz for 4 ticks
  LinesUntil("tone ");
  ASSERT_EQ(CloseWindow(), 0);

  std::ifstream in(played, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  size_t sounding = 0;
  int rises = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    sounding += samples[i] != 0;
    if (i > 0) rises += samples[i - 1] < 0 && samples[i] > 0;
  }
  // 4 / 18.2 s at 44100 samples a second, and 440 cycles a second in it.
  EXPECT_NEAR(static_cast<double>(sounding), 4 / 18.2 * 44100, 50);
  EXPECT_NEAR(rises, 4 / 18.2 * 440, 1.5);
}

TEST_F(SdlWindow, StartsAsLargeAsTheScreenAllowsAndScaleIsClamped) {
  const struct {
    std::string screen;
    std::vector<std::string> options;
    int w, h;
    std::string note;  // all the program says on standard error
  } cases[] = {
      {"1366x768", {}, 1024, 768, ""},
      {"1366x768", {"--scale=1"}, 640, 480, ""},
      {"1366x768", {"--scale=3"}, 1024, 768, "KEYECHO: --scale=3 does not fit the screen; the window is 1024 x 768\n"},
      {"1920x1080", {}, 1440, 1080, ""},
      {"1920x1080", {"--scale=2"}, 1280, 960, ""},
      {"1920x1080", {"--aspect=1:1"}, 1920, 1050, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " " << (c.options.empty() ? "" : c.options[0]));
    ASSERT_NO_FATAL_FAILURE(StartServer(c.screen));
    ASSERT_NO_FATAL_FAILURE(StartEcho(c.options));
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(sdl_test::WindowPlace(std::stoul(window_), x, y, w, h));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    const Ppm frame = Frame();
    EXPECT_EQ(frame.w, c.w);
    EXPECT_EQ(frame.h, c.h);
    EXPECT_EQ(EchoErrors(), c.note);
  }
}

// Between whole multiples copying alone would show some canvas rows a screen
// row taller than others; the sharp scaling gives each the same height, its
// edges mixed.
TEST_F(SdlWindow, BetweenWholeMultiplesEveryCanvasRowAndColumnIsEquallyWide) {
  ASSERT_NO_FATAL_FAILURE(StartServer("1366x768"));
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--stripes"}));
  const Ppm frame = Frame();
  ASSERT_EQ(frame.w, 1024);
  ASSERT_EQ(frame.h, 768);
  ASSERT_NO_FATAL_FAILURE(ExpectScreenShowsThePicture(frame));
  // White canvas rows between blue ones in the top half: the red channel is
  // how much white a screen pixel holds, and each white row's run of screen
  // rows holds 768 / 350 of them (copying alone would give 2 or 3).
  std::vector<double> heights;
  double run = 0;
  for (int y = 4; y < 370; ++y) {
    const double white = (frame.At(500, y) >> 16) / 255.0;
    if (white > 0) {
      run += white;
    } else if (run > 0) {
      heights.push_back(run);
      run = 0;
    }
  }
  ASSERT_GT(heights.size(), 75u);
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_NEAR(heights[i], 768.0 / 350, 0.3) << "white row " << i;
  // White columns between blue ones in the bottom half, 1.6 screen pixels
  // each: every screen column mixes the canvas columns its taps name.
  const std::vector<surface::AxisTap> taps = surface::SharpAxisTaps(640, 1024);
  int mixed = 0;
  for (int x = 0; x < 1024; ++x) {
    const surface::AxisTap& t = taps[static_cast<size_t>(x)];
    const int want = ((t.first % 2) * (256 - t.weight) + (t.second % 2) * t.weight) * 255 / 256;
    EXPECT_NEAR(static_cast<int>(frame.At(x, 700) >> 16), want, 2) << "column " << x;
    mixed += t.weight != 0;
  }
  EXPECT_GT(mixed, 0);
}

// Only what changed is handed to the window: what the screen shows must still
// be the whole picture, typed text and all.
TEST_F(SdlWindow, ScreenShowsThePictureAfterSmallChanges) {
  ASSERT_NO_FATAL_FAILURE(StartServer("1366x768"));
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--echo"}));
  Type({"h", "e", "l", "l", "o", "space", "w", "o", "r", "l", "d"});
  const Ppm frame = Frame();
  ASSERT_EQ(frame.w, 1024);
  // Cells are 12.8 x 30.7 screen pixels; the cursor, blinking, sits in the 12th.
  ASSERT_NO_FATAL_FAILURE(ExpectScreenShowsThePicture(frame, 138, 0, 157, 34));
  // The text is there: the first cell holds an "h" in yellow on blue.
  std::set<uint32_t> first_cell;
  for (int y = 2; y < 28; ++y) {
    for (int x = 0; x < 12; ++x) first_cell.insert(frame.At(x, y));
  }
  EXPECT_TRUE(first_cell.count(0xFFFF55u));
  EXPECT_TRUE(first_cell.count(0x0000AAu));
}

// A program's note (the editor's text form) follows its name in the title.
TEST_F(SdlWindow, TheTitleShowsTheProgramsNote) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({}));
  Type({"n"});
  LinesUntil("key 6e");
  EXPECT_EQ(RunTool({"xdotool", "search", "--sync", "--name", "^KEYECHO - NOTE$"}), window_ + "\n");
}

TEST_F(SdlWindow, FullScreenWithoutAWindowManagerCoversTheScreenWithTheWholeCanvas) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"F11"});
  ASSERT_TRUE(WaitForWindowSize(1280, 1024));
  int x = -1, y = -1, w = 0, h = 0;
  ASSERT_TRUE(sdl_test::WindowPlace(std::stoul(window_), x, y, w, h));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  const Ppm frame = Frame();
  ASSERT_EQ(frame.w, 1280);
  ASSERT_EQ(frame.h, 1024);
  ASSERT_NO_FATAL_FAILURE(ExpectScreenShowsThePicture(frame));
  // The canvas, 1280 x 960, between bars of 32 rows.
  EXPECT_EQ(frame.At(0, 31), 0x000000u);
  EXPECT_EQ(frame.At(0, 32), kQuarterRgb[0][0]);
  EXPECT_EQ(frame.At(1279, 991), kQuarterRgb[1][3]);
  EXPECT_EQ(frame.At(1279, 992), 0x000000u);
}

TEST_F(SdlWindow, WithAWindowManagerTheWindowAndItsFrameFitTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartServer("1366x768"));
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartEcho({}));
  const unsigned long window = std::stoul(window_);
  int left = 0, right = 0, top = 0, bottom = 0;
  ASSERT_TRUE(sdl_test::FrameExtents(window, left, right, top, bottom));
  ASSERT_GT(top, 0) << "a title bar";
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(sdl_test::WindowPlace(window, x, y, w, h));
  const surface::StartSize want = surface::StartWindowSize(0, 1366 - left - right, 768 - top - bottom, false);
  EXPECT_EQ(w, want.w);
  EXPECT_EQ(h, want.h);
  EXPECT_GE(x - left, 0);
  EXPECT_GE(y - top, 0);
  EXPECT_LE(x + w + right, 1366);
  EXPECT_LE(y + h + bottom, 768);
  // Never smaller than the canvas at 1x.
  RunTool({"xdotool", "windowsize", "--sync", window_, "300", "200"});
  EXPECT_TRUE(WaitForWindowSize(640, 480));
}

TEST_F(SdlWindow, AltF4ReachesTheProgramWhileItHoldsTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"alt+F4", "a"});
  EXPECT_EQ(LinesUntil("key 61"), (std::vector<std::string>{"key 00 6b", "key 61"}));
  ASSERT_EQ(RunTool({"xdotool", "search", "--name", "^KEYECHO$"}), window_ + "\n") << "the window is still there";
  StopEcho();

  // With --no-grab the desktop has its shortcut: the window manager closes
  // the window, once it has taken it in (framed it).
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1", "--no-grab"}));
  int left = 0, right = 0, top = 0, bottom = 0;
  const auto deadline = Clock::now() + kPatience;
  while (!sdl_test::FrameExtents(std::stoul(window_), left, right, top, bottom) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Type({"alt+F4"});
  // The program ends without ever having had the key. (How it ends is the
  // window manager's choice: a close request, or cutting the program off
  // when it seems slow to answer on a busy machine.)
  std::vector<std::string> lines;
  std::string line;
  while (echo_out_.Next(line, Clock::now() + kPatience)) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>{}) << "the program had the key";
  EXPECT_NE(EchoStatus(), -1) << "the window manager did not close the window";
}

TEST_F(SdlWindow, ClosingWithUnsavedWorkAsksFirstAndCancelGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1", "--unsaved"}));
  const unsigned long window = std::stoul(window_);
  // The question comes up in a window of its own, which the manager focuses.
  const auto ask = [&] {
    EXPECT_TRUE(sdl_test::SendCloseRequest(window));
    const auto deadline = Clock::now() + kPatience;
    unsigned long focus = window;
    while ((focus == window || focus <= 1) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      focus = sdl_test::FocusedWindow();
    }
    return focus != window && focus > 1;
  };
  ASSERT_TRUE(ask()) << "no question came up";
  Type({"Escape"});  // Cancel
  RunTool({"xdotool", "windowfocus", "--sync", window_});
  Type({"a"});
  EXPECT_EQ(LinesUntil("key 61").back(), "key 61") << "the program goes on";

  ASSERT_TRUE(ask()) << "no question came up the second time";
  Type({"Return"});  // Close
  EXPECT_EQ(EchoStatus(), 0);
}

}  // namespace

namespace {

// How far apart two colours are (the sum of the squares of their differences).
int ColourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    const int diff = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += diff * diff;
  }
  return d;
}

// A click lands on the canvas pixel under the pointer, however the canvas is
// shown. The stripes make that checkable from the screen alone: canvas rows
// in the top half and columns in the bottom half are white when odd and blue
// (attribute 0) when even, so the colour under the pointer tells which of two
// neighbours it is on (where scaling mixes two, the one that covers more).
// Each way of showing the canvas is a case of its own, in a window and on a
// screen of its own, so that the cases run side by side.
struct MouseCase {
  const char* name;
  // xdotool arguments that bring the window to the layout (kWindow stands for
  // the window), each followed by the size the window then has; the clicks go
  // to the last.
  static constexpr const char* kWindow = "WINDOW";
  struct Step {
    std::vector<std::string> setup;
    int w, h;
  };
  std::vector<Step> steps;
  bool then_wheel_and_drag = false;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class SdlWindowMouse : public SdlWindow, public testing::WithParamInterface<MouseCase> {};

TEST_P(SdlWindowMouse, MouseEventsNameThePixelUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1", "--stripes", "--mouse"}));
  const uint32_t white = 0xFFFFFF, blue = 0x0000AA, grid = 0x606060;
  Ppm frame;
  int w = 640, h = 480;
  for (const MouseCase::Step& step : GetParam().steps) {
    if (!step.setup.empty()) {
      std::vector<std::string> args = {"xdotool"};
      for (const std::string& arg : step.setup) args.push_back(arg == MouseCase::kWindow ? window_ : arg);
      RunTool(args);
    }
    w = step.w;
    h = step.h;
    ASSERT_TRUE(WaitForWindowSize(w, h));
    // The frame also tells that the program has taken in the new size before the next step.
    frame = Frame();
    ASSERT_EQ(frame.w, w);
  }
  int checked = 0;
  for (int i = 0; i < 24; ++i) {
    const int wx = 3 + i * (w - 7) / 23;
    const int wy = i % 2 == 0 ? h * 3 / 10 + i : h * 7 / 10 + i;
    const uint32_t shown = frame.At(wx, wy);
    Click(wx, wy, "1");
    if (shown == 0) continue;  // a bar gives no event, which the next click's lines show
    const std::vector<std::string> lines = LinesUntil("mouse release");
    if (shown == grid) continue;  // the grid between magnified pixels shows no pixel to check
    ASSERT_GE(lines.size(), 2u);
    int px = -1, py = -1, rx = -1, ry = -1, notches = 0;
    ASSERT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "mouse press %d %d %d", &px, &py, &notches), 3)
        << lines[lines.size() - 2];
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "mouse release %d %d %d", &rx, &ry, &notches), 3);
    EXPECT_EQ(rx, px);
    EXPECT_EQ(ry, py);
    const bool odd = (py < 175 ? py : px) % 2 == 1;
    EXPECT_LE(ColourDistance(shown, odd ? white : blue), ColourDistance(shown, odd ? blue : white))
        << "window " << wx << "," << wy << " shows " << std::hex << shown << std::dec << ", the event names " << px
        << "," << py;
    ++checked;
  }
  EXPECT_GE(checked, 16);
  if (!GetParam().then_wheel_and_drag) return;
  // The wheel over the canvas, towards the user, and a drag from it to past the window's edge.
  Click(100, 300, "5");
  const std::vector<std::string> wheel = LinesUntil("mouse wheel");
  ASSERT_FALSE(wheel.empty());
  EXPECT_EQ(wheel.back().substr(0, 11), "mouse wheel");
  EXPECT_EQ(wheel.back().substr(wheel.back().size() - 2), " 1");
  RunTool({"xdotool", "mousemove", "--window", window_, "100", "300", "mousedown", "1", "mousemove", "--window",
           window_, "5000", "5000", "mouseup", "1"});
  const std::vector<std::string> drag = LinesUntil("mouse release");
  ASSERT_GE(drag.size(), 2u);
  EXPECT_EQ(drag.back(), "mouse release 639 349 0");
}

// The window of 1003 x 700, moved to the corner so that all of it is on the
// screen, where the pointer can go.
const MouseCase::Step kFractionalWindow = {
    {"windowsize", "--sync", MouseCase::kWindow, "1003", "700", "windowmove", "--sync", MouseCase::kWindow, "0", "0"},
    1003,
    700};

INSTANTIATE_TEST_SUITE_P(Layouts, SdlWindowMouse,
                         testing::Values(MouseCase{"OneToOne", {{{}, 640, 480}}},
                                         MouseCase{"FractionalScaleWithBars", {kFractionalWindow}},
                                         MouseCase{"FullScreen", {{{"key", "F11"}, 1280, 1024}}},
                                         // Leaving full screen gives back the window of before.
                                         MouseCase{"MagnifierBesideTheCanvas",
                                                   {kFractionalWindow,
                                                    {{"key", "F11"}, 1280, 1024},
                                                    {{"key", "F11", "key", "F12", "key", "ctrl+F12"}, 1003, 700}},
                                                   true}),
                         [](const testing::TestParamInfo<MouseCase>& layout) {
                           return std::string(layout.param.name);
                         });

using testing_support::ReadWholeFile;

// The files in `dir` whose names start with `prefix`, sorted.
std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// PrintScreen and Alt+F12 write what the canvas shows at 1:1 in its colours,
// named with the program and the time, whatever the window shows around it:
// the magnifier changes nothing of it.
TEST_F(SdlWindow, ScreenshotsHoldTheCanvasAsItIsWithTheMagnifierOnOrOff) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"Print", "F12", "ctrl+F12", "p"});  // the frame shows the magnifier is on when the shot is taken
  LinesUntil("frame ");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next shot is of another second
  Type({"alt+F12", "p"});
  LinesUntil("frame ");
  const std::vector<std::string> shots = FilesStartingWith(dir_, "keyecho-");
  ASSERT_EQ(shots.size(), 2u);
  for (const std::string& name : shots) {
    // keyecho-YYYY-MM-DD-HHMMSS.png
    EXPECT_EQ(name.size(), std::string("keyecho-2027-01-02-093012.png").size()) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
  }
  EXPECT_EQ(ReadWholeFile((dir_ / shots[0]).string()), ReadWholeFile((dir_ / shots[1]).string()));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir_ / shots[0]).c_str())) << image.message;
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 350u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
      const uint32_t got = (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
      ASSERT_EQ(got, kQuarterRgb[y * 2 / 350][x * 4 / 640]) << x << "," << y;
    }
  }
  const std::string title = RunTool({"xdotool", "getwindowname", window_});
  EXPECT_NE(title.find("KEYECHO: screenshot saved as " + shots[1]), std::string::npos) << title;
}

// The magnifier follows the text cursor: the pixel named by a click at one
// place of the panel moves on with the cursor.
TEST_F(SdlWindow, MagnifierFollowsTheCursor) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1", "--echo", "--mouse"}));
  const auto pixel_at_panel_middle = [&] {
    // The panel is the window's right half; its middle is at (480, 240).
    Click(480, 240, "1");
    const std::vector<std::string> lines = LinesUntil("mouse release");
    int x = -1, y = -1, notches = 0;
    if (lines.empty() || std::sscanf(lines.back().c_str(), "mouse release %d %d %d", &x, &y, &notches) != 3) {
      ADD_FAILURE() << "no release";
    }
    return x;
  };
  Type({"F12"});
  Type(std::vector<std::string>(30, "a"));
  LinesUntil("key 61");
  const int before = pixel_at_panel_middle();
  Type(std::vector<std::string>(20, "a"));
  for (int i = 0; i < 20; ++i) LinesUntil("key 61");
  const int after = pixel_at_panel_middle();
  // Twenty cells of 8 pixels on.
  EXPECT_EQ(after - before, 160);
  // Off again, the window shows the whole canvas across: a click there names the pixel of the whole view.
  Type({"F12"});
  Click(480, 240, "1");
  EXPECT_EQ(LinesUntil("mouse release").back(), "mouse release 480 175 0");
}

// Work that polls for Esc between small steps, as a screen dump does after
// every column, still sees it at once in the window though the window is asked
// only every few milliseconds: it stops in the band it is in, or the next.
TEST_F(SdlWindow, EscStopsADumpWithinABand) {
  ASSERT_NO_FATAL_FAILURE(StartEcho({"--scale=1"}));
  Type({"z"});
  LinesUntil("band 2");
  Type({"Escape"});
  const std::vector<std::string> lines = LinesUntil("stopped");
  ASSERT_FALSE(lines.empty());
  int last_band = 2;
  for (const std::string& line : lines) std::sscanf(line.c_str(), "band %d", &last_band);
  int stopped = 0;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "stopped %d", &stopped), 1) << lines.back();
  EXPECT_EQ(stopped, last_band + 1);
  EXPECT_LE(stopped, 4) << "Esc was typed during band 3";
}
