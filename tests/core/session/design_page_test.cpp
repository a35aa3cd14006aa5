// The design page of a culvert session: its inputs typed and checked, saved and read back
// (hostile values clamped or defaulted and said), its table and report, the tailwater
// channel, and projects that never used it unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "channels/trapezoidal.h"
#include "core/session/session_projects.h"
#include "culverts/design_report.h"
#include "foundation/ini.h"
#include "foundation/input_slots.h"
#include "foundation/project_sections.h"
#include "foundation/text.h"
#include "results/table_text.h"
#include "session/session.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class DesignPageTest : public CoreTest {
 protected:
  // A pipe session activated from the metric pipe and the English trapezoidal sections.
  void Start(TSession& session, TUnitSystem units = TUnitSystem::Metric) {
    const std::string path = Path("p.ZVR");
    if (!std::filesystem::exists(path)) Write(path, std::string(kPipeProject) + TrapProject(1));
    StartSession(session, TStructureKind::Pipe, units, 2);
    ActivateSession(session, path);
    session.OnChange = [this](const TSessionChange& change) { notices.push_back(change); };
  }
  // Every design input typed as a person types it.
  static void TypeDesign(TSession& session) {
    const std::pair<TDesignInput, const char*> typed[] = {
        {TDesignInput::Barrels, "3"},
        {TDesignInput::AllowableHeadwater, "31.5"},
        {TDesignInput::RoadCrestElevation, "31.2"},
        {TDesignInput::RoadCrestLength, "40"},
        {TDesignInput::RoadSurface, "gravel"},
        {TDesignInput::WeirCoefficient, "1.6"},
        {TDesignInput::TailwaterSource, "Channel"},
        {TDesignInput::InletCoefficients, "HDS5-2012"},
    };
    for (const auto& [input, text] : typed)
      ASSERT_EQ(SetDesignInput(session, input, text), TInputOutcome::Stored) << text;
  }
  std::vector<TSessionChange> notices;
};

TEST_F(DesignPageTest, TypedInputsAreCheckedRoundedAndComputed) {
  struct Case {
    TDesignInput input;
    const char* text;
    TInputOutcome outcome;
    const char* shown;  // DesignInputText afterwards (2 decimals)
  } cases[] = {
      {TDesignInput::Barrels, "0", TInputOutcome::OutOfRange, "1"},
      {TDesignInput::Barrels, "21", TInputOutcome::OutOfRange, "1"},
      {TDesignInput::Barrels, "", TInputOutcome::NotANumber, "1"},
      {TDesignInput::Barrels, "two", TInputOutcome::NotANumber, "1"},
      {TDesignInput::Barrels, " 20 ", TInputOutcome::Stored, "20"},
      {TDesignInput::AllowableHeadwater, "31.456", TInputOutcome::Stored, "31.46"},
      {TDesignInput::AllowableHeadwater, "", TInputOutcome::Stored, ""},
      {TDesignInput::RoadCrestLength, "-1", TInputOutcome::OutOfRange, "0.00"},
      {TDesignInput::RoadSurface, "GRAVEL", TInputOutcome::Stored, "Gravel"},
      {TDesignInput::RoadSurface, "dirt", TInputOutcome::NotANumber, "Paved"},
      {TDesignInput::WeirCoefficient, "1.6666", TInputOutcome::Stored, "1.667"},
      {TDesignInput::WeirCoefficient, "11", TInputOutcome::OutOfRange, "0.000"},
      {TDesignInput::TailwaterSource, "channel", TInputOutcome::Stored, "Channel"},
      {TDesignInput::InletCoefficients, "hds5-2012", TInputOutcome::Stored, "HDS5-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DesignInputRecord(c.input).key) + " '" + c.text + "'");
    TSession session;
    Start(session);
    Compute(session, kDesignPage);
    notices.clear();
    const TDesignInputs before = session.Design;
    EXPECT_EQ(SetDesignInput(session, c.input, c.text), c.outcome);
    EXPECT_EQ(DesignInputText(session.Design, c.input, 2), c.shown);
    if (c.outcome == TInputOutcome::Stored) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_TRUE(notices[0].Computed);
      EXPECT_TRUE(notices[0].Slots.empty());
    } else {
      EXPECT_TRUE(notices.empty());
      EXPECT_EQ(session.Design, before);
    }
  }
}

