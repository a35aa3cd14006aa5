// Design check of a culvert: agreement with the performance curve, barrels side by side,
// the flow split with the road, the channel tailwater, the coefficient tables and notes.
#include "culverts/design_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "channels/trapezoidal.h"
#include "coefficients/hds5_coefficients.h"
#include "culvert_fixture.h"
#include "culverts/culvert_layout.h"
#include "culverts/design_report.h"
#include "culverts/inlet_control.h"
#include "culverts/performance_curve.h"
#include "culverts/roadway.h"
#include "foundation/text.h"

namespace zvr::test {
namespace {

class DesignCheckTest : public CulvertTest {
 protected:
  TStructure Culvert(TStructureKind kind) { return kind == TStructureKind::Pipe ? Pipe() : Box(); }
};

// Slots of the culvert kinds that the cases change.
int Slot(TStructureKind kind, int pipeSlot, int boxSlot) {
  return kind == TStructureKind::Pipe ? pipeSlot : boxSlot;
}
double& Input(TStructure& s, int slot) { return s.Inputs[static_cast<std::size_t>(slot)].Value; }
double& UpstreamInvert(TStructure& s, TStructureKind kind) {
  return Input(s, Slot(kind, pipe::kUpstreamInvert, box::kUpstreamInvert));
}
double& StartFlow(TStructure& s, TStructureKind kind) {
  return Input(s, Slot(kind, pipe::kStartFlow, box::kStartFlow));
}
double& FlowIncrement(TStructure& s, TStructureKind kind) {
  return Input(s, Slot(kind, pipe::kFlowIncrement, box::kFlowIncrement));
}
double& StartTailwater(TStructure& s, TStructureKind kind) {
  return Input(s, Slot(kind, pipe::kStartTailwater, box::kStartTailwater));
}
double& TailwaterIncrement(TStructure& s, TStructureKind kind) {
  return Input(s, Slot(kind, pipe::kTailwaterIncrement, box::kTailwaterIncrement));
}
double Rise(const TStructure& s, TStructureKind kind) {
  return s.Inputs[static_cast<std::size_t>(Slot(kind, pipe::kDiameter, box::kRise))].Value;
}

// The notes as sentences: a line indented by four continues the note above it.
std::vector<std::string> Sentences(const TStructure& s) {
  std::vector<std::string> sentences;
  for (const std::string& line : s.ComputationNotes) {
    if (line.starts_with("    ") && !sentences.empty())
      sentences.back() += " " + line.substr(4);
    else
      sentences.push_back(line);
  }
  return sentences;
}

bool HasNote(const TStructure& s, const std::string& start) {
  return std::any_of(s.ComputationNotes.begin(), s.ComputationNotes.end(),
                     [&](const std::string& note) { return note.starts_with(start); });
}

// Culverts of the cases: the field sets' defaults (a steep barrel of slope 0.05), the
// same barrel laid mild (upstream invert 0.2 ft over 200 ft) with a higher tailwater, and
// a short barrel steep at slope 0.005 (0.25 ft over 50 ft) under a fixed tailwater of 2 ft,
// above critical depth at the flows where the backwater from it stops reaching the inlet.
enum class Lay { Steep, Mild, SteepUnderTailwater };
struct Case {
  const char* name;
  TStructureKind kind;
  Lay lay;
  bool metric;
};
const Case kCases[] = {
    {"pipe steep", TStructureKind::Pipe, Lay::Steep, false},
    {"pipe mild", TStructureKind::Pipe, Lay::Mild, false},
    {"pipe steep metric", TStructureKind::Pipe, Lay::Steep, true},
    {"box steep", TStructureKind::Box, Lay::Steep, false},
    {"box mild", TStructureKind::Box, Lay::Mild, false},
    {"box mild metric", TStructureKind::Box, Lay::Mild, true},
    {"box steep under a tailwater", TStructureKind::Box, Lay::SteepUnderTailwater, false},
};

class DesignCaseTest : public DesignCheckTest {
 protected:
  TStructure Make(const Case& c) {
    units = c.metric ? TUnitSystem::Metric : TUnitSystem::English;
    TStructure s = Culvert(c.kind);
    const double foot = c.metric ? 0.3048 : 1.0;
    if (c.lay == Lay::Mild) {
      UpstreamInvert(s, c.kind) = 0.2 * foot;
      StartTailwater(s, c.kind) = 0.5 * foot;
    } else if (c.lay == Lay::SteepUnderTailwater) {
      Input(s, Slot(c.kind, pipe::kLength, box::kLength)) = 50 * foot;
      UpstreamInvert(s, c.kind) = 0.25 * foot;
      StartTailwater(s, c.kind) = 2 * foot;
      TailwaterIncrement(s, c.kind) = 0;
    }
    return s;
  }
};

TEST_F(DesignCaseTest, OneBarrelWithoutRoadIsThePerformanceCurve) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TStructure s = Make(c);
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, c.kind, {});
    TStructure curve = s;
    if (c.kind == TStructureKind::Pipe)
      Pipe_HeadWater(curve);
    else
      Box_HeadWater(curve);
    ASSERT_EQ(rows.size(), 11u);
    const double eli = UpstreamInvert(s, c.kind);
    for (std::size_t i = 1; i <= rows.size(); ++i) {
      const TDesignRow& row = rows[i - 1];
      const double hwi = curve.Table[kColHWInlet][i];
      const double hwo = curve.Table[kColHWOutlet][i];
      ASSERT_TRUE(row.Computed) << i;
      EXPECT_EQ(row.TotalFlow, curve.Table[kColFlowRate][i]) << i;
      EXPECT_EQ(row.TailwaterDepth, curve.Table[kColTailwater][i]) << i;
      EXPECT_EQ(row.Headwater, std::max(hwi, hwo)) << i;
      EXPECT_EQ(row.HeadwaterElevation, eli + row.Headwater) << i;
      EXPECT_EQ(row.InletHeadwaterElevation, eli + hwi) << i;
      EXPECT_EQ(row.OutletHeadwaterElevation, eli + hwo) << i;
      EXPECT_EQ(row.Control, hwi > hwo ? TDesignControl::Inlet : TDesignControl::Outlet) << i;
      EXPECT_EQ(row.OutletVelocity, curve.Table[kColOutletVelocity][i]) << i;
      EXPECT_EQ(row.BarrelFlow, row.TotalFlow) << i;
      EXPECT_EQ(row.RoadFlow, 0.0) << i;
      EXPECT_DOUBLE_EQ(row.HWD, row.Headwater / Rise(s, c.kind)) << i;
    }
    // The curve's own warnings (inlet forms, normal depth) come with the check.
    for (const std::string& note : curve.ComputationNotes)
      EXPECT_NE(std::find(s.ComputationNotes.begin(), s.ComputationNotes.end(), note),
                s.ComputationNotes.end())
          << note;
  }
}

