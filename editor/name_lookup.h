// Look-ups of what a file name leads to, which the file layer does not offer.
// Nothing is opened, made or removed.
#pragma once

#include <string_view>

namespace editor {

// Nothing is at the name (or only a link to nothing), and the folder it would
// be made in is there: loading it starts a new file.
bool IsNewFileName(std::string_view name);

// The name is a regular file itself, not a link, folder or device.
bool IsPlainFile(std::string_view name);

}  // namespace editor
