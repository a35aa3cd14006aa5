// Exit rules of the channel windows.
#include "windows/channel_ranges.h"

#include <algorithm>
#include <cmath>

namespace zvr {

namespace {
constexpr int kTrapLeftSlope = 4, kTrapRightSlope = 5, kTrapBottomWidth = 6;
constexpr int kTrapFlowLine = 10, kTrapWaterSurface = 11;
constexpr int kCircDiameter = 4, kCircFlowLine = 8, kCircWaterSurface = 9;

TDataField& In(TStructure& s, int slot) { return s.Inputs[static_cast<std::size_t>(slot)]; }

void RaiseToLower(TDataField& f) { f.Value = std::max(f.Value, f.Lower); }
}  // namespace

double DecimalStep(int dp) { return std::pow(10.0, -dp); }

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
  TDataField& ws = In(s, kTrapWaterSurface);
  ws.Lower = In(s, kTrapFlowLine).Value + DecimalStep(dp);
  RaiseToLower(ws);
}

void CircWaterSurfaceRule(TStructure& s, int dp) {
  TDataField& ws = In(s, kCircWaterSurface);
  const double flowLine = In(s, kCircFlowLine).Value;
  ws.Lower = flowLine + DecimalStep(dp);
  ws.Upper = flowLine + In(s, kCircDiameter).Value - DecimalStep(dp);
  ws.Value = std::clamp(ws.Value, ws.Lower, std::max(ws.Lower, ws.Upper));
}

}  // namespace zvr