TEST_F(DesignPageTest, WithoutAutoComputeAnInputMarksThePageStale) {
  TSession session;
  Start(session);
  Compute(session, kDesignPage);
  session.AutoCompute = false;
  const std::vector<TDesignRow> rows = session.DesignRows;
  notices.clear();
  ASSERT_EQ(SetDesignInput(session, TDesignInput::Barrels, "2"), TInputOutcome::Stored);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_FALSE(notices[0].Computed);
  EXPECT_TRUE(session.Record.RecomputeNeeded);
  EXPECT_EQ(session.DesignRows[3].Headwater, rows[3].Headwater);
  ComputeIfStale(session);
  EXPECT_LT(session.DesignRows[3].Headwater, rows[3].Headwater);  // half the flow per barrel
}

TEST_F(DesignPageTest, DesignKeysSurviveSaveAndReopenInEitherUnitSystem) {
  TSession session;
  Start(session);
  TypeDesign(session);
  Compute(session, kDesignPage);
  const std::string saved = Path("saved.ZVR");
  Write(saved, std::string(kPipeProject) + TrapProject(1));
  WriteSessionData(session, saved);
  const TIniFile file = LoadIniFile(saved);
  EXPECT_EQ(FindIniValue(file, "PipeCulvert", "Design.RoadSurface"), "Gravel");
  EXPECT_EQ(FindIniValue(file, "PipeCulvert", "Design.Barrels"), "3.0000000");
  EXPECT_EQ(FindIniValue(file, "PipeCulvert", "Computation.Method"), "1");

  TSession metric;
  StartSession(metric, TStructureKind::Pipe, TUnitSystem::Metric, 2);
  ActivateSession(metric, saved);
  EXPECT_EQ(metric.Design, session.Design);
  EXPECT_EQ(metric.Page, kDesignPage);  // saved on the design page, opened on it
  ASSERT_EQ(metric.DesignRows.size(), session.DesignRows.size());
  for (std::size_t i = 0; i < metric.DesignRows.size(); ++i)
    EXPECT_EQ(metric.DesignRows[i].Headwater, session.DesignRows[i].Headwater) << i;

  // In English units every length is the metric one divided by 0.3048, the weir
  // coefficient by the square root of 0.3048 (1.6 m^0.5/s is 2.898 ft^0.5/s).
  TSession english;
  StartSession(english, TStructureKind::Pipe, TUnitSystem::English, 2);
  ActivateSession(english, saved);
  EXPECT_EQ(english.Design.Barrels, 3);
  EXPECT_NEAR(*english.Design.AllowableHeadwater, 31.5 / 0.3048, 1e-9);
  EXPECT_NEAR(*english.Design.RoadCrestElevation, 31.2 / 0.3048, 1e-9);
  EXPECT_NEAR(english.Design.RoadCrestLength, 40 / 0.3048, 1e-9);
  EXPECT_NEAR(english.Design.WeirCoefficient, 1.6 / std::sqrt(0.3048), 1e-9);
  EXPECT_EQ(english.Design.RoadSurface, TRoadSurface::Gravel);
  EXPECT_EQ(english.Design.TailwaterSource, TTailwaterSource::Channel);
  EXPECT_EQ(english.Design.InletCoefficients, TInletCoefficientSource::Hds5Of2012);
}

