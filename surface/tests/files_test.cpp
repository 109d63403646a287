#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <variant>

#include "surface/cp437.h"
#include "surface/save_journal.h"
#include "surface/surface.h"
#include "surface/tests/scratch_dir.h"

namespace surface {
namespace {

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;
namespace fs = std::filesystem;

using FilesTest = ScratchDirTest;

TEST_F(FilesTest, NamesAreFoundIgnoringCaseAndNewOnesKeepTheirSpelling) {
  WriteWholeFile("Pic1.EGA", "old\r\n");
  fs::create_directory("Sub");
  WriteWholeFile("Sub/Data.Txt", "inner\r\n");

  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "PIC1.EGA", FileMode::Input));
  EXPECT_EQ(ReadFileLine(s_, f), "old");
  CloseFile(s_, f);

  ASSERT_TRUE(OpenFile(s_, f, "SUB\\DATA.TXT", FileMode::Input));
  EXPECT_EQ(ReadFileLine(s_, f), "inner");
  CloseFile(s_, f);

  ASSERT_TRUE(OpenFile(s_, f, "pic1.ega", FileMode::Output));
  WriteFileLine(s_, f, "new");
  CloseFile(s_, f);
  ASSERT_TRUE(OpenFile(s_, f, "NewName.Txt", FileMode::Output));
  CloseFile(s_, f);

  EXPECT_EQ(Entries(), (std::vector<std::string>{"NewName.Txt", "Pic1.EGA", "Sub"}));
  EXPECT_EQ(ReadWholeFile("Pic1.EGA"), "new\r\n");
  EXPECT_TRUE(FileExists("pIC1.eGA"));
  EXPECT_FALSE(FileExists("SUB"));  // a directory is no file
  EXPECT_TRUE(errors_.empty());
}

TEST_F(FilesTest, RecordsOfEachLengthReadBackAndReadZerosPastTheEnd) {
  for (const int length : {1, 8, 32}) {
    SCOPED_TRACE(length);
    const std::string name = "REC" + std::to_string(length) + ".DAT";
    std::vector<uint8_t> first(static_cast<size_t>(length)), third(first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      first[i] = static_cast<uint8_t>(i + 1);
      third[i] = static_cast<uint8_t>(200 - i);
    }
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, name, FileMode::Random, length));
    EXPECT_EQ(FileLength(s_, f), 0);
    PutRecord(s_, f, 1, first);
    PutRecord(s_, f, 3, third);
    EXPECT_EQ(FileLength(s_, f), 3 * length);
    CloseFile(s_, f);

    ASSERT_TRUE(OpenFile(s_, f, name, FileMode::Random, length));
    std::vector<uint8_t> got(first.size(), 0xEE);
    GetRecord(s_, f, 3, got);
    EXPECT_EQ(got, third);
    GetRecord(s_, f, 1, got);
    EXPECT_EQ(got, first);
    GetRecord(s_, f, 2, got);  // the gap left between records
    EXPECT_EQ(got, std::vector<uint8_t>(first.size(), 0));
    std::fill(got.begin(), got.end(), 0xEE);
    GetRecord(s_, f, 9, got);
    EXPECT_EQ(got, std::vector<uint8_t>(first.size(), 0));
    EXPECT_TRUE(errors_.empty());

    GetRecord(s_, f, 0, got);
    PutRecord(s_, f, -1, first);
    EXPECT_EQ(errors_, (std::vector<int>{err::kBadRecordNumber, err::kBadRecordNumber}));
    EXPECT_EQ(FileLength(s_, f), 3 * length);
    CloseFile(s_, f);
    errors_.clear();
  }
}

TEST_F(FilesTest, RandomNewReplacesTheOldFileOnlyWhenClosed) {
  WriteWholeFile("Pic.EGA", std::string(100, 'x'));
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "PIC.EGA", FileMode::RandomNew, 8));
  const std::vector<uint8_t> header{1, 2, 3, 4, 5, 6, 7, 8};
  PutRecord(s_, f, 1, header);
  EXPECT_EQ(ReadWholeFile("Pic.EGA"), std::string(100, 'x'));
  CloseFile(s_, f);
  EXPECT_EQ(ReadWholeFile("Pic.EGA"), "\x01\x02\x03\x04\x05\x06\x07\x08");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Pic.EGA"});

  ASSERT_TRUE(OpenFile(s_, f, "PIC.EGA", FileMode::RandomNew, 8));
  PutRecord(s_, f, 1, header);
  DiscardFile(f);
  EXPECT_EQ(Entries(), std::vector<std::string>{"Pic.EGA"});
  EXPECT_EQ(ReadWholeFile("Pic.EGA").size(), 8u);
  EXPECT_TRUE(errors_.empty());
}

