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

surface::KeyString ReadKey(surface::Surface& s, MacroPlayback& macro,
                           surface::KeyString (*wait_key)(surface::Surface&)) {
  surface::KeyString key = macro.name.empty() ? wait_key(s) : NextMacroKey(s, macro);
  if (key == "?") key = MacroPause(s, macro);
  return key;
}

}  // namespace

surface::KeyString KeyReader(surface::Surface& s, MacroPlayback& macro) {
  return ReadKey(s, macro, [](surface::Surface& surf) { return surface::WaitKeys(surf); });
}

surface::KeyString CommandKeyReader(surface::Surface& s, MacroPlayback& macro) {
  return ReadKey(s, macro, surface::WaitKeyKeepingWork);
}

bool IsTypeable(const surface::KeyString& key) { return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32; }

}  // namespace paint
