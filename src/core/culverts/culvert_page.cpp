// The culvert page driver.
#include "culverts/culvert_page.h"

#include "culverts/performance_curve.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

void UpdateCulvertTableHeaders(TStructure& s) {
  TakeSettingsUnits(s);
  for (std::size_t c = 1; c <= kCulvertTableHeadings.size(); ++c)
    s.TableHeaders[c] = ReplaceParenthesised(kCulvertTableHeadings[c - 1],
                                             ConvertUnitLabel(s.Outputs[c].UnitLabel, IsMetric(s)));
}

void UpdateCulvertPage(TStructure& s, TStructureKind kind, bool force) {
  TProgramSettings& settings = Settings();
  if (!IsCulvert(kind) || (!force && !settings.RecomputeNeeded)) return;
  struct ClearOnExit {  // also when the computation fails
    TProgramSettings& settings;
    ~ClearOnExit() { settings.RecomputeNeeded = false; }
  } clear{settings};
  TakeSettingsUnits(s);
  if (kind == TStructureKind::Pipe)
    Pipe_HeadWater(s);
  else
    Box_HeadWater(s);
  UpdateCulvertTableHeaders(s);
}

}  // namespace zvr