TEST_F(DesignCaseTest, NBarrelsAtNTimesTheFlowAreOneBarrelAtTheFlow) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TStructure one = Make(c);
    const std::vector<TDesignRow> single = Culvert_DesignCheck(one, c.kind, {});
    for (int n : {2, 3, 7, kMaxBarrels}) {
      SCOPED_TRACE(n);
      TStructure many = Make(c);
      StartFlow(many, c.kind) *= n;
      FlowIncrement(many, c.kind) *= n;
      TDesignInputs inputs;
      inputs.Barrels = n;
      const std::vector<TDesignRow> rows = Culvert_DesignCheck(many, c.kind, inputs);
      ASSERT_EQ(rows.size(), single.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // (n·Q)/n may differ from Q in its last bit; the barrel routines carry that
        // rounding into the headwater by no more than a few parts in 1E15.
        EXPECT_NEAR(rows[i].Headwater, single[i].Headwater, 1e-9) << i;
        EXPECT_NEAR(rows[i].OutletVelocity, single[i].OutletVelocity, 1e-9) << i;
        EXPECT_EQ(rows[i].Control, single[i].Control) << i;
        EXPECT_EQ(rows[i].BarrelFlow, rows[i].TotalFlow) << i;
      }
    }
  }
}

TEST_F(DesignCaseTest, ARoadAboveEveryHeadwaterChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TStructure plain = Make(c);
    const std::vector<TDesignRow> without = Culvert_DesignCheck(plain, c.kind, {});
    double highest = -1e300;
    for (const TDesignRow& row : without) highest = std::max(highest, row.HeadwaterElevation);
    TStructure roaded = Make(c);
    TDesignInputs inputs;
    inputs.RoadCrestElevation = highest + 0.01;
    inputs.RoadCrestLength = 100;
    const std::vector<TDesignRow> with = Culvert_DesignCheck(roaded, c.kind, inputs);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
      EXPECT_EQ(with[i].Headwater, without[i].Headwater) << i;
      EXPECT_EQ(with[i].RoadFlow, 0.0) << i;
      EXPECT_EQ(with[i].Control, without[i].Control) << i;
    }
    EXPECT_EQ(roaded.ComputationNotes, plain.ComputationNotes);
  }
}

