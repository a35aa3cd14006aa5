// The three-way merge of a project: as read, as changed here, and as on disk now.
#include "files/project_changes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "foundation/settings.h"
#include "foundation/structure.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/activation.h"

namespace zvr {

namespace {

constexpr std::array<TStructureKind, 4> kKinds{TStructureKind::Trapezoidal,
                                               TStructureKind::Circular, TStructureKind::Box,
                                               TStructureKind::Pipe};

constexpr std::string_view kMethodKey = "COMPUTATION.METHOD";
constexpr std::string_view kUnitsKey = "OPTIONS.UNITSOFMEASUREMENT";

// Values are written with seven decimals; one written in the other unit system carries
// that rounding times the factor into this one (7.2859245 cu m/s is 257.3 cfs within
// 2e-6), scale > 1 then.
bool SameNumber(double x, double y, double scale = 1) {
  return std::fabs(x - y) <= 1e-7 * scale + 1e-12 * std::max(std::fabs(x), std::fabs(y));
}

// One key=value line: its names as the file writes them, its value.
struct TEntry {
  std::string Section, Key, Value;
};

// The file's keys by section and key in upper case (names match without regard to case),
// the first of each; the header sections are the program's, not the project's.
struct TKeys {
  std::vector<TEntry> Entries;  // in file order
  std::map<std::pair<std::string, std::string>, std::size_t> Index;

