// Number text on arbitrary input: a number is finite, anything else is refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/errors.h"
#include "foundation/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = 0;
  const bool ok = zvr::TryStrToReal(text, value);
  if (ok && !std::isfinite(value)) std::abort();
  try {
    const double strict = zvr::StrToReal(text);
    if (!ok || strict != value) std::abort();
  } catch (const zvr::ZvrError&) {
    if (ok) std::abort();
  }
  return 0;
}