// A design value the file holds outside its record's bounds is clamped into them (a count
// then cut to its whole part, as the culvert's counts are), one that does not convert takes
// its default, and each says one line that names the file, the section and the key. An
// empty elevation is none and says nothing. The bounds are the records': 1 to 20 barrels,
// a crest length from 0, a weir coefficient of 0 to 10, a design flow from 0.001 and
// elevations within 1000000 of 0. The section is metric.
TEST_F(DesignPageTest, HostileDesignValuesAreClampedOrTakeTheDefaultAndAreSaid) {
  struct Case {
    const char* name;
    TUnitSystem units;  // the session's
    TDesignInput input;
    const char* stored;           // the key's text in the file
    std::optional<double> used;   // in the session's units; a choice: its index
    const char* said;             // after the key; "" for no change
  } cases[] = {
      {"barrels above their bound", TUnitSystem::Metric, TDesignInput::Barrels, "21", 20,
       "stored value 21, value used 20"},
      {"barrels below their bound", TUnitSystem::Metric, TDesignInput::Barrels, "-3", 1,
       "stored value -3, value used 1"},
      {"a fractional barrel count", TUnitSystem::Metric, TDesignInput::Barrels, "2.7", 2,
       "stored value 2.7, value used 2"},
      {"a fraction above the bound", TUnitSystem::Metric, TDesignInput::Barrels, "20.5", 20,
       "stored value 20.5, value used 20"},
      {"text in a count", TUnitSystem::Metric, TDesignInput::Barrels, "two", 1,
       "stored value two, value used 1"},
      {"an empty count", TUnitSystem::Metric, TDesignInput::Barrels, "", 1,
       "stored value \"\", value used 1"},
      {"a crest length below 0", TUnitSystem::Metric, TDesignInput::RoadCrestLength, "-5", 0,
       "stored value -5 m, value used 0 m"},
      {"a weir coefficient above 10", TUnitSystem::Metric, TDesignInput::WeirCoefficient,
       "12.5", 10, "stored value 12.5 m^0.5/s, value used 10 m^0.5/s"},
      // 9 m^0.5/s is 9 / sqrt(0.3048) = 16.30 ft^0.5/s: above the bound once converted.
      {"converted, then clamped", TUnitSystem::English, TDesignInput::WeirCoefficient, "9", 10,
       "stored value 9 m^0.5/s, value used 10 ft^0.5/s"},
      {"a design flow of 0", TUnitSystem::Metric, TDesignInput::DesignFlow, "0", 0.001,
       "stored value 0 cu m/s, value used 0.001 cu m/s"},
      {"an elevation far above", TUnitSystem::Metric, TDesignInput::AllowableHeadwater, "2e6",
       1000000, "stored value 2e6 m, value used 1000000 m"},
      {"text in an elevation", TUnitSystem::Metric, TDesignInput::RoadCrestElevation, "high",
       std::nullopt, "stored value high, value used none"},
      {"text in a design flow", TUnitSystem::English, TDesignInput::DesignFlow, "lots",
       std::nullopt, "stored value lots, value used none"},
      {"a surface that is none of the choices", TUnitSystem::Metric, TDesignInput::RoadSurface,
       "Asphalt", 0, "stored value Asphalt, value used Paved"},
      {"a choice by a number", TUnitSystem::Metric, TDesignInput::TailwaterSource, "1", 0,
       "stored value 1, value used Series"},
      {"an empty elevation is none", TUnitSystem::Metric, TDesignInput::AllowableHeadwater, "",
       std::nullopt, ""},
      {"a choice in another case", TUnitSystem::Metric, TDesignInput::InletCoefficients,
       "hds5-2012", 1, ""},
      {"the upper bound itself", TUnitSystem::Metric, TDesignInput::Barrels, "20", 20, ""},
  };
  const std::string path = Path("hostile.ZVR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key(DesignInputRecord(c.input).key);
    Write(path, std::string(kPipeProject) + key + "=" + c.stored + "\n" + TrapProject(1));
    TSession session;
    StartSession(session, TStructureKind::Pipe, c.units, 2);
    const TSectionRead read = ActivateSession(session, path);
    TDesignInputs expected;  // the defaults, the same in both unit systems
    SetDesignValue(expected, c.input, c.used);
    EXPECT_EQ(session.Design, expected) << DesignInputText(session.Design, c.input, 2);
    std::vector<std::string> said;
    if (*c.said != '\0')
      said.push_back("project file \"" + path + "\", section [PipeCulvert], key \"" + key +
                     "\": " + c.said);
    EXPECT_EQ(ChangedValueLines(path, TStructureKind::Pipe, read), said);
  }
}

