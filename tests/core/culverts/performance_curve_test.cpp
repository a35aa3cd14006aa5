// Performance-curve drivers: rows, control choice, faults, debug mode, traces, and
// independence of successive runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "culverts/box_barrel.h"
#include "culverts/culvert_layout.h"
#include "culverts/curve_rules.h"
#include "culverts/performance_curve.h"
#include "culverts/pipe_barrel.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

class PerformanceCurveTest : public CulvertTest {};

// The warning of a table whose inlet-control forms gave less than the critical energy.
const std::vector<std::string> kBelowInletForms = {
    "*** Warning: Flow rate below the range of the inlet control equations",
    "    HW Inlet Ctrl taken as critical depth + critical velocity head"};

bool HasErrorNote(const TStructure& s) {
  for (const std::string& note : s.ComputationNotes)
    if (note.starts_with("*** Error")) return true;
  return false;
}

// Each input comes from its own slot of the kind: the box's span and rise, then the pipe's
// slots one higher; the whole-number slots are cut to their whole part.
TEST(CulvertInputs, EachKindReadsItsOwnSlots) {
  TStructure s;
  for (int slot = 1; slot <= box::kTailwaterIncrement; ++slot) s.Inputs[slot].Value = slot + 0.25;
  const TCulvertInputs p = ReadCulvertInputs(s, TStructureKind::Pipe);
  EXPECT_EQ(p.b, 0);
  EXPECT_EQ(p.d, 1.25);
  EXPECT_EQ(p.chart, 2);
  EXPECT_EQ(p.scale, 3);
  EXPECT_EQ(p.n, 4.25);
  EXPECT_EQ(p.ke, 5.25);
  EXPECT_EQ(p.l, 6.25);
  EXPECT_EQ(p.elo, 7.25);
  EXPECT_EQ(p.eli, 8.25);
  EXPECT_EQ(p.q0, 9.25);
  EXPECT_EQ(p.dq, 10.25);
  EXPECT_EQ(p.increments, 11);
  EXPECT_EQ(p.tw0, 12.25);
  EXPECT_EQ(p.dtw, 13.25);
  const TCulvertInputs b = ReadCulvertInputs(s, TStructureKind::Box);
  EXPECT_EQ(b.b, 1.25);
  EXPECT_EQ(b.d, 2.25);
  EXPECT_EQ(b.chart, 3);
  EXPECT_EQ(b.scale, 4);
  EXPECT_EQ(b.n, 5.25);
  EXPECT_EQ(b.ke, 6.25);
  EXPECT_EQ(b.l, 7.25);
  EXPECT_EQ(b.elo, 8.25);
  EXPECT_EQ(b.eli, 9.25);
  EXPECT_EQ(b.q0, 10.25);
  EXPECT_EQ(b.dq, 11.25);
  EXPECT_EQ(b.increments, 12);
  EXPECT_EQ(b.tw0, 13.25);
  EXPECT_EQ(b.dtw, 14.25);
}

TEST_F(PerformanceCurveTest, DefaultPipeAgainstIndependentValues) {
  // Critical depth and inlet-control headwater from exact roots of A³/T = Q²/g and the
  // FHWA form-1 equations (python), for the default pipe (D 3 ft, chart 2 scale 1).
  TStructure s = Pipe();
  Pipe_HeadWater(s);
  struct Row {
    int i;
    double q, dc, hwi;
  } rows[] = {
      // Form 1 gives 0.33944 at 1 cfs, below Hc = dc + A/2T = 0.41429: the headwater is Hc.
      {1, 1, 0.30897, 0.41429},
      {4, 31, 1.80515, 2.63656},
      {11, 101, 2.89945, 9.73279}};
  for (const Row& r : rows) {
    EXPECT_EQ(s.Table[kColFlowRate][r.i], r.q);
    EXPECT_NEAR(s.Table[kColCriticalDepth][r.i], r.dc, 1e-4) << r.i;
    EXPECT_NEAR(s.Table[kColHWInlet][r.i], r.hwi, 1e-4) << r.i;
  }
  // Row 4: TW = D on the steep barrel: the full-flow grade line meets the crown at the
  // outlet, the flow upstream is supercritical, and outlet control does not govern (the
  // whole barrel taken as full gave TW + full-flow head (1.921003) - 10 = -5.08 ft).
  EXPECT_EQ(s.Table[kColHWOutlet][4], 0.0);
  EXPECT_EQ(s.Table[kColDepthAtOutlet][4], 3.0);
  // Row 8: outlet control with TW 7 > D: depth at outlet cut to D, velocity Q / full area.
  EXPECT_LT(s.Table[kColHWInlet][8], s.Table[kColHWOutlet][8]);
  EXPECT_EQ(s.Table[kColDepthAtOutlet][8], 3.0);
  EXPECT_NEAR(s.Table[kColOutletVelocity][8], 71 / (std::numbers::pi * 9 / 4), 1e-12);
  // Row 1: inlet control: depth at outlet = normal depth.
  EXPECT_EQ(s.Table[kColDepthAtOutlet][1], s.Table[kColNormalDepth][1]);
  EXPECT_EQ(s.Table[kColFlowRate][12], 0.0);
  EXPECT_EQ(s.ComputationNotes, kBelowInletForms);  // rows 1 to 3, said once
}

