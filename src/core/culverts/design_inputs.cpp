// The design page's inputs: their values as numbers and text, parsing, conversion and keys.
#include "culverts/design_inputs.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/project_sections.h"
#include "foundation/text.h"
#include "inputs/input_range.h"

namespace zvr {

namespace {
double EnglishToMetric(TDesignUnit unit) {
  switch (unit) {
    case TDesignUnit::None: return 1;
    case TDesignUnit::Length: return kMetresPerFoot;
    case TDesignUnit::WeirCoefficient: return std::sqrt(kMetresPerFoot);
    case TDesignUnit::Flow: return UnitFactor(TUnitKind::Volume, true);
  }
  return 1;
}

// A value of the unit from one unit system into the other.
double ConvertDesignValue(TDesignUnit unit, double value, TUnitSystem from, TUnitSystem to) {
  if (from == to) return value;
  const double factor = EnglishToMetric(unit);
  return IsMetric(to) ? value * factor : value / factor;
}

// The index of the record's choice that text names, in any case; none for no choice.
std::optional<double> ChoiceIndex(const TDesignInputRecord& record, std::string_view text) {
  for (std::size_t i = 0; i < record.choices.size(); ++i)
    if (SameText(record.choices[i], text)) return static_cast<double>(i);
  return std::nullopt;
}

TDesignInputs Defaults(TUnitSystem units) {
  TDesignInputs inputs;
  for (const TDesignInputRecord& record : kDesignInputs)
    SetDesignValue(inputs, record.input,
                   record.emptyAllowed ? std::nullopt : std::optional<double>(record.value));
  ConvertDesignInputs(inputs, TUnitSystem::English, units);
  return inputs;
}
}  // namespace

const TDesignInputRecord& DesignInputRecord(TDesignInput input) {
  return kDesignInputs[static_cast<std::size_t>(input)];
}

std::string DesignUnitLabel(const TDesignInputRecord& record, TUnitSystem units) {
  const bool metric = IsMetric(units);
  switch (record.unit) {
    case TDesignUnit::None: return "";
    case TDesignUnit::Length: return metric ? "m" : "ft";
    case TDesignUnit::WeirCoefficient: return metric ? "m^0.5/s" : "ft^0.5/s";
    case TDesignUnit::Flow: return ConvertUnitLabel("cfs", metric);
  }
  return "";
}

int DesignInputDecimals(const TDesignInputRecord& record, int dp) {
  return DecimalsFor(record.decimals, dp);
}

std::optional<double> DesignValue(const TDesignInputs& inputs, TDesignInput input) {
  switch (input) {
    case TDesignInput::Barrels: return inputs.Barrels;
    case TDesignInput::AllowableHeadwater: return inputs.AllowableHeadwater;
    case TDesignInput::RoadCrestElevation: return inputs.RoadCrestElevation;
    case TDesignInput::RoadCrestLength: return inputs.RoadCrestLength;
    case TDesignInput::RoadSurface: return static_cast<double>(inputs.RoadSurface);
    case TDesignInput::WeirCoefficient: return inputs.WeirCoefficient;
    case TDesignInput::TailwaterSource: return static_cast<double>(inputs.TailwaterSource);
    case TDesignInput::InletCoefficients: return static_cast<double>(inputs.InletCoefficients);
    case TDesignInput::DesignFlow: return inputs.DesignFlow;
  }
  return std::nullopt;
}

void SetDesignValue(TDesignInputs& inputs, TDesignInput input, std::optional<double> value) {
  const TDesignInputRecord& record = DesignInputRecord(input);
  if (!value && !record.emptyAllowed)
    throw ZvrError(std::string(record.key) + " must have a value");
  const double v = value.value_or(0);
  const int index = static_cast<int>(std::lround(v));
  switch (input) {
    case TDesignInput::Barrels: inputs.Barrels = index; return;
    case TDesignInput::AllowableHeadwater: inputs.AllowableHeadwater = value; return;
    case TDesignInput::RoadCrestElevation: inputs.RoadCrestElevation = value; return;
    case TDesignInput::RoadCrestLength: inputs.RoadCrestLength = v; return;
    case TDesignInput::RoadSurface: inputs.RoadSurface = static_cast<TRoadSurface>(index); return;
    case TDesignInput::WeirCoefficient: inputs.WeirCoefficient = v; return;
    case TDesignInput::TailwaterSource:
      inputs.TailwaterSource = static_cast<TTailwaterSource>(index);
      return;
    case TDesignInput::InletCoefficients:
      inputs.InletCoefficients = static_cast<TInletCoefficientSource>(index);
      return;
    case TDesignInput::DesignFlow: inputs.DesignFlow = value; return;
  }
}

std::string DesignInputText(const TDesignInputs& inputs, TDesignInput input, int dp) {
  const TDesignInputRecord& record = DesignInputRecord(input);
  const std::optional<double> value = DesignValue(inputs, input);
  if (!value) return "";
  if (!record.choices.empty()) return std::string(record.choices[static_cast<std::size_t>(*value)]);
  return FormatFixed(*value, DesignInputDecimals(record, dp));
}

TInputOutcome ParseDesignInput(TDesignInputs& inputs, TDesignInput input, std::string_view typed,
                               int dp) {
  const TDesignInputRecord& record = DesignInputRecord(input);
  const std::string text = Trim(typed);
  if (text.empty()) {
    if (!record.emptyAllowed) return TInputOutcome::NotANumber;
    SetDesignValue(inputs, input, std::nullopt);
    return TInputOutcome::Stored;
  }
  if (!record.choices.empty()) {
    const std::optional<double> choice = ChoiceIndex(record, text);
    if (!choice) return TInputOutcome::NotANumber;
    SetDesignValue(inputs, input, choice);
    return TInputOutcome::Stored;
  }
  double value = 0;
  if (!TryStrToReal(text, value)) return TInputOutcome::NotANumber;
  if (!WithinRange(value, record.lower, record.upper)) return TInputOutcome::OutOfRange;
  // The value the field shows, so that what is computed is what is on the screen.
  TryStrToReal(FormatFixed(value, DesignInputDecimals(record, dp)), value);
  SetDesignValue(inputs, input, value);
  return TInputOutcome::Stored;
}

void ConvertDesignInputs(TDesignInputs& inputs, TUnitSystem from, TUnitSystem to) {
  if (from == to) return;
  for (const TDesignInputRecord& record : kDesignInputs) {
    if (record.unit == TDesignUnit::None) continue;
    const std::optional<double> value = DesignValue(inputs, record.input);
    if (!value) continue;
    // The bounds are the same figures in both systems: a value converted past one is
    // brought back to it, as an input's is on a change of units.
    const double converted = ConvertDesignValue(record.unit, *value, from, to);
    SetDesignValue(inputs, record.input, std::clamp(converted, record.lower, record.upper));
  }
}

namespace {
// A value text of the file as a number in the section's units (a choice: the index of its
// choice, in any case); none when it does not convert. Full precision: the file's seven
// decimals are kept, not the field's; a count keeps its fraction until it is in bounds.
std::optional<double> StoredDesignValue(const TDesignInputRecord& record, const std::string& text) {
  if (!record.choices.empty()) return ChoiceIndex(record, text);
  double value = 0;
  if (!TryStrToReal(text, value)) return std::nullopt;
  const bool count = record.decimals == TDecimals::Zero;
  TryStrToReal(FormatFixed(value, count ? 7 : DesignInputDecimals(record, 7)), value);
  return value;
}

// What reading took for a value that did not convert: the default, in units.
void TakeDefault(const TDesignInputs& inputs, const TDesignInputRecord& record, TUnitSystem units,
                 TChangedValue& change) {
  const std::optional<double> value = DesignValue(inputs, record.input);
  if (!value)
    change.UsedText = "none";
  else if (!record.choices.empty())
    change.UsedText = DesignInputText(inputs, record.input, 0);
  else {
    change.Used = *value;
    change.UsedUnit = DesignUnitLabel(record, units);
  }
}
}  // namespace

TDesignRead ReadDesignKeys(const TIniFile& project, TStructureKind kind, TUnitSystem units) {
  const std::string_view section = ProjectSectionName(kind);
  const TUnitSystem stored = SectionUnits(project, kind, units);
  TDesignRead read{Defaults(units), {}};
  for (const TDesignInputRecord& record : kDesignInputs) {
    const std::optional<std::string> found = FindIniValue(project, section, record.key);
    if (!found) continue;
    const std::string text = Trim(*found);
    if (text.empty() && record.emptyAllowed) {
      SetDesignValue(read.Inputs, record.input, std::nullopt);
      continue;
    }
    TChangedValue change;
    change.Key = record.key;
    change.Stored = text;
    const std::optional<double> value = StoredDesignValue(record, text);
    if (!value) {
      TakeDefault(read.Inputs, record, units, change);
      read.Changed.push_back(std::move(change));
      continue;
    }
    // Converted, then clamped: the bounds are the same figures in both unit systems, so a
    // value of the other system is held against the bounds of this one.
    const double converted = ConvertDesignValue(record.unit, *value, stored, units);
    double used = std::clamp(converted, record.lower, record.upper);
    if (record.decimals == TDecimals::Zero) used = std::trunc(used);
    SetDesignValue(read.Inputs, record.input, used);
    // As the file would keep it: a change within its seven decimals is none.
    if (ProjectValueText(used) == ProjectValueText(converted)) continue;
    change.StoredUnit = DesignUnitLabel(record, stored);
    change.Used = used;
    change.UsedUnit = DesignUnitLabel(record, units);
    read.Changed.push_back(std::move(change));
  }
  return read;
}

void WriteDesignKeys(TIniFile& project, TStructureKind kind, const TDesignInputs& inputs,
                     TUnitSystem units) {
  const std::string_view section = ProjectSectionName(kind);
  const bool defaults = inputs == Defaults(units);
  for (const TDesignInputRecord& record : kDesignInputs) {
    if (defaults) {
      DeleteIniKey(project, section, record.key);
      continue;
    }
    const std::optional<double> value = DesignValue(inputs, record.input);
    if (!value && !record.emptyKeyWritten) {
      DeleteIniKey(project, section, record.key);
      continue;
    }
    std::string text;
    if (value && !record.choices.empty())
      text = DesignInputText(inputs, record.input, 0);
    else if (value)
      text = ProjectValueText(*value);
    WriteIniString(project, section, record.key, text);
  }
}

}  // namespace zvr