// Each failing operation reports one number and changes nothing.
TEST_F(FilesTest, FailuresReportTheirNumberAndHaveNoEffect) {
  WriteWholeFile("PLAIN.TXT", "text\r\n");
  fs::create_directory("ADIR");
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  ASSERT_EQ(symlink("LOOP", "LOOP"), 0);
  struct Case {
    const char* what;
    std::function<void(Surface&)> run;
    int code;
  };
  const Case cases[] = {
      {"input of a missing file",
       [](Surface& s) {
         DosFile f;
         EXPECT_FALSE(OpenFile(s, f, "MISSING.TXT", FileMode::Input));
         EXPECT_EQ(f.stream, nullptr);
       },
       err::kFileNotFound},
      {"delete of a missing file", [](Surface& s) { DeleteFile(s, "MISSING.TXT"); }, err::kFileNotFound},
      {"delete of a directory", [](Surface& s) { DeleteFile(s, "adir"); }, err::kPathFileAccessError},
      {"delete of a pipe", [](Surface& s) { DeleteFile(s, "pipe"); }, err::kPathFileAccessError},
      // A pipe with nobody at its other end is refused at once instead of waited for.
      // Both are file errors: the device numbers would read as the printer's.
      {"append to a pipe nobody reads",
       [](Surface& s) {
         DosFile f;
         EXPECT_FALSE(OpenFile(s, f, "PIPE", FileMode::Append));
       },
       err::kPathFileAccessError},
      {"output to a pipe nobody reads",
       [](Surface& s) {
         DosFile f;
         EXPECT_FALSE(OpenFile(s, f, "PIPE", FileMode::Output));
       },
       err::kPathFileAccessError},
      {"records of a pipe",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "PIPE", FileMode::Random));
         std::vector<uint8_t> record(1);
         GetRecord(s, f, 1, record);
         CloseFile(s, f);
       },
       err::kPathFileAccessError},
      {"links that lead round in a circle",
       [](Surface& s) {
         DosFile f;
         EXPECT_FALSE(OpenFile(s, f, "LOOP", FileMode::Input));
       },
       err::kPathNotFound},
      {"appending to the program being run",
       [](Surface& s) {
         DosFile f;
         EXPECT_FALSE(OpenFile(s, f, "/proc/self/exe", FileMode::Append));
       },
       err::kPermissionDenied},
      {"input from a pipe nobody writes reads as ended",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "PIPE", FileMode::Input));
         EXPECT_TRUE(AtEndOfFile(s, f));
         ReadFileLine(s, f);
         CloseFile(s, f);
       },
       err::kInputPastEnd},
      {"empty name",
       [](Surface& s) {
         DosFile f;
         OpenFile(s, f, "", FileMode::Output);
       },
       err::kBadFileName},
      {"name with NUL",
       [](Surface& s) {
         DosFile f;
         OpenFile(s, f, std::string_view("A\0B", 3), FileMode::Random);
       },
       err::kBadFileName},
      {"directory opened as a file",
       [](Surface& s) {
         DosFile f;
         OpenFile(s, f, "adir", FileMode::Input);
       },
       err::kPathFileAccessError},
      {"directory replaced by a file",
       [](Surface& s) {
         DosFile f;
         OpenFile(s, f, "ADIR", FileMode::Output);
       },
       err::kPathFileAccessError},
      {"file used as a directory",
       [](Surface& s) {
         DosFile f;
         OpenFile(s, f, "PLAIN.TXT/X", FileMode::Append);
       },
       err::kPathNotFound},
      {"closed file",
       [](Surface& s) {
         DosFile f;
         EXPECT_EQ(ReadFileLine(s, f), "");
       },
       err::kBadFileNumber},
      {"reading an output file",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "OUT.TXT", FileMode::Output));
         ReadItem(s, f);
         DiscardFile(f);
       },
       err::kBadFileMode},
      {"writing an input file",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "PLAIN.TXT", FileMode::Input));
         WriteFileLine(s, f, "more");
         CloseFile(s, f);
       },
       err::kBadFileMode},
      {"records of a text file",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "PLAIN.TXT", FileMode::Input));
         std::vector<uint8_t> record(1);
         GetRecord(s, f, 1, record);
         CloseFile(s, f);
       },
       err::kBadFileMode},
      {"record longer than the record length",
       [](Surface& s) {
         DosFile f;
         ASSERT_TRUE(OpenFile(s, f, "PLAIN.TXT", FileMode::Random, 2));
         const std::vector<uint8_t> three{1, 2, 3};
         PutRecord(s, f, 1, three);
         CloseFile(s, f);
       },
       err::kIllegalFunctionCall},
  };
  const std::vector<std::string> before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors_.clear();
    c.run(s_);
    EXPECT_EQ(errors_, std::vector<int>{c.code});
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(ReadWholeFile("PLAIN.TXT"), "text\r\n");
  }
}

// Writes into a full device fail at the latest when the file is closed.
TEST_F(FilesTest, WritesToAFullDeviceReportDiskFullOnce) {
  ASSERT_EQ(symlink("/dev/full", "FULL.DAT"), 0);
  for (const FileMode mode : {FileMode::Append, FileMode::Output}) {
    errors_.clear();
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "full.dat", mode));
    WriteFileLine(s_, f, std::string(10000, 'a'));
    WriteFileLine(s_, f, "more");
    CloseFile(s_, f);
    EXPECT_EQ(errors_, std::vector<int>{err::kDiskFull});
    EXPECT_TRUE(fs::is_symlink("FULL.DAT"));
  }
}

// Permissions do not stop root, so the write is made to fail by a file size limit.
TEST_F(FilesTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  WriteWholeFile("Keep.TXT", "old contents\r\n");
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto* old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  // A handler may end the program, so the half-written file is gone before it runs.
  std::vector<std::string> entries_when_reported;
  s_.on_error = [&](int code) {
    errors_.push_back(code);
    entries_when_reported = Entries();
  };
  DosFile f;
  const bool opened = OpenFile(s_, f, "KEEP.TXT", FileMode::Output);
  for (int i = 0; i < 4; ++i) WriteFileText(s_, f, std::string(3000, 'b'));
  const bool failed_before_close = f.failed;
  WriteFileLine(s_, f, "after the failure");
  CloseFile(s_, f);

  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(failed_before_close);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(entries_when_reported, std::vector<std::string>{"Keep.TXT"});
  EXPECT_EQ(ReadWholeFile("Keep.TXT"), "old contents\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Keep.TXT"});
  EXPECT_EQ(f.stream, nullptr);
}

