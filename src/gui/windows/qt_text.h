// The core's texts as the toolkit's strings.
#pragma once

#include <QString>
#include <string>

namespace zvr {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace zvr
