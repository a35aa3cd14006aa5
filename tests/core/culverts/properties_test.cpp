// Properties of the performance table over generated realistic culverts: headwaters that
// can exist, a full outlet under a submerging tailwater, headwaters that do not fall as
// the barrel grows longer, and results that do not depend on the decimals shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "culverts/box_barrel.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/inlet_control.h"
#include "culverts/outlet_control.h"
#include "culverts/performance_curve.h"
#include "culverts/pipe_barrel.h"
#include "culvert_fixture.h"
#include "foundation/text.h"

namespace zvr::test {
namespace {

constexpr int kCulverts = 600;
constexpr int kIncrements = 19;  // 20 rows a culvert

// A generated culvert: the kind and its input values by slot.
struct TCulvert {
  TStructureKind kind = TStructureKind::Pipe;
  bool metric = false;
  double values[15] = {};
  std::string Text() const {
    std::ostringstream out;
    out << (kind == TStructureKind::Pipe ? "pipe" : "box") << (metric ? " (S.I.)" : "");
    for (int k = 1; k <= (kind == TStructureKind::Pipe ? 13 : 14); ++k) out << " " << k << "=" << values[k];
    return out.str();
  }
};

// Culverts as engineers size them, from a fixed seed. Uniform numbers are taken from the
// engine's raw 32-bit output, so every machine draws the same culverts. Flows are positive
// and barrels have a length: no flow, reverse flow and a zero length are cases of their own.
class CulvertGenerator {
 public:
  explicit CulvertGenerator(std::uint32_t seed) : rng_(seed) {}
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(rng_()) / 4294967296.0); }
  int Whole(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1)); }

  TCulvert Next(int index) {
    TCulvert c;
    c.kind = index % 2 == 0 ? TStructureKind::Pipe : TStructureKind::Box;
    c.metric = index % 4 == 3;
    const bool pipe = c.kind == TStructureKind::Pipe;
    const double ft = c.metric ? 0.3048 : 1.0;  // lengths
    const double cfs = c.metric ? 0.3048 * 0.3048 * 0.3048 : 1.0;
    const double d = Uniform(pipe ? 1.0 : 2.0, pipe ? 10.0 : 12.0);
    const double span = pipe ? d : Uniform(2.0, 16.0);
    const double length = std::exp(Uniform(std::log(20.0), std::log(3000.0)));
    // A tenth level (a fall too small to count as a slope), the rest from 0.0002 to 0.08.
    const double slope = Whole(0, 9) == 0 ? 0.00002 : std::exp(Uniform(std::log(0.0002), std::log(0.08)));
    const double area = pipe ? std::numbers::pi * d * d / 4 : span * d;
    // Discharge intensity Q / (A·√D) from 0.2 to 10: from a trickle to far past a full barrel.
    const double q0 = Uniform(0.2, 2.0) * area * std::sqrt(d);
    const double dq = Uniform(0.0, 0.45) * area * std::sqrt(d);
    const double tw0 = Uniform(0.0, 0.6) * d, dtw = Uniform(0.0, 0.06) * d;
    const double elo = Uniform(0.0, 100.0);
    auto set = [&c](int pipeSlot, double v) { c.values[CulvertSlot(c.kind, pipeSlot)] = v; };
    if (pipe) {
      c.values[pipe::kDiameter] = d * ft;
      const int chart = Whole(1, 3);
      c.values[pipe::kChart] = chart;
      c.values[pipe::kScale] = Whole(1, chart == 3 ? 2 : 3);
    } else {
      c.values[box::kSpan] = span * ft;
      c.values[box::kRise] = d * ft;
      const int chart = Whole(8, 13);
      c.values[box::kChart] = chart;
      c.values[box::kScale] = Whole(1, chart == 9 ? 2 : (chart == 11 ? 4 : 3));
    }
    set(pipe::kManningN, Uniform(0.011, 0.03));
    set(pipe::kEntranceLoss, Uniform(0.2, 0.9));
    set(pipe::kLength, length * ft);
    set(pipe::kDownstreamInvert, elo * ft);
    set(pipe::kUpstreamInvert, (elo + slope * length) * ft);
    set(pipe::kStartFlow, q0 * cfs);
    set(pipe::kFlowIncrement, dq * cfs);
    set(pipe::kIncrements, kIncrements);
    set(pipe::kStartTailwater, tw0 * ft);
    set(pipe::kTailwaterIncrement, dtw * ft);
    return c;
  }

 private:
  std::mt19937 rng_;
};