// The design values' changes follow the section's own, in the records' order whatever the
// file's; the design page computes the values used.
TEST_F(DesignPageTest, DesignChangesFollowTheSectionsInTheRecordsOrder) {
  const std::string hostile = Path("hostile.ZVR"), used = Path("used.ZVR");
  std::string text = kPipeProject;
  text.replace(text.find("Input.Length=36.0000000"), 23, "Input.Length=-4");
  Write(hostile, text + "Design.WeirCoefficient=12\nDesign.RoadSurface=dirt\n"
                        "Design.Barrels=21\nDesign.RoadCrestElevation=31.2\n"
                        "Design.RoadCrestLength=30\n" + TrapProject(1));
  Write(used, text + "Design.WeirCoefficient=10\nDesign.RoadSurface=Paved\n"
                     "Design.Barrels=20\nDesign.RoadCrestElevation=31.2\n"
                     "Design.RoadCrestLength=30\n" + TrapProject(1));
  TSession session, reference;
  StartSession(session, TStructureKind::Pipe, TUnitSystem::Metric, 2);
  StartSession(reference, TStructureKind::Pipe, TUnitSystem::Metric, 2);
  const TSectionRead read = ActivateSession(session, hostile);
  const TSectionRead referenceRead = ActivateSession(reference, used);
  std::vector<std::string> keys;
  for (const TChangedValue& change : read.Changed) keys.push_back(change.Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Input.Length", "Design.Barrels",
                                            "Design.RoadSurface", "Design.WeirCoefficient"}));
  std::vector<std::string> referenceKeys;
  for (const TChangedValue& change : referenceRead.Changed) referenceKeys.push_back(change.Key);
  EXPECT_EQ(referenceKeys, std::vector<std::string>{"Input.Length"});
  EXPECT_EQ(session.Design, reference.Design);
  Compute(session, kDesignPage);
  Compute(reference, kDesignPage);
  ASSERT_EQ(session.DesignRows.size(), reference.DesignRows.size());
  ASSERT_FALSE(session.DesignRows.empty());
  for (std::size_t i = 0; i < session.DesignRows.size(); ++i)
    EXPECT_EQ(session.DesignRows[i].Headwater, reference.DesignRows[i].Headwater) << i;
}

// A project the program saved with design values, the bounds among them, reads without a
// change and is saved again to the byte.
TEST_F(DesignPageTest, AValidDesignProjectReadsWithoutChangeAndSavesToTheByte) {
  TSession session;
  Start(session);
  TypeDesign(session);
  for (const auto& [input, text] : {std::pair{TDesignInput::Barrels, "20"},
                                    {TDesignInput::WeirCoefficient, "10"},
                                    {TDesignInput::DesignFlow, "2.5"}})
    ASSERT_EQ(SetDesignInput(session, input, text), TInputOutcome::Stored) << text;
  const std::string saved = Path("saved.ZVR");
  Write(saved, std::string(kPipeProject) + TrapProject(1));
  WriteSessionData(session, saved);
  const std::string bytes = ReadAll(saved);
  TSession reopened;
  StartSession(reopened, TStructureKind::Pipe, TUnitSystem::Metric, 2);
  EXPECT_TRUE(ActivateSession(reopened, saved).Changed.empty());
  EXPECT_EQ(reopened.Design, session.Design);
  WriteSessionData(reopened, saved);
  EXPECT_EQ(ReadAll(saved), bytes);
}

