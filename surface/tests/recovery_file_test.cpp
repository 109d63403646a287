// Recovery files: their bytes read back only when whole, and the timing of
// the copies on the headless front end's virtual clock.
#include "surface/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "surface/headless/headless.h"

namespace surface {
namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;

const std::vector<RecoveryPart> kParts = {{"picture", std::string("\0\x01\n\nend \xFF", 9)}, {"tiles", ""}};

TEST(RecoveryFile, ReadsBackWhatWasWritten) {
  const std::string bytes = RecoveryFileBytes("kalmoth", "/a b/c\nd", {42, 7}, "2027-01-02 12:00:03", kParts);
  RecoveredWork work;
  Writer writer;
  ASSERT_TRUE(ParseRecoveryFile(bytes, work, writer));
  EXPECT_EQ(work.program, "kalmoth");
  EXPECT_EQ(work.folder, "/a b/c\nd");
  EXPECT_EQ(work.made_at, "2027-01-02 12:00:03");
  EXPECT_EQ(writer.pid, 42);
  EXPECT_EQ(writer.started, 7u);
  ASSERT_EQ(work.parts.size(), 2u);
  EXPECT_EQ(*work.Part("picture"), kParts[0].bytes);
  EXPECT_EQ(*work.Part("tiles"), "");
  EXPECT_EQ(work.Part("text"), nullptr);
}

// Every cut and every changed byte is refused, never read halfway.
TEST(RecoveryFile, RefusesEveryTruncationAndEveryChangedByte) {
  const std::string bytes = RecoveryFileBytes("rondely", "/x", {42, 7}, "2027-01-02 12:00:03", kParts);
  RecoveredWork work;
  Writer writer;
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(ParseRecoveryFile(bytes.substr(0, size), work, writer)) << "cut at " << size;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    EXPECT_FALSE(ParseRecoveryFile(changed, work, writer)) << "byte " << at;
  }
  EXPECT_FALSE(ParseRecoveryFile(bytes + "x", work, writer));
}

class RecoveryFiles : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    s_.state_dir = dir_ + "/state";
    std::filesystem::create_directory(s_.state_dir);
  }
  std::string Folder() const { return std::filesystem::current_path().string(); }
  // A file as a run that ended would have left it, under its name.
  std::string Leave(const std::string& program, const std::string& folder, const std::string& made,
                    const std::string& bytes_or_empty = "") {
    const long pid = testing_support::EndedProcessId();
    std::string tag = folder;
    std::replace(tag.begin(), tag.end(), '/', '%');
    const std::string path = s_.state_dir + "/" + program + "-" + tag + "-" + std::to_string(pid) + ".recovery";
    testing_support::WriteWholeFile(
        path, bytes_or_empty.empty() ? RecoveryFileBytes(program, folder, {pid, 0}, made, kParts) : bytes_or_empty);
    return path;
  }
};

// Only this program's copies for this folder whose writers are gone, newest
// first; a damaged one is put aside and said so; running writers' are left.
TEST_F(RecoveryFiles, FindsTheCopiesOfThisProgramAndFolderNewestFirst) {
  const std::string older = Leave("kalmoth", Folder(), "2027-01-01 09:00:00");
  const std::string newer = Leave("kalmoth", Folder(), "2027-01-02 08:00:00");
  const std::string other_folder = Leave("kalmoth", Folder() + "/sub", "2027-01-02 08:00:00");
  const std::string other_program = Leave("rondely", Folder(), "2027-01-02 08:00:00");
  const std::string damaged = Leave("kalmoth", Folder(), "", "recovery file 1\nprogram kalmoth\n");
  std::string tag = Folder();
  std::replace(tag.begin(), tag.end(), '/', '%');
  const std::string running = s_.state_dir + "/kalmoth-" + tag + "-" + std::to_string(getppid()) + ".recovery";
  testing_support::WriteWholeFile(running, "not whole");

  std::vector<std::string> told;
  const std::vector<RecoveredWork> found = FindRecoveredWork(s_, "kalmoth", Folder(), told);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].path, newer);
  EXPECT_EQ(found[1].path, older);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "a damaged recovery file was put aside as " + damaged + ".damaged");
  EXPECT_TRUE(PathExists(damaged + ".damaged"));
  EXPECT_FALSE(PathExists(damaged));
  EXPECT_TRUE(PathExists(running)) << "a running writer's file is its own";
  EXPECT_TRUE(PathExists(other_folder));
  EXPECT_TRUE(PathExists(other_program));
  RemoveRecoveredWork(found[0]);
  EXPECT_FALSE(PathExists(newer));
}

