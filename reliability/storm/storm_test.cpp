// Key storms through both programs (a few seeds of a few thousand keys here;
// `make soak` types a million with STORM_KEYS), the storm's own script
// generator, and the sandbox that keeps typed shell commands in their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "reliability/storm/key_storm.h"
#include "surface/headless/headless.h"
#include "surface/testing/program_run.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

constexpr uint32_t kSeeds[] = {1, 2, 3};
constexpr long kStepsPerSeed = 3000;

// The seeds to storm with: STORM_SEED alone when it is set, else the fixed list.
std::vector<uint32_t> StormSeeds() {
  if (const char* seed = std::getenv("STORM_SEED"); seed && *seed) {
    return {static_cast<uint32_t>(std::strtoul(seed, nullptr, 10))};
  }
  return std::vector<uint32_t>(std::begin(kSeeds), std::end(kSeeds));
}

long StormSteps() {
  if (const char* steps = std::getenv("STORM_KEYS"); steps && *steps) return std::strtol(steps, nullptr, 10);
  return kStepsPerSeed;
}

std::vector<surface::ScriptStep> Parsed(const std::string& script) {
  std::vector<surface::ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(surface::ParseKeyScript(script, steps, error)) << error;
  return steps;
}

void Storm(const std::string& name, const std::string& exe) {
  const long steps = StormSteps();
  ASSERT_GT(steps, 0) << "STORM_KEYS must be a positive number";
  for (const uint32_t seed : StormSeeds()) {
    const storm::StormOutcome outcome = storm::RunStorm({name, exe}, seed, steps, ".");
    ASSERT_TRUE(outcome.passed) << outcome.failure;
    std::printf("%s: seed %u, %ld keys in %d runs, %d ended by a confirmed quit\n", name.c_str(), seed, steps,
                outcome.runs, outcome.quits);
  }
}

TEST(StormScript, ParsesIntoItsStepsAndTypesEveryKeyOfTheScriptLanguage) {
  std::mt19937 random(7);
  const std::vector<surface::ScriptStep> steps = Parsed(storm::StormScript(random, 100000));
  // The steps asked for and the closing snapshot.
  ASSERT_EQ(steps.size(), 100001u);
  EXPECT_EQ(steps.back().kind, surface::ScriptStep::Kind::Snap);
  EXPECT_EQ(steps.back().name, storm::kDoneSnapshot);

  std::set<surface::KeyString> typed;
  std::set<surface::ScriptStep::Kind> kinds;
  for (const surface::ScriptStep& step : steps) {
    kinds.insert(step.kind);
    if (step.kind == surface::ScriptStep::Kind::Key) typed.insert(step.key);
  }
  EXPECT_EQ(kinds.size(), 5u) << "keys, waits, idle spells, snapshots and mouse events";
  for (const std::string& token : storm::NamedKeyTokens()) {
    const std::vector<surface::ScriptStep> key = Parsed(token);
    ASSERT_EQ(key.size(), 1u) << token;
    EXPECT_TRUE(typed.count(key[0].key)) << token << " is never typed";
  }
  for (int c = 0; c < 256; ++c) {
    EXPECT_TRUE(typed.count(surface::KeyString(1, static_cast<char>(c)))) << "character " << c << " is never typed";
  }
  EXPECT_GE(typed.size(), 256u + 100u) << "scan codes beyond the named keys";
}

TEST(StormScript, TheSameSeedGivesTheSameScriptAndAnotherSeedAnother) {
  std::mt19937 first(11), again(11), other(12);
  const std::string script = storm::StormScript(first, 500);
  EXPECT_EQ(script, storm::StormScript(again, 500));
  EXPECT_NE(script, storm::StormScript(other, 500));
  // Text typed through the script language arrives as the characters themselves.
  const std::vector<surface::ScriptStep> steps = Parsed(storm::TypedText("#a <b> c"));
  std::string keys;
  for (const surface::ScriptStep& step : steps) keys += step.key;
  EXPECT_EQ(keys, "#a <b> c");
}

