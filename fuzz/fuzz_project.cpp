// Activation of one structure kind from an arbitrary project file, in either unit system
// and with 2 or 3 decimals (from the first byte), then every report writer of the kind:
// no crash, every value the record ends with is finite and not above its bounds, and no
// report prints a number that is not finite ("INF", "NAN"). A culvert's design keys read
// within their bounds, and its design check and report print no such number either; its
// capacity meets its limit, the size its sizing chooses passes, and the report of the
// sizing keeps to 80 columns.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "channels/channel_reports.h"
#include "culverts/culvert_report.h"
#include "culverts/culvert_sizing.h"
#include "culverts/design_check.h"
#include "culverts/design_report.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/activation.h"

#define ZVR_KIND_NAME(k) ZVR_KIND_TEXT(k)
#define ZVR_KIND_TEXT(k) #k

namespace {
zvr::TStructureKind Kind() {
  const std::string name = ZVR_KIND_NAME(ZVR_FUZZ_KIND);
  if (name == "circular") return zvr::TStructureKind::Circular;
  if (name == "box") return zvr::TStructureKind::Box;
  if (name == "pipe") return zvr::TStructureKind::Pipe;
  return zvr::TStructureKind::Trapezoidal;
}

// A word "inf", "infinity" or "nan" in any case: what printf makes of a value that is
// not finite. No word of a report is one of them.
bool PrintsNonFinite(const std::string& text) {
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (word == "inf" || word == "infinity" || word == "nan") return true;
    word.clear();
  }
  return false;
}

// Writes one report and checks its text; a writer's own failure (a culvert report cut
// short by a value it cannot compute) is no fault here.
template <typename Writer>
void CheckReport(Writer writer, zvr::TStructure& s, zvr::TStructureKind kind) {
  static const std::string report = zvr::TempFolder() + "/report.txt";
  try {
    writer(s, kind, report);
  } catch (const zvr::ZvrError&) {
    return;
  }
  std::ifstream in(report, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (PrintsNonFinite(text)) std::abort();
}

// The capacity at its limit and the chosen size within the allowable headwater; inputs
// that leave nothing to compute are refused with a ZvrError.
void CheckSizing(const zvr::TStructure& s, zvr::TStructureKind kind,
                 const zvr::TDesignInputs& design, const zvr::TStructure& channel,
                 const std::vector<zvr::TDesignRow>& rows) {
  try {
    const zvr::TCulvertCapacity capacity = zvr::CulvertCapacity(s, kind, design, &channel);
    if (capacity.Flow &&
        !(capacity.Check.Row.HeadwaterElevation <= capacity.LimitElevation && *capacity.Flow >= 0))
      std::abort();
  } catch (const zvr::ZvrError&) {
  }
  try {
    const zvr::TCulvertSizing sizing = zvr::SizeCulvert(s, kind, design, &channel, {});
    if (sizing.Chosen && !(sizing.Candidates[*sizing.Chosen].Row.HeadwaterElevation <=
                           sizing.AllowableHeadwater))
      std::abort();
    // The design report's sizing section keeps to 80 columns and prints finite numbers.
    const zvr::TSizingRun run{{}, sizing};
    const std::vector<std::string> lines = zvr::DesignReportLines(s, kind, design, rows, &run);
    const std::string title = zvr::CenterText("CULVERT SIZING", ' ', 80);
    bool section = false;
    for (const std::string& line : lines) {
      section = section || line == title;
      if (section && (zvr::TextLength(line) > 80 || PrintsNonFinite(line))) std::abort();
    }
    if (!section) std::abort();
  } catch (const zvr::ZvrError&) {
  }
}

// The design keys of the project over the culvert record s, and the design check with
// them (the channel's tailwater from the trapezoidal defaults).
void CheckDesign(zvr::TStructure& s, zvr::TStructureKind kind, const std::string& path) {
  const zvr::TDesignRead read = zvr::ReadDesignKeys(zvr::LoadIniFile(path), kind, s.Units);
  for (const zvr::TChangedValue& change : read.Changed)
    if (PrintsNonFinite(zvr::ChangedValueText(change))) std::abort();
  const zvr::TDesignInputs& design = read.Inputs;
  for (const zvr::TDesignInputRecord& record : zvr::kDesignInputs) {
    const std::optional<double> value = zvr::DesignValue(design, record.input);
    if (!value) {
      if (!record.emptyAllowed) std::abort();
      continue;
    }
    // Converted into the record's units, then clamped: within the bounds exactly.
    if (!std::isfinite(*value) || *value < record.lower || *value > record.upper) std::abort();
  }
  zvr::TStructure channel;
  channel.Units = s.Units;
  channel.DecimalPlaces = s.DecimalPlaces;
  zvr::InitStructureFields(channel, zvr::TStructureKind::Trapezoidal);
  const std::vector<zvr::TDesignRow> rows = zvr::Culvert_DesignCheck(s, kind, design, &channel);
  std::vector<std::string> lines;
  try {
    lines = zvr::DesignReportLines(s, kind, design, rows);
  } catch (const zvr::ZvrError&) {
    return;
  }
  for (const std::string& line : lines)
    if (PrintsNonFinite(line)) std::abort();
  CheckSizing(s, kind, design, channel, rows);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = zvr::TempFolder() + "/fuzz.zvr";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const zvr::TStructureKind kind = Kind();
  zvr::TStructure s;
  s.Units = zvr::UnitSystem((data[0] & 1) != 0);
  s.DecimalPlaces = data[0] & 2 ? 3 : 2;
  int page = 0;
  const zvr::TSectionRead read = zvr::ActivateStructure(s, kind, path, page);
  if (read.Outcome != zvr::TSectionOutcome::Read) return 0;
  if (page < 0 || page >= zvr::PageCount(kind)) std::abort();
  for (const auto& key : zvr::ProjectKeys(kind)) {
    const zvr::TDataField& field = s.Inputs[static_cast<std::size_t>(key.Slot)];
    // A bound derived from another input can pass the upper bound (a water surface
    // above a flow line at its own upper bound); the value then sits on that bound.
    const double highest = field.Lower > field.Upper ? field.Lower : field.Upper;
    if (!std::isfinite(field.Value) || field.Value > highest) std::abort();
  }
  if (zvr::IsChannel(kind)) {
    for (auto writer : {zvr::UpdateCritReportFile, zvr::UpdateNormReportFile,
                        zvr::UpdateRateReportFile, zvr::UpdateProfReportFile})
      CheckReport(writer, s, kind);
  } else {
    CheckReport(zvr::UpdateHWReportFile, s, kind);
    CheckDesign(s, kind, path);
  }
  return 0;
}
