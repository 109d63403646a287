// Where the programs keep their settings files in a window: the current
// folder's when it has one, else the XDG settings folder, and written back
// where they were read from. Headless runs keep them in the current folder
// (the headless tests cover that throughout).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
      "' timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '" + program +
      " & p=$!; xdotool search --sync --name \"^" + title + "( - .*)?$\" windowfocus --sync key --delay 50 " + keys +
      " 2>/dev/null; wait $p' >out.txt 2>&1";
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

TEST(SettingsPlaces, InAWindowTheCurrentFoldersFileElseTheXdgFolders) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  for (const Program& program : kPrograms) {
    for (const char* where : {"current folder", "settings folder", "neither"}) {
      SCOPED_TRACE(std::string(program.title) + ", the file in the " + where);
      ScratchFolder scratch("settings-places");
      const std::string work = scratch.path + "/work", home = scratch.path + "/home";
      const std::string xdg_dir = home + "/.config/" + fs::path(program.path).filename().string();
      fs::create_directories(work);
      fs::create_directories(xdg_dir);
      const std::string in_work = work + "/" + program.file, in_xdg = xdg_dir + "/" + program.file;
      // A file the program reads and writes back in its own form, so the write shows where it went.
      const std::string given = std::string(program.file) == "rondely.cnf" ? "7,0,7,0,0,\"N\",43\r\n" : "";
      if (std::string(where) == "current folder") WriteWholeFile(in_work, given);
      if (std::string(where) == "settings folder") WriteWholeFile(in_xdg, given);
      ASSERT_EQ(RunInWindow(program.path, program.title, work, home, program.quit_keys), 0)
          << ReadWholeFile(work + "/out.txt");
      const bool in_current = std::string(where) == "current folder";
      EXPECT_EQ(PathExists(in_work), in_current);
      EXPECT_EQ(PathExists(in_xdg), !in_current);
      const std::string written = ReadWholeFile(in_current ? in_work : in_xdg);
      EXPECT_NE(written, given) << "written back at quit";
      // The editor read the 43 rows it was given, wherever they were.
      if (std::string(program.file) == "rondely.cnf" && std::string(where) != "neither") {
        EXPECT_NE(written.find("43"), std::string::npos) << written;
      }
      // Nothing is left in the home folder itself.
      for (const auto& entry : fs::directory_iterator(home)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == ".config" || name == ".local") << name;
      }
    }
  }
}

}  // namespace
