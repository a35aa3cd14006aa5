// The structure sections of a project file.
#include "foundation/project_sections.h"

#include <array>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/input_slots.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "foundation/text.h"

namespace zvr {

namespace {

// The keys of the kind's records, in the file's order.
std::vector<TProjectKey> KeysOf(TStructureKind kind) {
  std::vector<TProjectKey> keys;
  for (const int slot : ProjectKeyOrder(kind)) keys.push_back({InputSlot(kind, slot).key, slot});
  return keys;
}

constexpr std::string_view kMethodKey = "Computation.Method";

std::string UnitsName(bool metric) { return metric ? "Metric" : "English"; }

}  // namespace

std::string_view ProjectSectionName(TStructureKind kind) {
  switch (kind) {
    case TStructureKind::Trapezoidal: return "Trapezoidal";
    case TStructureKind::Circular: return "Circular";
    case TStructureKind::Box: return "BoxCulvert";
    case TStructureKind::Pipe: return "PipeCulvert";
  }
  return "Trapezoidal";
}

std::span<const TProjectKey> ProjectKeys(TStructureKind kind) {
  static const std::array<std::vector<TProjectKey>, 4> keys{
      KeysOf(TStructureKind::Trapezoidal), KeysOf(TStructureKind::Circular),
      KeysOf(TStructureKind::Box), KeysOf(TStructureKind::Pipe)};
  return keys[static_cast<std::size_t>(kind)];
}

int PageCount(TStructureKind kind) {
  return kind == TStructureKind::Trapezoidal || kind == TStructureKind::Circular ? 4 : 1;
}

std::string ProjectValueText(double value) { return FormatFixed(value, 7); }

std::string SectionReadError(const std::string& path, TStructureKind kind,
                             const TSectionRead& read) {
  if (read.FailedKey.empty()) return "cannot read project file \"" + path + "\": " + read.Message;
  return "project file \"" + path + "\", section [" + std::string(ProjectSectionName(kind)) +
         "], key \"" + read.FailedKey + "\": " + read.Message;
}

std::string ChangedValueText(const TChangedValue& change) {
  const auto withUnit = [](std::string value, const std::string& unit) {
    return unit.empty() ? value : value + " " + unit;
  };
  // To the seven decimals the file keeps, without the zeros that follow.
  std::string used = change.UsedText;
  if (used.empty()) used = TrimZeros(ProjectValueText(change.Used), 0);
  if (used == "-0") used = "0";
  const std::string stored = change.Stored.empty() ? "\"\"" : change.Stored;
  return "stored value " + withUnit(stored, change.StoredUnit) + ", value used " +
         withUnit(used, change.UsedUnit);
}

std::vector<std::string> ChangedValueLines(const std::string& path, TStructureKind kind,
                                           const TSectionRead& read) {
  std::vector<std::string> lines;
  for (const TChangedValue& change : read.Changed)
    lines.push_back("project file \"" + path + "\", section [" +
                    std::string(ProjectSectionName(kind)) + "], key \"" + change.Key +
                    "\": " + ChangedValueText(change));
  return lines;
}

TSectionRead ReadProjectSection(TStructure& s, TStructureKind kind, const std::string& path,
                                int currentPage) {
  TSectionRead result;
  result.Page = currentPage;
  result.Metric = IsMetric(s);
  std::string file = path;
  if (!IsPlainExistingFile(file)) {
    file = std::filesystem::path(path).filename().string();
    if (!IsPlainExistingFile(file)) return result;
  }
  if (kind == TStructureKind::Trapezoidal && DebugOn(0)) ReportTiming(false, "ReadProjectData");

  TIniFile ini;
  try {
    ini = LoadIniFile(file);
  } catch (const ZvrError& error) {
    ReportError(error, TMsgType::Error, "ReadProjectData", "Read Project File", true);
    result.Outcome = TSectionOutcome::Failed;
    result.Message = error.what();
    return result;
  }
  return ReadProjectSection(s, kind, ini, file, currentPage);
}

TSectionRead ReadProjectSection(TStructure& s, TStructureKind kind, const TIniFile& ini,
                                const std::string& file, int currentPage) {
  TSectionRead result;
  result.Page = currentPage;
  result.Metric = IsMetric(s);
  const std::string_view section = ProjectSectionName(kind);
  const auto keys = ProjectKeys(kind);

  // A section may hold only the coefficient dialog's keys, written before this structure
  // ever wrote its own: that is no data of this structure, and no error.
  bool ownKeys = false;
  for (const auto& key : keys) ownKeys = ownKeys || FindIniValue(ini, section, key.Key);
  if (ownKeys) {
    for (const auto& key : keys) {
      const std::string text = FindIniValue(ini, section, key.Key).value_or("");
      double value = 0;
      if (TryStrToReal(text, value)) {
        s.Inputs[static_cast<std::size_t>(key.Slot)].Value = value;
        result.Texts[static_cast<std::size_t>(key.Slot)] = text;
        continue;
      }
      // One box that says where: the conversion's own message names neither file nor key.
      result.Outcome = TSectionOutcome::Failed;
      result.FailedKey = std::string(key.Key);
      result.Message = NotARealMessage(text);
      ReportError(result.Message, TMsgType::Error, "StrToReal",
                  "String to Real(" + QuotedValue(text) + ")", false);
      ReportError(SectionReadError(file, kind, result), TMsgType::Error, "ReadProjectData",
                  "Read Project File", true);
      return result;
    }
    result.HadValues = true;
  }

  const int method = ReadIniInteger(ini, section, kMethodKey, currentPage);
  if (method >= 0 && method < PageCount(kind)) result.Page = method;
  result.Metric =
      ReadIniString(ini, section, kUnitsOfMeasurementKey, UnitsName(IsMetric(s))) != "English";
  result.Outcome = TSectionOutcome::Read;
  return result;
}

TUnitSystem SectionUnits(const TIniFile& ini, TStructureKind kind, TUnitSystem current) {
  return UnitSystem(ReadIniString(ini, ProjectSectionName(kind), kUnitsOfMeasurementKey,
                                  UnitsName(IsMetric(current))) != "English");
}

int SectionPage(const TIniFile& ini, TStructureKind kind, int fallback) {
  return ReadIniInteger(ini, ProjectSectionName(kind), kMethodKey, fallback);
}

void WriteProjectSection(TIniFile& ini, const TStructure& s, TStructureKind kind, int page) {
  const std::string_view section = ProjectSectionName(kind);
  for (const auto& key : ProjectKeys(kind))
    WriteIniString(ini, section, key.Key,
                   ProjectValueText(s.Inputs[static_cast<std::size_t>(key.Slot)].Value));
  WriteIniInteger(ini, section, kMethodKey, page);
  WriteIniString(ini, section, kUnitsOfMeasurementKey, UnitsName(IsMetric(s)));
}

void WriteProjectData(const TStructure& s, TStructureKind kind, int page,
                      const std::string& path) {
  if (!HasNoWildcard(path)) return;
  UpdateIniFile(path, [&](TIniFile& ini) { WriteProjectSection(ini, s, kind, page); });
}

}  // namespace zvr
