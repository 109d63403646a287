// What a file name leads to, asked of the file layer, which answers without
// opening, making or removing anything. The editor's callers keep these names.
#pragma once

#include "surface/files.h"

namespace editor {

// Nothing is at the name (or only a link to nothing), and the folder it would
// be made in is there: loading it starts a new file.
using surface::IsNewFileName;

// The name is a regular file itself, not a link, folder or device.
using surface::IsPlainFile;

}  // namespace editor
