// The channel page driver.
#include "channels/channel_page.h"

#include <string>

#include "channels/circular.h"
#include "channels/rating_curve.h"
#include "channels/standard_step.h"
#include "channels/trapezoidal.h"
#include "foundation/scope_guard.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {
bool IsPage(int page) { return page >= kCriticalPage && page <= kProfilePage; }
}  // namespace

std::array<std::string_view, kTableColumns> ChannelTableHeadings(int page) {
  if (page == kRatingPage)
    return {"Flow Depth", "Flow Rate", "Flow Vel.", "Froude Number",
            "Vel. Head",  "Energy Head", "Flow Area", "Top Width"};
  if (page == kProfilePage)
    return {"Station",   "Flow-Line Elev.", "WS Elev.",  "Flow Depth",
            "Flow Area", "Flow Vel.",       "Vel. Head", "EGL Slope"};
  return {};
}

void UpdateChannelOutputLabels(TStructure& s, TStructureKind kind, int page) {
  if (!IsChannel(kind) || !IsPage(page)) return;
  if (kind == TStructureKind::Trapezoidal)
    SetTrapOutputLabels(s, page);
  else
    SetCircOutputLabels(s, page);
  if (page != kRatingPage && page != kProfilePage) return;
  const auto headings = ChannelTableHeadings(page);
  for (std::size_t c = 1; c <= kTableColumns; ++c)
    s.TableHeaders[c] = ReplaceParenthesised(
        headings[c - 1], ConvertUnitLabel(s.Outputs[c].UnitLabel, IsMetric(s)));
}

void UpdateChannelPage(TStructure& s, TStructureKind kind, int page) {
  if (!IsChannel(kind) || !IsPage(page)) return;
  const TScopeGuard clearRecompute([&s] { s.RecomputeNeeded = false; });
  const bool trap = kind == TStructureKind::Trapezoidal;
  ClearOutputNotes(s, trap ? 8 : 10);
  switch (page) {
    case kCriticalPage: trap ? Trap_CriticalDepth(s) : Circ_CriticalDepth(s); break;
    case kNormalPage: trap ? Trap_NormalDepth(s) : Circ_NormalDepth(s); break;
    case kRatingPage: trap ? Trap_RatingCurve(s) : Circ_RatingCurve(s); break;
    default: trap ? Trap_StandardStep(s) : Circ_StandardStep(s); break;
  }
  UpdateChannelOutputLabels(s, kind, page);
}

bool UpdateChannelOutputData(TStructure& s, TStructureKind kind, int page, bool force) {
  if (!force && !s.RecomputeNeeded) return false;
  UpdateChannelPage(s, kind, page);
  return true;
}

}  // namespace zvr