// The harness itself, on stand-in programs: a run passes only on a normal
// status without a sanitizer report, and a failure names its seed and keeps
// its script.
TEST(StormRun, JudgesEachRunByItsStatusAndOutput) {
  struct Case {
    const char* name;
    const char* body;
    bool passes;
  };
  const Case cases[] = {
      {"used-up", "exit 0", true},
      {"polling", "exit 3", true},
      {"bad-status", "exit 1", false},
      {"crash", "kill -SEGV $$", false},
      {"sanitizer", "echo 'x.cpp:3:5: runtime error: signed integer overflow'; exit 0", false},
      {"leak", "echo '==7==ERROR: LeakSanitizer: detected memory leaks'; exit 0", false},
  };
  for (const Case& c : cases) {
    const testing_support::ScratchFolder folder("storm-probe");
    const std::string exe = folder.path + "/probe.sh";
    WriteWholeFile(exe, std::string("#!/bin/sh\n") + c.body + "\n");
    ASSERT_EQ(chmod(exe.c_str(), 0755), 0);
    const storm::StormOutcome outcome = storm::RunStorm({c.name, exe, 4}, 9, 10, folder.path);
    EXPECT_EQ(outcome.passed, c.passes) << c.name << ": " << outcome.failure;
    if (c.passes) {
      EXPECT_EQ(outcome.runs, 3) << c.name << ": 10 keys in runs of 4";
      // A stand-in never reaches the done snapshot, so each run counts as a quit.
      EXPECT_EQ(outcome.quits, 3) << c.name;
    } else {
      EXPECT_NE(outcome.failure.find("seed 9, run 1 "), std::string::npos) << outcome.failure;
      EXPECT_NE(outcome.failure.find("STORM_SEED=9 STORM_KEYS=10"), std::string::npos) << outcome.failure;
      const std::string kept = ReadWholeFile(folder.path + "/storm-" + c.name + "-seed-9-run-1.keys");
      EXPECT_EQ(Parsed(kept).size(), 5u) << c.name << ": the first run's 4 keys and the done snapshot";
    }
  }
}

// Shell commands typed at the editor's O command run, but write only in the
// work folder; programs named without a path are not found.
TEST(StormSandbox, TypedShellCommandsCanChangeNothingOutsideTheWorkFolder) {
  const testing_support::ScratchFolder folder("storm-sandbox");
  const testing_support::ScratchFolder outside("st-out");
  ASSERT_FALSE(folder.path.empty());
  ASSERT_FALSE(outside.path.empty());
  const std::string work = folder.path + "/work";
  const std::string sandbox = storm::WriteSandbox(folder.path, work, RONDELY_EXE);
  WriteWholeFile(outside.path + "/keep.txt", "kept\n");
  WriteWholeFile(folder.path + "/keep.txt", "kept\n");
  WriteWholeFile(work + "/keep.txt", "kept\n");

  // The outside folder is a sibling of the storm's folder; named from the
  // work folder inside it, its path is short whatever the temporary directory.
  const std::string from_work = "../../" + std::filesystem::path(outside.path).filename().string();
  const std::vector<std::string> commands = {
      "echo inside>inside.txt",
      "echo x>" + from_work + "/new.txt",
      "/bin/rm -f " + from_work + "/keep.txt",
      "/bin/rm -f ../keep.txt",
      "rm -f keep.txt",
  };
  std::string script = "<Space>\n";  // past the title screen
  // Each at the main menu's O, the field blanked first; a key ends the pause after it.
  for (const std::string& command : commands) {
    ASSERT_LE(command.size(), 40u) << command;
    script += "O <Ctrl-Y> " + storm::TypedText(command) + " <Enter> <Space>\n";
  }
  const testing_support::RunResult run = testing_support::RunProgram(sandbox, work, script);
  ASSERT_EQ(run.status, 0) << run.output;

  EXPECT_EQ(ReadWholeFile(work + "/inside.txt"), "inside\n") << "the shell ran in the work folder";
  EXPECT_FALSE(PathExists(outside.path + "/new.txt")) << "a file was written outside";
  EXPECT_EQ(ReadWholeFile(outside.path + "/keep.txt"), "kept\n") << "a file outside was removed";
  EXPECT_EQ(ReadWholeFile(folder.path + "/keep.txt"), "kept\n") << "the folder above the work folder was changed";
  EXPECT_EQ(ReadWholeFile(work + "/keep.txt"), "kept\n") << "rm was found without a path";
}

TEST(KeyStorm, KalmothEndsEveryRunNormally) { Storm("kalmoth", KALMOTH_EXE); }

TEST(KeyStorm, RondelyEndsEveryRunNormally) { Storm("rondely", RONDELY_EXE); }

}  // namespace
