// The channel sweep over the field bounds timed: the same extreme corners and random
// inputs as tests/core/channels/sweep_test.cpp, per channel kind and page, English and
// S.I. in one round. The counter max_page_ms is the slowest single page computed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "foundation/errors.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace zvr {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRandomRuns = 300;  // per page, channel kind and unit system

class InputDraw {
 public:
  explicit InputDraw(std::uint64_t seed) : rng_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  // Spread evenly over the decades between lo and hi (both > 0).
  double Decades(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
  bool Coin() { return Uniform(0, 1) < 0.5; }

 private:
  std::mt19937_64 rng_;
};

// Profile and rating inputs of the channel kind, in the order the test draws them.
struct TailSlots {
  int station, spacing, sections, flowLine, waterSurface, startDepth, increment, increments;
};
constexpr TailSlots kTrapTail{trap::kStartStation, trap::kChannelLength, trap::kSections,
                              trap::kFlowLine,     trap::kWaterSurface,  trap::kStartDepth,
                              trap::kDepthIncrement, trap::kIncrements};
constexpr TailSlots kCircTail{circ::kStartStation, circ::kChannelLength, circ::kSections,
                              circ::kFlowLine,     circ::kWaterSurface,  circ::kStartDepth,
                              circ::kDepthIncrement, circ::kIncrements};

void DrawTail(TStructure& s, const TailSlots& t, InputDraw& draw) {
  s.Inputs[t.station].Value = draw.Uniform(-1000000, 1000000);
  s.Inputs[t.spacing].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.sections].Value = draw.Uniform(1, 100);
  const double flowLine = draw.Uniform(-1000000, 1000000);
  s.Inputs[t.flowLine].Value = flowLine;
  s.Inputs[t.waterSurface].Value = std::min(flowLine + draw.Decades(0.0001, 1000), 1000000.0);
  s.Inputs[t.startDepth].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.increment].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.increments].Value = draw.Uniform(0, 100);
}

// The corners of flow, slope, n and width or diameter (with the trapezoid's side
// slopes at their ends), then the random inputs: one unit system's share of the sweep.
// Returns the slowest page in seconds; counts the pages in runs, and in errors those
// that end with an error note.
double SweepOneUnitSystem(TStructureKind kind, int page, bool metric, std::int64_t& runs,
                          std::int64_t& errors) {
  const bool trapezoid = kind == TStructureKind::Trapezoidal;
  const double lowHigh[2][2] = {{0.0001, 100000}, {0.0001, 1}};  // flow; slope and n
  InputDraw draw(static_cast<std::uint64_t>(1000 * page + (trapezoid ? 0 : 100) + (metric ? 7 : 0)));
  const int corners = 16 * (trapezoid ? 3 : 1);
  const int flow = trapezoid ? trap::kFlowRate : circ::kFlowRate;
  const int slope = trapezoid ? trap::kBottomSlope : circ::kBottomSlope;
  const int n = trapezoid ? trap::kManningN : circ::kManningN;
  double slowest = 0;
  for (int corner = 0; corner < corners + kRandomRuns; ++corner) {
    TStructure s;
    s.Units = UnitSystem(metric);
    if (trapezoid)
      InitTrapFields(s);
    else
      InitCircFields(s);
    if (corner < corners) {
      s.Inputs[flow].Value = lowHigh[0][corner & 1];
      s.Inputs[slope].Value = lowHigh[1][(corner >> 1) & 1];
      s.Inputs[n].Value = lowHigh[1][(corner >> 2) & 1];
      const double size = (corner >> 3) & 1 ? 1000000 : 0.0001;
      if (trapezoid) {
        s.Inputs[trap::kBottomWidth].Value = size;
        const int sides = corner / 16;  // 0: both vertical, 1: both 100, 2: mixed
        s.Inputs[trap::kLeftSlope].Value = sides == 0 ? 0 : 100;
        s.Inputs[trap::kRightSlope].Value = sides == 1 ? 100 : 0;
      } else {
        s.Inputs[circ::kDiameter].Value = size;
      }
      if (draw.Coin()) DrawTail(s, trapezoid ? kTrapTail : kCircTail, draw);
    } else {
      s.Inputs[flow].Value = draw.Decades(0.0001, 100000);
      s.Inputs[slope].Value = draw.Decades(0.0001, 1);
      s.Inputs[n].Value = draw.Decades(0.0001, 1);
      if (trapezoid) {
        s.Inputs[trap::kLeftSlope].Value = draw.Coin() ? 0 : draw.Decades(0.001, 100);
        s.Inputs[trap::kRightSlope].Value = draw.Coin() ? 0 : draw.Decades(0.001, 100);
        s.Inputs[trap::kBottomWidth].Value = draw.Decades(0.0001, 1000000);
      } else {
        s.Inputs[circ::kDiameter].Value = draw.Decades(0.0001, 1000000);
      }
      DrawTail(s, trapezoid ? kTrapTail : kCircTail, draw);
    }
    const auto start = Clock::now();
    UpdateChannelPage(s, kind, page);
    benchmark::DoNotOptimize(s.Table[1][1]);
    slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
    ++runs;
    for (const auto& note : s.ComputationNotes)
      if (note.starts_with("*** Error: ")) {
        ++errors;
        break;
      }
  }
  return slowest;
}

void Sweep(benchmark::State& state, TStructureKind kind, int page) {
  SetErrorPresenter({});
  double slowest = 0;
  std::int64_t runs = 0;
  std::int64_t errors = 0;
  for (auto _ : state)
    for (const bool metric : {false, true})
      slowest = std::max(slowest, SweepOneUnitSystem(kind, page, metric, runs, errors));
  state.SetItemsProcessed(runs);
  // Pages of one round (both unit systems) that end with an error note, as the test counts.
  state.counters["error_pages"] = static_cast<double>(errors / state.iterations());
  state.counters["max_page_ms"] = 1000 * slowest;
}

constexpr auto kTrap = TStructureKind::Trapezoidal;
constexpr auto kCirc = TStructureKind::Circular;

BENCHMARK_CAPTURE(Sweep, Trap_CriticalDepth, kTrap, kCriticalPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Trap_NormalDepth, kTrap, kNormalPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Trap_RatingCurve, kTrap, kRatingPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Trap_StandardStep, kTrap, kProfilePage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Circ_CriticalDepth, kCirc, kCriticalPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Circ_NormalDepth, kCirc, kNormalPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Circ_RatingCurve, kCirc, kRatingPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Circ_StandardStep, kCirc, kProfilePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zvr