TEST_F(DesignCaseTest, TheRoadAndTheBarrelsCarryTheTotalAtOneHeadwater) {
  // A crest 1.5 rises above the upstream invert, overtopped by the larger flows; a
  // tailwater that rises over the crest in the last rows (submergence).
  for (const Case& c : kCases) {
    for (TRoadSurface surface : {TRoadSurface::Paved, TRoadSurface::Gravel}) {
      SCOPED_TRACE(std::string(c.name) + (surface == TRoadSurface::Paved ? " paved" : " gravel"));
      TStructure s = Make(c);
      const double d = Rise(s, c.kind);
      const double eli = UpstreamInvert(s, c.kind);
      const double crest = eli + 1.5 * d;
      const double elo = s.Inputs[static_cast<std::size_t>(Slot(c.kind, pipe::kDownstreamInvert,
                                                                box::kDownstreamInvert))]
                             .Value;
      // The tailwater reaches the crest at row 9 and passes it by 0.3·D at row 11.
      StartTailwater(s, c.kind) = crest - elo - 0.8 * d;
      TailwaterIncrement(s, c.kind) = 0.11 * d;
      FlowIncrement(s, c.kind) *= 4;
      TDesignInputs inputs;
      inputs.Barrels = 2;
      inputs.RoadCrestElevation = crest;
      inputs.RoadCrestLength = 20 * d;
      inputs.RoadSurface = surface;
      const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, c.kind, inputs);
      TRoadway road{crest, inputs.RoadCrestLength, surface, 0};
      int overtopped = 0;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const TDesignRow& row = rows[i];
        ASSERT_TRUE(row.Computed) << i;
        // The bisection ends with a bracket 1E-12 of the barrel's flow wide; the road's
        // flow changes with the barrel's headwater at a finite rate, so the flows meet
        // the total far within 1E-9 of it.
        EXPECT_NEAR(row.BarrelFlow + row.RoadFlow, row.TotalFlow, 1e-9 * row.TotalFlow) << i;
        // The road's flow is the weir's at the row's headwater and tailwater.
        EXPECT_DOUBLE_EQ(row.RoadFlow, RoadwayFlow(s.Units, road, row.HeadwaterElevation,
                                                   elo + row.TailwaterDepth))
            << i;
        if (row.RoadFlow > 0) {
          ++overtopped;
          EXPECT_EQ(row.Control, TDesignControl::Roadway) << i;
          EXPECT_GT(row.HeadwaterElevation, crest) << i;
          EXPECT_GT(row.BarrelFlow, 0.0) << i;
        } else {
          EXPECT_EQ(row.BarrelFlow, row.TotalFlow) << i;
        }
      }
      EXPECT_GT(overtopped, 2);
      // The graph's curves: every row, the governing level the larger of the barrel's two.
      const TDesignCurves curves = DesignCurves(rows, inputs);
      ASSERT_EQ(curves.TotalFlow.size(), rows.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(curves.TotalFlow[i], rows[i].TotalFlow) << i;
        EXPECT_EQ(curves.GoverningElevation[i],
                  std::max(curves.InletElevation[i], curves.OutletElevation[i]))
            << i;
      }
      EXPECT_EQ(curves.CrestElevation, crest);
      EXPECT_FALSE(curves.AllowableElevation);
      EXPECT_TRUE(HasNote(s, "*** Warning: the headwater passes the road crest in "));
      EXPECT_FALSE(HasNote(s, "*** Warning: the barrels and the road do not carry"));
    }
  }
}

TEST_F(DesignCaseTest, TheHeadwaterDoesNotFallAsTheFlowRises) {
  // A physical check over many flows, with and without a road: more flow never needs less
  // headwater.
  for (const Case& c : kCases) {
    for (bool road : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (road ? " with a road" : ""));
      TStructure s = Make(c);
      Input(s, Slot(c.kind, pipe::kIncrements, box::kIncrements)) = 99;
      FlowIncrement(s, c.kind) *= 0.5;
      TailwaterIncrement(s, c.kind) *= 0.1;
      TDesignInputs inputs;
      inputs.Barrels = 2;
      if (road) {
        inputs.RoadCrestElevation = UpstreamInvert(s, c.kind) + 1.2 * Rise(s, c.kind);
        inputs.RoadCrestLength = 10 * Rise(s, c.kind);
      }
      const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, c.kind, inputs);
      for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i].HeadwaterElevation, rows[i - 1].HeadwaterElevation)
            << "flow " << rows[i].TotalFlow;
    }
  }
}

TEST_F(DesignCheckTest, SteepBoxHeadwaterDoesNotFallWhereControlPasses) {
  // A hydraulically steep box (7 x 7 ft, slope 0.005 over 50 ft, normal depth below
  // critical) under a tailwater of 2 ft, above critical depth: up to 74 cfs the backwater
  // from the tailwater reaches the inlet; at 75 cfs it reaches critical depth inside the
  // barrel, the flow jumps there, and outlet control gives no headwater. The two controls
  // meet where the profile stops reaching the inlet, within 0.01 ft (the last digit the
  // table shows), so the governing headwater rises with the flow as the control passes
  // from outlet to inlet. The check's rows are the curve's own.
  TStructure s = Box();
  Input(s, box::kLength) = 50;
  Input(s, box::kDownstreamInvert) = 0;
  Input(s, box::kUpstreamInvert) = 0.25;
  Input(s, box::kStartFlow) = 70;
  Input(s, box::kFlowIncrement) = 1;
  Input(s, box::kIncrements) = 5;
  Input(s, box::kStartTailwater) = 2;
  Input(s, box::kTailwaterIncrement) = 0;
  TStructure curve = s;
  Box_HeadWater(curve);
  const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, TStructureKind::Box, {});
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 1; i <= rows.size(); ++i)
    EXPECT_EQ(rows[i - 1].Headwater,
              std::max(curve.Table[kColHWInlet][i], curve.Table[kColHWOutlet][i]))
        << i;
  EXPECT_EQ(rows.front().Control, TDesignControl::Outlet);
  EXPECT_EQ(rows.back().Control, TDesignControl::Inlet);
  EXPECT_EQ(curve.Table[kColHWOutlet][6], 0.0);
  EXPECT_GT(curve.Table[kColHWOutlet][5], 0.0);
  EXPECT_NEAR(curve.Table[kColHWOutlet][5], curve.Table[kColHWInlet][5], 0.01);
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_GE(rows[i].Headwater, rows[i - 1].Headwater) << "flow " << rows[i].TotalFlow;
}

