// Starting the surface with the front end the options ask for.
#include "launch/start_surface.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/headless/headless.h"
#include "surface/save_journal.h"
#include "surface/sdl/window_module.h"
#include "surface/user_folders.h"

namespace launch {

namespace {

constexpr const char* kHeadlessHint = "; run with --frontend=headless (and --keys=SCRIPT)";

[[noreturn]] void FailStart(const char* title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title, message.c_str());
  std::exit(1);
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The window is the default whenever a display is named; whether it can
// really be opened the window module finds out.
bool DisplayNamed() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER"); }

// Where the window module may be: beside the program, and in the library
// folder of the installed layout (bin/PROGRAM and lib/PROJECT/MODULE), which
// the build tree repeats.
std::vector<std::filesystem::path> WindowModulePlaces() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path dir = program.parent_path();
  return {dir / WINDOW_MODULE_NAME, (dir / WINDOW_MODULE_DIR / WINDOW_MODULE_NAME).lexically_normal()};
}

// Loads the window module (the window and sound libraries come with it) and
// opens the window; false with one line saying why not.
bool AttachWindow(surface::Surface& s, const surface::Options& options, const char* title, std::string& error) {
  const std::vector<std::filesystem::path> places = WindowModulePlaces();
  void* module = nullptr;
  std::string why;
  for (const std::filesystem::path& place : places) {
    std::error_code missing;
    if (!std::filesystem::exists(place, missing)) continue;
    // The module stays loaded: the front end's hooks run in it until the program ends.
    module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) break;
    why = dlerror();
  }
  if (!module && why.empty()) {
    why = "found neither beside the program nor in " +
          (places.empty() ? std::string(WINDOW_MODULE_DIR) : places.back().parent_path().string());
  }
  const auto attach =
      module ? reinterpret_cast<surface::AttachWindowEntry>(dlsym(module, surface::kWindowModuleEntry)) : nullptr;
  if (module && !attach) why = dlerror();
  if (!attach) {
    error = std::string("cannot load the window module ") + WINDOW_MODULE_NAME + " (" + why + ")" + kHeadlessHint;
    return false;
  }
  char* failure = attach(&s, &options, title);
  if (!failure) return true;
  error = failure;
  std::free(failure);
  return false;
}

// The state folder: the one named for a headless run (none unless named, so
// scripts and tests never touch the user's home), else the program's XDG
// folder, whose sibling of the other program is looked at too. A folder that
// cannot be made costs one line and the journal, nothing else.
void SetStateFolders(surface::Surface& s, const surface::Options& options, bool headless) {
  const std::string dir = headless ? options.state_dir : surface::DefaultStateFolder(options.program);
  if (dir.empty()) return;
  std::string why;
  if (!surface::PrepareUserFolder(dir, why)) {
    std::fprintf(stderr,
                 "%s: cannot use the state folder %s (%s); saves go on without their journal and work without "
                 "recovery files\n",
                 options.program.c_str(), dir.c_str(), why.c_str());
    return;
  }
  // Absolute, so that a program that changes its folder (a shell "cd") keeps using the same one.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  s.state_dir = ec ? dir : absolute.lexically_normal().string();
  // A recovery copy cut off while it was written leaves a temporary here.
  surface::SweepLeftovers(s, s.state_dir);
  if (!headless) {
    for (const char* peer : {"kalmoth", "rondely"}) {
      if (options.program != peer) s.peer_state_dirs.push_back(surface::DefaultStateFolder(peer));
    }
  }
  std::vector<std::string> dirs = s.peer_state_dirs;
  dirs.insert(dirs.begin(), s.state_dir);
  for (const std::string& line : surface::RecoverInterruptedSaves(dirs)) {
    std::fprintf(stderr, "%s: %s\n", options.program.c_str(), line.c_str());
  }
}

// --record: a recording that cannot be made stops the start, as a bad option does.
void StartRecording(surface::Surface& s, const surface::Options& options, const char* title) {
  if (options.record.empty()) return;
  std::string why;
  if (!surface::StartKeyRecording(s, options.record, why))
    FailStart(title, "cannot record to " + options.record + " (" + why + ")");
}

}  // namespace

void StartSurface(surface::Surface& s, const surface::Options& options, const char* title) {
  // A file-size limit must fail the write that meets it, which the file layer
  // reports and survives, instead of killing the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  surface::InitSurface(s);
  if (!options.printer.empty()) surface::SetPrinterDestination(s, options.printer);
  std::string error;
  if (options.frontend == "headless") {
    surface::HeadlessConfig config;
    if (!surface::LoadHeadlessConfig(options, config, error)) {
      // "SCRIPT:LINE: message" stands alone, as compilers print it, so editors can jump to it.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    surface::AttachHeadless(s, std::move(config));
    SetStateFolders(s, options, true);
    StartRecording(s, options, title);
    return;
  }
  if (options.frontend == "sdl" || DisplayNamed()) {
    if (!AttachWindow(s, options, title, error)) FailStart(title, error);
    SetStateFolders(s, options, false);
    s.config_dir = surface::DefaultConfigFolder(options.program);
    StartRecording(s, options, title);
    return;
  }
  FailStart(title, std::string("no display to open a window on") + kHeadlessHint);
}

}  // namespace launch
