// Sweep over the field bounds of both culverts: random and extreme inputs must finish
// and leave no not-a-number or infinity in the table without an error note. Speed
// belongs to bench/: a clock limit here fails on a loaded machine or a sanitizer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <cmath>
#include <random>

#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "culverts/performance_curve.h"
#include "foundation/input_slots.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

class CulvertSweepTest : public CulvertTest {
 protected:
  // A value within [lower, upper]: a bound, zero, or log-uniform over the magnitudes.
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
    // Mixed signs: a sign, then a magnitude from 1e-4 up to the bound.
    const bool negative = lower < 0 && unit(rng) < 0.5;
    const double limit = negative ? -lower : upper;
    return (negative ? -1 : 1) * std::min(limit, 1e-4 * std::pow(limit / 1e-4, unit(rng)));
  }

  // Runs one curve and its report; fails with the inputs when a rule is broken.
  // ZVR_SWEEP_SHOW=1 prints the last note and the inputs of every curve that faulted.
  void Check(TStructure& s, TStructureKind kind, const std::string& inputs) {
    UpdateCulvertPage(s, kind);
    bool error = false;
    for (const std::string& note : s.ComputationNotes) error = error || note.starts_with("*** Error: ");
    const int countSlot = kind == TStructureKind::Pipe ? 11 : 12;
    const int rows = static_cast<int>(s.Inputs[countSlot].Value) + 1;
    for (int i = 1; i <= rows; ++i)
      for (int c = 1; c <= 8; ++c)
        if (!std::isfinite(s.Table[c][i])) {
          ADD_FAILURE() << "row " << i << " column " << c << " is " << s.Table[c][i]
                        << " without an error note: " << inputs;
          return;
        }
    std::vector<std::string> lines;
    try {
      CulvertReportLines(s, kind, lines);
    } catch (const ZvrError&) {
      const int lengthSlot = kind == TStructureKind::Pipe ? 6 : 7;
      EXPECT_EQ(s.Inputs[lengthSlot].Value, 0.0) << "report failed: " << inputs;
      EXPECT_TRUE(error) << inputs;
    }
    ++runs;
    errors += error ? 1 : 0;
    if (error && std::getenv("ZVR_SWEEP_SHOW")) std::cout << s.ComputationNotes.back() << " | " << inputs << "\n";
  }

  void Sweep(TStructureKind kind, unsigned seed, int count) {
    std::mt19937 rng(seed);
    const bool pipe = kind == TStructureKind::Pipe;
    const int slots = pipe ? 13 : 14;
    for (int run = 0; run < count; ++run) {
      units = UnitSystem(run % 2 != 0);
      dp = 2 + (run / 2) % 2;
      TStructure s = pipe ? Pipe() : Box();
      std::string inputs;
      for (int k = 1; k <= slots; ++k) {
        if (pipe && k == zvr::pipe::kUpstreamInvert)  // it lies above the downstream invert
          SetFieldLowerBounds(s, kind, dp, IsMetric(units));
        TDataField& f = s.Inputs[k];
        f.Value = Pick(rng, f.Lower, f.Upper);
        if (f.Kind == TUnitKind::None && f.Upper >= 3 && f.Upper <= 99) f.Value = std::trunc(f.Value);
        inputs += std::to_string(k) + "=" + std::to_string(f.Value) + " ";
      }
      Check(s, kind, inputs);
    }
  }
  int runs = 0;
  int errors = 0;
};

TEST_F(CulvertSweepTest, PipeWithinTheFieldBounds) {
  Sweep(TStructureKind::Pipe, 20261222, 1500);
  EXPECT_EQ(runs, 1500);
  std::cout << "pipe: " << errors << " of " << runs << " curves ended with an error note\n";
}

TEST_F(CulvertSweepTest, BoxWithinTheFieldBounds) {
  Sweep(TStructureKind::Box, 19981222, 1500);
  EXPECT_EQ(runs, 1500);
  std::cout << "box: " << errors << " of " << runs << " curves ended with an error note\n";
}

TEST_F(CulvertSweepTest, ExtremeCorners) {
  // Every slot at its lower or upper bound in turn, the others at their defaults.
  for (TStructureKind kind : {TStructureKind::Pipe, TStructureKind::Box}) {
    const bool pipe = kind == TStructureKind::Pipe;
    for (int k = 1; k <= (pipe ? 13 : 14); ++k)
      for (bool upper : {false, true}) {
        TStructure s = pipe ? Pipe() : Box();
        s.Inputs[k].Value = upper ? s.Inputs[k].Upper : s.Inputs[k].Lower;
        Check(s, kind, std::string(pipe ? "pipe" : "box") + " slot " + std::to_string(k) +
                           (upper ? " upper" : " lower"));
      }
  }
}

}  // namespace
}  // namespace zvr::test
