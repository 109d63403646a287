#include "paint/core/key_reader.h"

#include <array>

#include "paint/core/screen_text.h"
#include "surface/recovery_file.h"

namespace paint {

namespace {

// The byte at a position counted from 1; a read past the end gives 0.
uint8_t MacroByte(surface::Surface& s, MacroPlayback& macro) {
  std::array<uint8_t, 1> byte{0};
  if (macro.position <= macro.length) surface::GetRecord(s, macro.file, macro.position, byte);
  return byte[0];
}

void OpenMacro(surface::Surface& s, MacroPlayback& macro) {
  macro.length = 0;
  // A missing macro plays as an empty one; nothing is created in its name.
  if (!surface::FileExists(macro.name)) return;
  if (surface::OpenFile(s, macro.file, macro.name, surface::FileMode::Random, 1)) {
    macro.length = surface::FileLength(s, macro.file);
  }
}

surface::KeyString NextMacroKey(surface::Surface& s, MacroPlayback& macro) {
  if (macro.position == 0) OpenMacro(s, macro);
  ++macro.position;
  if (macro.position > macro.length) {
    StopMacro(s, macro);
    return {};
  }
  // A read that fails stops the macro (the error handler does): it ends there.
  const uint8_t first = MacroByte(s, macro);
  if (macro.name.empty()) return {};
  if (first != 0) return surface::KeyString(1, static_cast<char>(first));
  ++macro.position;
  const uint8_t scan = MacroByte(s, macro);
  if (macro.name.empty()) return {};
  return surface::KeyString{'\0', static_cast<char>(scan)};
}

// The "?" pause: answered from the keyboard, never from the macro.
surface::KeyString MacroPause(surface::Surface& s, MacroPlayback& macro) {
  PrintAt(s, 1, 1, "Strike any key to continue or [Esc] to end macro program ...");
  surface::KeyString key = surface::WaitKeys(s);
  ClearStatusLine(s);
  ++macro.pauses;
  if (key == surface::KeyString(1, surface::kEsc)) {
    StopMacro(s, macro);
    key = "M";
  }
  return key;
}

}  // namespace

void StopMacro(surface::Surface& s, MacroPlayback& macro) {
  if (macro.file.stream) surface::CloseFile(s, macro.file);
  macro.file = surface::DosFile{};
  macro.position = 0;
  macro.length = 0;
  macro.name.clear();
}

namespace {

surface::Input ReadInput(surface::Surface& s, MacroPlayback& macro, surface::Input (*wait_input)(surface::Surface&)) {
  surface::Input in;
  if (macro.name.empty()) {
    in = wait_input(s);
  } else {
    in.key = NextMacroKey(s, macro);
  }
  if (!in.mouse && in.key == "?") in.key = MacroPause(s, macro);
  return in;
}

surface::Input WaitKeyAlone(surface::Surface& s) {
  surface::Input in;
  in.key = surface::WaitKeys(s);
  return in;
}

}  // namespace

surface::KeyString KeyReader(surface::Surface& s, MacroPlayback& macro) {
  return ReadInput(s, macro, WaitKeyAlone).key;
}

surface::Input InputReader(surface::Surface& s, MacroPlayback& macro) {
  return ReadInput(s, macro, surface::WaitInput);
}

surface::Input CommandInputReader(surface::Surface& s, MacroPlayback& macro) {
  return ReadInput(s, macro, surface::WaitInputKeepingWork);
}

bool IsTypeable(const surface::KeyString& key) { return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32; }

}  // namespace paint