TEST_F(DesignPageTest, ProjectsWithoutDesignInputsAreWrittenAsBefore) {
  // The file the section writer alone makes is the reference: the session's writer gives
  // the same bytes for a project that never used the design page, and again once the
  // design inputs went back to their defaults (their keys go).
  const std::string text = std::string("[Company]\r\nName=X\r\n") + kPipeProject + TrapProject(2);
  const std::string path = Path("p.ZVR"), reference = Path("r.ZVR");
  Write(path, text);
  TSession session;
  Start(session);
  Write(reference, text);
  WriteProjectData(session.Record, session.Kind, session.Page, reference);
  WriteSessionData(session, path);
  EXPECT_EQ(ReadAll(path), ReadAll(reference));

  TypeDesign(session);
  WriteSessionData(session, path);
  EXPECT_NE(ReadAll(path), ReadAll(reference));
  ResetSession(session);  // the culvert's inputs are the defaults now: the reference too
  WriteProjectData(session.Record, session.Kind, session.Page, reference);
  WriteSessionData(session, path);
  EXPECT_EQ(ReadAll(path), ReadAll(reference));
}

TEST_F(DesignPageTest, TheTableHasTheDesignHeadingsAndTextCells) {
  for (TUnitSystem units : {TUnitSystem::English, TUnitSystem::Metric}) {
    const bool metric = IsMetric(units);
    SCOPED_TRACE(metric ? "metric" : "english");
    TSession session;
    Start(session, units);
    const double foot = metric ? 1 : 1 / 0.3048;
    // The example's headwaters rise from 30.28 m to 31.81 m: an allowable headwater of
    // 31.0 m is passed by the last rows, a crest of 31.5 m by the last two.
    ASSERT_EQ(SetDesignInput(session, TDesignInput::AllowableHeadwater,
                             FormatFixed(31.0 * foot, 3)),
              TInputOutcome::Stored);
    ASSERT_EQ(SetDesignInput(session, TDesignInput::RoadCrestElevation,
                             FormatFixed(31.5 * foot, 3)),
              TInputOutcome::Stored);
    ASSERT_EQ(SetDesignInput(session, TDesignInput::RoadCrestLength, "30"), TInputOutcome::Stored);
    Compute(session, kDesignPage);
    const TPageTable t = Table(session);
    const std::vector<std::string> headings =
        metric ? std::vector<std::string>{"Total Flow (cu m/s)", "Barrel Flow (cu m/s)",
                                          "Road Flow (cu m/s)", "HW Elevation (m)",
                                          "Headwater (m)", "Control", "HW/D",
                                          "Tailwater Depth (m)", "Outlet Vel. (m/s)", "Check"}
               : std::vector<std::string>{"Total Flow (cfs)", "Barrel Flow (cfs)",
                                          "Road Flow (cfs)", "HW Elevation (ft)",
                                          "Headwater (ft)", "Control", "HW/D",
                                          "Tailwater Depth (ft)", "Outlet Vel. (fps)", "Check"};
    ASSERT_EQ(t.columns.size(), headings.size());
    for (std::size_t c = 0; c < headings.size(); ++c) EXPECT_EQ(t.columns[c].heading, headings[c]);
    ASSERT_EQ(t.rows.size(), 11u);
    bool roadway = false, exceeded = false;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const TDesignRow& row = session.DesignRows[r];
      ASSERT_NE(CellText(t, r, kDesignControlColumn), nullptr) << r;
      EXPECT_EQ(*CellText(t, r, kDesignControlColumn), DesignControlText(row.Control)) << r;
      EXPECT_EQ(CellText(t, r, 0), nullptr) << r;
      if (row.AllowableExcess > 0) {
        exceeded = true;
        EXPECT_EQ(CellText(t, r, kDesignCheckColumn), nullptr) << r;
        EXPECT_EQ(t.rows[r][kDesignCheckColumn], row.AllowableExcess) << r;
      } else {
        EXPECT_EQ(*CellText(t, r, kDesignCheckColumn), "OK") << r;
      }
      roadway = roadway || row.Control == TDesignControl::Roadway;
    }
    EXPECT_TRUE(roadway);
    EXPECT_TRUE(exceeded);
    // The writers take the texts: CSV quotes them, the tabbed text does not.
    const std::string csv = PageTableCsv(t);
    EXPECT_NE(csv.find(",\"Roadway\","), std::string::npos);
    EXPECT_NE(csv.find(",\"OK\"\r\n"), std::string::npos);
    EXPECT_NE(PageTableTabbed(t).find("\tInlet\t"), std::string::npos);
  }
}

