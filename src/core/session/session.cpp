// The session operations over the record and the activation routines.
#include "session/session.h"

#include <algorithm>
#include <cmath>

#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "culverts/design_report.h"
#include "foundation/errors.h"
#include "foundation/ini.h"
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

bool OnDesignPage(const TSession& session) {
  return !IsChannel(session.Kind) && session.Page == kDesignPage;
}

// The page whose fields edit the record's slots: the design page shares the culvert's.
int LayoutPage(const TSession& session) {
  return OnDesignPage(session) ? kPerformancePage : session.Page;
}

// The tailwater channel of the design check: the session's when the inputs take the
// tailwater from it.
const TStructure* TailwaterChannelOf(const TSession& session) {
  return session.Design.TailwaterSource == TTailwaterSource::Channel ? &session.DesignChannel
                                                                      : nullptr;
}

// Page of the session's kind computed: the design check, the normal-depth page solving
// for its unknown first, or the record's page. What was solved, or nothing.
std::optional<double> ComputePageOf(TSession& session, int page) {
  if (IsChannel(session.Kind) || page != kDesignPage) {
    if (session.Solve.Slot != 0 && IsChannel(session.Kind) && page == kNormalPage)
      return SolveNormalPage(session.Record, session.Kind, session.Solve);
    ComputeStructurePage(session.Record, session.Kind, page);
    return std::nullopt;
  }
  session.DesignRows = Culvert_DesignCheck(session.Record, session.Kind, session.Design,
                                           TailwaterChannelOf(session));
  session.Record.RecomputeNeeded = false;
  return std::nullopt;
}
std::optional<double> ComputePage(TSession& session) { return ComputePageOf(session, session.Page); }

const TFieldLayout& FieldOf(const TSession& session, int slot) {
  const TFieldLayout* field = StructureLayout(session.Kind).FieldOf(LayoutPage(session), slot);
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

// The change notice of a computation that may have solved for the unknown.
TSessionChange Computed(const TSession& session, const std::optional<double>& solved) {
  TSessionChange change;
  if (solved) change.Slots.push_back(session.Solve.Slot);
  change.Computed = true;
  return change;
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
  session.Solve = {};
  InitStructureFields(session.Record, kind);
  session.Design = {};
  session.DesignRows.clear();
  session.DesignChannel = {};
  session.Sizing.reset();
  session.DesignChannel.Units = units;
  session.DesignChannel.DecimalPlaces = decimals;
  InitStructureFields(session.DesignChannel, TStructureKind::Trapezoidal);
}

namespace {
// Activation once the section was read: when no section value could be read, the defaults
// (and whatever was read before a failure) are computed, so that what is shown is what
// the record holds. A culvert then takes its design inputs, and its design page when the
// section was saved on it.
TSectionRead Activated(TSession& session, TSectionRead read, const TIniFile* project) {
  const auto compute = [&](int page) { ComputePageOf(session, page); };
  if (read.Outcome != TSectionOutcome::Read) {
    session.Record.RecomputeNeeded = true;
    UpdateDecimalPlaces(session.Record, session.Kind, LayoutPage(session), compute);
  }
  if (!IsChannel(session.Kind)) {
    session.DesignRows.clear();
    session.Sizing.reset();
    for (TChangedValue& change : ReadDesignData(session, project != nullptr ? *project : TIniFile{}))
      read.Changed.push_back(std::move(change));
    const int method = project == nullptr ? -1 : SectionPage(*project, session.Kind, -1);
    if (read.Outcome == TSectionOutcome::Read && (method == kPerformancePage || method == kDesignPage))
      session.Page = method;
    if (session.Page == kDesignPage) ComputePage(session);
  }
  Notify(session, {{}, true, true});
  return read;
}

// The project's text for the design data; a file that cannot be read gives none (its
// section's read has said why).
TIniFile QuietlyLoaded(const std::string& path) {
  try {
    return LoadIniFile(path);
  } catch (const std::exception&) {
    return {};
  }
}
}  // namespace

TSectionRead ActivateSession(TSession& session, const std::string& projectPath) {
  session.Solve = {};
  InitStructureFields(session.Record, session.Kind);
  const TSectionRead read =
      ReadProjectData(session.Record, session.Kind, projectPath, session.Page);
  if (IsChannel(session.Kind)) return Activated(session, read, nullptr);
  const TIniFile project = QuietlyLoaded(projectPath);
  return Activated(session, read, &project);
}

std::vector<TChangedValue> ReadDesignData(TSession& session, const std::string& projectPath) {
  return ReadDesignData(session, QuietlyLoaded(projectPath));
}

TSectionRead ActivateSession(TSession& session, const TIniFile& project, const std::string& path) {
  session.Solve = {};
  InitStructureFields(session.Record, session.Kind);
  return Activated(session,
                   ReadProjectData(session.Record, session.Kind, project, path, session.Page),
                   &project);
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
    if (ComputePage(session) && change.Slots.front() != session.Solve.Slot)
      change.Slots.push_back(session.Solve.Slot);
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
  const TFieldLayout* field = StructureLayout(session.Kind).FieldOf(LayoutPage(session), slot);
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
  const std::optional<double> solved = ComputePage(session);
  Notify(session, Computed(session, solved));
}

// The range update may move any input's bounds and value: the notice says so.
void ChangePage(TSession& session, int page) {
  UpdateInputRanges(session.Record, session.Kind);
  session.Page = page;
  ComputePage(session);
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
  } else if (page == kDesignPage) {
    const std::vector<TDesignRow> rows =
        Culvert_DesignCheck(s, session.Kind, session.Design, TailwaterChannelOf(session));
    report.Lines = DesignReportLines(s, session.Kind, session.Design, rows, ValidSizing(session));
  } else {
    // On the design page the performance table may be older than the inputs.
    UpdateCulvertPage(s, session.Kind, OnDesignPage(session));
    CulvertReportLines(s, session.Kind, report.Lines);
  }
  report.Notes = s.ComputationNotes;
  return report;
}