// A small barrel under a long road at a flow far beyond the barrel's: the barrel's
// headwater at the whole flow stands thousands of feet above the crest, so the excess of
// the two flows over the total grows steeply from where the road starts to take flow.
// The split still finds the headwater at which the two carry the total.
TEST_F(DesignCheckTest, ALongRoadOverASmallBarrelCarriesNearlyAll) {
  struct Row {
    const char* name;
    TStructureKind kind;
    double rise;     // the diameter or the box's span and rise, ft
    double flow;     // cfs
    double crestLength;  // ft
  } cases[] = {
      {"12 in pipe, 293 cfs, 400 ft of road", TStructureKind::Pipe, 1, 293.017, 400},
      {"2 by 2 ft box, 900 cfs, 600 ft of road", TStructureKind::Box, 2, 900, 600},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    TStructure s = Culvert(c.kind);
    if (c.kind == TStructureKind::Pipe) {
      Input(s, pipe::kDiameter) = c.rise;
      Input(s, pipe::kManningN) = 0.012;
    } else {
      Input(s, box::kSpan) = c.rise;
      Input(s, box::kRise) = c.rise;
    }
    Input(s, Slot(c.kind, pipe::kLength, box::kLength)) = 50;
    UpstreamInvert(s, c.kind) = 0.2;  // slope 0.004
    StartFlow(s, c.kind) = c.flow;
    FlowIncrement(s, c.kind) = 0;
    Input(s, Slot(c.kind, pipe::kIncrements, box::kIncrements)) = 0;
    StartTailwater(s, c.kind) = 4.86;
    TailwaterIncrement(s, c.kind) = 0;
    TDesignInputs inputs;
    inputs.RoadCrestElevation = 6.02;
    inputs.RoadCrestLength = c.crestLength;
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, c.kind, inputs);
    ASSERT_EQ(rows.size(), 1u);
    const TDesignRow& row = rows.front();
    ASSERT_TRUE(row.Computed);
    EXPECT_NEAR(row.BarrelFlow + row.RoadFlow, row.TotalFlow, 1e-9 * row.TotalFlow);
    EXPECT_GT(row.HeadwaterElevation, *inputs.RoadCrestElevation);
    EXPECT_GT(row.RoadFlow, 0.9 * row.TotalFlow);
    EXPECT_EQ(row.Control, TDesignControl::Roadway);
    EXPECT_FALSE(HasNote(s, "*** Warning: the barrels and the road do not carry"));
  }
}

TEST_F(DesignCheckTest, TheRoadLowersTheHeadwaterItPasses) {
  // Default pipe: the headwater of 101 cfs without a road stands far above a crest 5 ft
  // over the upstream invert; with the road it lies between the crest and that level.
  TStructure plain = Pipe();
  const std::vector<TDesignRow> without = Culvert_DesignCheck(plain, TStructureKind::Pipe, {});
  TStructure roaded = Pipe();
  TDesignInputs inputs;
  inputs.RoadCrestElevation = 15;
  inputs.RoadCrestLength = 50;
  const std::vector<TDesignRow> with = Culvert_DesignCheck(roaded, TStructureKind::Pipe, inputs);
  const TDesignRow& last = with.back();
  ASSERT_GT(without.back().HeadwaterElevation, 15 + 1.0);
  EXPECT_GT(last.RoadFlow, 0.0);
  EXPECT_GT(last.HeadwaterElevation, 15.0);
  EXPECT_LT(last.HeadwaterElevation, without.back().HeadwaterElevation);
  for (std::size_t i = 0; i < with.size(); ++i)
    EXPECT_LE(with[i].Headwater, without[i].Headwater) << i;
}

TEST_F(DesignCheckTest, TailwaterFromTheChannelIsItsNormalDepth) {
  struct Channel {
    const char* name;
    double width;  // 0: triangular
    double sideSlope;
  } channels[] = {{"trapezoidal", 6, 3}, {"triangular", 0, 2}, {"rectangular", 10, 0}};
  for (const Channel& ch : channels) {
    SCOPED_TRACE(ch.name);
    TStructure channel;
    InitTrapFields(channel);
    Input(channel, trap::kBottomWidth) = ch.width;
    Input(channel, trap::kLeftSlope) = ch.sideSlope;
    Input(channel, trap::kRightSlope) = ch.sideSlope + 1;
    TStructure s = Pipe();
    StartFlow(s, TStructureKind::Pipe) = 0;  // row 1: no flow, no depth
    TDesignInputs inputs;
    inputs.TailwaterSource = TTailwaterSource::Channel;
    const std::vector<TDesignRow> rows =
        Culvert_DesignCheck(s, TStructureKind::Pipe, inputs, &channel);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].TailwaterDepth, 0.0);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      ASSERT_TRUE(rows[i].Computed) << i;
      EXPECT_EQ(rows[i].TailwaterDepth,
                TrapSolveNormalDepth(
                    channel.Units, rows[i].TotalFlow, Input(channel, trap::kBottomSlope),
                    Input(channel, trap::kManningN), ch.width, ch.sideSlope, ch.sideSlope + 1))
          << i;
    }
  }
}