class CulvertPropertiesTest : public CulvertTest {
 protected:
  // The culvert's table at the given decimals, computed as the windows and zvr-cli compute it.
  TStructure Compute(const TCulvert& c, int decimals) {
    units = UnitSystem(c.metric);
    dp = decimals;
    TStructure s = c.kind == TStructureKind::Pipe ? Pipe() : Box();
    // Every slot of the box, the culvert with the most.
    for (int k = box::kSpan; k <= box::kTailwaterIncrement; ++k) s.Inputs[k].Value = c.values[k];
    UpdateCulvertPage(s, c.kind);
    return s;
  }
  static int Slot(const TCulvert& c, int pipeSlot) {
    return CulvertSlot(c.kind, pipeSlot);
  }
  static double Rise(const TCulvert& c) {
    return c.values[c.kind == TStructureKind::Pipe ? pipe::kDiameter : box::kRise];
  }
  // Outlet control of row i as the table computed it, from the row's inlet-control
  // headwater, with the depth at the inlet.
  static OutletControlResult OutletControl(const TCulvert& c, TStructure& s, int i) {
    const double l = c.values[Slot(c, pipe::kLength)];
    const double elo = c.values[Slot(c, pipe::kDownstreamInvert)];
    const double eli = c.values[Slot(c, pipe::kUpstreamInvert)];
    const double n = c.values[Slot(c, pipe::kManningN)], ke = c.values[Slot(c, pipe::kEntranceLoss)];
    const double slope = (eli - elo) / l;
    const double q = s.Table[kColFlowRate][i], tw = s.Table[kColTailwater][i];
    const double hwi = s.Table[kColHWInlet][i];
    if (c.kind == TStructureKind::Pipe)
      return PipeOutletControl(s, elo, eli, slope, l, n, ke, Rise(c), tw, q, hwi);
    return BoxOutletControl(s, elo, eli, slope, l, n, ke, Rise(c), c.values[box::kSpan], tw, q, hwi);
  }
  // The energy at the inlet above its invert of row i: the outlet-control headwater less
  // the entrance loss k·V²/2g, V at the depth at the inlet, k the coefficient it took.
  static double InletEnergy(const TCulvert& c, TStructure& s, int i) {
    const OutletControlResult oc = OutletControl(c, s, i);
    const double d = Rise(c), y = oc.DepthAtInlet;
    const double area = c.kind == TStructureKind::Pipe ? PipeArea(d, y) : BoxArea(d, c.values[box::kSpan], y);
    const double v = s.Table[kColFlowRate][i] / area;
    return oc.Headwater - oc.EntranceLoss * v * v / TwoG(s.Units);
  }
  // The slope term of the inlet-control forms is -Ks·S: with Ks < 0 (the mitered pipe
  // entrance) the inlet headwater falls as the slope flattens, which a longer barrel between
  // the same inverts does.
  static bool InletFallsWithTheSlope(const TCulvert& c) {
    if (c.kind != TStructureKind::Pipe) return false;
    return PipeInletCoefficients(static_cast<int>(c.values[pipe::kChart]),
                                 static_cast<int>(c.values[pipe::kScale])).Ks < 0;
  }
};