TPageTable Table(const TSession& session) {
  if (OnDesignPage(session))
    return DesignPageTable(session.Record, session.DesignRows);
  return CollectPageTable(session.Record, session.Kind, session.Page);
}

std::optional<TGraphData> GraphData(const TSession& session) {
  if (OnDesignPage(session)) {
    TGraphData data =
        DesignGraphData(session.Record, session.Kind, session.Design, session.DesignRows);
    const TStructureLayout& layout = StructureLayout(session.Kind);
    data.StructureName = layout.name;
    data.PageName = layout.pages[kDesignPage].caption;
    return data;
  }
  return GraphDataFor(session.Record, session.Kind, session.Page);
}

void SetUnitsAndDecimals(TSession& session, TUnitSystem units, int decimals) {
  TStructure& s = session.Record;
  if (units == s.Units && decimals == s.DecimalPlaces) return;
  if (units != s.Units) {
    const TUnitSystem from = s.Units;
    s.RecomputeNeeded = false;
    s.Units = units;
    ChangeStructureUnits(s, session.Kind);
    ConvertDesignData(session, from);
  }
  if (decimals != s.DecimalPlaces) {
    s.RecomputeNeeded = false;
    s.DecimalPlaces = decimals;
    session.DesignChannel.DecimalPlaces = decimals;
    UpdateDecimalPlaces(s, session.Kind, LayoutPage(session));
  }
  ComputePage(session);
  Notify(session, {{}, true, true});
}

void ResetSession(TSession& session) {
  session.Solve = {};
  session.Design = {};
  session.Sizing.reset();
  ResetStructureData(session.Record, session.Kind, LayoutPage(session));
  if (OnDesignPage(session)) ComputePage(session);
  Notify(session, {{}, true, true});
}

std::optional<double> SetSolveFor(TSession& session, int slot, double depth) {
  const std::span<const int> solvable = SolvableSlots(session.Kind);
  if (slot != 0 && std::find(solvable.begin(), solvable.end(), slot) == solvable.end())
    throw ZvrError("slot " + std::to_string(slot) + " cannot be solved for");
  if (slot != 0 && !(depth > 0 && std::isfinite(depth)))
    throw ZvrError("the target depth must be a positive number");
  session.Solve = {slot, depth, session.Record.Units};
  if (session.Page != kNormalPage || !IsChannel(session.Kind)) return std::nullopt;
  if (!session.AutoCompute) {
    session.Record.RecomputeNeeded = true;
    Notify(session, {});
    return std::nullopt;
  }
  const std::optional<double> solved = ComputePage(session);
  Notify(session, Computed(session, solved));
  return solved;
}

namespace {
void RequireCulvert(const TSession& session) {
  if (IsChannel(session.Kind)) throw ZvrError("a channel has no design page");
}

// The current page computed (AutoCompute, and change says so) or marked stale.
void ComputeOrMarkStale(TSession& session, TSessionChange& change) {
  if (session.AutoCompute) {
    ComputePage(session);
    change.Computed = true;
  } else {
    session.Record.RecomputeNeeded = true;
  }
}
}  // namespace

TInputOutcome SetDesignInput(TSession& session, TDesignInput input, std::string_view text) {
  RequireCulvert(session);
  const TInputOutcome outcome =
      ParseDesignInput(session.Design, input, text, session.Record.DecimalPlaces);
  if (outcome != TInputOutcome::Stored) return outcome;
  TSessionChange change;
  if (OnDesignPage(session)) ComputeOrMarkStale(session, change);
  Notify(session, change);
  return outcome;
}

void EnterDesignInput(TSession& session, TDesignInput input) {
  session.RangeText.clear();
  const TDesignInputRecord& record = DesignInputRecord(input);
  if (!record.choices.empty()) return;
  TInputRange range;
  range.Lower = record.lower;
  range.Upper = record.upper;
  range.Decimals = DesignInputDecimals(record, session.Record.DecimalPlaces);
  session.RangeText = RangeText(range);
}

