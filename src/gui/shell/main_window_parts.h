// What the main window's source files (startup, menus, project_commands, mdi_host) share.
#pragma once

#include <cstddef>

#include "foundation/settings.h"
#include "windows/qt_text.h"

namespace zvr {

// The slot of kind in the main window's arrays by TStructureKind.
inline std::size_t IndexOf(TStructureKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace zvr
