// The machine both programs think they run on: an EGA-class display with two
// graphics pages and colour text pages, a keyboard that yields KeyStrings, a
// clock, a speaker, DOS-style files, the printer channel and the command
// processor. It knows nothing of either program.
//
// All state lives in one plain struct owned by the program's main and passed
// by reference. A front end (headless or SDL) fills in the FrontEnd hooks to
// feed keys and time and to present what the surface holds.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "surface/files.h"

namespace surface {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kGraphicsPages = 2;
constexpr int kTextPages = 8;
constexpr int kMaxTextCols = 80;
constexpr int kMaxTextRows = 43;

// Marks an argument the caller leaves out (an omitted colour, style or coordinate).
constexpr int kOmitted = -1;

enum class Mode { Graphics, Text };

// One keyboard read: empty (nothing waiting), one character, or NUL + scan code.
using KeyString = std::string;

struct TextCell {
  uint8_t ch = 32;
  uint8_t fg = 7;
  uint8_t bg = 0;
};

struct Viewport {
  bool active = false;
  int x1 = 0, y1 = 0, x2 = kWidth - 1, y2 = kHeight - 1;  // physical, inclusive
};

struct Window {
  bool active = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool y_up = true;
};

// A captured rectangle: one attribute (all four planes) per pixel, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

enum class PutAction { Xor, Copy, InvertedCopy, Or, And };

// A run of pixels a fill has traced, kept until it paints them.
struct FillRun {
  int16_t y, left, right;
};

struct Surface;

// 8-bit RGB pixels, row by row, 3 bytes each.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// What goes to or comes from the desktop's clipboard: UTF-8 text, or a picture.
struct DesktopContent {
  bool is_picture = false;
  std::string text;
  RgbImage picture;
};

// How a take from the desktop's clipboard went (see desktop_clipboard.h).
enum class DesktopTake {
  Taken,       // the content is the clipboard's, of the kind asked for
  NoneThere,   // the clipboard is empty or holds nothing of that kind
  Unreadable,  // it holds a picture no decoder here reads (or one too large)
  TimedOut,    // the clipboard's owner did not answer in time
  NoDesktop,   // the front end has no desktop (headless)
};

// Hooks a front end fills in. Any hook left empty does nothing (clock: real time).
struct FrontEnd {
  // Moves keys that are waiting into Surface::keys; never blocks.
  std::function<void(Surface&)> poll;
  // Shows the display, then blocks until a key is in Surface::keys or `seconds`
  // have passed (seconds < 0: no limit).
  std::function<void(Surface&, double seconds)> wait;
  // A timed pause: shows the display and lets `seconds` pass; keys typed
  // meanwhile are buffered, not consumed.
  std::function<void(Surface&, double seconds)> sleep;
  // Offered at every change of the display: the front end may present it
  // (throttled to its frame rate) and take in window events.
  std::function<void(Surface&)> tick;
  // Time of day in seconds.
  std::function<double(const Surface&)> clock;
  // Sounds a tone of `hz` for `ticks` clock ticks (1/18.2 s).
  std::function<void(Surface&, double hz, double ticks)> tone;
  // The program is ending with `status` (final snapshot, window teardown).
  std::function<void(Surface&, int status)> end;
  // True once no key can ever arrive again (a key script used up), so that
  // work waiting in real time for keys need not: the virtual clock can run.
  std::function<bool(Surface&)> keys_used_up;
  // The desktop's clipboard; unset where there is no desktop. Put: makes the
  // content the clipboard's (false when the desktop refused). Take: the
  // clipboard's content of the kind `content.is_picture` names, keeping the
  // window alive while its owner answers.
  std::function<bool(Surface&, const DesktopContent& content)> put_on_desktop_clipboard;
  std::function<DesktopTake(Surface&, DesktopContent& content)> take_from_desktop_clipboard;
};

// The printer channel "LPT1:". Destination: a path (appended) or "|command".
struct PrinterChannel {
  std::string destination = "LPT1.PRN";
  std::FILE* stream = nullptr;
  bool is_pipe = false;
};

// Every key the program reads, written as a key script as it is read
// (--record). The file is written unbuffered, so a recording cut off by a
// crash still holds every key read before it.
struct KeyRecording {
  int fd = -1;             // -1: not recording
  double last_key_at = 0;  // clock time of the key before (or of the start)
  std::string path;        // as given, for messages
};

// The recovery file of unsaved work (see recovery_file.h): the program's
// hooks, and where the surface keeps its timing.
struct RecoveryPart {
  std::string name;   // a word: "picture", "tiles", "text", ...
  std::string bytes;  // anything
};
struct WorkKeeping {
  // A fingerprint of the work, cheap enough for every key read: a change in
  // it is a change of the work. Unset: the program keeps no recovery file.
  std::function<uint64_t()> fingerprint;
  // What the copy holds; asked only when one is written.
  std::function<std::vector<RecoveryPart>()> contents;
  std::string program;  // whose copy it is ("kalmoth", "rondely")
  std::string folder;   // the working folder at start, which the copy belongs to
  std::string path;     // this run's recovery file; empty until a copy was written
  uint64_t seen = 0;    // the fingerprint at the last look
  bool seen_any = false;
  double changed_at = -1;     // clock time of the last change not in a copy (-1: none)
  double pending_since = -1;  // clock time of the first change not in a copy
  bool failed = false;        // the folder could not be written: no more copies this run
};

struct Surface {
  Mode mode = Mode::Text;

