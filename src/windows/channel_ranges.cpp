// Dependent bounds of the channel inputs.
#include "windows/channel_ranges.h"

#include <algorithm>
#include <cmath>

namespace zvr {

namespace {
constexpr double kFarBelow = -1000000;  // lowest station and flow-line elevation

// Slots of the two channels (the circular set has no side slopes or bottom width).
struct TChannelSlots {
  int flowRate, bottomSlope, manningN, station, length, sections, flowLine, waterSurface,
      startDepth, depthStep, increments;
};
constexpr TChannelSlots kTrap{1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr TChannelSlots kCirc{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int kTrapLeftSlope = 4, kTrapRightSlope = 5, kTrapBottomWidth = 6;
constexpr int kCircDiameter = 4;

TDataField& In(TStructure& s, int slot) { return s.Inputs[static_cast<std::size_t>(slot)]; }

void RaiseToLower(TDataField& f) { f.Value = std::max(f.Value, f.Lower); }
}  // namespace

double DecimalStep(int dp) { return std::pow(10.0, -dp); }

void UpdateChannelInputRanges(TStructure& s, TStructureKind kind, int dp) {
  const bool trap = kind == TStructureKind::Trapezoidal;
  const TChannelSlots& k = trap ? kTrap : kCirc;
  const double step = DecimalStep(dp);
  In(s, k.flowRate).Lower = step;
  In(s, k.bottomSlope).Lower = DecimalStep(dp + 2);
  In(s, k.manningN).Lower = DecimalStep(dp + 2);
  if (trap) {
    In(s, kTrapLeftSlope).Lower = 0;
    In(s, kTrapRightSlope).Lower = 0;
    In(s, kTrapBottomWidth).Lower = step;
  } else {
    In(s, kCircDiameter).Lower = 2 * step;
  }
  In(s, k.station).Lower = kFarBelow;
  In(s, k.length).Lower = step;
  In(s, k.sections).Lower = 1;
  In(s, k.flowLine).Lower = kFarBelow;
  In(s, k.waterSurface).Lower = In(s, k.flowLine).Value + step;
  if (!trap)
    In(s, k.waterSurface).Upper = In(s, k.flowLine).Value + In(s, kCircDiameter).Value - step;
  In(s, k.startDepth).Lower = step;
  In(s, k.depthStep).Lower = step;
  In(s, k.increments).Lower = 0;

  if (dp != 2) return;
  const int slots = trap ? 14 : 12;
  for (int slot = 1; slot <= slots; ++slot) RaiseToLower(In(s, slot));
  if (!trap) {
    TDataField& ws = In(s, k.waterSurface);
    ws.Value = std::min(ws.Value, ws.Upper);
  }
}

void RelaxChannelDependentBounds(TStructure& s, TStructureKind kind) {
  TDataField& ws = In(s, kind == TStructureKind::Trapezoidal ? kTrap.waterSurface : kCirc.waterSurface);
  ws.Lower = kFarBelow;
  ws.Upper = std::max(ws.Upper, -kFarBelow);
}

void TrapSideSlopeRule(TStructure& s, int dp) {
  TDataField& width = In(s, kTrapBottomWidth);
  if (In(s, kTrapLeftSlope).Value != 0 || In(s, kTrapRightSlope).Value != 0) {
    width.Lower = 0;
    return;
  }
  width.Lower = DecimalStep(dp);
  RaiseToLower(width);
}

void TrapFlowLineRule(TStructure& s, int dp) {
  TDataField& ws = In(s, kTrap.waterSurface);
  ws.Lower = In(s, kTrap.flowLine).Value + DecimalStep(dp);
  RaiseToLower(ws);
}

void CircWaterSurfaceRule(TStructure& s, int dp) {
  TDataField& ws = In(s, kCirc.waterSurface);
  const double flowLine = In(s, kCirc.flowLine).Value;
  ws.Lower = flowLine + DecimalStep(dp);
  ws.Upper = flowLine + In(s, kCircDiameter).Value - DecimalStep(dp);
  ws.Value = std::clamp(ws.Value, ws.Lower, std::max(ws.Lower, ws.Upper));
}

}  // namespace zvr