  const TEntry* Find(const std::string& section, const std::string& key) const {
    const auto at = Index.find({section, key});
    return at == Index.end() ? nullptr : &Entries[at->second];
  }
  std::optional<std::string> Value(const std::string& section, const std::string& key) const {
    const TEntry* e = Find(section, key);
    return e ? std::optional<std::string>(e->Value) : std::nullopt;
  }
};

TKeys KeysOf(const std::string& path) {
  TKeys keys;
  if (!IsPlainExistingFile(path)) return keys;
  const TIniFile ini = LoadIniFile(path);
  std::string section, upperSection;
  for (const auto& line : ini.Lines) {
    const std::string text = Trim(line.Text);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      const auto close = text.find(']');
      if (close == std::string::npos) continue;
      section = Trim(text.substr(1, close - 1));
      upperSection = UpperCase(section);
      continue;
    }
    const auto equals = text.find('=');
    if (equals == std::string::npos || upperSection.empty() || upperSection == "COMPANY" ||
        upperSection == "PROGRAM")
      continue;
    TEntry entry{section, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
    const auto name = std::make_pair(upperSection, UpperCase(entry.Key));
    if (keys.Index.emplace(name, keys.Entries.size()).second) keys.Entries.push_back(std::move(entry));
  }
  return keys;
}

// The kind's inputs as the program would take them from the file, in the program's unit
// system (converted tells whether the section was in the other one); the field set's
// defaults where the file has no section. False when a value does not convert. Nothing
// is reported: a comparison is no reading of the project.
bool LoadStructure(const TProgramSettings& program, TStructure& s, TStructureKind kind,
                   const TKeys& keys, bool& converted) {
  converted = false;
  s.Units = UnitSystem(program.IsMetric());
  s.DecimalPlaces = program.DecimalPlaces;
  InitStructureFields(s, kind);
  const std::string section = UpperCase(std::string(ProjectSectionName(kind)));
  bool own = false;
  for (const auto& key : ProjectKeys(kind)) own = own || keys.Find(section, UpperCase(std::string(key.Key)));
  if (!own) return true;
  for (const auto& key : ProjectKeys(kind)) {
    const auto text = keys.Value(section, UpperCase(std::string(key.Key)));
    double value = 0;
    if (!text || !TryStrToReal(*text, value)) return false;
    s.Inputs[static_cast<std::size_t>(key.Slot)].Value = value;
  }
  const auto units = keys.Value(section, std::string(kUnitsKey));
  const bool metric = units ? *units != "English" : program.IsMetric();
  converted = metric != program.IsMetric();
  if (converted) ChangeStructureUnits(s, kind);
  return true;
}

bool SameInputs(const TProgramSettings& program, TStructureKind kind, const TKeys& a,
                const TKeys& b) {
  TStructure first, second;
  bool converted[2] = {false, false};
  if (!LoadStructure(program, first, kind, a, converted[0]) ||
      !LoadStructure(program, second, kind, b, converted[1])) {
    // A section that cannot be read is the same only as the same text.
    const std::string section = UpperCase(std::string(ProjectSectionName(kind)));
    for (const auto& key : ProjectKeys(kind)) {
      const std::string name = UpperCase(std::string(key.Key));
      if (a.Value(section, name) != b.Value(section, name)) return false;
    }
    return a.Value(section, std::string(kUnitsKey)) == b.Value(section, std::string(kUnitsKey));
  }
  for (const auto& key : ProjectKeys(kind)) {
    const auto slot = static_cast<std::size_t>(key.Slot);
    const double scale =
        converted[0] || converted[1]
            ? std::max(1.0, UnitFactor(first.Inputs[slot].Kind, program.IsMetric()))
            : 1.0;
    if (!SameNumber(first.Inputs[slot].Value, second.Inputs[slot].Value, scale)) return false;
  }
  return true;
}

// Two values of one key, a missing key counting as a value of its own.
bool SameValue(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  double x = 0, y = 0;
  if (TryStrToReal(*a, x) && TryStrToReal(*b, y)) return SameNumber(x, y);
  return *a == *b;
}

std::optional<TStructureKind> KindOfSection(const std::string& upperSection) {
  for (TStructureKind kind : kKinds)
    if (UpperCase(std::string(ProjectSectionName(kind))) == upperSection) return kind;
  return std::nullopt;
}

// An input key of the kind, or its units key: they are merged together.
bool OwnKey(TStructureKind kind, const std::string& upperKey) {
  if (upperKey == kUnitsKey) return true;
  for (const auto& k : ProjectKeys(kind))
    if (UpperCase(std::string(k.Key)) == upperKey) return true;
  return false;
}

// Where the user looked, not what the user designed: the page and the structure shown.
bool ShownKey(const std::string& upperSection, const std::string& upperKey) {
  if (KindOfSection(upperSection)) return upperKey == kMethodKey;
  return upperSection == UpperCase(kProjectSection) && upperKey == UpperCase(kSavedLastKey);
}

bool HasOwnKeys(const TKeys& keys, TStructureKind kind) {
  const std::string section = UpperCase(std::string(ProjectSectionName(kind)));
  for (const auto& k : ProjectKeys(kind))
    if (keys.Find(section, UpperCase(std::string(k.Key)))) return true;
  return false;
}

// Any key but the inputs, their units and what was shown differs between the two.
bool OtherKeysDiffer(const TKeys& a, const TKeys& b) {
  auto differs = [](const TKeys& from, const TKeys& to) {
    for (const auto& [name, index] : from.Index) {
      const auto kind = KindOfSection(name.first);
      if ((kind && OwnKey(*kind, name.second)) || ShownKey(name.first, name.second)) continue;
      if (!SameValue(from.Entries[index].Value, to.Value(name.first, name.second))) return true;
    }
    return false;
  };
  return differs(a, b) || differs(b, a);
}

}  // namespace

bool SameStructureInputs(const TProgramSettings& program, TStructureKind kind, const std::string& a,
                         const std::string& b) {
  return SameInputs(program, kind, KeysOf(a), KeysOf(b));
}

TProjectMerge MergeProjectChanges(const TProgramSettings& program, const std::string& basePath,
                                  const std::string& workingPath, const std::string& diskPath,
                                  bool saving) {
  TProjectMerge merge;
  const TKeys base = KeysOf(basePath), working = KeysOf(workingPath), disk = KeysOf(diskPath);
  TIniFile out = IsPlainExistingFile(diskPath) ? LoadIniFile(diskPath) : TIniFile{};
  auto put = [&](const TEntry& e) {
    WriteIniString(out, e.Section, e.Key, e.Value);
    merge.Applied = true;
  };

  for (TStructureKind kind : kKinds) {
    if (!SameInputs(program, kind, base, disk)) merge.TheirsChanged = true;
    if (SameInputs(program, kind, base, working)) continue;
    merge.OursChanged = true;
    const std::string section = UpperCase(std::string(ProjectSectionName(kind)));
    const auto units = std::string(kUnitsKey);
    // Key by key while the three agree on the unit system; else the section whole.
    const bool byKey = HasOwnKeys(base, kind) && HasOwnKeys(disk, kind) &&
                       SameValue(base.Value(section, units), working.Value(section, units)) &&
                       SameValue(disk.Value(section, units), working.Value(section, units));
    for (const TEntry& e : working.Entries) {
      const std::string key = UpperCase(e.Key);
      if (UpperCase(e.Section) != section || !OwnKey(kind, key)) continue;
      if (!byKey || !SameValue(base.Value(section, key), e.Value)) put(e);
    }
  }
  if (OtherKeysDiffer(base, disk)) merge.TheirsChanged = true;
  // What was shown, where the file as read did not say: every save writes it (the
  // structure saved last, the page of a structure first shown), so alone it is no change
  // of this run's. It goes with one, or with Save Project, never by itself into a file
  // only looked at.
  std::vector<const TEntry*> shownWithChanges;
  for (const TEntry& e : working.Entries) {
    const std::string section = UpperCase(e.Section), key = UpperCase(e.Key);
    const auto kind = KindOfSection(section);
    if (kind && OwnKey(*kind, key)) continue;
    const auto read = base.Value(section, key);
    if (SameValue(read, e.Value)) continue;
    if (ShownKey(section, key)) {
      // Only where no other run changed it since.
      if (!SameValue(read, disk.Value(section, key))) continue;
      if (read)
        put(e);
      else
        shownWithChanges.push_back(&e);
      continue;
    }
    merge.OursChanged = true;
    put(e);
  }
  if (merge.Applied || saving)
    for (const TEntry* e : shownWithChanges) put(*e);

  bool header = false;
  for (const auto& line : out.Lines) header = header || line.Text == "[Company]";
  merge.Text = IniText(out);
  if (!header) {
    const std::string& end = out.LineEnd;
    merge.Text = "[Company]" + end + "Name=" + Trim(kPublisherName) + end + "[Program]" + end +
                 "Title=" + Trim(kProgramName) + end + "Version=" + std::string(kProgramVersion) +
                 end + merge.Text;
  }
  return merge;
}

}  // namespace zvr