TEST_F(PerformanceCurveTest, InletControlIsAtLeastTheCriticalEnergy) {
  // The default box at 1 cfs: form 1 gives Hc + 7·(0.026·r − 0.5·0.05) = -0.0447 ft
  // (r = 1/(49·√7)); Hc = 1.5·dc with dc = (q²/g)^(1/3), q = 1/7: 0.12888 ft (by hand).
  // With the inlet headwater above the outlet's 0, inlet control governs: depth at the
  // outlet is the normal depth.
  TStructure s = Box();
  s.Inputs[box::kIncrements].Value = 1;
  Box_HeadWater(s);
  EXPECT_NEAR(s.Table[kColCriticalDepth][1], 0.08592, 1e-5);
  EXPECT_NEAR(s.Table[kColHWInlet][1], 0.12888, 1e-5);
  EXPECT_EQ(s.Table[kColHWOutlet][1], 0.0);
  EXPECT_EQ(s.Table[kColDepthAtOutlet][1], s.Table[kColNormalDepth][1]);
  EXPECT_EQ(s.ComputationNotes, kBelowInletForms);

  // A chart outside the table has all coefficients 0: form 1 gives Hc, the submerged
  // form 0 (r = 4.17 here); both come out as Hc.
  for (double q : {1.0, 51.0}) {
    TStructure p = Pipe();
    p.Inputs[pipe::kChart].Value = 7;
    p.Inputs[pipe::kStartFlow].Value = q;
    p.Inputs[pipe::kIncrements].Value = 0;
    Pipe_HeadWater(p);
    const CriticalFlow critical = PipeCriticalDepth(s.Units, 3, 0.024, q);
    EXPECT_DOUBLE_EQ(p.Table[kColHWInlet][1], critical.Depth + critical.VelocityHead) << q;
    EXPECT_EQ(p.ComputationNotes, q == 1.0 ? std::vector<std::string>{} : kBelowInletForms) << q;
  }

  // Over generated culverts of both kinds the inlet headwater is never below Hc, so never
  // negative, and the warning is there exactly when some row was raised.
  std::mt19937 rng(20261225);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  int raised = 0;
  for (int run = 0; run < 400; ++run) {
    const bool isPipe = run % 2 == 0;
    TStructure c = isPipe ? Pipe() : Box();
    const TStructureKind kind = isPipe ? TStructureKind::Pipe : TStructureKind::Box;
    auto in = [&](int pipeSlot) -> double& { return c.Inputs[CulvertSlot(kind, pipeSlot)].Value; };
    const double d = uniform(1, 12);
    c.Inputs[pipe::kDiameter].Value = d;  // the box's span
    if (!isPipe) c.Inputs[box::kRise].Value = uniform(1, 12);
    in(pipe::kChart) = isPipe ? 1 + run / 2 % 3 : 8 + run / 2 % 6;
    in(pipe::kScale) = 1 + run / 12 % 2;
    in(pipe::kLength) = uniform(20, 600);
    in(pipe::kUpstreamInvert) = uniform(0.001, 0.1) * in(pipe::kLength);
    in(pipe::kStartFlow) = uniform(0.1, 5);
    in(pipe::kFlowIncrement) = uniform(0.1, 40);
    in(pipe::kIncrements) = 20;
    isPipe ? Pipe_HeadWater(c) : Box_HeadWater(c);
    ASSERT_FALSE(HasErrorNote(c)) << run;
    bool below = false;
    for (int i = 1; i <= 21; ++i) {
      const double q = c.Table[kColFlowRate][i];
      const CriticalFlow critical =
          isPipe ? PipeCriticalDepth(s.Units, d, in(pipe::kManningN), q)
                 : BoxCriticalDepth(s.Units, c.Inputs[box::kRise].Value, d, in(pipe::kManningN), q);
      const double hc = critical.Depth + critical.VelocityHead;
      EXPECT_GE(c.Table[kColHWInlet][i], hc) << run << " row " << i;
      EXPECT_GT(c.Table[kColHWInlet][i], 0.0) << run << " row " << i;
      below = below || c.Table[kColHWInlet][i] == hc;
    }
    raised += below ? 1 : 0;
    const bool warned = !c.ComputationNotes.empty() && c.ComputationNotes[0] == kBelowInletForms[0];
    EXPECT_EQ(warned, below) << run;
  }
  EXPECT_GT(raised, 50);
}

