// The shared structure record: input slots, output slots, column headings,
// result table and computation notes, with the services every computation uses.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/structure_kind.h"
#include "foundation/units.h"

namespace zvr {

// A fixed array numbered 1 to N, as the slots and columns are numbered everywhere.
template <typename T, std::size_t N>
struct Slots {
  std::array<T, N> items{};
  T& operator[](std::size_t k) {
    assert(k >= 1 && k <= N);
    return items[k - 1];
  }
  const T& operator[](std::size_t k) const {
    assert(k >= 1 && k <= N);
    return items[k - 1];
  }
  static constexpr std::size_t size() { return N; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
};

constexpr int kInputSlots = 14;
constexpr int kOutputSlots = 10;
constexpr int kTableColumns = 8;
// Usable rows 1 to 101 (a rating curve of 100 increments has 101 rows); row 0 is never used.
constexpr int kTableRows = 101;

struct TDataField {
  double Value = 0;   // current value, in the current unit system
  double Lower = 0;   // smallest accepted value
  double Upper = 0;   // largest accepted value
  TUnitKind Kind = TUnitKind::None;
  std::string UnitLabel;  // English label ("cfs", "ft", "ft/ft" or empty), at most 20 characters
};

struct TOutputField {
  double Value = 0;       // scalar result (slots 9 and 10 of the profile only)
  std::string UnitLabel;  // English label of output n and of table column n
  std::string Note;       // "", "(Approximated)" or "(***Error***)"
};

using TTableHeaders = Slots<std::string, kTableColumns>;
using TTableColumn = std::array<double, kTableRows + 1>;  // rows 0 to kTableRows

// One unit conversion of a structure's input values: what it started from and what it
// gave, so that converting back can return the values it started from (activation.h).
struct TUnitConversion {
  bool Done = false;
  bool ToMetric = false;
  Slots<double, kInputSlots> From;
  Slots<double, kInputSlots> To;
};

struct TStructure {
  Slots<TDataField, kInputSlots> Inputs;
  TTableHeaders TableHeaders;
  Slots<TOutputField, kOutputSlots> Outputs;
  Slots<TTableColumn, kTableColumns> Table;  // Table[column][row]
  std::vector<std::string> ComputationNotes;
  std::array<TUnitConversion, 4> LastConversions;  // by TStructureKind
  // Rows 1 to FilledRows of Table hold results of the last computation; the rows after
  // it were not reached (a profile ended at the crown or by a fault). 0 on a page of
  // single results whose row 1 is no result (a depth at the crown).
  int FilledRows = kTableRows;
  // The unit system of every value and label above, and the decimals the results are
  // rounded and shown to (2 or 3); the computations and reports read them from here.
  TUnitSystem Units = TUnitSystem::English;
  int DecimalPlaces = 2;
  // The results no longer match the inputs: set by a change that needs a computation,
  // cleared by the computation of a page (also when it fails).
  bool RecomputeNeeded = false;
};

inline bool IsMetric(const TStructure& s) { return IsMetric(s.Units); }

// Rows 1 to kTableRows of every column to 0; row 0 is left alone. FilledRows becomes
// kTableRows: a computation that ends early lowers it.
void ClearResultTable(TStructure& s);

// Empties Note of output slots 1 to count.
void ClearOutputNotes(TStructure& s, int count);

// Converts the 14 input values (toMetric: English to S.I.) and clamps each into its
// bounds; the bounds themselves are valid in both systems and stay as they are.
// The record's Units becomes the system converted into.
void ConvertStructureUnits(TStructure& s, bool toMetric);

// Computation notes. AddNote appends a line and echoes it to the message log:
// a leading "*** " becomes two spaces, other lines (continuations) are logged as they are.
void AddNote(TStructure& s, const std::string& line);
void AddErrorNote(TStructure& s, const std::string& text);    // "*** Error: " + text
void AddWarningNote(TStructure& s, const std::string& text);  // "*** Warning: " + text

}  // namespace zvr
