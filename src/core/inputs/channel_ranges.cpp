// Exit rules of the channel windows, over the bounds the records derive.
#include "inputs/channel_ranges.h"

#include <algorithm>

namespace zvr {

namespace {
constexpr auto kTrap = TStructureKind::Trapezoidal;
constexpr auto kCirc = TStructureKind::Circular;

TDataField& In(TStructure& s, int slot) { return s.Inputs[static_cast<std::size_t>(slot)]; }

// The bounds the slot's record derives; none of these rules depends on the unit system.
double RangeLower(const TStructure& s, TStructureKind kind, int slot, int dp) {
  return BoundValue(InputSlot(kind, slot).rangeLower, s, kind, dp, false).value_or(0);
}
double RangeUpper(const TStructure& s, TStructureKind kind, int slot, int dp) {
  return BoundValue(InputSlot(kind, slot).rangeUpper, s, kind, dp, false).value_or(0);
}

void RaiseToLower(TDataField& f) { f.Value = std::max(f.Value, f.Lower); }
}  // namespace

void TrapSideSlopeRule(TStructure& s, int dp) {
  TDataField& width = In(s, trap::kBottomWidth);
  width.Lower = RangeLower(s, kTrap, trap::kBottomWidth, dp);
  RaiseToLower(width);
}

void TrapFlowLineRule(TStructure& s, int dp) {
  TDataField& ws = In(s, trap::kWaterSurface);
  ws.Lower = RangeLower(s, kTrap, trap::kWaterSurface, dp);
  RaiseToLower(ws);
}

void CircWaterSurfaceRule(TStructure& s, int dp) {
  TDataField& ws = In(s, circ::kWaterSurface);
  ws.Lower = RangeLower(s, kCirc, circ::kWaterSurface, dp);
  ws.Upper = RangeUpper(s, kCirc, circ::kWaterSurface, dp);
  ws.Value = std::clamp(ws.Value, ws.Lower, std::max(ws.Lower, ws.Upper));
}

}  // namespace zvr
