// The culvert windows' exit rules, over the bounds the records derive.
#include "inputs/culvert_ranges.h"

#include "foundation/input_slots.h"

namespace zvr {

void CulvertChartRule(TStructure& s, TStructureKind kind) {
  const int slot = CulvertSlot(kind, pipe::kScale);
  const auto upper = BoundValue(InputSlot(kind, slot).rangeUpper, s, kind, 0, IsMetric(s));
  if (!upper) return;
  TDataField& scale = s.Inputs[static_cast<std::size_t>(slot)];
  scale.Upper = *upper;
  if (scale.Value > scale.Upper) scale.Value = scale.Upper;
}

void CulvertDownstreamInvertRule(TStructure& s, TStructureKind kind, int dp) {
  const int slot = CulvertSlot(kind, pipe::kUpstreamInvert);
  // The rule that ties it to the downstream invert: the range update's, else the field set's.
  const TInputSlot& input = InputSlot(kind, slot);
  const TBound& rule = input.rangeLower.rule != TBoundRule::Kept ? input.rangeLower : input.lower;
  TDataField& up = s.Inputs[static_cast<std::size_t>(slot)];
  up.Lower = BoundValue(rule, s, kind, dp, IsMetric(s)).value_or(up.Lower);
  if (up.Value < up.Lower) up.Value = up.Lower;
}

}  // namespace zvr
