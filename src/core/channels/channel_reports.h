// Channel reports: the 80-column text report of each page of a channel, made of lines
// that the report file, the viewer and the command-line tool all share.
#pragma once

#include <string>
#include <vector>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// The report lines (without line ends) of page 0 to 3 for the record as it stands:
// title block, input data, results, computation notes, closing. No recomputation;
// no lines for another structure kind or page.
std::vector<std::string> ChannelReportLines(const TStructure& s, TStructureKind kind, int page);

// Each writer empties the file at path, recomputes its page through UpdateChannelPage,
// writes its report (UTF-8, CR LF) and closes the file. A failure to open, write or
// close is reported with ReportError (action "ReportUpdate", log only) and thrown again
// (ZvrError) so that the caller knows; the file keeps what was written. Computation
// errors appear inside the report and are no failure.
void UpdateCritReportFile(TStructure& s, TStructureKind kind, const std::string& path);
void UpdateNormReportFile(TStructure& s, TStructureKind kind, const std::string& path);
void UpdateRateReportFile(TStructure& s, TStructureKind kind, const std::string& path);
void UpdateProfReportFile(TStructure& s, TStructureKind kind, const std::string& path);

}  // namespace zvr
