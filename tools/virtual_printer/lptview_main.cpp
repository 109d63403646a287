// lptview: shows what a printer stream would put on paper, as one PNG per
// page or as one PDF document.
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/page_pdf.h"
#include "tools/virtual_printer/page_png.h"

namespace {

constexpr char kUsage[] =
    "usage: lptview [--pins=9|24] [--paper=letter|a4|legal] [--pdf=FILE]\n"
    "               [--out=PREFIX] [--follow] [STREAM]\n"
    "Prints the printer byte stream STREAM (default LPT1.PRN; - reads standard input\n"
    "to its end) on a virtual dot-matrix printer and writes each page as\n"
    "PREFIX-001.png, PREFIX-002.png, ... (default prefix \"page\"), or all pages as\n"
    "one PDF document.\n"
    "  --pins=9|24   the printer family (default 9): ESC A n is n/72 inch on 9 pins,\n"
    "                n/60 on 24; 8-dot graphics rows are 1/72 or 1/60 inch apart,\n"
    "                24-dot rows 1/180 inch\n"
    "  --paper=NAME  letter (8.5 x 11 inch, the default), a4 (210 x 297 mm) or\n"
    "                legal (8.5 x 14 inch): the page size and where pages break\n"
    "  --pdf=FILE    write one PDF, a page per sheet at its true size holding the\n"
    "                dots as a 1-bit image of 720 x 1080 cells per inch; no PNG\n"
    "                pages unless --out is given too\n"
    "  --follow      keep reading as the stream file grows, rewriting the PNG of the\n"
    "                page being printed, until interrupted (Ctrl+C)\n"
    "PNG pages are 180 pixels per inch (Letter: 1530 x 1980 pixels, grey). The print\n"
    "line is 8 inches wide, 1/4 inch from the left edge; printing starts at the top\n"
    "edge; text is 10 characters per inch in the 8 x 14 font. A form feed or the\n"
    "paper running past the bottom starts the next page. At most 1000 pages.\n"
    "What the printer skips (unknown commands, a stream cut short) is named on\n"
    "standard error; the status is 1 only when nothing could be printed or written.\n";

struct Options {
  lptview::Pins pins = lptview::Pins::Nine;
  lptview::Paper paper = lptview::Paper::Letter;
  bool follow = false;
  std::optional<std::string> png_prefix;  // PNG pages are written when set
  std::optional<std::string> pdf_path;
  std::string stream = "LPT1.PRN";  // "-": standard input
};

// The text after `name` when `arg` is `name` followed by something.
std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view name) {
  if (arg.size() <= name.size() || arg.substr(0, name.size()) != name) return std::nullopt;
  return arg.substr(name.size());
}

// False with a reason in `error` for an option it does not know or a
// combination that cannot work.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  bool have_stream = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pins=9") {
      options.pins = lptview::Pins::Nine;
    } else if (arg == "--pins=24") {
      options.pins = lptview::Pins::TwentyFour;
    } else if (arg == "--paper=letter") {
      options.paper = lptview::Paper::Letter;
    } else if (arg == "--paper=a4") {
      options.paper = lptview::Paper::A4;
    } else if (arg == "--paper=legal") {
      options.paper = lptview::Paper::Legal;
    } else if (arg == "--follow") {
      options.follow = true;
    } else if (const auto prefix = ValueOf(arg, "--out=")) {
      options.png_prefix = std::string(*prefix);
    } else if (const auto pdf = ValueOf(arg, "--pdf=")) {
      options.pdf_path = std::string(*pdf);
    } else if (!arg.empty() && (arg[0] != '-' || arg == "-") && !have_stream) {
      options.stream = std::string(arg);
      have_stream = true;
    } else {
      error = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
  }
  if (!options.pdf_path && !options.png_prefix) options.png_prefix = "page";
  if (options.follow && options.pdf_path) {
    error = "--follow rewrites PNG pages as they grow; a PDF is written once, at the end of the stream";
    return false;
  }
  if (options.follow && options.stream == "-") {
    error = "--follow watches a file; standard input is read to its end anyway";
    return false;
  }
  return true;
}

// Where the sheets go: PNG files, a PDF, or both.
struct Outputs {
  const Options& options;
  lptview::PdfDocument pdf;
  bool failed = false;  // some page or the document could not be written
};

