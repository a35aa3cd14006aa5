// What the structure windows do to the record, without any window.
#include "inputs/activation.h"

#include <span>

#include "channels/channel_fields.h"
#include "channels/channel_page.h"
#include "culverts/culvert_fields.h"
#include "culverts/culvert_page.h"
#include "foundation/input_slots.h"

namespace zvr {

namespace {

// Input slots the kind uses.
std::size_t SlotCount(TStructureKind kind) { return InputSlots(kind).size(); }

// The culverts' lower-bound step, which UpdateDecimalPlaces and ChangeUnits run: the
// field set's lower bounds again (several follow dp, the pipe's upstream invert follows
// the downstream one). A channel has none.
void CulvertLowerBoundStep(TStructure& s, TStructureKind kind, int dp, bool metric) {
  if (!IsChannel(kind)) SetFieldLowerBounds(s, kind, dp, metric);
}

// The bounds that depend on dp or on other inputs, as the range update sets them.
void SetDependentBounds(TStructure& s, TStructureKind kind, int dp, bool metric) {
  DeriveRangeBounds(s, kind, dp, metric);
}

// How far a clamp raises the values below their lower bounds.
enum class TRaise {
  All,           // to every lower bound (unit switch, Reset Data)
  ButDependent,  // to the others, and a dependent one only to its floor (reading)
};

// Derives the dependent bounds from the values, then lowers every value above its upper
// bound and raises every value below its lower bound as raise says. Twice: a dependent
// bound must come from a value already within its own bounds (a flow line lowered to its
// upper bound carries the water surface's bounds down with it, a chart lowered to 13
// gives the scale its bound). A lower bound that comes from another input is the
// computations' to handle when reading (a low water surface starts at critical depth
// with its warning, a box may slope either way, a bottom width of 0 is a triangle): such
// a value is raised only to the slot's floor, below which no other input can make it valid.
void ClampIntoBounds(TStructure& s, TStructureKind kind, TRaise raise, int dp, bool metric) {
  for (int pass = 0; pass < 2; ++pass) {
    CulvertLowerBoundStep(s, kind, dp, metric);
    SetDependentBounds(s, kind, dp, metric);
    for (const TInputSlot& input : InputSlots(kind)) {
      TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
      double lower = field.Lower;
      if (raise == TRaise::ButDependent && input.floor) lower = *input.floor;
      if (field.Value < lower) field.Value = lower;
      if (field.Value > field.Upper) field.Value = field.Upper;
    }
  }
}

TUnitConversion& LastConversion(TStructure& s, TStructureKind kind) {
  return s.LastConversions[static_cast<std::size_t>(kind)];
}

// Converts the values into the program's unit system, then clamps them into bounds
// derived from the converted values. Clamping first would hold a converted value against
// bounds derived from values of the other system (a water surface in metres against a
// flow line in feet). A value that the kind's last conversion, the other way, gave comes
// back as the value it started from: a bound of the other system may have moved it, and
// the factor would not undo that (0.01 cfs raised to 0.01 cu m/s came back as 0.35 cfs).
// Values compare as the project file writes them, so a section written in between counts.
void ConvertValues(TStructure& s, TStructureKind kind) {
  const TUnitConversion& last = LastConversion(s, kind);
  const bool back = last.Done && last.ToMetric != IsMetric(s);
  for (std::size_t k = 1; k <= SlotCount(kind); ++k) {
    TDataField& field = s.Inputs[k];
    if (back && ProjectValueText(field.Value) == ProjectValueText(last.To[k]))
      field.Value = last.From[k];
    else
      field.Value *= UnitFactor(field.Kind, IsMetric(s));
  }
}

void ConvertIntoBounds(TStructure& s, TStructureKind kind, TRaise raise, int dp, bool metric) {
  ConvertValues(s, kind);
  ClampIntoBounds(s, kind, raise, dp, metric);
}

Slots<double, kInputSlots> InputValues(const TStructure& s) {
  Slots<double, kInputSlots> values;
  for (std::size_t k = 1; k <= kInputSlots; ++k) values[k] = s.Inputs[k].Value;
  return values;
}

// Keeps from and the values now in the record as the kind's last conversion, into the
// program's unit system.
void RememberConversion(TStructure& s, TStructureKind kind,
                        const Slots<double, kInputSlots>& from) {
  LastConversion(s, kind) = {true, IsMetric(s) != 0, from, InputValues(s)};
}

// The values the clamps changed, as the file would keep them: a change within its seven
// decimals (a bound that the file's rounding crosses) is none.
void NoteChangedValues(const TStructure& s, TStructureKind kind,
                       const Slots<double, kInputSlots>& converted, TSectionRead& read) {
  for (const TProjectKey& key : ProjectKeys(kind)) {
    const auto slot = static_cast<std::size_t>(key.Slot);
    const TDataField& field = s.Inputs[slot];
    if (ProjectValueText(field.Value) == ProjectValueText(converted[slot])) continue;
    read.Changed.push_back({std::string(key.Key), read.Texts[slot],
                            ConvertUnitLabel(field.UnitLabel, read.Metric), field.Value,
                            ConvertUnitLabel(field.UnitLabel, IsMetric(s)), ""});
  }
}

}  // namespace

void InitStructureFields(TStructure& s, TStructureKind kind) {
  switch (kind) {
    case TStructureKind::Trapezoidal: InitTrapFields(s); return;
    case TStructureKind::Circular: InitCircFields(s); return;
    case TStructureKind::Box: InitBoxFields(s); return;
    case TStructureKind::Pipe: InitPipeFields(s); return;
  }
}

void UpdateInputRanges(TStructure& s, TStructureKind kind) {
  const int dp = s.DecimalPlaces;
  SetDependentBounds(s, kind, dp, IsMetric(s));
  if (dp != 2) return;
  for (const TInputSlot& input : InputSlots(kind)) {
    if (input.clamp == TRangeClamp::None) continue;
    TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
    if (field.Value < field.Lower) field.Value = field.Lower;
    if (input.clamp == TRangeClamp::Both && field.Value > field.Upper) field.Value = field.Upper;
  }
}

void UpdateDecimalPlaces(TStructure& s, TStructureKind kind, int page,
                         const TPageCompute& compute) {
  CulvertLowerBoundStep(s, kind, s.DecimalPlaces, IsMetric(s));
  UpdateInputRanges(s, kind);
  if (!s.RecomputeNeeded) return;
  if (compute)
    compute(page);
  else
    ComputeStructurePage(s, kind, page);
}

void ComputeStructurePage(TStructure& s, TStructureKind kind, int page) {
  if (IsChannel(kind))
    UpdateChannelPage(s, kind, page);
  else
    UpdateCulvertPage(s, kind, true);
}

namespace {
// Reading's conversion and clamps of the values read into the record; gives the values
// as converted, before the clamps. No field accepts a value outside its bounds, at either
// number of decimals: a count above them would ask for rows beyond the result table, a
// length of -1E+308 would reach the reports.
Slots<double, kInputSlots> ConvertAndClampRead(TStructure& s, TStructureKind kind, bool convert) {
  if (convert) ConvertValues(s, kind);
  const Slots<double, kInputSlots> converted = InputValues(s);
  ClampIntoBounds(s, kind, TRaise::ButDependent, s.DecimalPlaces, IsMetric(s));
  return converted;
}

// ReadProjectData after the section was read into the record.
TSectionRead TakeSection(TStructure& s, TStructureKind kind, TSectionRead result, int& page,
                         const TPageCompute& compute) {
  if (result.Outcome != TSectionOutcome::Read) return result;
  page = result.Page;
  const bool convert = result.HadValues && result.Metric != IsMetric(s);
  const Slots<double, kInputSlots> read = InputValues(s);
  const Slots<double, kInputSlots> converted = ConvertAndClampRead(s, kind, convert);
  s.RecomputeNeeded = true;
  UpdateDecimalPlaces(s, kind, page, compute);
  if (convert) RememberConversion(s, kind, read);
  if (result.HadValues) NoteChangedValues(s, kind, converted, result);
  return result;
}
}  // namespace

TSectionRead ReadProjectData(TStructure& s, TStructureKind kind, const std::string& path,
                             int& page, const TPageCompute& compute) {
  return TakeSection(s, kind, ReadProjectSection(s, kind, path, page), page, compute);
}

TSectionRead ReadProjectData(TStructure& s, TStructureKind kind, const TIniFile& project,
                             const std::string& path, int& page, const TPageCompute& compute) {
  return TakeSection(s, kind, ReadProjectSection(s, kind, project, path, page), page, compute);
}

TSectionRead ActivateStructure(TStructure& s, TStructureKind kind, const std::string& path,
                               int& page) {
  InitStructureFields(s, kind);
  return ReadProjectData(s, kind, path, page);
}

void TakeSectionValues(TStructure& s, TStructureKind kind, TUnitSystem section) {
  const bool convert = IsMetric(section) != IsMetric(s);
  const Slots<double, kInputSlots> read = InputValues(s);
  ConvertAndClampRead(s, kind, convert);
  CulvertLowerBoundStep(s, kind, s.DecimalPlaces, IsMetric(s));
  UpdateInputRanges(s, kind);
  if (convert) RememberConversion(s, kind, read);
}

void ChangeStructureUnits(TStructure& s, TStructureKind kind) {
  const Slots<double, kInputSlots> before = InputValues(s);
  ConvertIntoBounds(s, kind, TRaise::All, s.DecimalPlaces, IsMetric(s));
  UpdateInputRanges(s, kind);
  RememberConversion(s, kind, before);
}

void ResetStructureData(TStructure& s, TStructureKind kind, int page) {
  SetDefaults(s, kind);
  LastConversion(s, kind) = {};  // fresh values: nothing to return to
  if (IsMetric(s)) ConvertIntoBounds(s, kind, TRaise::All, s.DecimalPlaces, true);
  s.RecomputeNeeded = true;
  UpdateDecimalPlaces(s, kind, page);
}

}  // namespace zvr