TEST_F(DesignCheckTest, AChannelThatCannotCarryTheFlowIsReported) {
  // A level channel has no normal depth: its rows are not computed, the others are.
  TStructure channel;
  InitTrapFields(channel);
  Input(channel, trap::kBottomSlope) = 0;
  TStructure s = Pipe();
  StartFlow(s, TStructureKind::Pipe) = 0;
  TDesignInputs inputs;
  inputs.TailwaterSource = TTailwaterSource::Channel;
  const std::vector<TDesignRow> rows =
      Culvert_DesignCheck(s, TStructureKind::Pipe, inputs, &channel);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_TRUE(rows[0].Computed);  // no flow needs no channel depth
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].Computed) << i;
  EXPECT_TRUE(HasNote(s,
                      "*** Warning: the tailwater channel cannot carry the flow in 10 rows, "
                      "first at Flow Rate = 10.00"));
  EXPECT_FALSE(HasNote(s, "*** Error"));
}

TEST_F(DesignCheckTest, NotesShowTheCulvertsDecimals) {
  TStructure channel;
  InitTrapFields(channel);
  Input(channel, trap::kBottomSlope) = 0;
  TStructure s = Pipe();
  s.DecimalPlaces = 3;
  StartFlow(s, TStructureKind::Pipe) = 0;
  TDesignInputs inputs;
  inputs.TailwaterSource = TTailwaterSource::Channel;
  Culvert_DesignCheck(s, TStructureKind::Pipe, inputs, &channel);
  EXPECT_TRUE(HasNote(s,
                      "*** Warning: the tailwater channel cannot carry the flow in 10 rows, "
                      "first at Flow Rate = 10.000"));
}

TEST_F(DesignCheckTest, AChannelInAnotherUnitSystemIsAnInputError) {
  TStructure channel;
  InitTrapFields(channel);
  channel.Units = TUnitSystem::Metric;
  TStructure s = Pipe();
  TDesignInputs inputs;
  inputs.TailwaterSource = TTailwaterSource::Channel;
  const std::vector<TDesignRow> rows =
      Culvert_DesignCheck(s, TStructureKind::Pipe, inputs, &channel);
  EXPECT_TRUE(
      std::none_of(rows.begin(), rows.end(), [](const TDesignRow& r) { return r.Computed; }));
  EXPECT_EQ(s.ComputationNotes,
            std::vector<std::string>{
                "*** Error: the tailwater channel is in another unit system than the culvert"});
}

TEST_F(DesignCheckTest, InletFormsAreTheProgramsWithItsCoefficients) {
  // Flows over the three zones of the forms (r up to about 6): the unsubmerged form, the
  // interpolation between 3.5 and 4.0, the submerged form.
  struct Barrel {
    bool box;
    int chart, scale;
  } barrels[] = {{false, 1, 1}, {false, 2, 2}, {false, 3, 2},
                 {true, 8, 1},  {true, 10, 3}, {true, 13, 2}};
  for (bool metric : {false, true}) {
    if (metric) UseMetric();
    const double foot = metric ? 0.3048 : 1.0;
    const double d = 3 * foot, b = 4 * foot, s = 0.02, dc = 1.1 * foot, hvc = 0.5 * foot;
    for (const Barrel& k : barrels) {
      SCOPED_TRACE(std::to_string(k.chart) + "/" + std::to_string(k.scale));
      const InletCoefficients coefficients =
          k.box ? BoxInletCoefficients(k.chart, k.scale) : PipeInletCoefficients(k.chart, k.scale);
      for (double q = 2 * foot * foot * foot; q < 300 * foot * foot * foot; q *= 1.09) {
        const double ownTable = k.box ? BoxICHeadWater(units, k.chart, k.scale, hvc, dc, d, b, s, q)
                                      : PipeICHeadWater(units, k.chart, k.scale, hvc, dc, d, s, q);
        EXPECT_DOUBLE_EQ(InletFormsHeadwater(units, coefficients, k.box, k.chart, dc + hvc, d, b,
                                             s, q),
                         ownTable)
            << q;
      }
    }
  }
}

