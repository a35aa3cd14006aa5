// A page's results as text, the way the window shows them: the table (or, on a page of
// single results, its panels as one row) with headings, rounded to each column's
// decimals. zvr-cli writes it as CSV; the windows copy it for a spreadsheet or export it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

struct TPageTable {
  struct TColumn {
    std::string heading;  // with its unit, "Flow Rate (cfs)"
    int decimals;
  };
  struct TOutput {
    int slot;             // output slot
    std::string caption;  // the panel's caption with its unit
    std::optional<double> value;  // empty: the panel shows no result
    int decimals;
    std::string note;
  };
  std::vector<TColumn> columns;
  std::vector<std::vector<double>> rows;  // the rows that hold results
  // Cells that hold a text instead of a number ("Inlet", "OK"): texts[r][c] is not empty
  // there. Empty when no cell of the table holds a text (every page but the design page).
  std::vector<std::vector<std::string>> texts;
  std::vector<TOutput> outputs;  // the page's panels
  std::vector<std::string> notes;
};

// The text of cell (r, c) when it holds one, else nullptr (a number in rows[r][c]).
const std::string* CellText(const TPageTable& t, std::size_t r, std::size_t c);

// The computed page of the record as its window shows it, in the current units and
// decimal places.
TPageTable CollectPageTable(const TStructure& s, TStructureKind kind, int page);

// The table, then an "Output, Value, Note" block and the computation notes; quoted
// texts, CR LF line ends.
std::string PageTableCsv(const TPageTable& t);

// Headings and rows only, tab-separated: what a spreadsheet takes from the clipboard.
std::string PageTableTabbed(const TPageTable& t);

// Headings and rows as lines of a report: each column as wide as its longest heading word or
// cell, two blanks apart, right-aligned; a heading broken at blanks over as many lines as
// the widest needs (bottom-aligned); numbers with thousands separators, as a window shows
// them; a rule under the headings. No outputs, no notes.
std::vector<std::string> PageTableLines(const TPageTable& t);

}  // namespace zvr