TEST_F(RecoveryFiles, TheQuestionShowsTheFolderAndTheTime) {
  RecoveredWork work;
  work.folder = "/home/" + std::string(100, 'x');
  work.made_at = "1999-12-31 23:59:58";
  const std::vector<std::string> lines = RecoveryQuestionLines(work, 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Folder: ..." + std::string(29, 'x'));
  EXPECT_EQ(lines[1], "Copy made on 1999-12-31 at 23:59:58");
}

// On the virtual clock: a copy 2 s after the last change, and at most 30 s
// after the first change not yet copied however the changes go on; none
// while the work is saved, and a copy of work that became saved is removed.
TEST_F(RecoveryFiles, CopiesFollowTheClock) {
  HeadlessConfig config;
  std::string error;
  // Keys 1.5 s apart for 45 s, then a pause of 1.9 s, then one of 2.1 s.
  std::string script;
  for (int k = 0; k < 30; ++k) script += "<wait 1.5> a ";
  script += "<wait 1.9> b <wait 0.3> c <wait 2.1> d <wait 3> s <wait 3> e";
  ASSERT_TRUE(ParseKeyScript(script, config.steps, error)) << error;
  AttachHeadless(s_, std::move(config));
  int changes = 0;
  bool saved = false;
  s_.unsaved_work = [&] { return !saved; };
  KeepWork(
      s_, "kalmoth", [&] { return static_cast<uint64_t>(changes); },
      [&] {
        return std::vector<RecoveryPart>{{"count", std::to_string(changes)}};
      });
  const auto copies = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s_.state_dir)) names.push_back(e.path().string());
    return names;
  };
  const double start = TimeOfDay(s_);
  double first_copy_at = -1;
  for (int k = 0; k < 30; ++k) {
    ASSERT_EQ(WaitKeyKeepingWork(s_), "a");
    if (first_copy_at < 0 && !copies().empty()) first_copy_at = SecondsSince(s_, start);
    ++changes;
  }
  // The first change came with the first look, at 0 s; keys every 1.5 s never leave 2 s quiet.
  EXPECT_NEAR(first_copy_at, 31.5, 0.01) << "the copy due at 30 s is read with the key after it";
  ASSERT_EQ(WaitKeyKeepingWork(s_), "b");  // 1.9 s after the last change: not yet a copy of it
  ASSERT_EQ(copies().size(), 1u);
  EXPECT_NE(ReadWholeFile(copies()[0]).find("part count 2\n20\n"), std::string::npos) << "the copy made at 30 s";
  ++changes;
  ASSERT_EQ(WaitKeyKeepingWork(s_), "c");
  ASSERT_EQ(WaitKeyKeepingWork(s_), "d");  // 2.1 s later: "b"'s change copied
  EXPECT_NE(ReadWholeFile(copies()[0]).find("part count 2\n31\n"), std::string::npos);
  const std::string path = copies()[0];
  EXPECT_EQ(
      path, s_.state_dir + "/kalmoth-" +
                [&] {
                  std::string tag = std::filesystem::current_path().string();
                  std::replace(tag.begin(), tag.end(), '/', '%');
                  return tag;
                }() +
                "-" + std::to_string(getpid()) + ".recovery");
  ASSERT_EQ(WaitKeyKeepingWork(s_), "s");
  saved = true;
  ASSERT_EQ(WaitKeyKeepingWork(s_), "e");
  EXPECT_TRUE(copies().empty()) << "saved work keeps no copy";
}

TEST_F(RecoveryFiles, AFolderThatCannotBeWrittenCostsOneLineAndNoMore) {
  HeadlessConfig config;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<wait 3> a <wait 3> b", config.steps, error)) << error;
  AttachHeadless(s_, std::move(config));
  s_.state_dir = dir_ + "/no-such-folder";
  s_.unsaved_work = [] { return true; };
  int changes = 0;
  KeepWork(
      s_, "rondely", [&] { return static_cast<uint64_t>(changes++); }, [] { return std::vector<RecoveryPart>{}; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(WaitKeyKeepingWork(s_), "a");
  EXPECT_EQ(WaitKeyKeepingWork(s_), "b");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("rondely: cannot write the recovery file"), std::string::npos) << said;
}

}  // namespace
}  // namespace surface