bool WritePng(Outputs& out, const lptview::PageImage& page) {
  const std::string name = lptview::PageFileName(*out.options.png_prefix, page.number);
  if (lptview::WritePagePng(page, name)) return true;
  std::fprintf(stderr, "lptview: cannot write %s\n", name.c_str());
  out.failed = true;
  return false;
}

// A sheet has left the printer; each PNG written is named on standard output.
void PageOut(Outputs& out, const lptview::PageImage& page) {
  if (out.options.png_prefix && WritePng(out, page)) {
    std::printf("%s\n", lptview::PageFileName(*out.options.png_prefix, page.number).c_str());
    std::fflush(stdout);
  }
  if (out.options.pdf_path && !lptview::AddPdfPage(out.pdf, page) && !out.failed) {
    std::fprintf(stderr, "lptview: cannot write page %d to %s\n", page.number, out.options.pdf_path->c_str());
    out.failed = true;
  }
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

// The stream to read, or null (said on stderr unless following, which waits
// for the file to appear until interrupted).
std::FILE* OpenStream(const Options& options, const sigset_t& stop) {
  if (options.stream == "-") return stdin;
  std::FILE* in = std::fopen(options.stream.c_str(), "rb");
  while (!in && options.follow && !InterruptedWhileWaiting(stop)) in = std::fopen(options.stream.c_str(), "rb");
  if (!in && !options.follow) std::fprintf(stderr, "lptview: cannot open %s\n", options.stream.c_str());
  return in;
}

// Feeds the printer from `in` to its end (or, following, until interrupted);
// false when reading failed.
bool PrintStream(lptview::DotPrinter& printer, std::FILE*& in, const Options& options, Outputs& out,
                 const sigset_t& stop) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    if (got > 0) {
      lptview::FeedPrinter(printer, std::string_view(buffer.data(), got));
      if (printer.page_limit_reached) return true;
      continue;
    }
    if (std::ferror(in)) {
      std::fprintf(stderr, "lptview: cannot read %s\n", options.stream.c_str());
      return false;
    }
    if (!options.follow) return true;
    // Caught up with the stream: show the page as far as it has printed.
    lptview::PageImage* page = lptview::CurrentPage(printer);
    if (page && page->changed && WritePng(out, *page)) page->changed = false;
    if (InterruptedWhileWaiting(stop)) return true;
    if (StreamReplaced(options.stream, in)) {
      if (std::FILE* again = std::fopen(options.stream.c_str(), "rb")) {
        std::fclose(in);
        in = again;
        printer.note("the stream was begun anew; printing it from its start");
      }
    }
    std::clearerr(in);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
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
  if (options.follow) sigprocmask(SIG_BLOCK, &stop, nullptr);

  Outputs out{options, {}, false};
  if (options.pdf_path && !lptview::BeginPdf(out.pdf, *options.pdf_path, options.paper)) {
    std::fprintf(stderr, "lptview: cannot write %s\n", options.pdf_path->c_str());
    return 1;
  }
  lptview::DotPrinter printer;
  printer.pins = options.pins;
  printer.paper = options.paper;
  printer.page_out = [&](const lptview::PageImage& page) { PageOut(out, page); };
  printer.note = [](const std::string& text) { std::fprintf(stderr, "lptview: %s\n", text.c_str()); };

  std::FILE* in = OpenStream(options, stop);
  if (!in) return options.follow ? 0 : 1;
  const bool read = PrintStream(printer, in, options, out, stop);
  if (in != stdin) std::fclose(in);
  lptview::EndOfStream(printer);

  if (printer.pages_out == 0 && !options.follow) {
    std::fprintf(stderr, "lptview: nothing to print in %s\n",
                 options.stream == "-" ? "the input" : options.stream.c_str());
    return 1;
  }
  if (options.pdf_path && !out.failed) {
    if (lptview::FinishPdf(out.pdf)) {
      std::printf("%s\n", options.pdf_path->c_str());
    } else {
      std::fprintf(stderr, "lptview: cannot write %s\n", options.pdf_path->c_str());
      out.failed = true;
    }
  }
  return read && !out.failed ? 0 : 1;
}
