// The four kinds of structure the program analyses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvr {

enum class TStructureKind : std::uint8_t { Trapezoidal = 0, Circular = 1, Box = 2, Pipe = 3 };
inline constexpr std::size_t kStructureKinds = 4;

inline bool IsChannel(TStructureKind kind) {
  return kind == TStructureKind::Trapezoidal || kind == TStructureKind::Circular;
}
inline bool IsCulvert(TStructureKind kind) {
  return kind == TStructureKind::Pipe || kind == TStructureKind::Box;
}

}  // namespace zvr