TEST_F(DesignCheckTest, Hds5CoefficientsChangeOnlyWhatTheyChange) {
  // Box chart 8 scale 1: HDS-5 (2012) has the program's K and M and a smaller submerged c
  // (0.0347 against 0.0385). Unsubmerged rows keep their inlet headwater, submerged ones
  // lower it. The default box passes from one form to the other within its flows.
  TStructure ownTable = Box();
  TStructure hds5 = Box();
  Input(ownTable, box::kFlowIncrement) = 60;
  Input(hds5, box::kFlowIncrement) = 60;
  TDesignInputs inputs;
  const std::vector<TDesignRow> a = Culvert_DesignCheck(ownTable, TStructureKind::Box, inputs);
  inputs.InletCoefficients = TInletCoefficientSource::Hds5Of2012;
  const std::vector<TDesignRow> b = Culvert_DesignCheck(hds5, TStructureKind::Box, inputs);
  const double area = 49, d = 7;
  int same = 0, lower = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double r = a[i].TotalFlow / (area * std::sqrt(d));
    if (a[i].Control != TDesignControl::Inlet) continue;
    if (r <= 3.5) {
      EXPECT_EQ(b[i].Headwater, a[i].Headwater) << i;
      ++same;
    } else if (r >= 4.0) {
      EXPECT_LT(b[i].Headwater, a[i].Headwater) << i;
      ++lower;
    }
  }
  EXPECT_GT(same, 0);
  EXPECT_GT(lower, 0);
  EXPECT_EQ(Hds5BoxInletCoefficients(8, 1)->c, 0.0347);
}

TEST_F(DesignCheckTest, PublishedNomographReadingOfABoxInlet) {
  // Highway Engineering Handbook (McGraw-Hill), "Size determination for culverts with inlet
  // control", the example of its Fig. 5.14 (the FHWA box nomograph of wingwall flares 30 to
  // 75, 90 and 15, and 0 degrees, chart 8 here): a 5 ft x 2 ft box at 75 cfs reads
  // HW/D = 1.75, 1.90 and 2.05 for the three flares. A nomograph is read to about 0.05.
  // With HDS-5 (2012) coefficients all three lie within that; the program's own c of scale
  // 1 (0.0385) gives 1.89, off the reading by 0.14.
  const double reading[] = {1.75, 1.90, 2.05};
  for (int scale = 1; scale <= 3; ++scale) {
    SCOPED_TRACE(scale);
    TStructure s = Box();
    Input(s, box::kSpan) = 5;
    Input(s, box::kRise) = 2;
    Input(s, box::kScale) = scale;
    Input(s, box::kLength) = 100;
    Input(s, box::kUpstreamInvert) = 1;  // slope 0.01: supercritical, inlet control
    Input(s, box::kStartFlow) = 75;
    Input(s, box::kIncrements) = 0;
    TDesignInputs inputs;
    inputs.InletCoefficients = TInletCoefficientSource::Hds5Of2012;
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, TStructureKind::Box, inputs);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Control, TDesignControl::Inlet);
    EXPECT_NEAR(rows[0].HWD, reading[scale - 1], 0.06);
  }
}

TEST_F(DesignCheckTest, AChartWithoutHds5ValuesFallsBackWithANote) {
  // Scale 3 of pipe chart 3 is the program's own, not in the HDS-5 table: the program's
  // coefficients, said in a note.
  TStructure ownTable = Pipe();
  TStructure hds5 = Pipe();
  for (TStructure* s : {&ownTable, &hds5}) {
    Input(*s, pipe::kChart) = 3;
    Input(*s, pipe::kScale) = 3;
  }
  TDesignInputs inputs;
  const std::vector<TDesignRow> a = Culvert_DesignCheck(ownTable, TStructureKind::Pipe, inputs);
  inputs.InletCoefficients = TInletCoefficientSource::Hds5Of2012;
  const std::vector<TDesignRow> b = Culvert_DesignCheck(hds5, TStructureKind::Pipe, inputs);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i].Headwater, a[i].Headwater) << i;
  EXPECT_EQ(hds5.ComputationNotes.front(),
            "*** Warning: HDS-5 (2012) gives no coefficients for chart 3 scale 3; the "
            "program's coefficients are used");
}

TEST_F(DesignCheckTest, Hds5ChartThirteenIsTheOffsetFlaredWingwallRows) {
  // HDS-5 (2012) Table A.1 as EPA SWMM 5 (culvert.c) tables it: offset flared wingwalls
  // with a beveled top edge, 45, 33.7 and 18.4 degrees.
  const InletCoefficients rows[] = {{0.497, 0.667, 0.0302, 0.835, 0.5},
                                    {0.495, 0.667, 0.0252, 0.881, 0.5},
                                    {0.493, 0.667, 0.0227, 0.887, 0.5}};
  for (int scale = 1; scale <= 3; ++scale) {
    const std::optional<InletCoefficients> k = Hds5BoxInletCoefficients(13, scale);
    ASSERT_TRUE(k) << scale;
    const InletCoefficients& want = rows[scale - 1];
    EXPECT_EQ(k->K, want.K) << scale;
    EXPECT_EQ(k->M, want.M) << scale;
    EXPECT_EQ(k->c, want.c) << scale;
    EXPECT_EQ(k->Y, want.Y) << scale;
    EXPECT_EQ(k->Ks, want.Ks) << scale;
  }
  EXPECT_FALSE(Hds5BoxInletCoefficients(13, 4));
}

