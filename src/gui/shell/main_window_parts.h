// What the main window's source files (startup, menus, project_commands, mdi_host) share.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "foundation/settings.h"

namespace zvr {

// The slot of kind in the main window's arrays by TStructureKind.
inline std::size_t IndexOf(TStructureKind kind) { return static_cast<std::size_t>(kind); }

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace zvr