TEST_F(PerformanceCurveTest, InletControlOfABoxWhoseCriticalDepthReachesTheRise) {
  // A 6 x 4 ft box, chart 13 scale 3, on a slope of 0.3 at 280 cfs (by hand, g 32.175197):
  // (q²/g)^(1/3) = 4.075 ft lies above the 4 ft rise, r = 280/(24·2) = 5.833, and the
  // submerged form gives 4·(0.0227·r² + 0.887 - 0.15) = 6.0377 ft. A flow no deeper than the
  // rise has at least the full section's energy, 4 + (280/24)²/2g = 6.11516 ft; the
  // critical energy 1.5·dc of a depth cut to the rise (6 ft) does not stand for it.
  TStructure s = Box();
  const std::map<int, double> inputs = {
      {box::kSpan, 6},          {box::kRise, 4},           {box::kChart, 13},
      {box::kScale, 3},         {box::kLength, 100},       {box::kDownstreamInvert, 0},
      {box::kUpstreamInvert, 30}, {box::kStartFlow, 280},  {box::kIncrements, 0},
      {box::kStartTailwater, 0}};
  for (const auto& [slot, value] : inputs) s.Inputs[static_cast<std::size_t>(slot)].Value = value;
  Box_HeadWater(s);
  EXPECT_EQ(s.Table[kColCriticalDepth][1], 4.0);
  EXPECT_NEAR(s.Table[kColHWInlet][1], 6.11516, 1e-5);
  EXPECT_EQ(s.ComputationNotes, kBelowInletForms);

  // Just below the rise (q² < g·D³) the critical energy is 1.5·dc as before: at 270 cfs,
  // dc = (45²/g)^(1/3) = 3.97772 ft and Hc = 5.96659 ft lie above the submerged form's
  // 4·(0.0227·5.625² + 0.737) = 5.82097 ft.
  s.Inputs[box::kStartFlow].Value = 270;
  Box_HeadWater(s);
  EXPECT_NEAR(s.Table[kColCriticalDepth][1], 3.97772, 1e-5);
  EXPECT_NEAR(s.Table[kColHWInlet][1], 5.96659, 1e-5);
}

TEST_F(PerformanceCurveTest, RowCountAndIncrements) {
  struct Case {
    const char* name;
    double increments, q0, dq, tw0, dtw;
    int rows;
  } cases[] = {
      {"N = 0: one row", 0, 5, 10, 0.5, 1, 1},
      {"N = 99: 100 rows", 99, 5, 1, 0, 0.01, 100},
      {"negative flow increment", 4, 50, -10, 0, 0.5, 5},
      {"fractional count truncated", 2.9, 5, 10, 0, 0.1, 3},
  };
  for (const Case& c : cases) {
    for (TStructureKind kind : {TStructureKind::Pipe, TStructureKind::Box}) {
      const bool isPipe = kind == TStructureKind::Pipe;
      TStructure s = isPipe ? Pipe() : Box();
      s.Inputs[CulvertSlot(kind, pipe::kStartFlow)].Value = c.q0;
      s.Inputs[CulvertSlot(kind, pipe::kFlowIncrement)].Value = c.dq;
      s.Inputs[CulvertSlot(kind, pipe::kIncrements)].Value = c.increments;
      s.Inputs[CulvertSlot(kind, pipe::kStartTailwater)].Value = c.tw0;
      s.Inputs[CulvertSlot(kind, pipe::kTailwaterIncrement)].Value = c.dtw;
      isPipe ? Pipe_HeadWater(s) : Box_HeadWater(s);
      for (int i = 1; i <= c.rows; ++i) {
        EXPECT_DOUBLE_EQ(s.Table[kColFlowRate][i], c.q0 + (i - 1) * c.dq) << c.name << " row " << i;
        EXPECT_DOUBLE_EQ(s.Table[kColTailwater][i], c.tw0 + (i - 1) * c.dtw) << c.name;
        EXPECT_GT(s.Table[kColCriticalDepth][i], 0.0) << c.name << " row " << i;
      }
      if (c.rows < kCulvertRows) {
        for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][c.rows + 1], 0.0) << c.name;
      }
      EXPECT_FALSE(HasErrorNote(s)) << c.name;
    }
  }
}