TEST_F(DesignPageTest, ChannelTailwaterIsTheProjectsTrapezoidalNormalDepth) {
  // The trapezoidal section of the project, English, read into the metric session.
  TSession session;
  Start(session);
  ASSERT_EQ(SetDesignInput(session, TDesignInput::TailwaterSource, "Channel"),
            TInputOutcome::Stored);
  Compute(session, kDesignPage);
  const auto normalDepth = [](double q, double width) {
    return TrapSolveNormalDepth(TUnitSystem::Metric, q, 0.0025, 0.035, width, 4, 3);
  };
  ASSERT_EQ(session.DesignRows.size(), 11u);
  for (const TDesignRow& row : session.DesignRows) {
    ASSERT_TRUE(row.Computed);
    EXPECT_NEAR(row.TailwaterDepth, normalDepth(row.TotalFlow, 4 * 0.3048), 1e-9) << row.TotalFlow;
  }
  // The trapezoidal window's channel replaces it: a wider channel, a lower tailwater.
  TStructure wider = session.DesignChannel;
  wider.Inputs[trap::kBottomWidth].Value = 3.0;
  notices.clear();
  SetDesignChannel(session, wider);
  ASSERT_EQ(notices.size(), 1u);
  for (const TDesignRow& row : session.DesignRows)
    EXPECT_NEAR(row.TailwaterDepth, normalDepth(row.TotalFlow, 3.0), 1e-9) << row.TotalFlow;
}

TEST_F(DesignPageTest, TheTailwaterChannelIsTheTrapezoidalWindowsReadingOfTheSection) {
  // A level channel and a rough one beyond the fields' bounds, a triangle (bottom width 0,
  // which reading keeps): the culvert takes the channel the trapezoidal window would hold,
  // with the section in the culvert's unit system and in the other.
  std::string trap = TrapProject(1);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"BottomSlope=0.0025000", "BottomSlope=0"},
        {"ManningN=0.0350000", "ManningN=9"},
        {"BottomWidth=4.0000000", "BottomWidth=0"}})
    trap.replace(trap.find(from), from.size(), to);
  const std::string path = Path("edge.ZVR");
  Write(path, std::string(kPipeProject) + trap);
  for (TUnitSystem units : {TUnitSystem::English, TUnitSystem::Metric}) {
    SCOPED_TRACE(IsMetric(units) ? "metric" : "english");
    TSession culvert, channel;
    StartSession(culvert, TStructureKind::Pipe, units, 2);
    ActivateSession(culvert, path);
    StartSession(channel, TStructureKind::Trapezoidal, units, 2);
    ActivateSession(channel, path);
    ASSERT_EQ(culvert.DesignChannel.Units, units);
    for (const TProjectKey& key : ProjectKeys(TStructureKind::Trapezoidal)) {
      const auto slot = static_cast<std::size_t>(key.Slot);
      EXPECT_EQ(culvert.DesignChannel.Inputs[slot].Value, channel.Record.Inputs[slot].Value)
          << key.Key;
    }
  }
}

TEST_F(DesignPageTest, ReportsOfBothPagesFollowTheInputs) {
  TSession session;
  Start(session);
  TypeDesign(session);
  Compute(session, kDesignPage);
  // A culvert input changed while the design page is current.
  ASSERT_EQ(SetInput(session, pipe::kDiameter, "1.5"), TInputOutcome::Stored);
  TSession fresh;
  Start(fresh);
  ASSERT_EQ(SetInput(fresh, pipe::kDiameter, "1.5"), TInputOutcome::Stored);
  EXPECT_EQ(Report(session, kPerformancePage).Lines, Report(fresh, kPerformancePage).Lines);

  const TSessionReport report = Report(session, kDesignPage);
  // The input block is the culvert report's (its value lines are 81 wide); the design
  // inputs line up with it, the results keep to 80 columns.
  const auto results = std::find(report.Lines.begin(), report.Lines.end(),
                                 CenterText("COMPUTATION RESULTS", ' ', 80));
  ASSERT_NE(results, report.Lines.end());
  for (auto line = results; line != report.Lines.end(); ++line)
    EXPECT_LE(TextLength(*line), 80u) << "line " << line - report.Lines.begin() + 1;
  const auto has = [&](const std::string& line) {
    return std::find(report.Lines.begin(), report.Lines.end(), line) != report.Lines.end();
  };
  EXPECT_TRUE(has("Culvert Diameter (m)........................................               1.5   "));
  EXPECT_TRUE(has("Number of Identical Barrels.................................                3    "));
  EXPECT_TRUE(has("Roadway Surface.............................................             Gravel  "));
  EXPECT_TRUE(has("Roadway Weir Coefficient (0: FHWA curves) (m^0.5/s).........               1.6   "));
  EXPECT_EQ(report.Notes, session.Record.ComputationNotes);
}

