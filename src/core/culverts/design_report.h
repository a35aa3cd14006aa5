// The design page's results as the windows, zvr-cli and the report show them: the result
// table with its headings, and the 80-column design report.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "culverts/culvert_sizing.h"
#include "culverts/design_check.h"
#include "foundation/structure.h"
#include "results/graph_view.h"
#include "results/sketch.h"
#include "results/table_text.h"

namespace zvr {

// Base headings of the design table and the English unit each takes ("" for none).
struct TDesignColumn {
  std::string_view heading;
  std::string_view unit;
};
inline constexpr std::array<TDesignColumn, 10> kDesignColumns = {{
    {"Total Flow", "cfs"},
    {"Barrel Flow", "cfs"},
    {"Road Flow", "cfs"},
    {"HW Elevation", "ft"},
    {"Headwater", "ft"},
    {"Control", ""},
    {"HW/D", ""},
    {"Tailwater Depth", "ft"},
    {"Outlet Vel.", "fps"},
    {"Check", ""},  // "OK", or the excess in ft or m
}};
// Columns of kDesignColumns by name.
inline constexpr std::size_t kDesignControlColumn = 5;
inline constexpr std::size_t kDesignCheckColumn = 9;

// "Inlet", "Outlet" or "Roadway".
std::string_view DesignControlText(TDesignControl control);

// The design table of the rows that were computed, in culvert's units and decimals:
// headings with their units ("Total Flow (cfs)"), Control as a text, Check the text "OK"
// or the excess over the allowable headwater; the culvert's computation notes. No outputs.
TPageTable DesignPageTable(const TStructure& culvert, const std::vector<TDesignRow>& rows);

// The water the culvert sketch draws for a design row (one barrel at its share of the
// flow); none for a row that was not computed.
std::optional<TCulvertWater> DesignRowWater(const TDesignRow& row);

// The design page's graph (DesignCurves): headwater elevation against total flow for
// inlet control, outlet control and governing, all shown; the road crest and the allowable
// headwater as reference lines when they are set. Units and decimals are the culvert's;
// the structure's and the page's names are left to the caller.
TGraphData DesignGraphData(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs, const std::vector<TDesignRow>& rows);

// The design report of the culvert (kind Pipe or Box) as 80-column lines: title, the
// culvert's inputs (CulvertInputLines) and the design inputs, the headwater table, the
// tailwater and control table, the computation notes, then with a sizing its section: the
// design point, the limits, the candidates (SizingTable) with the sizing's notes and the
// size chosen. Throws ZvrError when the culvert's inputs cannot be shown (a zero length
// gives no slope); the lines before it are lost.
std::vector<std::string> DesignReportLines(const TStructure& culvert, TStructureKind kind,
                                           const TDesignInputs& inputs,
                                           const std::vector<TDesignRow>& rows,
                                           const TSizingRun* sizing = nullptr);

}  // namespace zvr