TEST_F(PerformanceCurveTest, NegativeFlowsAreNotComputedAndNoFlowIsTheTailwaterLevel) {
  // The pipe defaults from -20 cfs: -20 and -10 show 0 under one note, 0 is no flow, the
  // rows from 10 cfs on are those of a series that starts there. Before, -20 cfs gave an
  // outlet velocity of -480,966 fps and 0 ended the table with "Invalid floating point
  // operation".
  TStructure s = Pipe();
  s.Inputs[pipe::kStartFlow].Value = -20;
  s.Inputs[pipe::kIncrements].Value = 5;
  s.ComputationNotes.push_back("old note");
  Pipe_HeadWater(s);
  TStructure positive = Pipe();
  positive.Inputs[pipe::kStartFlow].Value = 10;
  positive.Inputs[pipe::kStartTailwater].Value = 3;
  positive.Inputs[pipe::kIncrements].Value = 2;
  Pipe_HeadWater(positive);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.Table[kColFlowRate][i], -20 + 10 * (i - 1));
    EXPECT_EQ(s.Table[kColTailwater][i], i - 1.0);
    // Tailwater levels 0 to 2 ft lie below the upstream invert 10 ft: no headwater.
    for (int col = 3; col <= 8; ++col) EXPECT_EQ(s.Table[col][i], 0.0) << i << " " << col;
  }
  for (int i = 4; i <= 6; ++i)
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][i], positive.Table[col][i - 3]) << i;
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][7], 0.0);
  std::vector<std::string> notes{"*** Warning: negative flow rates are not computed"};
  notes.insert(notes.end(), kBelowInletForms.begin(), kBelowInletForms.end());
  EXPECT_EQ(s.ComputationNotes, notes);

  // No flow under a tailwater 2 ft above the upstream invert (12 ft over the downstream
  // invert 0): both headwaters 2 ft, in debug mode their elevation 12 ft; box and pipe.
  // A series reaching 0 by its increments (-0.3 + 3 × 0.1 = 5.6E-17) has no flow there.
  for (bool debug : {false, true}) {
    LogSettings().DebugEnabled = debug;
    for (bool isPipe : {true, false}) {
      TStructure n = isPipe ? Pipe() : Box();
      const TStructureKind kind = isPipe ? TStructureKind::Pipe : TStructureKind::Box;
      auto in = [&](int pipeSlot) -> double& {
        return n.Inputs[CulvertSlot(kind, pipeSlot)].Value;
      };
      in(pipe::kStartFlow) = isPipe ? -0.3 : 0.01;
      in(pipe::kFlowIncrement) = isPipe ? 0.1 : -0.01;
      in(pipe::kIncrements) = isPipe ? 3 : 1;
      in(pipe::kStartTailwater) = isPipe ? 11.4 : 12;
      in(pipe::kTailwaterIncrement) = isPipe ? 0.2 : 0;
      isPipe ? Pipe_HeadWater(n) : Box_HeadWater(n);
      const int row = isPipe ? 4 : 2;
      EXPECT_NEAR(n.Table[kColFlowRate][row], 0.0, 1e-15);
      EXPECT_DOUBLE_EQ(n.Table[kColHWInlet][row], debug ? 12 : 2) << isPipe;
      EXPECT_DOUBLE_EQ(n.Table[kColHWOutlet][row], debug ? 12 : 2) << isPipe;
      EXPECT_EQ(n.Table[kColNormalDepth][row], 0.0) << isPipe;
      EXPECT_EQ(n.Table[kColCriticalDepth][row], 0.0) << isPipe;
      EXPECT_EQ(n.Table[kColOutletVelocity][row], 0.0) << isPipe;
      // The tailwater lies above the crown: still water fills the outlet.
      const double rise = isPipe ? n.Inputs[pipe::kDiameter].Value : n.Inputs[box::kRise].Value;
      EXPECT_EQ(n.Table[kColDepthAtOutlet][row], rise) << isPipe;
      EXPECT_FALSE(HasErrorNote(n)) << isPipe;
    }
  }
}