  // Graphics pages, kWidth * kHeight attributes each.
  std::array<std::vector<uint8_t>, kGraphicsPages> pages;
  int active_page = 0;
  int visible_page = 0;

  // Text pages, kMaxTextCols * kMaxTextRows cells each (row-major, 80 wide).
  std::array<std::vector<TextCell>, kTextPages> text_pages;

  // Character grid of the current mode: 80 x 25, 80 x 43 or 40 x 25.
  int cols = 80;
  int rows = 25;

  // Console state.
  int row = 1;  // text position, from 1
  int col = 1;
  int fg = 7;
  int bg = 0;  // text: background of later output; graphics: colour attribute 0 shows in
  bool cursor_visible = false;
  int cursor_start = 6;
  int cursor_end = 7;
  double last_x = 0;  // last point referenced, logical coordinates
  double last_y = 0;
  Viewport viewport;
  Window window;

  // The fills' list of traced runs, kept from fill to fill so that only a
  // fill larger than any before it allocates.
  std::vector<FillRun> fill_runs;

  // Type-ahead buffer filled by the front end: keys, and mouse events in the
  // form MouseKey gives them, which only WaitInput hands out (keyboard.h).
  std::deque<KeyString> keys;

  // Receives the error number of a failing file, printer or image operation;
  // the operation then has no effect. Unset: the program ends with the number.
  std::function<void(int)> on_error;
  // The system's errno behind the error being reported (0 when none), so a
  // handler can say what went wrong: a read-only disk and a denied permission
  // share one number.
  int reported_os_error = 0;

  // Asked when a person closes the window: true while the program holds work
  // that ending now would lose (an unsaved text or picture). Unset or false,
  // closing ends the program at once; true, the window first asks whether to
  // close without saving. The headless front end has no close.
  std::function<bool()> unsaved_work;

  // Shown in the window's title after the program's name (the editor's text
  // form); empty, the title is the name alone.
  std::string title_note;

  FrontEnd front_end;
  PrinterChannel printer;
  // Failures the file layer makes on purpose (tests only; none by default).
  FileFaults file_faults;

  // Where the program keeps what it keeps for the user between runs (the
  // save journal, recovery files); empty: nothing is kept. Peers are the
  // other program's folders, whose interrupted saves are put right too.
  std::string state_dir;
  std::vector<std::string> peer_state_dirs;
  // Where settings files live when the current folder has none (the
  // window's XDG folder); empty: always the current folder.
  std::string config_dir;
  // Folders whose temporaries left by ended writers were already removed.
  std::vector<std::string> swept_folders;
  // The copy of unsaved work kept in the state folder.
  WorkKeeping work;
  // --record: the keys read, as a key script.
  KeyRecording recording;

  // The canvas point the user works at (KALMOTH's pen point), which the
  // window's magnifier follows; negative: the text cursor, or the middle.
  int focus_x = -1;
  int focus_y = -1;

  // Bumped by every operation that may change what is shown, so a front end
  // can skip presenting an unchanged frame.
  uint64_t generation = 0;
};

// Sets up pages and state (text mode 80 x 25, page 0). Front ends are attached afterwards.
void InitSurface(Surface& s);

// Hands an error number to the installed handler (or ends the program).
void ReportError(Surface& s, int code);
// The same for a failure the system reported with `os_error` (an errno).
void ReportErrorWithCause(Surface& s, int code, int os_error);

// Ends the program: lets the front end finish (final snapshot), closes the printer, exits.
[[noreturn]] void EndProgram(Surface& s, int status);

// Called by operations that change the display; offers the front end a tick.
void NoteChange(Surface& s);

// Error numbers the platform reports.
namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIoError = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

}  // namespace surface

#include "surface/command.h"
#include "surface/graphics.h"
#include "surface/keyboard.h"
#include "surface/printer.h"
#include "surface/text.h"
