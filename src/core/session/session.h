// One structure being edited and computed: its record, kind and page, the stale and
// cancel flags and the range text, with the operations the windows and zvr-cli drive.
// Two sessions may run on two threads at once: they share no computation state. What
// they do share are the program-wide sinks set up once at start-up: the message log, the
// debug trace and the headwater detail files of the CHWTAB switch.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/solve_for.h"
#include "culverts/culvert_sizing.h"
#include "culverts/design_check.h"
#include "culverts/design_inputs.h"
#include "foundation/input_slots.h"
#include "foundation/project_sections.h"
#include "foundation/structure.h"
#include "results/graph_view.h"
#include "results/table_text.h"

namespace zvr {

// What one operation changed, told once when it has ended.
struct TSessionChange {
  std::vector<int> Slots;  // input slots whose value or bounds may have moved, in order
  bool AllSlots = false;   // every input slot (activation, reset, units, decimals)
  bool Computed = false;   // the page's results were computed again
};

// The pages of a culvert: the performance curve of one barrel, and the design check of its
// barrels with the road and the allowable headwater.
inline constexpr int kPerformancePage = 0;
inline constexpr int kDesignPage = 1;

// What a sizing was made of: the record's input values, unit system and decimals, the
// design inputs and the tailwater channel's input values.
struct TSizingBasis {
  std::vector<double> Inputs;
  TUnitSystem Units = TUnitSystem::English;
  int Decimals = 0;
  TDesignInputs Design;
  std::vector<double> ChannelInputs;
  bool operator==(const TSizingBasis&) const = default;
};

struct TSession {
  TStructureKind Kind = TStructureKind::Trapezoidal;
  int Page = 0;             // 0 to 3 for the channels; kPerformancePage or kDesignPage
  TStructure Record;        // inputs, results, unit system, decimals and stale flag
  bool AutoCompute = true;  // a stored input computes the page at once
  bool CancelRequested = false;  // a long loop (printing) stops at its next step
  std::string RangeText;    // "low to high" of the input being edited, else empty
  // The unknown of a channel's normal-depth page; none after a start, an activation
  // and a reset. While one is chosen, every computation of that page solves for it.
  TSolveFor Solve;
  std::function<void(const TSessionChange&)> OnChange;

