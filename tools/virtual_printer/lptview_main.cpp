// lptview: shows what a printer stream would put on paper, one PNG per page.
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/page_png.h"

namespace {

// Reads a printer stream in chunks of up to 64 KiB and feeds them to the virtual printer, whose
// page_out callback writes each sheet that leaves it as a PNG and prints the file name. With
// --follow, the end of the file is only a pause: the sheet in progress is rewritten if it has new
// ink, then the loop waits for an interrupt, a replaced stream or more bytes. EndOfStream must run
// before the exit status is chosen, since the sheets it ejects can still fail to be written.
constexpr char kUsage[] =
    "usage: lptview [--pins=9|24] [--follow] [--out=PREFIX] [STREAM]\n"
    "Prints the printer byte stream STREAM (default LPT1.PRN) on a virtual dot-matrix\n"
    "printer and writes each page as PREFIX-001.png, PREFIX-002.png, ... (default\n"
    "prefix \"page\").\n"
    "  --pins=9|24  the printer family (default 9): ESC A n is n/72 inch on 9 pins,\n"
    "               n/60 on 24; 8-dot graphics rows are 1/72 or 1/60 inch apart,\n"
    "               24-dot rows 1/180 inch\n"
    "  --follow     keep reading as the stream grows, rewriting the page being\n"
    "               printed, until interrupted (Ctrl+C)\n"
    "Pages are 8.5 x 11 inch imaged at 180 dots per inch (1530 x 1980 pixels, grey).\n"
    "The print line is 8 inches wide, 1/4 inch from the left edge; printing starts\n"
    "at the top edge; text is 10 characters per inch in the 8 x 14 font. A form feed\n"
    "or the paper running past the bottom starts the next page. At most 1000 pages.\n";

struct Options {
  lptview::Pins pins = lptview::Pins::Nine;
  bool follow = false;
  std::string prefix = "page";
  std::string stream = "LPT1.PRN";
};

// False with a reason in `error` for an option it does not know.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  // Lets one stream name through; a second is an error instead of silently replacing the first.
  bool have_stream = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pins=9") {
      options.pins = lptview::Pins::Nine;
    } else if (arg == "--pins=24") {
      options.pins = lptview::Pins::TwentyFour;
    } else if (arg == "--follow") {
      options.follow = true;
    } else if (arg.substr(0, 6) == "--out=" && arg.size() > 6) {
      options.prefix = std::string(arg.substr(6));
    } else if (!arg.empty() && arg[0] != '-' && !have_stream) {
      options.stream = std::string(arg);
      have_stream = true;
    } else {
      // An empty argument and a bare "--out=" with no prefix end up here too.
      error = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
  }
  return true;
}

// Waits a fifth of a second for an interrupt (blocked, so it is only ever
// taken here and never in the middle of writing a page); true when one came.
bool InterruptedWhileWaiting(const sigset_t& stop) {
  const timespec wait{0, 200'000'000};
  // Returns the signal's number, or -1 when the time runs out. The signals in `stop` must already
  // be blocked, or their default action would end the program instead.
  return sigtimedwait(&stop, nullptr, &wait) > 0;
}

// Whether the file at `path` is no longer the one being read or has been
// cut shorter than what was read (the stream was deleted and begun anew).
bool StreamReplaced(const std::string& path, std::FILE* in) {
  struct stat now {};
  struct stat reading {};
  // While the path is missing, the open file is kept and read on; the switch waits until a new
  // file appears there.
  if (stat(path.c_str(), &now) != 0 || fstat(fileno(in), &reading) != 0) return false;
  // The read position is the number of bytes consumed: with 500 read, a file now 100 long must
  // have been cut.
  return now.st_ino != reading.st_ino || now.st_dev != reading.st_dev || now.st_size < std::ftell(in);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  // Looked for first, so --help works even next to arguments that ParseOptions would refuse.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "lptview: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // Without --follow the signals keep their default action and simply end the program.
  if (options.follow) sigprocmask(SIG_BLOCK, &stop, nullptr);

  bool failed = false;
  lptview::DotPrinter printer;
  printer.pins = options.pins;
  const auto write_page = [&](const lptview::PageImage& page) {
    const std::string name = lptview::PageFileName(options.prefix, page.number);
    if (lptview::WritePagePng(page, name)) return true;
    std::fprintf(stderr, "lptview: cannot write %s\n", name.c_str());
    failed = true;
    return false;
  };
  printer.page_out = [&](const lptview::PageImage& page) {
    // Names go out only for sheets that have left the printer; the rewrites of an unfinished page
    // call write_page directly and print nothing. The flush lets a program reading the pipe see
    // the name at once.
    if (write_page(page)) std::printf("%s\n", lptview::PageFileName(options.prefix, page.number).c_str());
    std::fflush(stdout);
  };
  printer.note = [](const std::string& text) { std::fprintf(stderr, "lptview: %s\n", text.c_str()); };

  std::FILE* in = std::fopen(options.stream.c_str(), "rb");
  while (!in && options.follow && !InterruptedWhileWaiting(stop)) in = std::fopen(options.stream.c_str(), "rb");
  if (!in) {
    // In follow mode the loop above ends without a file only on an interrupt, which counts as a
    // normal end.
    if (!options.follow) std::fprintf(stderr, "lptview: cannot open %s\n", options.stream.c_str());
    return options.follow ? 0 : 1;
  }

  std::vector<char> buffer(1 << 16);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    if (got > 0) {
      // A chunk may end in the middle of a command; the printer keeps those bytes until the next
      // call.
      lptview::FeedPrinter(printer, std::string_view(buffer.data(), got));
      if (printer.page_limit_reached) break;
      continue;
    }
    if (std::ferror(in)) {
      std::fprintf(stderr, "lptview: cannot read %s\n", options.stream.c_str());
      failed = true;
      break;
    }
    if (!options.follow) break;
    // Caught up with the stream: show the page as far as it has printed.
    lptview::PageImage* page = lptview::CurrentPage(printer);
    // `changed` is cleared only after a successful write, so a failed page is tried again on the
    // next round, though the exit status stays 1.
    if (page && page->changed && write_page(*page)) page->changed = false;
    if (InterruptedWhileWaiting(stop)) break;
    if (StreamReplaced(options.stream, in)) {
      // The new file is opened before the old one is closed, so `in` stays usable if the open
      // fails. The printer is not reset: its sheet and page numbers carry on.
      if (std::FILE* again = std::fopen(options.stream.c_str(), "rb")) {
        std::fclose(in);
        in = again;
        printer.note("the stream was begun anew; printing it from its start");
      }
    }
    // The end-of-file mark is sticky; unless it is cleared, fread may keep returning 0 after the
    // stream has grown.
    std::clearerr(in);
  }
  std::fclose(in);
  lptview::EndOfStream(printer);
  if (printer.page_limit_reached) {
    std::fprintf(stderr, "lptview: stopped at the page limit of %d\n", printer.max_pages);
    failed = true;
  }
  return failed ? 1 : 0;
}
