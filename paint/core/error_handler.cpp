#include "paint/core/error_handler.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "media/number_text.h"
#include "paint/core/key_reader.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

bool IsFileOrIndexError(int code) {
  namespace err = surface::err;
  return code == err::kFileNotFound || code == err::kBadFileNumber || code == err::kBadFileName ||
         code == err::kSubscriptOutOfRange;
}

// What the file layer reports for a disk that is full, damaged or refuses a
// name, and how the message names it. Ending the program there would lose the
// picture on the screen, so these are shown and then treated as file errors.
struct DiskError {
  int code;
  std::string_view what;
};
constexpr DiskError kDiskErrors[] = {
    {surface::err::kOutOfMemory, "Out of memory"},
    {surface::err::kFileAlreadyExists, "File already exists"},
    {surface::err::kDiskFull, "Disk full"},
    {surface::err::kInputPastEnd, "Input past end of file"},
    {surface::err::kBadRecordNumber, "Bad record number"},
    {surface::err::kTooManyFiles, "Too many files open"},
    {surface::err::kPermissionDenied, "No permission"},
    {surface::err::kDiskNotReady, "Disk not ready"},
    {surface::err::kDiskMediaError, "Disk media error"},
    {surface::err::kPathFileAccessError, "Path/File access error"},
    {surface::err::kPathNotFound, "Path not found"},
};

const DiskError* FindDiskError(int code) {
  for (const DiskError& e : kDiskErrors) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

bool IsDiskError(int code) { return FindDiskError(code) != nullptr; }

}  // namespace

std::string DiskErrorMessage(int code, int os_error) {
  const DiskError* known = FindDiskError(code);
  std::string what = known ? std::string(known->what) : "Disk error";
  // One number stands for several causes the user would mend differently.
  if (os_error == EROFS) what = "Read-only disk";
  if (code == surface::err::kPermissionDenied && os_error == ETXTBSY) what = "File in use";
  return what + " (disk error " + std::to_string(code) + "). Strike any key to continue program.";
}

namespace {

bool IsPrinterError(int code) {
  namespace err = surface::err;
  return code == err::kDeviceTimeout || code == err::kDeviceFault || code == err::kOutOfPaper ||
         code == err::kDeviceIoError || code == err::kDeviceUnavailable;
}

}  // namespace

void HandleError(surface::Surface& s, CoreState& p, int code) {
  if (IsFileOrIndexError(code)) {
    p.error_flag = ErrorFlag::File;
    return;
  }
  if (IsDiskError(code)) {
    // A macro would go on into a command whose file just failed; it stops here.
    StopMacro(s, p.macro);
    PrintAt(s, 1, 1, Padded(DiskErrorMessage(code, s.reported_os_error), 78));
    surface::WaitKeys(s);
    ClearStatusLine(s);
    p.error_flag = ErrorFlag::File;
    return;
  }
  if (IsPrinterError(code)) {
    if (p.answering_printer_error) {
      // Reading the answer failed in turn (a macro on a failing disk reports a device
      // error on every byte): stop the macro so that the next read cannot fail again.
      StopMacro(s, p.macro);
      return;
    }
    p.answering_printer_error = true;
    PrintAt(s, 1, 1, Padded("Printer is off line. Strike any key to continue program.", 78));
    const surface::KeyString key = KeyReader(s, p.macro);
    p.answering_printer_error = false;
    p.error_flag = key == surface::KeyString(1, surface::kEsc) ? ErrorFlag::PrinterEsc : ErrorFlag::PrinterOther;
    ClearStatusLine(s);
    return;
  }
  surface::WriteText(s, "Error number is: " + media::SignedNumberText(code) + "." + "Strike any key...", true);
  surface::WaitKeys(s);
  surface::EndProgram(s, 1);
}

void InstallErrorHandler(surface::Surface& s, CoreState& p) {
  s.on_error = [&s, &p](int code) { HandleError(s, p, code); };
}

}  // namespace paint
