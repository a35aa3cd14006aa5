// The culvert report: input data, performance table and notes of a pipe or box culvert
// as 80-column text lines, and the report file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// Appends the report lines of the record to lines (the viewer, printing and the
// command-line tool take the same lines). Throws ZvrError when a value cannot be
// computed (a zero length gives no slope); the lines before it are kept.
void CulvertReportLines(const TStructure& s, TStructureKind kind, std::vector<std::string>& lines);

// The report's input block: the "PROGRAM INPUT DATA" heading, the culvert's inputs with
// its slope and the ending flow and tailwater, and a blank line. Throws ZvrError as
// CulvertReportLines does.
void CulvertInputLines(const TStructure& s, TStructureKind kind, std::vector<std::string>& lines);
// "(cfs)" or "(cu m/s)": the unit of an English label in units, in parentheses.
std::string UnitInParentheses(TUnitSystem units, std::string_view english);
// One cell of the performance table: d decimals, scientific from 1,000,000 on,
// right-aligned in 10.
std::string CulvertTableCell(double value, int decimals);

// Brings the curve up to date (UpdateCulvertPage without force), then writes the report
// to fileName (replaced, UTF-8, CR LF). A file that cannot be created is reported with a
// message box; a failure while writing or closing, or a report cut short, is reported to
// the log as "UpdateHWReportFile". Either failure is thrown (ZvrError) to the caller.
void UpdateHWReportFile(TStructure& s, TStructureKind kind, const std::string& fileName);

}  // namespace zvr
