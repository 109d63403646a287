// The launcher as the programs use it: a headless run loads no window
// library, a window comes from the window module found beside the program or
// in the installed layout's library folder, and a module that cannot be
// loaded ends the program with one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "surface/testing/program_run.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::ScratchFolder;

struct ShellRun {
  int status = -1;
  std::string out, err;
  std::string loaded;  // what the dynamic loader reported loading (LD_DEBUG=files)
};

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a shell command in `dir` with the loader's report of the libraries it
// loads written apart from the program's own output.
ShellRun RunIn(const std::string& dir, const std::string& command) {
  const std::string line = "cd '" + dir + "' && export LD_DEBUG=files LD_DEBUG_OUTPUT='" + dir + "/ld' && timeout 60 " +
                           command + " >out.txt 2>err.txt";
  ShellRun run;
  const int status = std::system(line.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadWholeFile(dir + "/out.txt");
  run.err = ReadWholeFile(dir + "/err.txt");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("ld.", 0) == 0) run.loaded += ReadWholeFile(entry.path().string());
  }
  return run;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Launcher, RunsWithoutAWindowLoadNoWindowLibrary) {
  const struct {
    const char* name;
    std::string command;
    int status;
    const char* out;  // a line the probe printed
    const char* err;  // all it wrote on standard error
  } cases[] = {
      {"headless with a display named",
       "env DISPLAY=:0 " + std::string(PROBE_PATH) + " --frontend=headless --keys=keys.txt --snap-dir=snaps", 0,
       "key 61\n", ""},
      {"no display named", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(PROBE_PATH), 1, "",
       "LAUNCHPROBE: no display to open a window on; run with --frontend=headless (and --keys=SCRIPT)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir("launch_test");
    ASSERT_FALSE(dir.path.empty());
    testing_support::WriteWholeFile(dir.path + "/keys.txt", "a\n");
    const ShellRun run = RunIn(dir.path, c.command);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
    EXPECT_EQ(run.err, c.err);
    // The report is there (the C library is always loaded), and names no window library.
    EXPECT_TRUE(Contains(run.loaded, "libc.so.6"));
    for (const char* library : {"kalmoth_rondely_sdl", "libSDL2", "libX11", "libasound", "libpulse"}) {
      EXPECT_FALSE(Contains(run.loaded, library)) << library;
    }
  }
}

TEST(Launcher, ModuleThatCannotBeFoundEndsTheProgramWithOneLine) {
  ScratchFolder dir("launch_test");
  ASSERT_FALSE(dir.path.empty());
  // A copy of the program with no module beside it nor below its parent folder.
  const std::string probe = dir.path + "/launch_probe";
  std::filesystem::copy_file(PROBE_PATH, probe);
  for (const char* options : {"", "--frontend=sdl"}) {
    SCOPED_TRACE(options);
    const ShellRun run = RunIn(dir.path, "env DISPLAY=:65503 " + probe + " " + options);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(Contains(run.out, "ready"));
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("LAUNCHPROBE: cannot load the window module kalmoth_rondely_sdl.so (", 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, "; run with --frontend=headless")) << run.err;
  }
}

TEST(Launcher, WindowComesFromTheModuleBesideOrBelowTheProgram) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  ScratchFolder dir("launch_test");
  ASSERT_FALSE(dir.path.empty());
  const std::string beside = dir.path + "/bin";
  std::filesystem::create_directories(beside);
  std::filesystem::copy_file(PROBE_PATH, beside + "/launch_probe");
  std::filesystem::copy_file(MODULE_PATH, beside + "/kalmoth_rondely_sdl.so");
  const struct {
    std::string probe;
    std::string module;  // where the module must have come from
  } cases[] = {
      {PROBE_PATH, std::filesystem::weakly_canonical(MODULE_PATH).string()},
      {beside + "/launch_probe", beside + "/kalmoth_rondely_sdl.so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.probe);
    // The window takes two keys; "q" ends the program (xdotool may then
    // complain of the window gone, which is no concern of the program's).
    // Only a window shown on the screen can take the focus.
    const ShellRun run =
        RunIn(dir.path, testing_support::UnderVirtualScreen(
                            c.probe + " & p=$!; xdotool search --sync --onlyvisible --name ^LAUNCHPROBE$ "
                                      "windowfocus --sync key a q 2>/dev/null; wait $p"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "ready\nkey 61\nkey 71\n")) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.loaded, "file=" + c.module)) << run.loaded.substr(0, 2000);
    EXPECT_TRUE(Contains(run.loaded, "libSDL2"));
  }
}

// The symbols `nm` lists of a binary's dynamic table (defined or undefined ones).
std::set<std::string> DynamicSymbols(const std::string& binary, bool defined) {
  const std::string command =
      std::string("nm -D ") + (defined ? "--defined-only" : "--undefined-only") + " '" + binary + "'";
  std::set<std::string> symbols;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const size_t name = text.rfind(' ');
    symbols.insert(name == std::string::npos ? text : text.substr(name + 1));
  }
  pclose(out);
  return symbols;
}

// The module takes the surface from the program that loads it: each program
// exports every surface function the module calls, or loading the module
// would fail when a window is wanted.
TEST(Launcher, EveryProgramGivesTheWindowModuleTheSurfaceItCalls) {
  std::vector<std::string> calls;
  for (const std::string& symbol : DynamicSymbols(MODULE_PATH, false)) {
    if (symbol.rfind("_ZN7surface", 0) == 0) calls.push_back(symbol);
  }
  ASSERT_FALSE(calls.empty()) << "the module calls no surface function: it carries a copy of its own";
  EXPECT_EQ(DynamicSymbols(MODULE_PATH, true), (std::set<std::string>{"kalmoth_rondely_attach_window"}));
  for (const char* program : {PROBE_PATH, KALMOTH_PATH, RONDELY_PATH}) {
    const std::set<std::string> exported = DynamicSymbols(program, true);
    for (const std::string& call : calls) EXPECT_TRUE(exported.count(call)) << program << " does not export " << call;
  }
}

}  // namespace