TEST_F(PerformanceCurveTest, FaultOnRow3KeepsEarlierRows) {
  // A flow increment of 1E+154: its square overflows on row 3 (4E+308), not on row 2.
  const std::string log = StartLog();
  TStructure s = Pipe();
  s.Inputs[pipe::kFlowIncrement].Value = 1e154;
  s.Inputs[pipe::kIncrements].Value = 5;
  s.ComputationNotes.push_back("old note");
  TStructure twoRows = s;
  twoRows.Inputs[pipe::kIncrements].Value = 1;
  Pipe_HeadWater(twoRows);
  ASSERT_FALSE(HasErrorNote(twoRows));
  Pipe_HeadWater(s);
  for (int i = 1; i <= 2; ++i)
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][i], twoRows.Table[col][i]) << i;
  EXPECT_EQ(s.Table[kColFlowRate][3], 1 + 2e154);
  for (int col = 3; col <= 8; ++col) EXPECT_EQ(s.Table[col][3], 0.0);
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][4], 0.0);
  ASSERT_FALSE(s.ComputationNotes.empty());
  EXPECT_EQ(s.ComputationNotes.back(), "*** Error: Floating point overflow");
  EXPECT_EQ(std::count_if(s.ComputationNotes.begin(), s.ComputationNotes.end(),
                          [](const std::string& note) { return note.starts_with("*** Error"); }),
            1);
  CloseLogFile();
  const std::string text = ReadAll(log);
  EXPECT_NE(text.find("Culvert Performance Curve Computation ("), std::string::npos);
  EXPECT_NE(text.find(") Headwater Computation:Floating point overflow\r\n"), std::string::npos);
  EXPECT_NE(text.find("  Error: Floating point overflow\r\n"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

TEST_F(PerformanceCurveTest, ZeroLengthClearsOldResultsBeforeTheError) {
  for (bool pipe : {true, false}) {
    TStructure s = pipe ? Pipe() : Box();
    pipe ? Pipe_HeadWater(s) : Box_HeadWater(s);
    s.Inputs[pipe ? 6 : 7].Value = 0;
    pipe ? Pipe_HeadWater(s) : Box_HeadWater(s);
    EXPECT_EQ(s.Table[kColFlowRate][1], 0.0) << pipe;
    ASSERT_EQ(s.ComputationNotes.size(), 1u);
    EXPECT_EQ(s.ComputationNotes[0], "*** Error: Floating point division by zero");
  }
}

TEST_F(PerformanceCurveTest, ErrorPlaceInDebugMode) {
  const std::string log = StartLog();
  LogSettings().DebugEnabled = true;
  TStructure s = Pipe();
  s.Inputs[pipe::kLength].Value = 0;
  Pipe_HeadWater(s);
  TStructure b = Box();
  b.Inputs[box::kLength].Value = 0;
  Box_HeadWater(b);
  CloseLogFile();
  const std::string text = ReadAll(log);
  EXPECT_NE(text.find(") (Pipe_HeadWater) Headwater Computation:Floating point division by zero"),
            std::string::npos);
  EXPECT_NE(text.find(") (Box_HeadWater) Headwater Computation:Floating point division by zero"),
            std::string::npos);
}

TEST_F(PerformanceCurveTest, DebugModeShowsElevations) {
  TStructure plain = Pipe(), box = Box();
  Pipe_HeadWater(plain);
  Box_HeadWater(box);
  LogSettings().DebugEnabled = true;
  TStructure debug = Pipe(), debugBox = Box();
  Pipe_HeadWater(debug);
  Box_HeadWater(debugBox);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_DOUBLE_EQ(debug.Table[kColHWInlet][i], plain.Table[kColHWInlet][i] + 10) << i;
    EXPECT_DOUBLE_EQ(debug.Table[kColHWOutlet][i], plain.Table[kColHWOutlet][i] + 10) << i;
    EXPECT_DOUBLE_EQ(debugBox.Table[kColHWInlet][i], box.Table[kColHWInlet][i] + 10) << i;
  }
}

TEST_F(PerformanceCurveTest, AdverseBoxHasNormalDepthEqualToTheRise) {
  TStructure s = Box();
  s.Inputs[box::kUpstreamInvert].Value = -1;  // upstream invert below the downstream one
  Box_HeadWater(s);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(s.Table[kColNormalDepth][i], 7.0) << i;
  EXPECT_TRUE(s.ComputationNotes.empty());
}

TEST_F(PerformanceCurveTest, BoxDepthAtOutletCutToTheRise) {
  // Rise 1 ft, tailwaters from 3 ft up, upstream invert 0.5: outlet control, TW > rise.
  TStructure s = Box();
  s.Inputs[box::kRise].Value = 1.0;
  s.Inputs[box::kUpstreamInvert].Value = 0.5;
  s.Inputs[box::kStartTailwater].Value = 3.0;
  Box_HeadWater(s);
  int outletRows = 0;
  for (int i = 1; i <= 11; ++i) {
    EXPECT_LE(s.Table[kColCriticalDepth][i], 1.0) << i;
    if (s.Table[kColHWInlet][i] > s.Table[kColHWOutlet][i]) continue;
    ++outletRows;
    EXPECT_EQ(s.Table[kColDepthAtOutlet][i], 1.0) << i;
    EXPECT_DOUBLE_EQ(s.Table[kColOutletVelocity][i], s.Table[kColFlowRate][i] / 7.0) << i;
  }
  EXPECT_GT(outletRows, 0);
}

TEST_F(PerformanceCurveTest, BoxAboveItsCapacityIsUnderOutletControl) {
  // The 5 × 5 ft box of the HDS-5 comparison (chart 8 scale 2, n 0.015, ke 0.5, 300 ft
  // from 99.4 to 100 ft, tailwater 1 ft) from 320 cfs on: normal depth is the rise, the
  // barrel flows full, and outlet control (11.94 ft at 320 cfs) governs the inlet's 10.55.
  TStructure s = Box();
  const struct {
    int slot;
    double value;
  } inputs[] = {{box::kSpan, 5},           {box::kRise, 5},
                {box::kChart, 8},          {box::kScale, 2},
                {box::kManningN, 0.015},   {box::kEntranceLoss, 0.5},
                {box::kLength, 300},       {box::kDownstreamInvert, 99.4},
                {box::kUpstreamInvert, 100}, {box::kStartFlow, 320},
                {box::kFlowIncrement, 10}, {box::kIncrements, 3},
                {box::kStartTailwater, 1}, {box::kTailwaterIncrement, 0}};
  for (const auto& input : inputs) s.Inputs[input.slot].Value = input.value;
  Box_HeadWater(s);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s.Table[kColNormalDepth][i], 5.0) << i;
    EXPECT_GT(s.Table[kColHWOutlet][i], s.Table[kColHWInlet][i]) << i;
    EXPECT_EQ(s.Table[kColDepthAtOutlet][i], 5.0) << i;  // max(dc, TW), dc cut to the rise
  }
  EXPECT_NEAR(s.Table[kColHWOutlet][1], 11.94, 0.005);
  EXPECT_NEAR(s.Table[kColHWInlet][1], 10.55, 0.005);
}

