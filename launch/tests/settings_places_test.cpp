// Where the programs keep their settings files in a window: the current
// folder's when it has one, else the XDG settings folder, and written back
// where they were read from. Headless runs keep them in the current folder
// (the headless tests cover that throughout).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/testing/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::ScratchFolder;
using testing_support::WriteWholeFile;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs `program` in a window under a virtual X server from `work`, with
// `home` as the home folder and no XDG variables, typing `keys` (xdotool's
// names) once its window is there (titled `title`, or that and a note, as
// RONDELY's text form). The exit status.
int RunInWindow(const std::string& program, const std::string& title, const std::string& work, const std::string& home,
                const std::string& keys) {
  // The desktop libraries the window loads (D-Bus) keep memory to the end; that is not ours to report.
  const std::string line =
      "cd '" + work + "' && env -u XDG_CONFIG_HOME -u XDG_STATE_HOME ASAN_OPTIONS=detect_leaks=0 HOME='" + home +
      "' timeout 60 " +
      testing_support::UnderVirtualScreen(
          program +
          // The window is looked for every 50 ms, not every half second as xdotool's search --sync does,
          // and no longer once the program has ended without one. Only a window shown on the screen can
          // take the focus.
          " & p=$!; until w=$(xdotool search --onlyvisible --name \"^" + title +
          "( - .*)?$\" 2>/dev/null | head -n 1) && [ -n \"$w\" ]; " +
          "do kill -0 $p 2>/dev/null || exit 1; sleep 0.05; done; xdotool windowfocus --sync $w key --delay 50 " +
          keys + " 2>/dev/null; wait $p") +
      " >out.txt 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Program {
  const char* path;
  const char* title;
  const char* file;
  const char* quit_keys;  // past the title screen, then quit (KALMOTH without saving the picture)
};

const Program kPrograms[] = {
    {RONDELY_EXE, "RONDELY", "rondely.cnf", "space q y"},
    {KALMOTH_EXE, "KALMOTH", "KALMOTH.PAT", "space x n y"},
};

// Where the file is before the program starts.
enum class Where { CurrentFolder, SettingsFolder, Neither };

// Each program with its file in each place is a case of its own, under a
// server of its own, so that ctest runs them side by side.
struct Place {
  Program program;
  Where where;
};

std::string PlaceName(const Place& place) {
  const char* const kWhere[] = {"TheCurrentFolder", "TheSettingsFolder", "Neither"};
  return std::string(place.program.title) + "_" + kWhere[static_cast<int>(place.where)];
}

void PrintTo(const Place& place, std::ostream* os) { *os << PlaceName(place); }

std::vector<Place> AllPlaces() {
  std::vector<Place> places;
  for (const Program& program : kPrograms) {
    for (Where where : {Where::CurrentFolder, Where::SettingsFolder, Where::Neither})
      places.push_back({program, where});
  }
  return places;
}

class SettingsPlaces : public ::testing::TestWithParam<Place> {};

TEST_P(SettingsPlaces, InAWindowTheCurrentFoldersFileElseTheXdgFolders) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const Program& program = GetParam().program;
  const Where where = GetParam().where;
  ScratchFolder scratch("settings-places");
  const std::string work = scratch.path + "/work", home = scratch.path + "/home";
  const std::string xdg_dir = home + "/.config/" + fs::path(program.path).filename().string();
  fs::create_directories(work);
  fs::create_directories(xdg_dir);
  const std::string in_work = work + "/" + program.file, in_xdg = xdg_dir + "/" + program.file;
  // A file the program reads and writes back in its own form, so the write shows where it went.
  const std::string given = std::string(program.file) == "rondely.cnf" ? "7,0,7,0,0,\"N\",43\r\n" : "";
  if (where == Where::CurrentFolder) WriteWholeFile(in_work, given);
  if (where == Where::SettingsFolder) WriteWholeFile(in_xdg, given);
  ASSERT_EQ(RunInWindow(program.path, program.title, work, home, program.quit_keys), 0)
      << ReadWholeFile(work + "/out.txt");
  const bool in_current = where == Where::CurrentFolder;
  EXPECT_EQ(PathExists(in_work), in_current);
  EXPECT_EQ(PathExists(in_xdg), !in_current);
  const std::string written = ReadWholeFile(in_current ? in_work : in_xdg);
  EXPECT_NE(written, given) << "written back at quit";
  // The editor read the 43 rows it was given, wherever they were.
  if (std::string(program.file) == "rondely.cnf" && where != Where::Neither) {
    EXPECT_NE(written.find("43"), std::string::npos) << written;
  }
  // Nothing is left in the home folder itself.
  for (const auto& entry : fs::directory_iterator(home)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == ".config" || name == ".local") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsPlaces, ::testing::ValuesIn(AllPlaces()),
                         [](const ::testing::TestParamInfo<Place>& place) { return PlaceName(place.param); });

}  // namespace
