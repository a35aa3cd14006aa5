// The session operations over the record and the activation routines.
#include "session/session.h"

#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "foundation/errors.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "inputs/channel_ranges.h"
#include "inputs/culvert_ranges.h"
#include "inputs/input_range.h"
#include "inputs/structure_kinds.h"

namespace zvr {

namespace {

void Notify(const TSession& session, const TSessionChange& change) {
  if (session.OnChange) session.OnChange(change);
}

const TFieldLayout& FieldOf(const TSession& session, int slot) {
  const TFieldLayout* field = StructureLayout(session.Kind).FieldOf(session.Page, slot);
  if (field == nullptr)
    throw ZvrError("page " + std::to_string(session.Page) + " has no field of slot " +
                   std::to_string(slot));
  return *field;
}

// The window's exit rule of slot on page: the slot whose bounds (and value) follow it,
// or 0.
int ApplyExitRule(TStructure& s, TStructureKind kind, int page, int slot) {
  const int dp = s.DecimalPlaces;
  switch (kind) {
    case TStructureKind::Trapezoidal:
      if (slot == trap::kLeftSlope || slot == trap::kRightSlope) {
        TrapSideSlopeRule(s, dp);
        return trap::kBottomWidth;
      }
      if (slot == trap::kFlowLine && page == kProfilePage) {
        TrapFlowLineRule(s, dp);
        return trap::kWaterSurface;
      }
      return 0;
    case TStructureKind::Circular:
      if (page != kProfilePage || (slot != circ::kFlowLine && slot != circ::kDiameter)) return 0;
      CircWaterSurfaceRule(s, dp);
      return circ::kWaterSurface;
    case TStructureKind::Pipe:
    case TStructureKind::Box: {
      const bool isPipe = kind == TStructureKind::Pipe;
      if (slot == (isPipe ? pipe::kChart : box::kChart)) {
        CulvertChartRule(s, kind);
        return isPipe ? pipe::kScale : box::kScale;
      }
      if (slot == (isPipe ? pipe::kDownstreamInvert : box::kDownstreamInvert)) {
        CulvertDownstreamInvertRule(s, kind, dp);
        return isPipe ? pipe::kUpstreamInvert : box::kUpstreamInvert;
      }
      return 0;
    }
  }
  return 0;
}

}  // namespace

void StartSession(TSession& session, TStructureKind kind, TUnitSystem units, int decimals) {
  session.Kind = kind;
  session.Page = 0;
  session.Record = {};
  session.Record.Units = units;
  session.Record.DecimalPlaces = decimals;
  session.CancelRequested = false;
  session.RangeText.clear();
  InitStructureFields(session.Record, kind);
}

namespace {
// Activation once the section was read: when no section value could be read, the defaults
// (and whatever was read before a failure) are computed, so that what is shown is what
// the record holds.
TSectionRead Activated(TSession& session, const TSectionRead& read) {
  if (read.Outcome != TSectionOutcome::Read) {
    session.Record.RecomputeNeeded = true;
    UpdateDecimalPlaces(session.Record, session.Kind, session.Page);
  }
  Notify(session, {{}, true, true});
  return read;
}
}  // namespace

TSectionRead ActivateSession(TSession& session, const std::string& projectPath) {
  InitStructureFields(session.Record, session.Kind);
  return Activated(session,
                   ReadProjectData(session.Record, session.Kind, projectPath, session.Page));
}

TSectionRead ActivateSession(TSession& session, const TIniFile& project, const std::string& path) {
  InitStructureFields(session.Record, session.Kind);
  return Activated(session,
                   ReadProjectData(session.Record, session.Kind, project, path, session.Page));
}

TInputOutcome ReadInput(const TSession& session, int slot, std::string_view text, double& value) {
  FieldOf(session, slot);
  const TDataField& in = session.Record.Inputs[static_cast<std::size_t>(slot)];
  if (!TryStrToReal(text, value)) return TInputOutcome::NotANumber;
  if (!WithinRange(value, in.Lower, in.Upper)) return TInputOutcome::OutOfRange;
  return TInputOutcome::Stored;
}

void StoreInput(TSession& session, int slot, double value) {
  const TFieldLayout& field = FieldOf(session, slot);
  // The value the field shows, so that what is computed is what is on the screen.
  TryStrToReal(FormatFixed(value, DecimalsFor(field.decimals, session.Record.DecimalPlaces)),
               value);
  session.Record.Inputs[static_cast<std::size_t>(slot)].Value = value;
  TSessionChange change;
  change.Slots.push_back(slot);
  if (const int follower = ApplyInputRule(session, slot)) change.Slots.push_back(follower);
  if (session.AutoCompute) {
    ComputeStructurePage(session.Record, session.Kind, session.Page);
    change.Computed = true;
  } else {
    session.Record.RecomputeNeeded = true;
  }
  Notify(session, change);
}

TInputOutcome SetInput(TSession& session, int slot, std::string_view text) {
  double value = 0;
  const TInputOutcome outcome = ReadInput(session, slot, text, value);
  if (outcome == TInputOutcome::Stored) StoreInput(session, slot, value);
  return outcome;
}

int ApplyInputRule(TSession& session, int slot) {
  return ApplyExitRule(session.Record, session.Kind, session.Page, slot);
}

void EnterInput(TSession& session, int slot) {
  session.RangeText.clear();
  const TFieldLayout* field = StructureLayout(session.Kind).FieldOf(session.Page, slot);
  if (field == nullptr) return;
  const TDataField& in = session.Record.Inputs[static_cast<std::size_t>(slot)];
  TInputRange range;
  range.Lower = in.Lower;
  range.Upper = in.Upper;
  range.Decimals = DecimalsFor(field->decimals, session.Record.DecimalPlaces);
  session.RangeText = RangeText(range);
}

void LeaveInput(TSession& session) { session.RangeText.clear(); }

void Compute(TSession& session, int page) {
  session.Page = page;
  ComputeStructurePage(session.Record, session.Kind, session.Page);
  Notify(session, {{}, false, true});
}

// The range update may move any input's bounds and value: the notice says so.
void ChangePage(TSession& session, int page) {
  UpdateInputRanges(session.Record, session.Kind);
  session.Page = page;
  ComputeStructurePage(session.Record, session.Kind, session.Page);
  Notify(session, {{}, true, true});
}

void ComputeIfStale(TSession& session) {
  if (session.Record.RecomputeNeeded) Compute(session, session.Page);
}

TSessionReport Report(const TSession& session, int page) {
  TStructure s = session.Record;
  TSessionReport report;
  if (IsChannel(session.Kind)) {
    UpdateChannelPage(s, session.Kind, page);
    report.Lines = ChannelReportLines(s, session.Kind, page);
  } else {
    UpdateCulvertPage(s, session.Kind, false);
    CulvertReportLines(s, session.Kind, report.Lines);
  }
  report.Notes = s.ComputationNotes;
  return report;
}

TPageTable Table(const TSession& session) {
  return CollectPageTable(session.Record, session.Kind, session.Page);
}

void SetUnitsAndDecimals(TSession& session, TUnitSystem units, int decimals) {
  TStructure& s = session.Record;
  if (units == s.Units && decimals == s.DecimalPlaces) return;
  if (units != s.Units) {
    s.RecomputeNeeded = false;
    s.Units = units;
    ChangeStructureUnits(s, session.Kind);
  }
  if (decimals != s.DecimalPlaces) {
    s.RecomputeNeeded = false;
    s.DecimalPlaces = decimals;
    UpdateDecimalPlaces(s, session.Kind, session.Page);
  }
  ComputeStructurePage(session.Record, session.Kind, session.Page);
  Notify(session, {{}, true, true});
}

void ResetSession(TSession& session) {
  ResetStructureData(session.Record, session.Kind, session.Page);
  Notify(session, {{}, true, true});
}

}  // namespace zvr
