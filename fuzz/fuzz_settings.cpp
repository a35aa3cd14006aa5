// The settings file on arbitrary contents: reading never fails, and what was read can
// always be written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files/settings_file.h"
#include "foundation/files.h"
#include "foundation/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = zvr::TempFolder() + "/fuzz.ini";
  static const std::string copy = zvr::TempFolder() + "/fuzz-copy.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  zvr::TProgramSettings first;
  zvr::TShellSettings shell;
  zvr::ReadSettings(path, first, shell);
  zvr::WriteSettings(copy, first, shell);
  zvr::TProgramSettings second;
  zvr::TShellSettings again;
  zvr::ReadSettings(copy, second, again);
  if (second.ProjectFileName != first.ProjectFileName ||
      second.CurrentStructure != first.CurrentStructure ||
      second.MetricUnits != first.MetricUnits || second.DecimalPlaces != first.DecimalPlaces ||
      second.AutoSave != first.AutoSave || second.AutoCompute != first.AutoCompute ||
      again.Resource != shell.Resource || again.Placement.has_value() != shell.Placement.has_value())
    std::abort();
  return 0;
}
