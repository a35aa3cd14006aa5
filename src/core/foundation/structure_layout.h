// What a structure window shows, described once per structure kind: its pages, the
// entry fields with their texts and rules, the output panels, the result tables and the
// Select buttons. The windows build themselves from it; the report writers, zvr-cli, the
// graph and the coefficient dialog read the same facts here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/input_slots.h"
#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

struct TFieldLayout {
  int page;                 // the page that shows the field
  int slot;                 // 1-based input slot, the field's Tag
  std::string_view name;    // "OvcSFCritFRate"
  std::string_view caption; // "Flow Rate:"
  TDecimals decimals;
  bool unitLabel;           // a unit label follows the field
  int maxLength;            // characters
  std::string_view hint;    // empty: the field shows no hint
  TAccepts accepts;
  bool spinner;             // a spinner steps the count by 1
  std::string_view spinnerHint;  // empty: none
  int helpContext;
  TSelectKind select;       // the Select button beside the field, if any
};

// The field of page named name that edits input: the texts and rules of its record.
constexpr TFieldLayout OnPage(int page, std::string_view name, const TInputSlot& input) {
  return {page,          input.slot,      name,          input.caption,
          input.decimals, !input.unitLabel.empty(), input.maxLength, input.hint,
          input.accepts, input.spinner,   input.spinnerHint, input.help,
          input.select};
}
// A page's field that words its hint, or limits its length, otherwise than the record.
constexpr TFieldLayout WithHint(TFieldLayout field, std::string_view hint) {
  field.hint = hint;
  return field;
}
constexpr TFieldLayout WithMaxLength(TFieldLayout field, int maxLength) {
  field.maxLength = maxLength;
  return field;
}

// A Select button: the coefficient dialog's request kind and the slots its choice fills
// (chart and scale for the FHWA table; 0 when a second slot is not used).
struct TSelectLayout {
  int page;
  std::string_view name;  // "ButtonCritN"
  TSelectKind kind;
  int slot;        // n-value, chart or entrance loss slot
  int secondSlot;  // the scale slot of the chart button, else 0
  int chartBase;   // the family's first chart (1 pipes, 8 boxes); 0 for the others
  std::string_view hint;
  int helpContext;
};

// One number of a page's results: row 1 of a result-table column, or an output slot's
// value; the label beside it shows the output slot's unit and note.
struct TPanelLayout {
  int page;
  std::string_view caption;  // "Critical Depth:"
  std::string_view name;     // "PanelCritCDep"
  int column;                // result-table column of row 1; 0: the output slot's value
  int outputSlot;
  TDecimals decimals;
  int trailingBlanks;        // after the number, right-aligned in 15 characters
  std::string_view label;    // "LabCritCDepth"
};

// A result table of a page. Column c shows the record's result-table column c; its
// heading is the base heading and output slot c's unit (TableHeaders).
struct TTableLayout {
  int page;
  std::string_view name;        // "TBLRating"
  std::string_view adjustName;  // the column-fitting button, "TBLRateBtnAdj"
  int helpContext;
  std::array<std::string_view, kTableColumns> headings;
  std::array<TDecimals, kTableColumns> decimals;
  int countSlot;   // the count that sets the rows
  int extraRows;   // data rows = whole part of the count + extraRows
};

struct TPageLayout {
  std::string_view caption;  // the tab's caption, "Critical Depth"
  int helpContext;           // -1: none
  bool hasGraph;             // the Graph command is available on the page
};

struct TStructureLayout {
  TStructureKind kind;
  std::string_view name;        // "Trapezoidal Channel", as the Structures menu gives it
  std::string_view shortName;   // "Trapezoidal", the trace's "ActivateForm(Trapezoidal)"
  std::string_view objectName;  // "MDITrapForm"
  std::span<const TInputSlot> inputs;  // the input slots the kind uses
  std::string_view tabHint;     // empty: none
  std::span<const TPageLayout> pages;
  std::span<const TFieldLayout> fields;
  std::span<const TPanelLayout> panels;
  std::span<const TTableLayout> tables;
  std::span<const TSelectLayout> selects;

  int SlotCount() const { return static_cast<int>(inputs.size()); }
  // The table of page, or nullptr.
  const TTableLayout* TableOf(int page) const;
  // The field of page that edits slot, or nullptr.
  const TFieldLayout* FieldOf(int page, int slot) const;
};

// What a computation note is, for how a window shows it: "*** Error: ..." lines, "***
// Warning: ..." lines, and the rest (a profile or rating curve that ended early, ...).
enum class TNoteKind { Error, Warning, Other };
TNoteKind NoteKind(std::string_view note);

// Data rows a table shows for the record's count: whole part of the count + extraRows,
// kept within the record's result table.
int TableRows(const TTableLayout& table, const TStructure& s);

// Of those rows, the ones that hold results (the record's FilledRows): the rows a
// table shows figures in and the rows copied, exported, reported and plotted.
int FilledTableRows(const TTableLayout& table, const TStructure& s);

// A panel of row 1 of a column shows a result unless the last computation left row 1
// without one; a panel of an output slot's value always does.
bool PanelHasResult(const TPanelLayout& panel, const TStructure& s);

}  // namespace zvr
