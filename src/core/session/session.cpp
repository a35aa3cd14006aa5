// The session operations over the record and the activation routines.
#include "session/session.h"

#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "foundation/errors.h"
#include "foundation/settings.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "inputs/channel_ranges.h"
#include "inputs/culvert_ranges.h"
#include "inputs/input_range.h"
#include "inputs/structure_kinds.h"

namespace zvr {

namespace {

// The activation routines still read the unit system, the decimals and the stale flag
// from the program settings: they hold the session's for the length of one call.
template <typename Body>
auto WithSessionSettings(TSession& session, Body body) {
  TProgramSettings& settings = Settings();
  settings.MetricUnits = IsMetric(session.Record) ? 1 : 0;
  settings.DecimalPlaces = session.Record.DecimalPlaces;
  settings.RecomputeNeeded = session.Stale;
  struct TTakeBack {
    TSession& session;
    ~TTakeBack() { session.Stale = Settings().RecomputeNeeded; }
  } takeBack{session};
  return body();
}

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

void ComputePage(TSession& session) {
  WithSessionSettings(session, [&] {
    ComputeStructurePage(session.Record, session.Kind, session.Page);
  });
  session.Stale = false;
}

}  // namespace

void StartSession(TSession& session, TStructureKind kind, TUnitSystem units, int decimals) {
  session.Kind = kind;
  session.Page = 0;
  session.Record = {};
  session.Record.Units = units;
  session.Record.DecimalPlaces = decimals;
  session.Stale = false;
  session.CancelRequested = false;
  session.RangeText.clear();
  WithSessionSettings(session, [&] { InitStructureFields(session.Record, kind); });
}

TSectionRead ActivateSession(TSession& session, const std::string& projectPath) {
  const TSectionRead result = WithSessionSettings(session, [&] {
    InitStructureFields(session.Record, session.Kind);
    return ReadProjectData(session.Record, session.Kind, projectPath, session.Page);
  });
  // No section read: the defaults (and whatever was read before a failure) are computed,
  // so that what is shown is what the record holds.
  if (result.Outcome != TSectionOutcome::Read) {
    session.Stale = true;
    WithSessionSettings(session, [&] {
      UpdateDecimalPlaces(session.Record, session.Kind, session.Page);
    });
  }
  Notify(session, {{}, true, true});
  return result;
}

TInputOutcome SetInput(TSession& session, int slot, std::string_view text) {
  const TFieldLayout& field = FieldOf(session, slot);
  TDataField& in = session.Record.Inputs[static_cast<std::size_t>(slot)];
  double value = 0;
  if (!TryStrToReal(std::string(text), value)) return TInputOutcome::NotANumber;
  if (!WithinRange(value, in.Lower, in.Upper)) return TInputOutcome::OutOfRange;
  // The value the field shows, so that what is computed is what is on the screen.
  TryStrToReal(FormatFixed(value, DecimalsFor(field.decimals, session.Record.DecimalPlaces)),
               value);
  in.Value = value;
  TSessionChange change;
  change.Slots.push_back(slot);
  if (const int follower = ApplyExitRule(session.Record, session.Kind, session.Page, slot))
    change.Slots.push_back(follower);
  if (session.AutoCompute) {
    ComputePage(session);
    change.Computed = true;
  } else {
    session.Stale = true;
  }
  Notify(session, change);
  return TInputOutcome::Stored;
}

void EnterInput(TSession& session, int slot) {
  const TFieldLayout& field = FieldOf(session, slot);
  const TDataField& in = session.Record.Inputs[static_cast<std::size_t>(slot)];
  TInputRange range;
  range.Lower = in.Lower;
  range.Upper = in.Upper;
  range.Decimals = DecimalsFor(field.decimals, session.Record.DecimalPlaces);
  session.RangeText = RangeText(range);
}

void LeaveInput(TSession& session) { session.RangeText.clear(); }

void Compute(TSession& session, int page) {
  session.Page = page;
  ComputePage(session);
  Notify(session, {{}, false, true});
}

void ChangePage(TSession& session, int page) {
  WithSessionSettings(session, [&] { UpdateInputRanges(session.Record, session.Kind); });
  Compute(session, page);
}

void ComputeIfStale(TSession& session) {
  if (session.Stale) Compute(session, session.Page);
}

TSessionReport Report(const TSession& session, int page) {
  TSession copy;
  copy.Kind = session.Kind;
  copy.Page = page;
  copy.Record = session.Record;
  copy.Stale = session.Stale;
  TSessionReport report;
  WithSessionSettings(copy, [&] {
    if (IsChannel(copy.Kind)) {
      UpdateChannelPage(copy.Record, copy.Kind, page);
      report.Lines = ChannelReportLines(copy.Record, copy.Kind, page);
    } else {
      UpdateCulvertPage(copy.Record, copy.Kind, false);
      CulvertReportLines(copy.Record, copy.Kind, report.Lines);
    }
  });
  report.Notes = copy.Record.ComputationNotes;
  return report;
}

TPageTable Table(const TSession& session) {
  return CollectPageTable(session.Record, session.Kind, session.Page);
}

void SetUnitsAndDecimals(TSession& session, TUnitSystem units, int decimals) {
  TStructure& s = session.Record;
  if (units == s.Units && decimals == s.DecimalPlaces) return;
  if (units != s.Units) {
    session.Stale = false;
    s.Units = units;
    WithSessionSettings(session, [&] { ChangeStructureUnits(s, session.Kind); });
  }
  if (decimals != s.DecimalPlaces) {
    session.Stale = false;
    s.DecimalPlaces = decimals;
    WithSessionSettings(session, [&] { UpdateDecimalPlaces(s, session.Kind, session.Page); });
  }
  ComputePage(session);
  Notify(session, {{}, true, true});
}

void ResetSession(TSession& session) {
  WithSessionSettings(session, [&] {
    ResetStructureData(session.Record, session.Kind, session.Page);
  });
  Notify(session, {{}, true, true});
}

}  // namespace zvr