TEST_F(DesignCheckTest, AllowableHeadwaterAndSubmergedOutletNotes) {
  TStructure s = Pipe();
  TDesignInputs inputs;
  inputs.AllowableHeadwater = 16;
  const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, TStructureKind::Pipe, inputs);
  int exceeded = 0, submerged = 0;
  for (const TDesignRow& row : rows) {
    if (row.HeadwaterElevation > 16) {
      ++exceeded;
      EXPECT_DOUBLE_EQ(row.AllowableExcess, row.HeadwaterElevation - 16);
    } else {
      EXPECT_EQ(row.AllowableExcess, 0.0);
    }
    if (row.Control == TDesignControl::Outlet && row.TailwaterDepth >= 3) ++submerged;
  }
  ASSERT_GT(exceeded, 0);
  ASSERT_GT(submerged, 0);
  EXPECT_TRUE(HasNote(s, "*** Warning: the allowable headwater elevation is exceeded in " +
                             std::to_string(exceeded) + " rows, first at Flow Rate = "));
  EXPECT_TRUE(HasNote(s,
                      "*** Warning: a barrel flows under outlet control with a submerged "
                      "outlet in " +
                          std::to_string(submerged) + " rows"));
}

TEST_F(DesignCheckTest, TheReportBreaksLongNotesIntoItsEightyColumns) {
  // Every warning of the check but the channel's, then a channel that cannot carry the
  // flows: sentences up to twice the report's width, printed whole in lines that fit it.
  TStructure s = Pipe();
  Input(s, pipe::kChart) = 3;
  Input(s, pipe::kScale) = 3;
  StartFlow(s, TStructureKind::Pipe) = -10;
  TDesignInputs inputs;
  inputs.InletCoefficients = TInletCoefficientSource::Hds5Of2012;
  inputs.RoadCrestElevation = UpstreamInvert(s, TStructureKind::Pipe) + 1;
  inputs.RoadCrestLength = 1;
  inputs.AllowableHeadwater = UpstreamInvert(s, TStructureKind::Pipe) + 1;
  std::vector<TDesignRow> rows = Culvert_DesignCheck(s, TStructureKind::Pipe, inputs);
  const std::vector<std::string> lines = DesignReportLines(s, TStructureKind::Pipe, inputs, rows);
  TStructure channel;
  InitTrapFields(channel);
  Input(channel, trap::kBottomSlope) = 0;
  TStructure level = Pipe();
  TDesignInputs channelInputs;
  channelInputs.TailwaterSource = TTailwaterSource::Channel;
  rows = Culvert_DesignCheck(level, TStructureKind::Pipe, channelInputs, &channel);
  const std::vector<std::string> levelLines =
      DesignReportLines(level, TStructureKind::Pipe, channelInputs, rows);
  for (const auto& [checked, report] : {std::pair{&s, &lines}, std::pair{&level, &levelLines}}) {
    const auto notes = std::find(report->begin(), report->end(),
                                 CenterText("COMPUTATION NOTES", ' ', 80));
    ASSERT_NE(notes, report->end());
    // The notes' lines, up to the blank line before the closing rule.
    std::vector<std::string> printed(notes + 2, report->end() - 3);
    for (const std::string& line : printed) EXPECT_LE(TextLength(line), 80u) << line;
    TStructure read;
    read.ComputationNotes = printed;
    EXPECT_EQ(Sentences(read), Sentences(*checked));
    EXPECT_GT(printed.size(), checked->ComputationNotes.size());  // some notes were broken
  }
  EXPECT_EQ(levelLines[levelLines.size() - 6],
            "*** Warning: the tailwater channel cannot carry the flow in 11 rows, first at");
  EXPECT_EQ(levelLines[levelLines.size() - 5],
            "    Flow Rate = 1.00 (Floating point division by zero); these rows are not");
  EXPECT_EQ(levelLines[levelLines.size() - 4], "    computed");
}

TEST_F(DesignCheckTest, InputsOutOfRangeEndTheCheckWithAnError) {
  struct Bad {
    int barrels;
    double length;
    double crest;  // 0: no road
    const char* note;
  } cases[] = {{0, 200, 0, "*** Error: the number of barrels must be 1 to 20"},
               {21, 200, 0, "*** Error: the number of barrels must be 1 to 20"},
               {1, 0, 0, "*** Error: Floating point division by zero"},
               {1, 200, 9.5, "*** Error: the road crest lies below the upstream invert"}};
  for (const Bad& bad : cases) {
    TStructure s = Pipe();
    Input(s, pipe::kLength) = bad.length;
    TDesignInputs inputs;
    inputs.Barrels = bad.barrels;
    if (bad.crest != 0) {
      inputs.RoadCrestElevation = bad.crest;
      inputs.RoadCrestLength = 50;
    }
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(s, TStructureKind::Pipe, inputs);
    EXPECT_TRUE(
        std::none_of(rows.begin(), rows.end(), [](const TDesignRow& r) { return r.Computed; }));
    EXPECT_EQ(s.ComputationNotes, std::vector<std::string>{bad.note});
  }
}