TEST_F(CulvertPropertiesTest, HeadwatersThatCanExistAndAFullOutletUnderASubmergingTailwater) {
  CulvertGenerator generator(20261225);
  int outletRows = 0, submergedRows = 0;
  for (int index = 0; index < kCulverts; ++index) {
    const TCulvert c = generator.Next(index);
    TStructure s = Compute(c, 2);
    // No note but the one of flows below the range of the inlet-control equations.
    const std::vector<std::string> belowInletForms = {
        "*** Warning: Flow rate below the range of the inlet control equations",
        "    HW Inlet Ctrl taken as critical depth + critical velocity head"};
    ASSERT_TRUE(s.ComputationNotes.empty() || s.ComputationNotes == belowInletForms)
        << c.Text() << ": " << s.ComputationNotes.front();
    const double d = Rise(c);
    for (int i = 1; i <= kIncrements + 1; ++i) {
      const double hwo = s.Table[kColHWOutlet][i];
      EXPECT_GE(hwo, 0.0) << "row " << i << " of " << c.Text();
      const OutletControlResult oc = OutletControl(c, s, i);
      ASSERT_EQ(oc.Headwater, hwo) << "row " << i << " of " << c.Text();
      if (hwo != 0) {
        ++outletRows;
        EXPECT_GE(hwo, oc.DepthAtInlet) << "row " << i << " of " << c.Text();
      }
      if (s.Table[kColTailwater][i] >= d) {
        ++submergedRows;
        EXPECT_EQ(s.Table[kColDepthAtOutlet][i], d) << "row " << i << " of " << c.Text();
        const double fullArea = c.kind == TStructureKind::Pipe ? std::numbers::pi * d * d / 4
                                                               : c.values[box::kSpan] * d;
        EXPECT_NEAR(s.Table[kColOutletVelocity][i], s.Table[kColFlowRate][i] / fullArea,
                    1e-9 * s.Table[kColFlowRate][i] / fullArea)
            << "row " << i << " of " << c.Text();
      }
    }
  }
  EXPECT_GT(outletRows, 2000);
  EXPECT_GT(submergedRows, 500);
}

TEST_F(CulvertPropertiesTest, NoHeadwaterFallsAsTheBarrelGrowsLonger) {
  // The same culvert with its length 1.5 times as long between the same inverts. An
  // outlet-control headwater of 0 (outlet control does not govern) is no value to compare.
  // The outlet-control headwater is the energy at the inlet plus the entrance loss
  // ke·V²/2g: a longer, flatter barrel raises the energy at the inlet but may slow the flow
  // there (a profile rising from near critical depth towards a deeper normal depth), and
  // then saves more entrance loss than the energy rises. So the headwater may fall by at
  // most the entrance loss it saves; the energy at the inlet does not fall.
  CulvertGenerator generator(19991225);
  int pairs = 0, fell = 0;
  for (int index = 0; index < kCulverts; ++index) {
    const TCulvert c = generator.Next(index);
    TCulvert longer = c;
    longer.values[Slot(c, pipe::kLength)] *= 1.5;
    TStructure a = Compute(c, 2), b = Compute(longer, 2);
    for (int i = 1; i <= kIncrements + 1; ++i) {
      if (!InletFallsWithTheSlope(c)) {
        EXPECT_GE(b.Table[kColHWInlet][i], a.Table[kColHWInlet][i]) << "row " << i << " of " << c.Text();
      }
      const double hwo = a.Table[kColHWOutlet][i], longerHwo = b.Table[kColHWOutlet][i];
      if (hwo == 0 || longerHwo == 0) continue;
      ++pairs;
      fell += longerHwo < hwo ? 1 : 0;
      EXPECT_GE(InletEnergy(longer, b, i), InletEnergy(c, a, i) - 1e-9) << "row " << i << " of " << c.Text();
    }
  }
  EXPECT_GT(pairs, 2000);
  std::cout << fell << " of " << pairs << " outlet-control headwaters fell by less than the entrance loss saved\n";
}

TEST_F(CulvertPropertiesTest, HeadwatersAtTwoDecimalsAreTheThreeDecimalValuesRounded) {
  // Every headwater shown at 2 decimals equals the one shown at 3 decimals rounded to 2,
  // within 0.01 (ft or m): double rounding may move the last digit, nothing more.
  CulvertGenerator generator(20201225);
  int compared = 0;
  for (int index = 0; index < kCulverts; ++index) {
    const TCulvert c = generator.Next(index);
    TStructure two = Compute(c, 2), three = Compute(c, 3);
    for (int i = 1; i <= kIncrements + 1; ++i)
      for (int col : {kColHWInlet, kColHWOutlet}) {
        const double shown2 = std::stod(FormatFixed(two.Table[col][i], 2));
        const double shown3 = std::stod(FormatFixed(std::stod(FormatFixed(three.Table[col][i], 3)), 2));
        EXPECT_LE(std::fabs(shown2 - shown3), 0.01 + 1e-9)
            << "column " << col << ", row " << i << " of " << c.Text();
        ++compared;
      }
  }
  EXPECT_EQ(compared, kCulverts * (kIncrements + 1) * 2);
}

}  // namespace
}  // namespace zvr::test