TEST_F(PerformanceCurveTest, OutletControlRisesWithTheFlowAtAFixedTailwater) {
  // Realistic random barrels at a fixed tailwater, flows rising through the point where
  // the barrel begins to fill: between consecutive rows that both have an outlet-control
  // headwater, it never falls. Barrels up to 5 ft: a profile needing more than its 100
  // steps of at most 0.05 ft takes the starting depth at the inlet, which breaks the
  // property for other reasons.
  std::mt19937 rng(20261222);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  int pairs = 0;
  for (int run = 0; run < 400; ++run) {
    const bool pipe = run % 2 == 0;
    TStructure s = pipe ? Pipe() : Box();
    const TStructureKind kind = pipe ? TStructureKind::Pipe : TStructureKind::Box;
    auto in = [&](int pipeSlot) -> double& { return s.Inputs[CulvertSlot(kind, pipeSlot)].Value; };
    const double d = uniform(1, 5);
    if (pipe) {
      s.Inputs[pipe::kDiameter].Value = d;
    } else {
      s.Inputs[box::kSpan].Value = uniform(1, 12);
      s.Inputs[box::kRise].Value = d;
    }
    const double area = pipe ? std::numbers::pi * d * d / 4 : s.Inputs[box::kSpan].Value * d;
    const double length = uniform(20, 600), slope = uniform(0.0002, 0.06);
    in(pipe::kChart) = pipe ? 1 + run / 2 % 3 : 8 + run / 2 % 6;
    in(pipe::kManningN) = uniform(0.011, 0.03);
    in(pipe::kEntranceLoss) = uniform(0.2, 0.9);
    in(pipe::kLength) = length;
    in(pipe::kDownstreamInvert) = 100;
    in(pipe::kUpstreamInvert) = 100 + slope * length;
    // Up to r = 10 (r = Q / (A·√D)), in 99 steps, far past the full barrel.
    in(pipe::kStartFlow) = 0.05 * area * std::sqrt(d);
    in(pipe::kFlowIncrement) = 0.1 * area * std::sqrt(d);
    in(pipe::kIncrements) = 99;
    in(pipe::kStartTailwater) = uniform(0, 0.95) * d;
    in(pipe::kTailwaterIncrement) = 0;
    if (pipe)
      Pipe_HeadWater(s);
    else
      Box_HeadWater(s);
    for (int i = 1; i < 100; ++i) {
      const double hwo = s.Table[kColHWOutlet][i], next = s.Table[kColHWOutlet][i + 1];
      if (hwo <= 0 || next <= 0) continue;
      ++pairs;
      std::string inputs;
      for (const TInputSlot& input : InputSlots(kind))
        inputs += " " + std::to_string(s.Inputs[input.slot].Value);
      EXPECT_GE(next, hwo) << (pipe ? "pipe" : "box") << " rows " << i << ", " << i + 1 << ":"
                           << inputs;
    }
  }
  EXPECT_GT(pairs, 10000);
}