namespace {
// A trapezoidal channel of value(slot) in the unit system from, in units as the
// trapezoidal window reads it: converted, and held to the fields' bounds.
template <typename Value>
TStructure TailwaterChannel(TUnitSystem from, TUnitSystem units, int decimals, Value value) {
  TStructure channel;
  channel.Units = from;
  channel.DecimalPlaces = decimals;
  InitStructureFields(channel, TStructureKind::Trapezoidal);
  for (const TProjectKey& key : ProjectKeys(TStructureKind::Trapezoidal))
    if (const std::optional<double> v = value(key))
      channel.Inputs[static_cast<std::size_t>(key.Slot)].Value = *v;
  channel.Units = units;
  TakeSectionValues(channel, TStructureKind::Trapezoidal, from);
  return channel;
}
}  // namespace

void SetDesignChannel(TSession& session, const TStructure& channel) {
  session.DesignChannel = TailwaterChannel(
      channel.Units, session.Record.Units, session.Record.DecimalPlaces,
      [&](const TProjectKey& key) -> std::optional<double> {
        return channel.Inputs[static_cast<std::size_t>(key.Slot)].Value;
      });
  if (OnDesignPage(session) && session.Design.TailwaterSource == TTailwaterSource::Channel &&
      session.AutoCompute) {
    ComputePage(session);
    Notify(session, {{}, false, true});
  }
}

std::vector<TChangedValue> ReadDesignData(TSession& session, const TIniFile& project) {
  TDesignRead design = ReadDesignKeys(project, session.Kind, session.Record.Units);
  session.Design = design.Inputs;
  const std::string_view section = ProjectSectionName(TStructureKind::Trapezoidal);
  const TUnitSystem stored =
      SectionUnits(project, TStructureKind::Trapezoidal, session.Record.Units);
  session.DesignChannel = TailwaterChannel(
      stored, session.Record.Units, session.Record.DecimalPlaces,
      [&](const TProjectKey& key) -> std::optional<double> {
        double value = 0;
        const auto text = FindIniValue(project, section, key.Key);
        if (text && TryStrToReal(*text, value)) return value;
        return std::nullopt;
      });
  return std::move(design.Changed);
}

void ConvertDesignData(TSession& session, TUnitSystem from) {
  const TUnitSystem units = session.Record.Units;
  if (from == units) return;
  ConvertDesignInputs(session.Design, from, units);
  if (session.DesignChannel.Units != units) {
    session.DesignChannel.Units = units;
    ChangeStructureUnits(session.DesignChannel, TStructureKind::Trapezoidal);
  }
}

namespace {
TSizingBasis SizingBasisOf(const TSession& session) {
  TSizingBasis basis;
  for (const TDataField& in : session.Record.Inputs) basis.Inputs.push_back(in.Value);
  basis.Units = session.Record.Units;
  basis.Decimals = session.Record.DecimalPlaces;
  basis.Design = session.Design;
  for (const TDataField& in : session.DesignChannel.Inputs) basis.ChannelInputs.push_back(in.Value);
  return basis;
}
}  // namespace

TCulvertCapacity SessionCapacity(const TSession& session) {
  RequireCulvert(session);
  return CulvertCapacity(session.Record, session.Kind, session.Design, TailwaterChannelOf(session));
}

const TCulvertSizing& SizeSessionCulvert(TSession& session, const TSizingLimits& limits) {
  RequireCulvert(session);
  session.Sizing.reset();
  TCulvertSizing sizing =
      SizeCulvert(session.Record, session.Kind, session.Design, TailwaterChannelOf(session), limits);
  session.Sizing = TSizingRun{limits, std::move(sizing)};
  session.SizingBasis = SizingBasisOf(session);
  return session.Sizing->Sizing;
}

const TSizingRun* ValidSizing(const TSession& session) {
  if (!session.Sizing || SizingBasisOf(session) != session.SizingBasis) return nullptr;
  return &*session.Sizing;
}

void UseSize(TSession& session, const TSizeCandidate& size) {
  RequireCulvert(session);
  const bool sized = ValidSizing(session) != nullptr;
  ApplySize(session.Record, session.Kind, session.Design, size);
  if (sized) session.SizingBasis = SizingBasisOf(session);
  TSessionChange change;
  if (session.Kind == TStructureKind::Box)
    change.Slots = {box::kSpan, box::kRise};
  else
    change.Slots = {pipe::kDiameter};
  ComputeOrMarkStale(session, change);
  Notify(session, change);
}

void WriteSessionData(const TSession& session, const std::string& path) {
  if (!HasNoWildcard(path)) return;
  UpdateIniFile(path, [&](TIniFile& ini) {
    WriteProjectSection(ini, session.Record, session.Kind, session.Page);
    if (!IsChannel(session.Kind))
      WriteDesignKeys(ini, session.Kind, session.Design, session.Record.Units);
  });
}

}  // namespace zvr