// The design page's graph: the three headwater elevations of every computed row against
// its total flow, and a reference line for each level that is set.
TEST_F(DesignPageTest, GraphPlotsTheThreeHeadwatersAndTheLevelsThatAreSet) {
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "road and allowable headwater" : "neither");
    TSession session;
    Start(session);
    if (typed) TypeDesign(session);
    Compute(session, kDesignPage);
    const std::optional<TGraphData> data = GraphData(session);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->StructureName, "Pipe Culvert");
    EXPECT_EQ(data->PageName, "Design Check");
    EXPECT_EQ(data->Legends[1], "Inlet Control (m)");
    EXPECT_EQ(data->Legends[3], "Governing (m)");
    EXPECT_EQ(data->ExtraYColumns, (std::vector<int>{2, 3}));
    std::vector<const TDesignRow*> computed;
    for (const TDesignRow& row : session.DesignRows)
      if (row.Computed) computed.push_back(&row);
    ASSERT_GT(computed.size(), 2u);
    ASSERT_EQ(data->RowCount, static_cast<int>(computed.size()));
    for (std::size_t i = 0; i < computed.size(); ++i) {
      const std::size_t r = i + 1;
      EXPECT_EQ(data->Table[1][r], computed[i]->TotalFlow) << i;
      EXPECT_EQ(data->Table[2][r], computed[i]->InletHeadwaterElevation) << i;
      EXPECT_EQ(data->Table[3][r], computed[i]->OutletHeadwaterElevation) << i;
      EXPECT_EQ(data->Table[4][r], computed[i]->HeadwaterElevation) << i;
    }
    const std::vector<TReferenceLine> levels =
        typed ? std::vector<TReferenceLine>{{31.2, "Road Crest"}, {31.5, "Allowable Headwater"}}
              : std::vector<TReferenceLine>{};
    EXPECT_EQ(data->References, levels);
  }
}

// The water the sketch draws for a design row: its headwaters back above the upstream
// invert, its own tailwater, and barrel depths inside the barrel.
TEST_F(DesignPageTest, ADesignRowsWaterIsItsDepthsAboveTheInverts) {
  TSession session;
  Start(session);
  Compute(session, kDesignPage);
  const double invert = session.Record.Inputs[pipe::kUpstreamInvert].Value;
  const double rise = session.Record.Inputs[pipe::kDiameter].Value;
  for (const TDesignRow& row : session.DesignRows) {
    SCOPED_TRACE(row.TotalFlow);
    const std::optional<TCulvertWater> water = DesignRowWater(row);
    ASSERT_EQ(water.has_value(), row.Computed);
    if (!water || row.TotalFlow == 0) continue;
    EXPECT_DOUBLE_EQ(invert + water->InletHeadwater, row.InletHeadwaterElevation);
    EXPECT_DOUBLE_EQ(invert + water->OutletHeadwater, row.OutletHeadwaterElevation);
    EXPECT_EQ(water->Tailwater, row.TailwaterDepth);
    EXPECT_GT(water->CriticalDepth, 0);
    EXPECT_GT(water->OutletDepth, 0);
    EXPECT_LE(water->OutletDepth, rise);
  }
}

}  // namespace
}  // namespace zvr::test
