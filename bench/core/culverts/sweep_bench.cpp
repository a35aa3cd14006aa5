// The culvert sweep over the field bounds timed: the same random and extreme inputs as
// tests/core/culverts/sweep_test.cpp, each a performance curve and its report. The
// counter max_curve_ms is the slowest single curve of the run (a hang shows here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "culverts/culvert_fields.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace zvr {
namespace {

using Clock = std::chrono::steady_clock;

// A value within [lower, upper]: a bound, zero, or log-uniform over the magnitudes;
// the same draws as the test's, so that the same seed gives the same curves.
double Pick(std::mt19937& rng, double lower, double upper) {
  std::uniform_int_distribution<int> form(0, 9);
  switch (form(rng)) {
    case 0: return lower;
    case 1: return upper;
    case 2: return lower <= 0 && upper >= 0 ? 0.0 : lower;
    default: break;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  if (lower > 0) return std::min(upper, lower * std::pow(upper / lower, unit(rng)));
  if (upper <= 0) return lower + (upper - lower) * unit(rng);
  const bool negative = lower < 0 && unit(rng) < 0.5;
  const double limit = negative ? -lower : upper;
  return (negative ? -1 : 1) * std::min(limit, 1e-4 * std::pow(limit / 1e-4, unit(rng)));
}

TStructure Defaults(TStructureKind kind, TUnitSystem units = TUnitSystem::English,
                    int decimals = 2) {
  TStructure s;
  s.Units = units;
  s.DecimalPlaces = decimals;
  if (kind == TStructureKind::Pipe)
    InitPipeFields(s);
  else
    InitBoxFields(s);
  return s;
}

bool EndedWithError(const TStructure& s) {
  for (const std::string& note : s.ComputationNotes)
    if (note.starts_with("*** Error: ")) return true;
  return false;
}

// One curve and its report (a report of a curve that failed may refuse); returns the
// seconds it took.
double CurveAndReport(TStructure& s, TStructureKind kind, std::vector<std::string>& lines) {
  const auto start = Clock::now();
  UpdateCulvertPage(s, kind);
  lines.clear();
  try {
    CulvertReportLines(s, kind, lines);
  } catch (const ZvrError&) {
  }
  benchmark::DoNotOptimize(lines.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Settings as the test's fixture leaves them, and error boxes dropped.
void Prepare() {
  SetErrorPresenter({});
}

// The random sweep: count curves from seed, unit systems and decimals alternating.
void Sweep(benchmark::State& state, TStructureKind kind, unsigned seed, int count) {
  Prepare();
  const bool pipe = kind == TStructureKind::Pipe;
  const int slots = pipe ? pipe::kTailwaterIncrement : box::kTailwaterIncrement;
  std::vector<std::string> lines;
  double slowest = 0;
  std::int64_t errors = 0;
  for (auto _ : state) {
    std::mt19937 rng(seed);
    for (int run = 0; run < count; ++run) {
      TStructure s = Defaults(kind, UnitSystem(run % 2 != 0), 2 + (run / 2) % 2);
      for (int k = 1; k <= slots; ++k) {
        if (pipe && k == pipe::kUpstreamInvert)  // it lies above the downstream invert
          SetFieldLowerBounds(s, kind, s.DecimalPlaces, IsMetric(s));
        TDataField& f = s.Inputs[k];
        f.Value = Pick(rng, f.Lower, f.Upper);
        if (f.Kind == TUnitKind::None && f.Upper >= 3 && f.Upper <= 99) f.Value = std::trunc(f.Value);
      }
      slowest = std::max(slowest, CurveAndReport(s, kind, lines));
      errors += EndedWithError(s) ? 1 : 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  // Curves of one round that end with an error note: the test prints the same figure.
  state.counters["error_curves"] = static_cast<double>(errors / state.iterations());
  state.counters["max_curve_ms"] = 1000 * slowest;
  Prepare();
}

// Every slot of both culverts at its lower or upper bound in turn, the others at their
// defaults.
void ExtremeCorners(benchmark::State& state) {
  Prepare();
  std::vector<std::string> lines;
  double slowest = 0;
  std::int64_t curves = 0;
  for (auto _ : state) {
    for (TStructureKind kind : {TStructureKind::Pipe, TStructureKind::Box}) {
      const int slots = kind == TStructureKind::Pipe ? pipe::kTailwaterIncrement : box::kTailwaterIncrement;
      for (int k = 1; k <= slots; ++k)
        for (bool upper : {false, true}) {
          TStructure s = Defaults(kind);
          s.Inputs[k].Value = upper ? s.Inputs[k].Upper : s.Inputs[k].Lower;
          slowest = std::max(slowest, CurveAndReport(s, kind, lines));
          ++curves;
        }
    }
  }
  state.SetItemsProcessed(curves);
  state.counters["max_curve_ms"] = 1000 * slowest;
}

BENCHMARK_CAPTURE(Sweep, Pipe_1500curves, TStructureKind::Pipe, 20261222u, 1500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, Box_1500curves, TStructureKind::Box, 19981222u, 1500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ExtremeCorners)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zvr