  // A culvert's design page. The inputs and the channel are in Record's unit system; the
  // rows are those of the last computation of the design page (the record's computation
  // notes are then that page's, as they are the current page's on every page).
  TDesignInputs Design;
  std::vector<TDesignRow> DesignRows;
  // The trapezoidal channel whose normal depth is the tailwater when the design inputs
  // take it from the channel: its input slots as the trapezoidal window holds them.
  TStructure DesignChannel;
  // The last sizing of the culvert (SizeSessionCulvert) and what it was made of: the design
  // report shows it while the inputs are still those (ValidSizing).
  std::optional<TSizingRun> Sizing;
  TSizingBasis SizingBasis;
};

// A fresh field set of the kind, in units and decimals, on page 0; nothing computed.
void StartSession(TSession& session, TStructureKind kind, TUnitSystem units, int decimals);

// Activation from a project: a fresh field set, then the kind's section of the project
// read, converted and clamped as ReadProjectData does; the section's page is computed.
// When no section value could be read (no file, a value that does not convert), the
// defaults are computed on the current page. A culvert also reads its design inputs
// (ReadDesignData), whose changed values follow the section's in Changed, and opens on the
// design page when the section was saved on it.
TSectionRead ActivateSession(TSession& session, const std::string& projectPath);
// The same from a project file's text already parsed; path names it in the messages.
TSectionRead ActivateSession(TSession& session, const TIniFile& project, const std::string& path);

// What a person does by typing text into the current page's field of slot and leaving
// it: the text is parsed once; a number within the slot's bounds is rounded to the
// field's decimals and stored, the window's exit rule moves the bounds (and value) of a
// slot that depends on it, and the page is computed (AutoCompute) or marked stale. One
// change notice follows a stored value; nothing changes otherwise.
TInputOutcome SetInput(TSession& session, int slot, std::string_view text);
// SetInput in two halves, for a window that frames the second: the text parsed and
// checked against the slot's bounds (value receives it), then a checked value stored.
TInputOutcome ReadInput(const TSession& session, int slot, std::string_view text, double& value);
void StoreInput(TSession& session, int slot, double value);

// The exit rule of slot on the current page, for a value stored otherwise (a Select
// dialog's choice): the slot whose bounds (and value) follow it, or 0.
int ApplyInputRule(TSession& session, int slot);

// The range text of the current page's field of slot, while it is being edited (empty
// for a slot the page has no field of).
void EnterInput(TSession& session, int slot);
void LeaveInput(TSession& session);

// Page becomes the current page and is computed: a culvert's kDesignPage runs the design
// check (Culvert_DesignCheck) into DesignRows and the record's notes.
void Compute(TSession& session, int page);
// A channel window's page switch: the input ranges brought up to date (bounds and
// values may move), page made current and computed; one notice of every slot.
void ChangePage(TSession& session, int page);
// The page computed when the results are stale.
void ComputeIfStale(TSession& session);

struct TSessionReport {
  std::vector<std::string> Lines;  // without line ends
  std::vector<std::string> Notes;  // the computation notes of the report's page
};
// The 80-column report of page (a culvert: kPerformancePage or kDesignPage), computed on a
// copy of the record: the session is left as it is. A culvert report whose values cannot
// be shown throws ZvrError.
TSessionReport Report(const TSession& session, int page);

// The result table of the current page with its headings, outputs and notes. On the
// design page: "Total Flow (cfs)", "Barrel Flow (cfs)", "Road Flow (cfs)", "HW Elevation
// (ft)", "Headwater (ft)", "Control" (the text Inlet, Outlet or Roadway), "HW/D",
// "Tailwater Depth (ft)", "Outlet Vel. (fps)", "Check" (the text OK, or the excess over
// the allowable headwater), S.I. units as on the other pages; the rows that were computed.
TPageTable Table(const TSession& session);

// What the graph of the current page plots (GraphDataFor; on the design page
// DesignGraphData), or nothing for a page without a graph.
std::optional<TGraphData> GraphData(const TSession& session);

// The options dialog's changes: a new unit system converts the inputs, new decimals
// move the bounds; then the page is computed once. Nothing changes when both are the same.
void SetUnitsAndDecimals(TSession& session, TUnitSystem units, int decimals);

// The kind's default inputs in the present units, computed on the current page; the
// normal-depth page solves for nothing again, and a culvert's design inputs go back to
// their defaults.
void ResetSession(TSession& session);

// The unknown of the normal-depth page (slot 0: none) and its target depth in the
// present units; on that page the page is computed (AutoCompute) or marked stale. What
// the computation solved, or nothing when it did not solve (no unknown, another page,
// no solution: its note says why). On that page one change notice follows, naming the
// slot when a value was stored.
std::optional<double> SetSolveFor(TSession& session, int slot, double depth);

// What a person does by typing text into the design page's field of input (or picking
// a choice) and leaving it: parsed and checked as ParseDesignInput does, stored, and the
// design page computed (AutoCompute) or marked stale. One change notice follows a stored
// value (no slot: Slots stays empty); nothing changes otherwise.
TInputOutcome SetDesignInput(TSession& session, TDesignInput input, std::string_view text);

// The range text of a design input's field while it is being edited ("1 to 20").
void EnterDesignInput(TSession& session, TDesignInput input);

// A new tailwater channel (the trapezoidal window changed it): its input slots taken,
// converted into the session's unit system when it is in the other; the design page
// computed when it is current and takes its tailwater from the channel (AutoCompute).
void SetDesignChannel(TSession& session, const TStructure& channel);

// The design inputs of the culvert's section of project (ReadDesignKeys) and its tailwater
// channel (the project's trapezoidal section, or the trapezoidal defaults) in the session's
// unit system. Gives the design values that reading changed, for the caller to say with
// the section's own; the channel is read quietly. Computes nothing.
std::vector<TChangedValue> ReadDesignData(TSession& session, const TIniFile& project);
// The same from the project file at path; a file that cannot be read gives the defaults.
std::vector<TChangedValue> ReadDesignData(TSession& session, const std::string& projectPath);

// The design inputs and the tailwater channel converted from the unit system from into the
// record's (a window's unit switch, after the record's own conversion). Computes nothing.
void ConvertDesignData(TSession& session, TUnitSystem from);

// WriteProjectData of the session's kind and page, and for a culvert its design keys
// (WriteDesignKeys), in one replacement of the file. A path with "*" writes nothing.
void WriteSessionData(const TSession& session, const std::string& path);

// The capacity of the session's culvert with its design inputs and tailwater channel
// (CulvertCapacity, which throws ZvrError without a limit or a headwater).
TCulvertCapacity SessionCapacity(const TSession& session);

// The sizing of the session's culvert with its design inputs and tailwater channel within
// limits (SizeCulvert, which throws ZvrError when it cannot size), kept in Sizing for the
// design report; a sizing that throws leaves none kept. No change notice: no input moves.
const TCulvertSizing& SizeSessionCulvert(TSession& session, const TSizingLimits& limits);

// The kept sizing while the session's inputs are those it was made with, else nullptr. A
// start, an activation and a reset drop it, and any input typed, read or converted since
// ends it; a size put in by UseSize does not, as the same search then gives the same sizes.
const TSizingRun* ValidSizing(const TSession& session);

// "Use this size": a sizing candidate's span and rise (or diameter) stored in the culvert's
// slots as the standard sizes are, unrounded, and its barrels in the design inputs; the
// page computed (AutoCompute) or marked stale; one change notice of the size slots. A
// valid sizing stays valid.
void UseSize(TSession& session, const TSizeCandidate& size);

}  // namespace zvr
