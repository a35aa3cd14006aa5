// The input slots' look-ups and the one evaluation of their bound rules.
#include "foundation/input_slots.h"

#include <cmath>

namespace zvr {

namespace {

// The chart of a chart-number value: its whole part, truncated toward zero; a value not
// above -10^9 (or not a number) gives -10^9, one above 10^9 gives 10^9.
int ChartOf(double value) {
  if (!(value > -1e9)) return -1000000000;
  if (value > 1e9) return 1000000000;
  return static_cast<int>(value);
}

// The project file's key order of each kind.
constexpr int kTrapKeyOrder[] = {
    trap::kManningN,    trap::kLeftSlope,     trap::kRightSlope,    trap::kBottomWidth,
    trap::kFlowRate,    trap::kBottomSlope,   trap::kFlowLine,      trap::kWaterSurface,
    trap::kStartStation, trap::kSections,     trap::kChannelLength, trap::kStartDepth,
    trap::kIncrements,  trap::kDepthIncrement};
constexpr int kCircKeyOrder[] = {
    circ::kManningN,     circ::kDiameter,  circ::kFlowRate,      circ::kBottomSlope,
    circ::kFlowLine,     circ::kWaterSurface, circ::kStartStation, circ::kSections,
    circ::kChannelLength, circ::kStartDepth, circ::kIncrements,  circ::kDepthIncrement};
// The culverts write theirs in slot order.
constexpr int kPipeKeyOrder[] = {
    pipe::kDiameter,       pipe::kChart,         pipe::kScale,           pipe::kManningN,
    pipe::kEntranceLoss,   pipe::kLength,        pipe::kDownstreamInvert, pipe::kUpstreamInvert,
    pipe::kStartFlow,      pipe::kFlowIncrement, pipe::kIncrements,      pipe::kStartTailwater,
    pipe::kTailwaterIncrement};
constexpr int kBoxKeyOrder[] = {
    box::kSpan,          box::kRise,           box::kChart,            box::kScale,
    box::kManningN,      box::kEntranceLoss,   box::kLength,           box::kDownstreamInvert,
    box::kUpstreamInvert, box::kStartFlow,     box::kFlowIncrement,    box::kIncrements,
    box::kStartTailwater, box::kTailwaterIncrement};

double InputValue(const TStructure& s, int slot) {
  return s.Inputs[static_cast<std::size_t>(slot)].Value;
}

}  // namespace

double DecimalStep(int dp) { return std::pow(10.0, -dp); }

std::span<const TInputSlot> InputSlots(TStructureKind kind) {
  switch (kind) {
    case TStructureKind::Trapezoidal: return kTrapSlots;
    case TStructureKind::Circular: return kCircSlots;
    case TStructureKind::Box: return kBoxSlots;
    case TStructureKind::Pipe: return kPipeSlots;
  }
  return kTrapSlots;
}

const TInputSlot& InputSlot(TStructureKind kind, int slot) {
  return InputSlots(kind)[static_cast<std::size_t>(slot - 1)];
}

std::span<const int> ProjectKeyOrder(TStructureKind kind) {
  switch (kind) {
    case TStructureKind::Trapezoidal: return kTrapKeyOrder;
    case TStructureKind::Circular: return kCircKeyOrder;
    case TStructureKind::Box: return kBoxKeyOrder;
    case TStructureKind::Pipe: return kPipeKeyOrder;
  }
  return kTrapKeyOrder;
}

std::optional<int> ScaleUpperLimit(TStructureKind kind, int chart) {
  if (kind == TStructureKind::Pipe) {
    if (chart == 1 || chart == 2) return 3;
    if (chart == 3) return 2;  // its scale 3 repeats scale 2
  } else if (kind == TStructureKind::Box) {
    if (chart == 9) return 2;
    if (chart == 11) return 4;
    if (chart == 8 || chart == 10 || chart == 12 || chart == 13) return 3;
  }
  return std::nullopt;
}

std::optional<double> BoundValue(const TBound& bound, const TStructure& s, TStructureKind kind,
                                 int dp, bool metric) {
  switch (bound.rule) {
    case TBoundRule::Kept: return std::nullopt;
    case TBoundRule::Fixed: return bound.value;
    case TBoundRule::Step: return bound.value * DecimalStep(dp + bound.extra);
    case TBoundRule::AboveInput: return InputValue(s, bound.input) + DecimalStep(dp);
    case TBoundRule::BelowCrown:
      return InputValue(s, bound.input) + InputValue(s, bound.input2) - DecimalStep(dp);
    case TBoundRule::SideSlopes: {
      const bool sloped = InputValue(s, bound.input) != 0 || InputValue(s, bound.input2) != 0;
      return sloped ? 0 : DecimalStep(dp);
    }
    case TBoundRule::ChartScale: {
      const int chart = ChartOf(InputValue(s, bound.input));
      const auto upper = ScaleUpperLimit(kind, chart);
      if (!upper) return std::nullopt;
      return *upper;
    }
    case TBoundRule::AboveDefault: {
      const TInputSlot& input = InputSlot(kind, bound.input);
      return input.value * (metric ? UnitFactor(input.unit, true) : 1.0) + bound.value;
    }
  }
  return std::nullopt;
}

void InstallFieldSet(TStructure& s, TStructureKind kind, int dp, bool metric) {
  for (const TInputSlot& input : InputSlots(kind)) {
    TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
    field.Kind = input.unit;
    field.UnitLabel = input.unitLabel;
    field.Value = input.value;
  }
  for (const TInputSlot& input : InputSlots(kind)) {
    TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
    field.Lower = BoundValue(input.lower, s, kind, dp, metric).value_or(field.Lower);
    field.Upper = BoundValue(input.upper, s, kind, dp, metric).value_or(field.Upper);
  }
  if (metric) ConvertStructureUnits(s, true);
}

void SetDefaults(TStructure& s, TStructureKind kind) {
  for (const TInputSlot& input : InputSlots(kind))
    s.Inputs[static_cast<std::size_t>(input.slot)].Value = input.value;
}

void SetFieldLowerBounds(TStructure& s, TStructureKind kind, int dp, bool metric) {
  for (const TInputSlot& input : InputSlots(kind)) {
    TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
    field.Lower = BoundValue(input.lower, s, kind, dp, metric).value_or(field.Lower);
  }
}

void DeriveRangeBounds(TStructure& s, TStructureKind kind, int dp, bool metric) {
  for (const TInputSlot& input : InputSlots(kind)) {
    TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
    field.Lower = BoundValue(input.rangeLower, s, kind, dp, metric).value_or(field.Lower);
    field.Upper = BoundValue(input.rangeUpper, s, kind, dp, metric).value_or(field.Upper);
  }
}

}  // namespace zvr