TEST_F(PerformanceCurveTest, TheGoverningHeadwaterOfASteepBarrelRisesWithTheFlow) {
  // Steep barrels (normal depth below critical depth) at fixed tailwaters from none to
  // above the crown, flows in 2,000 fine steps: the governing headwater, the larger of
  // inlet and outlet control, never falls between two steep rows, also where a backwater
  // profile from the tailwater stops reaching the inlet and the control passes from outlet
  // to inlet; and it does not jump, there or where the barrel comes to flow full at the
  // inlet: no step rises by more than twice the larger rise of the steps beside it. The profile's finite depth steps leave wiggles of some 1E-5 (ft or
  // m) in the outlet-control headwater near critical depth: 1E-4, a tenth of the last digit
  // a table shows at 3 decimals, allows for them and nothing more.
  struct Setup {
    const char* name;
    bool box, metric;
    double rise, span, length, slope, ke, maxFlow;  // ft, cfs or m, cu m/s
  } const setups[] = {
      {"7 x 7 box, slope 0.005", true, false, 7, 7, 50, 0.005, 0.5, 600},
      {"4 x 4 box, slope 0.02, ke 0.9", true, false, 4, 4, 100, 0.02, 0.9, 300},
      {"10 x 6 box, slope 0.01", true, false, 6, 10, 80, 0.01, 0.2, 800},
      {"2 x 2 m box, slope 0.01", true, true, 2, 2, 30, 0.01, 0.5, 30},
      {"4 ft pipe, slope 0.02", false, false, 4, 0, 100, 0.02, 0.5, 100},
      {"3 ft pipe, slope 0.05, ke 0.9", false, false, 3, 0, 60, 0.05, 0.9, 80},
      {"1.2 m pipe, slope 0.03", false, true, 1.2, 0, 40, 0.03, 0.5, 4},
  };
  constexpr double kRounding = 1e-4;
  constexpr int kRows = 2000;
  for (const Setup& setup : setups) {
    units = setup.metric ? TUnitSystem::Metric : TUnitSystem::English;
    const TStructureKind kind = setup.box ? TStructureKind::Box : TStructureKind::Pipe;
    for (double twShare : {0.0, 0.3, 0.6, 0.9, 1.0, 1.1, 1.3, 1.6}) {
      SCOPED_TRACE(std::string(setup.name) + ", tailwater " + std::to_string(twShare) + " x rise");
      TStructure s = setup.box ? Box() : Pipe();
      auto in = [&](int pipeSlot) -> double& { return s.Inputs[CulvertSlot(kind, pipeSlot)].Value; };
      if (setup.box) {
        s.Inputs[box::kRise].Value = setup.rise;
        s.Inputs[box::kSpan].Value = setup.span;
      } else {
        s.Inputs[pipe::kDiameter].Value = setup.rise;
      }
      in(pipe::kEntranceLoss) = setup.ke;
      in(pipe::kLength) = setup.length;
      in(pipe::kDownstreamInvert) = 0;
      in(pipe::kUpstreamInvert) = setup.slope * setup.length;
      in(pipe::kStartTailwater) = twShare * setup.rise;
      in(pipe::kTailwaterIncrement) = 0;
      const double dq = setup.maxFlow / kRows;
      in(pipe::kFlowIncrement) = dq;
      in(pipe::kIncrements) = 99;
      // The governing headwater, its control and whether the barrel is steep, row by row.
      std::vector<double> flow, governing;
      std::vector<bool> inlet, steep;
      for (int first = 1; first <= kRows; first += 100) {
        in(pipe::kStartFlow) = first * dq;
        TStructure curve = s;
        if (setup.box)
          Box_HeadWater(curve);
        else
          Pipe_HeadWater(curve);
        ASSERT_TRUE(curve.ComputationNotes.empty() || curve.ComputationNotes == kBelowInletForms)
            << curve.ComputationNotes.front();
        for (int i = 1; i <= 100; ++i) {
          const double hwi = curve.Table[kColHWInlet][i], hwo = curve.Table[kColHWOutlet][i];
          const double yn = curve.Table[kColNormalDepth][i], dc = curve.Table[kColCriticalDepth][i];
          flow.push_back(curve.Table[kColFlowRate][i]);
          governing.push_back(std::max(hwi, hwo));
          inlet.push_back(hwi > hwo);
          steep.push_back(dc >= yn && yn < setup.rise);
        }
      }
      const auto steepRows = std::count(steep.begin(), steep.end(), true);
      EXPECT_GT(steepRows, kRows * 8 / 10);
      const auto rise = [&](std::size_t i) { return governing[i] - governing[i - 1]; };
      for (std::size_t i = 1; i < governing.size(); ++i) {
        if (!steep[i] || !steep[i - 1]) continue;
        EXPECT_GE(rise(i), -kRounding) << "flow " << flow[i];
        if (i < 2 || i + 1 >= governing.size() || !steep[i - 2] || !steep[i + 1]) continue;
        EXPECT_LE(rise(i), 2 * std::max(rise(i - 1), rise(i + 1)) + kRounding)
            << "flow " << flow[i] << (inlet[i] == inlet[i - 1] ? "" : ", where the control changes");
      }
    }
  }
}