TEST_F(DesignCheckTest, WeirFlowInBothUnitSystems) {
  // Q = kt·Cr·L·HWr^1.5. With Cr given (3.0) and no tailwater over the crest: 100 ft of crest
  // under 1 ft of water carry 300 cfs (by hand).
  TRoadway road{100, 100, TRoadSurface::Paved, 3.0};
  EXPECT_DOUBLE_EQ(RoadwayFlow(TUnitSystem::English, road, 101, 90), 300);
  EXPECT_EQ(RoadwayFlow(TUnitSystem::English, road, 100, 90), 0.0);
  // The tabled Cr: the same road in metres carries the same flow in cu m/s.
  struct Flow {
    TRoadSurface surface;
    double depth, tail, cfs;
  };
  std::vector<Flow> flows;
  for (TRoadSurface surface : {TRoadSurface::Paved, TRoadSurface::Gravel})
    for (double depth : {0.05, 0.3, 0.75, 1.7, 4.5})
      for (double tail : {0.0, 0.82, 0.9, 0.99}) {
        const TRoadway english{100, 250, surface, 0};
        flows.push_back(
            {surface, depth, tail,
             RoadwayFlow(TUnitSystem::English, english, 100 + depth, 100 + tail * depth)});
      }
  UseMetric();
  for (const Flow& f : flows) {
    const TRoadway metric{30.48, 250 * 0.3048, f.surface, 0};
    const double cms =
        RoadwayFlow(units, metric, (100 + f.depth) * 0.3048, (100 + f.tail * f.depth) * 0.3048);
    EXPECT_NEAR(cms, f.cfs * 0.3048 * 0.3048 * 0.3048, 1e-12 * f.cfs) << f.depth << " " << f.tail;
    EXPECT_GT(cms, 0.0);
  }
}

TEST_F(DesignCheckTest, RoadwayCurvesAreTheDigitisedFhwaFigure) {
  // Points of FHWA/RD-86/108 Figure 10 as EPA SWMM 5 tables them (roadway.c), and values
  // between two points interpolated by hand; beyond the figure's last kt (0.5) the factor
  // falls linearly to 0 at ht/HWr = 1.
  struct Point {
    const char* what;
    TRoadSurface surface;
    bool cr;  // Cr against HWr (ft); otherwise kt against ht/HWr
    double x, expected;
  } points[] = {
      {"paved Cr, first point", TRoadSurface::Paved, true, 0.0, 2.85},
      {"paved Cr at 0.2 ft", TRoadSurface::Paved, true, 0.2, 2.95},
      {"paved Cr halfway 0.2-0.7 ft", TRoadSurface::Paved, true, 0.45, 2.99},
      {"paved Cr beyond 4 ft", TRoadSurface::Paved, true, 6.0, 3.05},
      {"gravel Cr at 0.5 ft", TRoadSurface::Gravel, true, 0.5, 2.70},
      {"gravel Cr halfway 1.0-1.5 ft", TRoadSurface::Gravel, true, 1.25, 2.85},
      {"gravel Cr at 3 ft", TRoadSurface::Gravel, true, 3.0, 3.03},
      {"paved kt below the curve", TRoadSurface::Paved, false, 0.78, 1.0},
      {"paved kt at 0.90", TRoadSurface::Paved, false, 0.90, 0.92},
      {"paved kt halfway 0.93-0.95", TRoadSurface::Paved, false, 0.94, 0.825},
      {"paved kt, last point of the figure", TRoadSurface::Paved, false, 0.99, 0.50},
      {"paved kt halfway to level water", TRoadSurface::Paved, false, 0.995, 0.25},
      {"gravel kt at 0.80", TRoadSurface::Gravel, false, 0.80, 0.985},
      {"gravel kt halfway 0.90-0.92", TRoadSurface::Gravel, false, 0.91, 0.835},
      {"gravel kt, last point of the figure", TRoadSurface::Gravel, false, 0.98, 0.50},
      {"gravel kt halfway to level water", TRoadSurface::Gravel, false, 0.99, 0.25},
      {"gravel kt at level water", TRoadSurface::Gravel, false, 1.0, 0.0},
  };
  for (const Point& p : points) {
    const double value = p.cr ? RoadwayCrEnglish(p.surface, p.x)
                              : RoadwaySubmergenceFactor(p.surface, p.x);
    EXPECT_NEAR(value, p.expected, 1e-12) << p.what;
  }
  // The weir falls to no flow as the tailwater rises to the headwater, without a step.
  const TRoadway road{100, 50, TRoadSurface::Paved, 0};
  double previous = RoadwayFlow(TUnitSystem::English, road, 101, 100.98);
  for (int step = 1; step <= 20; ++step) {
    const double q = RoadwayFlow(TUnitSystem::English, road, 101, 100.98 + 0.001 * step);
    // kt falls by 0.05 per 0.001 of the ratio at most, Cr stays below 3.05.
    EXPECT_LE(q, previous) << step;
    EXPECT_LT(previous - q, 0.051 * 3.05 * 50) << step;
    previous = q;
  }
  EXPECT_NEAR(previous, 0.0, 1e-9);
}

}  // namespace
}  // namespace zvr::test
