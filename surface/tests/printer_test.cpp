#include <sys/stat.h>

#include <filesystem>

#include "surface/surface.h"
#include "surface/tests/scratch_dir.h"

namespace surface {
namespace {

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

using PrinterTest = ScratchDirTest;

// Every byte value once, and what the channel must deliver for it.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}
std::string AllBytesDelivered() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    bytes.push_back(static_cast<char>(b));
    // A carriage return gains a line feed and the byte 10 itself stays single, so 256 bytes in
    // give 257 out.
    if (b == 13) bytes.push_back(10);
  }
  return bytes;
}

TEST_F(PrinterTest, DefaultFileReceivesEveryByteWithCarriageReturnsFollowedByLineFeeds) {
  WriteWholeFile("lpt1.prn", "before|");  // found whatever its case, and appended to
  EXPECT_TRUE(PrinterWrite(s_, "text\r"));
  EXPECT_EQ(ReadWholeFile("lpt1.prn"), "before|text\r\n");  // a line end is flushed at once
  EXPECT_TRUE(PrinterWrite(s_, AllBytes()));
  PrinterClose(s_);
  EXPECT_EQ(ReadWholeFile("lpt1.prn"), "before|text\r\n" + AllBytesDelivered());
  EXPECT_EQ(Entries(), std::vector<std::string>{"lpt1.prn"});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrinterTest, PipeDestinationFeedsTheCommand) {
  SetPrinterDestination(s_, "|cat > piped.out");
  EXPECT_TRUE(PrinterWrite(s_, "\x1b*\x03"));
  EXPECT_TRUE(PrinterWrite(s_, AllBytes()));
  PrinterClose(s_);
  // The output is complete here only if the close waits for the command to finish.
  EXPECT_EQ(ReadWholeFile("piped.out"), "\x1b*\x03" + AllBytesDelivered());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrinterTest, FailingDestinationsReportDeviceErrors) {
  struct Case {
    const char* destination;
    size_t bytes;
    int code;
  };
  const Case cases[] = {
      {"missing/dir/out.prn", 1, err::kDeviceUnavailable},
      {"|", 1, err::kDeviceUnavailable},
      {"nobody.fifo", 1, err::kDeviceUnavailable},  // a FIFO nobody reads: at once, not a hang
      {"/dev/full", 1, err::kOutOfPaper},
      // Enough to fill the pipe, so the write meets the command's end.
      {"|true", 1 << 20, err::kDeviceFault},
  };
  ASSERT_EQ(mkfifo("nobody.fifo", 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    errors_.clear();
    SetPrinterDestination(s_, c.destination);
    EXPECT_FALSE(PrinterWrite(s_, std::string(c.bytes, 'x') + "\r"));
    EXPECT_EQ(errors_, std::vector<int>{c.code});
    EXPECT_EQ(s_.printer.stream, nullptr);
  }
}

TEST_F(PrinterTest, ACommandThatFailsIsReportedWhenTheChannelCloses) {
  // The command reads the whole page before it exits with 3, so only the close can learn its
  // status.
  SetPrinterDestination(s_, "|cat > /dev/null; exit 3");
  EXPECT_TRUE(PrinterWrite(s_, "page\r"));
  EXPECT_TRUE(errors_.empty());
  PrinterClose(s_);
  EXPECT_EQ(errors_, std::vector<int>{err::kDeviceFault});
}

TEST_F(PrinterTest, AfterAFailureTheNextWriteTriesAgain) {
  SetPrinterDestination(s_, "Spool/OUT.PRN");
  EXPECT_FALSE(PrinterWrite(s_, "lost\r"));
  std::filesystem::create_directory("spool");  // the printer comes back
  EXPECT_TRUE(PrinterWrite(s_, "kept\r"));
  PrinterClose(s_);
  // The directory matches in another case, while the new file keeps the case it was given.
  EXPECT_EQ(ReadWholeFile("spool/OUT.PRN"), "kept\r\n");
  EXPECT_EQ(errors_, std::vector<int>{err::kDeviceUnavailable});
}

}  // namespace
}  // namespace surface
