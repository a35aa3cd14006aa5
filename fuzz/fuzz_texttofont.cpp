// Font descriptions on arbitrary text: reading never fails, and a font read back from
// its own description is the same font.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zvr::TFontDesc font;
  zvr::TextToFont(text, font);
  zvr::TFontDesc back;
  zvr::TextToFont(zvr::FontToText(font), back);
  if (back != font) std::abort();
  return 0;
}