// A last line without a line end still reads; a final line end or ^Z is no line of its own,
// and nothing after a ^Z is read.
TEST_F(FilesTest, LinesReadWithAnyLineEnd) {
  for (const std::string tail : {"five", "five\r\n\r\n", "five\n\x1a",
                                 "five\x1a"
                                 "six\r\nseven"}) {
    SCOPED_TRACE(tail);
    WriteWholeFile("LINES.TXT", "one\r\ntwo\n\r\nfour\r" + tail);
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "lines.txt", FileMode::Input));
    std::vector<std::string> lines;
    while (!AtEndOfFile(s_, f)) lines.push_back(ReadFileLine(s_, f));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "four", "five"}));
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(ReadFileLine(s_, f), "");
    EXPECT_EQ(errors_, std::vector<int>{err::kInputPastEnd});
    CloseFile(s_, f);
    errors_.clear();
  }
}

// Reading a quoted list: each step is a text item or a number item.
TEST_F(FilesTest, QuotedListItemsRead) {
  using Step = std::variant<std::string, double>;
  struct Case {
    std::string file;
    std::vector<Step> items;
  };
  const Case cases[] = {
      {"\"Sales, 1990\" ignored ,  plain text  ,12.5\r\n", {"Sales, 1990", "plain text", 12.5}},
      {"  \"a\",3\n4 5\r\n\"x\"", {"a", 3.0, 4.0, 5.0, "x"}},
      {"1\r2\r", {1.0, 2.0}},
      {"abc,7,,\"\"\r\n", {0.0, 7.0, "", ""}},
      {"1.5E2,-.5,+3,2d1,\"8\"\r\n", {150.0, -0.5, 3.0, 20.0, 8.0}},
      {"\"unclosed, text\r\nnext\r\n\x1a", {"unclosed, text", "next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteWholeFile("LIST.2AX", c.file);
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "LIST.2AX", FileMode::Input));
    for (const Step& step : c.items) {
      ASSERT_FALSE(AtEndOfFile(s_, f));
      if (const auto* text = std::get_if<std::string>(&step)) {
        EXPECT_EQ(ReadItem(s_, f), *text);
      } else {
        EXPECT_DOUBLE_EQ(ReadNumberItem(s_, f), std::get<double>(step));
      }
    }
    EXPECT_TRUE(AtEndOfFile(s_, f));
    EXPECT_TRUE(errors_.empty());
    ReadItem(s_, f);
    EXPECT_EQ(errors_, std::vector<int>{err::kInputPastEnd});
    CloseFile(s_, f);
    errors_.clear();
  }
}

TEST_F(FilesTest, QuotedListsWrittenReadBack) {
  const std::vector<ListItem> title{{"Sales, \"North\"", true}};
  const std::vector<ListItem> row{{"Q1", true}, {"12.5", false}, {"", true}, {"-3", false}};
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "DATA.2AX", FileMode::Output));
  WriteItems(s_, f, title);
  WriteItems(s_, f, row);
  CloseFile(s_, f);
  // No escape exists for a quote inside a quoted text.
  const std::string written = "\"Sales, 'North'\"\r\n\"Q1\",12.5,\"\",-3\r\n";
  EXPECT_EQ(ReadWholeFile("DATA.2AX"), written);

  ASSERT_TRUE(OpenFile(s_, f, "DATA.2AX", FileMode::Input));
  EXPECT_EQ(ReadItem(s_, f), "Sales, 'North'");
  EXPECT_EQ(ReadItem(s_, f), "Q1");
  EXPECT_DOUBLE_EQ(ReadNumberItem(s_, f), 12.5);
  EXPECT_EQ(ReadItem(s_, f), "");
  EXPECT_DOUBLE_EQ(ReadNumberItem(s_, f), -3);
  EXPECT_TRUE(AtEndOfFile(s_, f));
  CloseFile(s_, f);

  ASSERT_TRUE(OpenFile(s_, f, "data.2ax", FileMode::Append));
  WriteFileText(s_, f, "tail");
  CloseFile(s_, f);
  EXPECT_EQ(ReadWholeFile("DATA.2AX"), written + "tail");
  EXPECT_TRUE(errors_.empty());
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A file dropped without CloseFile, by an early return or by being moved over,
// leaves no open stream and never commits a save; writes made in place stay.
TEST_F(FilesTest, FilesDroppedUnclosedAreClosedAndTheirSavesDiscarded) {
  WriteWholeFile("Keep.EGA", "old");
  WriteWholeFile("Log.TXT", "");
  const std::vector<std::string> before = Entries();
  const int descriptors = OpenDescriptors();
  const std::vector<uint8_t> record = Bytes("12345678");

  for (const FileMode mode : {FileMode::Output, FileMode::RandomNew}) {
    for (const char* name : {"KEEP.EGA", "NEW.EGA"}) {
      SCOPED_TRACE(name);
      auto save_then_give_up = [&]() -> bool {
        DosFile f;
        if (!OpenFile(s_, f, name, mode, 8)) return false;
        if (mode == FileMode::Output) {
          WriteFileText(s_, f, "new contents");
        } else {
          PutRecord(s_, f, 1, record);
        }
        EXPECT_EQ(Entries().size(), before.size() + 1);  // the temporary exists while saving
        return false;
      };
      save_then_give_up();
      EXPECT_EQ(Entries(), before);
      EXPECT_EQ(ReadWholeFile("Keep.EGA"), "old");
      EXPECT_EQ(OpenDescriptors(), descriptors);
    }
  }

  // Dropping a file opened in place closes it, which also writes out what it buffered.
  {
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "log.txt", FileMode::Append));
    WriteFileText(s_, f, "appended");
  }
  {
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "log.txt", FileMode::Random));
    PutRecord(s_, f, 1, Bytes("A"));
  }
  {
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "log.txt", FileMode::Input));
    EXPECT_EQ(ReadFileLine(s_, f), "Appended");
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);

  // A moved save is committed by its new owner; the old one is left closed.
  DosFile owner;
  {
    DosFile f;
    ASSERT_TRUE(OpenFile(s_, f, "KEEP.EGA", FileMode::RandomNew, 8));
    PutRecord(s_, f, 1, record);
    DosFile middle(std::move(f));
    EXPECT_EQ(f.stream, nullptr);
    owner = std::move(middle);
  }
  // Moving onto an open save discards that save.
  DosFile other;
  ASSERT_TRUE(OpenFile(s_, other, "NEW.EGA", FileMode::Output));
  WriteFileText(s_, other, "never saved");
  other = std::move(owner);
  CloseFile(s_, other);
  EXPECT_EQ(ReadWholeFile("Keep.EGA"), "12345678");
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_TRUE(errors_.empty());
}

