// The culvert page driver.
#include "culverts/culvert_page.h"

#include "culverts/performance_curve.h"
#include "foundation/scope_guard.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

void UpdateCulvertTableHeaders(TStructure& s) {
  for (std::size_t c = 1; c <= kCulvertTableHeadings.size(); ++c)
    s.TableHeaders[c] = ReplaceParenthesised(kCulvertTableHeadings[c - 1],
                                             ConvertUnitLabel(s.Outputs[c].UnitLabel, IsMetric(s)));
}

void UpdateCulvertPage(TStructure& s, TStructureKind kind, bool force) {
  if (!IsCulvert(kind) || (!force && !s.RecomputeNeeded)) return;
  const TScopeGuard clear([&s] { s.RecomputeNeeded = false; });  // also when it fails
  if (kind == TStructureKind::Pipe)
    Pipe_HeadWater(s);
  else
    Box_HeadWater(s);
  UpdateCulvertTableHeaders(s);
}

}  // namespace zvr