TEST_F(PerformanceCurveTest, RunsAreIndependentOfEachOther) {
  TStructure pipe1 = Pipe();
  Pipe_HeadWater(pipe1);
  UseMetric();
  TStructure box = Box();
  Box_HeadWater(box);
  TStructure boxAlone = Box();
  units = TUnitSystem::English;
  TStructure pipe2 = Pipe();
  Pipe_HeadWater(pipe2);
  UseMetric();
  Box_HeadWater(boxAlone);
  for (int col = 1; col <= 8; ++col)
    for (int i = 1; i <= 11; ++i) {
      EXPECT_EQ(pipe1.Table[col][i], pipe2.Table[col][i]);
      EXPECT_EQ(box.Table[col][i], boxAlone.Table[col][i]);
    }
}

TEST_F(PerformanceCurveTest, Traces) {
  const std::string path = StartTrace(-1, {});
  TStructure s = Pipe();
  s.Inputs[pipe::kIncrements].Value = 0;
  Pipe_HeadWater(s);
  LogSettings().DebugLevel = 0;  // the box's lines need level 0 or more, the pipe's level -1
  TStructure b = Box();
  b.Inputs[box::kIncrements].Value = 0;
  Box_HeadWater(b);
  const auto lines = TraceLines(path);
  const std::vector<std::string> expected = {
      "  Critical Depth", "  IC HeadWater",   "  OC HeadWater",
      "  Normal Depth",   "  Flow Velocity",  "------------- HeadWater -------------",
      "---------------------------------------"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zvr::test