// Record runs and single records mixed, in and out of order and in both
// directions, must land where a seek to each one would put them.
TEST_F(FilesTest, RecordRunsAndNextRecordsMatchSeekingToEachRecord) {
  WriteWholeFile("Rec.DAT", "AAAABBBBCCCCDDDD");
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "REC.DAT", FileMode::Random, 4));
  std::vector<uint8_t> got(4);
  GetRecord(s_, f, 1, got);
  EXPECT_EQ(got, Bytes("AAAA"));
  PutRecord(s_, f, 2, Bytes("xy"));  // the next record, but written after a read
  GetRecord(s_, f, 3, got);          // and read after a write
  EXPECT_EQ(got, Bytes("CCCC"));
  GetRecord(s_, f, 4, got);
  EXPECT_EQ(got, Bytes("DDDD"));
  GetRecord(s_, f, 5, got);  // past the end
  EXPECT_EQ(got, Bytes(std::string_view("\0\0\0\0", 4)));
  PutRecords(s_, f, 5, Bytes("EEEEFF"));  // a short last record is padded
  PutRecord(s_, f, 7, Bytes("GGGG"));
  EXPECT_EQ(FileLength(s_, f), 28);
  PutRecord(s_, f, 8, Bytes("HHHH"));
  PutRecords(s_, f, 1, Bytes("aaaa"));
  std::vector<uint8_t> run(20, 0xEE);
  GetRecords(s_, f, 6, run);  // runs past the end read as zeros
  EXPECT_EQ(run, Bytes(std::string_view("FF\0\0GGGGHHHH\0\0\0\0\0\0\0\0", 20)));
  GetRecord(s_, f, 2, got);
  EXPECT_EQ(got, Bytes(std::string_view("xy\0\0", 4)));
  GetRecord(s_, f, 9, got);
  // A record read as missing is read again once another file has written it.
  DosFile writer;
  ASSERT_TRUE(OpenFile(s_, writer, "REC.DAT", FileMode::Random, 4));
  PutRecord(s_, writer, 9, Bytes("IIII"));
  CloseFile(s_, writer);
  GetRecord(s_, f, 9, got);
  EXPECT_EQ(got, Bytes("IIII"));
  CloseFile(s_, f);
  EXPECT_EQ(ReadWholeFile("Rec.DAT"), std::string("aaaaxy\0\0CCCCDDDDEEEEFF\0\0GGGGHHHHIIII", 36));
  EXPECT_TRUE(errors_.empty());
}

