#include "editor/key_code.h"

#include <cstdint>

#include "surface/recovery_file.h"
#include "surface/surface.h"

namespace editor {

int KeyCode(const surface::KeyString& key) {
  if (key.empty()) return 0;
  // Read as unsigned, so that characters from 128 up do not come out negative.
  int code = static_cast<uint8_t>(key[0]);
  if (key.size() > 1) code += 256 * static_cast<uint8_t>(key[1]);
  return code;
}

int ReadKeyCode(surface::Surface& s) {
  const surface::KeyString key = surface::WaitKeyKeepingWork(s);
  if (key.empty()) surface::EndProgram(s, 0);
  return KeyCode(key);
}

int ReadKeyOrMouse(surface::Surface& s, surface::MouseEvent& event) {
  const surface::Input in = surface::WaitInputKeepingWork(s);
  if (in.mouse) {
    event = in.event;
    return kKeyMouse;
  }
  if (in.key.empty()) surface::EndProgram(s, 0);
  return KeyCode(in.key);
}

void Beep(surface::Surface& s) { surface::Tone(s, 999, 1); }

}  // namespace editor