// Whole files keep every byte (no text handling stops at ^Z) and find and keep
// names as other files do.
TEST_F(FilesTest, WholeFilesWrittenReplaceTheOldOneAndReadBack) {
  WriteWholeFile("Pic.EGA", "old");
  std::vector<uint8_t> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  bytes[3] = 26;
  ASSERT_TRUE(WriteFileBytes(s_, "pic.ega", bytes));
  ASSERT_TRUE(WriteFileBytes(s_, "Empty.Dat", {}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Empty.Dat", "Pic.EGA"}));

  std::vector<uint8_t> got{9};
  ASSERT_TRUE(ReadFileBytes(s_, "PIC.EGA", got));
  EXPECT_EQ(got, bytes);
  ASSERT_TRUE(ReadFileBytes(s_, "EMPTY.DAT", got));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(errors_.empty());
}

// Root may write anywhere, so the unwritable folder is tried with an ordinary user's rights.
struct OrdinaryUser {
  bool switched = geteuid() == 0 && seteuid(65534) == 0;
  ~OrdinaryUser() {
    if (switched) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
};

TEST_F(FilesTest, WholeFileFailuresReportTheirNumberAndLeaveEverythingAsItWas) {
  WriteWholeFile("PLAIN.TXT", "text\r\n");
  fs::create_directory("ADIR");
  fs::create_directory("Locked");
  WriteWholeFile("Locked/Keep.TXT", "kept\r\n");
  ASSERT_EQ(symlink("/dev/zero", "ZERO"), 0);
  ASSERT_EQ(symlink("/dev/full", "FULL"), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(chmod("Locked", 0555), 0);
  const std::vector<uint8_t> bytes(8192, 'b');
  struct Case {
    const char* what;
    std::function<bool(Surface&, std::vector<uint8_t>&)> run;
    int code;
  };
  const Case cases[] = {
      {"read of a missing file", [](Surface& s, auto& out) { return ReadFileBytes(s, "MISSING.DAT", out); },
       err::kFileNotFound},
      {"read of a directory", [](Surface& s, auto& out) { return ReadFileBytes(s, "adir", out); },
       err::kPathFileAccessError},
      {"read of an empty name", [](Surface& s, auto& out) { return ReadFileBytes(s, "", out); }, err::kBadFileName},
      {"read through a file", [](Surface& s, auto& out) { return ReadFileBytes(s, "plain.txt/x", out); },
       err::kPathNotFound},
      {"read of a device that never ends", [](Surface& s, auto& out) { return ReadFileBytes(s, "zero", out); },
       err::kOutOfMemory},
      {"write over a directory", [&](Surface& s, auto&) { return WriteFileBytes(s, "ADIR", bytes); },
       err::kPathFileAccessError},
      {"write to a name with NUL",
       [&](Surface& s, auto&) { return WriteFileBytes(s, std::string_view("A\0B", 3), bytes); }, err::kBadFileName},
      {"write into a folder we may not write",
       [&](Surface& s, auto&) {
         const OrdinaryUser user;
         return WriteFileBytes(s, "LOCKED/KEEP.TXT", bytes);
       },
       err::kPermissionDenied},
      {"write to a full device", [&](Surface& s, auto&) { return WriteFileBytes(s, "full", bytes); }, err::kDiskFull},
      // Permissions do not stop root, so this write fails by a file size limit.
      {"write that fails half way",
       [&](Surface& s, auto&) {
         rlimit old_limit{};
         getrlimit(RLIMIT_FSIZE, &old_limit);
         auto* old_handler = signal(SIGXFSZ, SIG_IGN);
         rlimit small = old_limit;
         small.rlim_cur = 4096;
         setrlimit(RLIMIT_FSIZE, &small);
         const bool ok = WriteFileBytes(s, "plain.txt", bytes);
         setrlimit(RLIMIT_FSIZE, &old_limit);
         signal(SIGXFSZ, old_handler);
         return ok;
       },
       err::kDiskFull},
      {"record run on a closed file",
       [&](Surface& s, auto&) {
         DosFile f;
         PutRecords(s, f, 1, bytes);
         return false;
       },
       err::kBadFileNumber},
      {"record run from record 0",
       [](Surface& s, auto& out) {
         DosFile f;
         EXPECT_TRUE(OpenFile(s, f, "PLAIN.TXT", FileMode::Random, 2));
         GetRecords(s, f, 0, out);
         return false;
       },
       err::kBadRecordNumber},
  };
  const std::vector<std::string> before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors_.clear();
    std::vector<uint8_t> out{9, 9};
    EXPECT_FALSE(c.run(s_, out));
    EXPECT_EQ(errors_, std::vector<int>{c.code});
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(ReadWholeFile("PLAIN.TXT"), "text\r\n");
    EXPECT_EQ(ReadWholeFile("Locked/Keep.TXT"), "kept\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("Locked"), fs::directory_iterator()), 1);
  }
}

// A caller gets no more of a line or an item than it can use; the rest is
// skipped to the line end or the separator, and what follows reads as usual.
TEST_F(FilesTest, LongLinesAndItemsKeepOnlyTheirBoundAndTheRestIsSkipped) {
  WriteWholeFile("LONG.TXT", std::string(300, 'x') + "\r\n" + std::string(kMaxLineBytes + 1000, 'a') + "\r\nnext\r\n");
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "LONG.TXT", FileMode::Input));
  EXPECT_EQ(ReadFileLine(s_, f, 80), std::string(80, 'x'));
  EXPECT_EQ(ReadFileLine(s_, f), std::string(kMaxLineBytes, 'a'));
  EXPECT_EQ(ReadFileLine(s_, f, 80), "next");
  EXPECT_TRUE(AtEndOfFile(s_, f));
  CloseFile(s_, f);

  const std::string long_item(kMaxItemBytes + 500, 'q');
  WriteWholeFile("LONG.2AX", '"' + long_item + "\" tail," + long_item + " ,7\r\n\"x\"\r\n");
  ASSERT_TRUE(OpenFile(s_, f, "LONG.2AX", FileMode::Input));
  EXPECT_EQ(ReadItem(s_, f), std::string(kMaxItemBytes, 'q'));
  EXPECT_EQ(ReadItem(s_, f), std::string(kMaxItemBytes, 'q'));
  EXPECT_DOUBLE_EQ(ReadNumberItem(s_, f), 7);
  EXPECT_EQ(ReadItem(s_, f), "x");
  EXPECT_TRUE(AtEndOfFile(s_, f));
  CloseFile(s_, f);
  EXPECT_TRUE(errors_.empty());
}

// A device that never ends (a settings file linked to /dev/zero) reads as
// ended once kMaxStreamTextBytes are read, so no reader is held for ever.
TEST_F(FilesTest, ADeviceThatNeverEndsReadsAsEndedAtTheLimit) {
  ASSERT_EQ(symlink("/dev/zero", "ZERO.CNF"), 0);
  EXPECT_EXIT(
      {
        alarm(60);  // a reader that never stops fails the test instead of hanging it
        for (const bool lines : {false, true}) {
          DosFile f;
          if (!OpenFile(s_, f, "zero.cnf", FileMode::Input)) std::exit(2);
          int reads = 0;
          for (; reads < 7 && !AtEndOfFile(s_, f); ++reads) {
            const size_t got = lines ? ReadFileLine(s_, f).size() : ReadItem(s_, f).size();
            if (got != (lines ? kMaxLineBytes : kMaxItemBytes)) std::exit(3);
          }
          if (reads != 1) std::exit(4);
          CloseFile(s_, f);
        }
        std::exit(errors_.empty() ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

// A save renames a new file over the old name, which would split a file with
// other hard links in two: the new contents are written into the file itself,
// and its mode, its links and the symbolic links leading to it stay.
TEST_F(FilesTest, SavingAFileWithOtherLinksGivesEveryNameTheNewContents) {
  WriteWholeFile("Orig.DAT", "old contents\r\n");
  ASSERT_EQ(chmod("Orig.DAT", 0640), 0);
  ASSERT_EQ(link("Orig.DAT", "Other.DAT"), 0);
  ASSERT_EQ(symlink("Orig.DAT", "Sym.DAT"), 0);
  struct stat before {};
  ASSERT_EQ(stat("Orig.DAT", &before), 0);
  const std::vector<std::string> entries = Entries();
  const std::string big(200000, 'b');  // more than one piece of the copy
  struct Case {
    const char* how;
    std::function<void()> save;
    std::string want;
  };
  const Case cases[] = {
      {"text through the symbolic link",
       [&] {
         DosFile f;
         ASSERT_TRUE(OpenFile(s_, f, "SYM.DAT", FileMode::Output));
         WriteFileLine(s_, f, "new text");
         CloseFile(s_, f);
       },
       "new text\r\n"},
      {"records",
       [&] {
         DosFile f;
         ASSERT_TRUE(OpenFile(s_, f, "ORIG.DAT", FileMode::RandomNew, 4));
         PutRecord(s_, f, 1, Bytes("abcd"));
         PutRecord(s_, f, 2, Bytes("ef"));
         CloseFile(s_, f);
       },
       std::string("abcdef\0\0", 8)},
      {"a whole file larger than before", [&] { EXPECT_TRUE(WriteFileBytes(s_, "other.dat", Bytes(big))); }, big},
      {"a whole file shorter than before", [&] { EXPECT_TRUE(WriteFileBytes(s_, "orig.dat", Bytes("x"))); }, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.save();
    EXPECT_EQ(ReadWholeFile("Orig.DAT"), c.want);
    EXPECT_EQ(ReadWholeFile("Other.DAT"), c.want);
    struct stat after {};
    ASSERT_EQ(stat("Other.DAT", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(fs::is_symlink("Sym.DAT"));
    EXPECT_EQ(Entries(), entries) << "no backup or temporary is left";
    EXPECT_TRUE(errors_.empty());
  }
}

// A rewrite that fails part way puts the old contents back in every name, and
// has done so (and tidied up) before the handler, which may end the program, runs.
TEST_F(FilesTest, ALinkedFileWhoseRewriteFailsGetsItsOldContentsBack) {
  const std::string old_text(100000, 'o');
  WriteWholeFile("Orig.DAT", old_text);
  ASSERT_EQ(link("Orig.DAT", "Other.DAT"), 0);
  const std::vector<std::string> entries = Entries();
  std::vector<std::string> entries_when_reported;
  std::string contents_when_reported;
  s_.on_error = [&](int code) {
    errors_.push_back(code);
    entries_when_reported = Entries();
    contents_when_reported = ReadWholeFile("Other.DAT");
  };
  ASSERT_TRUE(ParseFileFault("rename:1", s_.file_faults));
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "ORIG.DAT", FileMode::Output));
  WriteFileText(s_, f, std::string(150000, 'n'));  // the failure comes after the first piece is in
  CloseFile(s_, f);
  EXPECT_EQ(errors_, std::vector<int>{err::kDiskMediaError});
  EXPECT_EQ(entries_when_reported, entries);
  EXPECT_EQ(contents_when_reported, old_text);
  EXPECT_EQ(ReadWholeFile("Orig.DAT"), old_text);
  EXPECT_EQ(Entries(), entries);
}

// A rewrite in place killed at any of its steps (the process gone, as after a
// power cut) is put right by the journal at the next start: every name holds
// either the old contents or, once the copy had reached the disk, the new,
// never a mix; nothing is left in the state folder, and the killed writer's
// temporary is swept up by the next save into the folder.
TEST_F(FilesTest, ARewriteInPlaceKilledAtAnyStepIsPutRightAtTheNextStart) {
  const std::string old_text(150000, 'o');
  const std::string new_text(200000, 'n');  // several pieces of the copy
  const std::string state = dir_ + "/state";
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  bool finished = false;
  int put_back = 0;
  for (int step = 1; !finished && step < 20; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    fs::remove("Orig.DAT");
    fs::remove("Other.DAT");
    WriteWholeFile("Orig.DAT", old_text);
    ASSERT_EQ(link("Orig.DAT", "Other.DAT"), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      s_.state_dir = state;
      ParseFileFault("kill:" + std::to_string(step), s_.file_faults);
      WriteFileBytes(s_, "ORIG.DAT", Bytes(new_text));
      _exit(errors_.empty() ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    finished = WIFEXITED(status);
    if (finished) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    const std::vector<std::string> told = RecoverInterruptedSaves({state});
    const std::string got = ReadWholeFile("Orig.DAT");
    EXPECT_TRUE(got == old_text || got == new_text) << got.size() << " bytes";
    EXPECT_EQ(ReadWholeFile("Other.DAT"), got);
    ASSERT_LE(told.size(), 1u);
    if (!told.empty()) {
      EXPECT_EQ(got, old_text);
      EXPECT_NE(told[0].find("put back"), std::string::npos) << told[0];
      ++put_back;
    }
    EXPECT_TRUE(fs::is_empty(state));
    WriteWholeFile("Next.DAT", "x");  // a later save into the folder sweeps up after the killed writer
    s_.swept_folders.clear();
    EXPECT_TRUE(WriteFileBytes(s_, "NEXT.DAT", Bytes("y")));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Next.DAT", "Orig.DAT", "Other.DAT", "state"}));
  }
  EXPECT_TRUE(finished) << "some step count lets the save finish";
  EXPECT_GE(put_back, 4) << "a kill inside the copy of each of its pieces was put right";
}

// A made failure fails the n-th operation of its kind as a real one would: the
// error the disk would give (one it has no name for reads as a disk-media
// error), the old file kept, nothing left behind, and the operations before it
// done as usual.
TEST_F(FilesTest, MadeFailuresFailTheNthOperationOfTheirKind) {
  struct Case {
    const char* fault;
    std::vector<int> errors;
    bool a_saved;  // of two saves of three lines each, A.TXT then B.TXT
    bool b_saved;
  };
  const Case cases[] = {
      {"open:2", {err::kDiskMediaError}, true, false},   {"write:5", {err::kDiskMediaError}, true, false},
      {"full:1", {err::kDiskFull}, false, true},         {"close:1", {err::kDiskMediaError}, false, true},
      {"rename:2", {err::kDiskMediaError}, true, false}, {"write:7", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    errors_.clear();
    s_.file_faults = FileFaults{};
    ASSERT_TRUE(ParseFileFault(c.fault, s_.file_faults));
    for (const char* name : {"A.TXT", "B.TXT"}) {
      WriteWholeFile(name, "old\r\n");
      DosFile f;
      if (!OpenFile(s_, f, name, FileMode::Output)) continue;
      for (const char* line : {"one", "two", "three"}) WriteFileLine(s_, f, line);
      CloseFile(s_, f);
    }
    const std::string saved = "one\r\ntwo\r\nthree\r\n";
    EXPECT_EQ(errors_, c.errors);
    EXPECT_EQ(ReadWholeFile("A.TXT"), c.a_saved ? saved : "old\r\n");
    EXPECT_EQ(ReadWholeFile("B.TXT"), c.b_saved ? saved : "old\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  }
}

TEST_F(FilesTest, DirectoryListingsMatchPatternsAndSortIgnoringCase) {
  for (const char* name : {"b.ega", "A.EGA", "c.EGA", "notes.txt", "NOEXT", "zed", "Zed"}) WriteWholeFile(name, "x");
  fs::create_directory("D.EGA");
  DosFile saving;  // a save in progress leaves a hidden temporary
  ASSERT_TRUE(OpenFile(s_, saving, "NEW.EGA", FileMode::RandomNew, 8));

  using Names = std::vector<std::string>;
  EXPECT_EQ(ListDirectory("*.EGA"), (Names{"A.EGA", "b.ega", "c.EGA"}));
  EXPECT_EQ(ListDirectory("?.ega"), (Names{"A.EGA", "b.ega", "c.EGA"}));
  EXPECT_EQ(ListDirectory("*.*"), (Names{"A.EGA", "b.ega", "c.EGA", "NOEXT", "notes.txt", "Zed", "zed"}));
  EXPECT_EQ(ListDirectory("n*"), (Names{"NOEXT", "notes.txt"}));
  EXPECT_EQ(ListDirectory("NOEXT.*"), (Names{"NOEXT"}));
  EXPECT_EQ(ListDirectory("*.PAT"), Names{});
  DiscardFile(saving);
}

// The programs spell names in CP437; the system in UTF-8. Names leave as
// UTF-8, and a listing gives every file in a form that opens it again, even
// one whose name CP437 cannot show or that is not UTF-8 at all.
TEST_F(FilesTest, NamesLeaveAsUtf8AndEveryListedNameOpensItsFile) {
  // Saved under a CP437 name: the system sees the UTF-8 one.
  ASSERT_TRUE(WriteFileBytes(s_, "R\x82sum\x82.txt", Bytes("cv")));
  fs::create_directory("café");
  DosFile f;
  ASSERT_TRUE(OpenFile(s_, f, "CAF\x82/N\x93te.TXT", FileMode::Output));
  WriteFileLine(s_, f, "inside");
  CloseFile(s_, f);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Résumé.txt", "café"}));
  EXPECT_EQ(ReadWholeFile("café/Nôte.TXT"), "inside\r\n");
  EXPECT_TRUE(FileExists("r\x82SUM\x82.TXT"));

  // Made by others, under names the programs could not have typed.
  struct Made {
    std::string disk;
    std::string listed;
  };
  const std::string M(1, kNameEscape);
  const Made made[] = {
      {"caf€.txt", "caf" + M + "20AC;.txt"},
      {"\xE9t\xE9.txt", M + "DCE9;t" + M + "DCE9;.txt"},
      {"⌂20AC;.txt", M + "2302;20AC;.txt"},
      {"♫.txt", "\x0E.txt"},
  };
  for (const Made& m : made) WriteWholeFile(m.disk, "from " + m.disk);
  std::vector<std::string> want = {"R\x82sum\x82.txt"};
  for (const Made& m : made) want.push_back(m.listed);
  std::sort(want.begin(), want.end());
  std::vector<std::string> listed = ListDirectory("*.TXT");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, want);
  for (const Made& m : made) {
    SCOPED_TRACE(m.disk);
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadFileBytes(s_, m.listed, got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "from " + m.disk);
    EXPECT_TRUE(IsPlainFile(m.listed));
  }
  // A pattern is matched against the names as listed.
  EXPECT_EQ(ListDirectory("r\x82*"), std::vector<std::string>{"R\x82sum\x82.txt"});
  EXPECT_EQ(ListDirectory("CAF\x82/*.*"), std::vector<std::string>{"N\x93te.TXT"});
  DeleteFile(s_, "caf" + M + "20ac;.TXT");
  EXPECT_FALSE(fs::exists("caf€.txt"));
  EXPECT_TRUE(errors_.empty());
}

// What a name leads to, asked without opening, making or removing anything.
TEST_F(FilesTest, LookUpsTellWhatANameLeadsTo) {
  WriteWholeFile("Plain.TXT", "x");
  WriteWholeFile("Déjà.TXT", "x");
  fs::create_directory("Folder");
  ASSERT_EQ(symlink("Plain.TXT", "ToFile"), 0);
  ASSERT_EQ(symlink("gone.txt", "Dangling"), 0);
  ASSERT_EQ(symlink("nowhere/gone.txt", "IntoNowhere"), 0);
  ASSERT_EQ(symlink("Folder", "ToFolder"), 0);
  ASSERT_EQ(symlink("Loop", "Loop"), 0);
  struct Case {
    const char* name;
    bool exists;  // NameExists
    bool plain;   // IsPlainFile
    bool is_new;  // IsNewFileName
    bool file;    // FileExists
  };
  const Case cases[] = {
      {"PLAIN.TXT", true, true, false, true},
      {"d\x82j\x85.txt", true, true, false, true},
      {"tofile", true, false, false, true},
      {"DANGLING", true, false, true, false},
      {"intonowhere", true, false, false, false},  // its file would be made in a folder that is not there
      {"folder", true, false, false, false},
      {"TOFOLDER", true, false, false, false},
      {"loop", true, false, false, false},
      {"missing.txt", false, false, true, false},
      {"Folder/missing.txt", false, false, true, false},
      {"nofolder/missing.txt", false, false, false, false},
      {"plain.txt/x", false, false, false, false},
      {"", false, false, false, false},
  };
  const std::vector<std::string> before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameExists(c.name), c.exists);
    EXPECT_EQ(IsPlainFile(c.name), c.plain);
    EXPECT_EQ(IsNewFileName(c.name), c.is_new);
    EXPECT_EQ(FileExists(c.name), c.file);
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(errors_.empty());
}

// A bounded read takes what a reader can store and no more, however long the file.
TEST_F(FilesTest, AFilePrefixIsReadWithoutErrorHoweverLongTheFile) {
  WriteWholeFile("Short.DAT", "abc");
  WriteWholeFile("Exact.DAT", "abcdefgh");
  WriteWholeFile("Long.DAT", "abcdefghij");
  // Far beyond what a whole-file read takes; sparse, so it costs no disk.
  WriteWholeFile("Huge.LOG", "first line\r\n");
  ASSERT_EQ(truncate("Huge.LOG", off_t{400} << 20), 0);
  ASSERT_EQ(symlink("/dev/zero", "ZERO"), 0);
  struct Case {
    const char* name;
    size_t max_bytes;
    std::string want;
    bool truncated;
  };
  const Case cases[] = {
      {"short.dat", 8, "abc", false}, {"EXACT.DAT", 8, "abcdefgh", false},      {"long.dat", 8, "abcdefgh", true},
      {"long.dat", 0, "", true},      {"huge.log", 12, "first line\r\n", true}, {"zero", 5, std::string(5, '\0'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.max_bytes));
    std::vector<uint8_t> got{9};
    bool truncated = !c.truncated;
    ASSERT_TRUE(ReadFilePrefix(s_, c.name, c.max_bytes, got, &truncated));
    EXPECT_EQ(std::string(got.begin(), got.end()), c.want);
    EXPECT_EQ(truncated, c.truncated);
  }
  std::vector<uint8_t> kept{9};
  EXPECT_FALSE(ReadFilePrefix(s_, "missing.dat", 8, kept));
  EXPECT_FALSE(ReadFilePrefix(s_, ".", 8, kept));
  EXPECT_EQ(kept, std::vector<uint8_t>{9});
  EXPECT_EQ(errors_, (std::vector<int>{err::kFileNotFound, err::kPathFileAccessError}));
}

// A save through a link that leads nowhere makes the file where the link
// leads, as a save through a link to an existing file replaces that file: the
// link stays, and now leads to what was saved.
TEST_F(FilesTest, ASaveThroughALinkThatLeadsNowhereMakesItsFile) {
  fs::create_directory("Sub");
  fs::create_directory("Other");
  const std::string absolute = dir_ + "/Other/abs.txt";
  ASSERT_EQ(symlink("target.txt", "Here.TXT"), 0);
  ASSERT_EQ(symlink("Sub/inner.txt", "Into.TXT"), 0);
  ASSERT_EQ(symlink("../Other/up.txt", "Sub/Up.TXT"), 0);
  ASSERT_EQ(symlink("Here.TXT", "Chain.TXT"), 0);
  ASSERT_EQ(symlink(absolute.c_str(), "Abs.TXT"), 0);
  struct Case {
    const char* what;
    const char* name;  // as the program gives it
    const char* link;
    std::string made;  // where the file must appear
    bool text;         // saved as lines through OpenFile, else as a whole file
  };
  const Case cases[] = {
      {"a link beside its target", "HERE.TXT", "Here.TXT", "target.txt", true},
      {"a link into a folder", "into.txt", "Into.TXT", "Sub/inner.txt", false},
      {"a link out of its own folder", "sub/up.txt", "Sub/Up.TXT", "Other/up.txt", true},
      {"an absolute link", "abs.txt", "Abs.TXT", absolute, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text) {
      DosFile f;
      ASSERT_TRUE(OpenFile(s_, f, c.name, FileMode::Output));
      WriteFileLine(s_, f, c.what);
      CloseFile(s_, f);
    } else {
      ASSERT_TRUE(WriteFileBytes(s_, c.name, Bytes(std::string(c.what) + "\r\n")));
    }
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(ReadWholeFile(c.made), std::string(c.what) + "\r\n");
    EXPECT_EQ(ReadWholeFile(c.link), std::string(c.what) + "\r\n");
  }
  // A chain of links is followed to its end, and the second save replaces the first.
  fs::remove("target.txt");
  ASSERT_TRUE(WriteFileBytes(s_, "chain.txt", Bytes("first")));
  ASSERT_TRUE(WriteFileBytes(s_, "chain.txt", Bytes("second")));
  EXPECT_TRUE(fs::is_symlink("Chain.TXT"));
  EXPECT_TRUE(fs::is_symlink("Here.TXT"));
  EXPECT_EQ(ReadWholeFile("target.txt"), "second");
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Abs.TXT", "Chain.TXT", "Here.TXT", "Into.TXT", "Other", "Sub", "target.txt"}));
  EXPECT_TRUE(errors_.empty());

  // Where the link leads to a folder that is not there, the save fails and the link stays as it was.
  ASSERT_EQ(symlink("nowhere/x.txt", "Lost.TXT"), 0);
  EXPECT_FALSE(WriteFileBytes(s_, "lost.txt", Bytes("x")));
  EXPECT_EQ(errors_, std::vector<int>{err::kFileNotFound});
  EXPECT_TRUE(fs::is_symlink("Lost.TXT"));
  EXPECT_FALSE(fs::exists("nowhere"));
}

}  // namespace
}  // namespace surface
