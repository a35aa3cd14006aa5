#include "foundation/project_sections.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/input_slots.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class ProjectSectionsTest : public CoreTest {};

// The trapezoidal defaults, English units.
TStructure TrapDefaults() {
  TStructure s;
  const struct {
    int slot;
    double value;
  } values[] = {{trap::kFlowRate, 200},     {trap::kBottomSlope, 0.0005},
                {trap::kManningN, 0.04},    {trap::kLeftSlope, 3},
                {trap::kRightSlope, 3},     {trap::kBottomWidth, 6},
                {trap::kStartStation, 0},   {trap::kChannelLength, 100},
                {trap::kSections, 10},      {trap::kFlowLine, 600},
                {trap::kWaterSurface, 605}, {trap::kStartDepth, 0.1},
                {trap::kDepthIncrement, 0.1}, {trap::kIncrements, 10}};
  for (const auto& v : values) s.Inputs[v.slot].Value = v.value;
  return s;
}

const char* const kTrapSection =
    "[Trapezoidal]\r\n"
    "Input.ManningN=0.0400000\r\n"
    "Input.LeftSideSlope=3.0000000\r\n"
    "Input.RightSideSlope=3.0000000\r\n"
    "Input.BottomWidth=6.0000000\r\n"
    "Input.FlowRate=200.0000000\r\n"
    "Input.BottomSlope=0.0005000\r\n"
    "Input.FlowLineElevation=600.0000000\r\n"
    "Input.WaterSurfaceElevation=605.0000000\r\n"
    "Input.StartingStation=0.0000000\r\n"
    "Input.NumberOfXSection=10.0000000\r\n"
    "Input.ChannelLength=100.0000000\r\n"
    "Input.StartingFlowDepth=0.1000000\r\n"
    "Input.NumberOfIncrements=10.0000000\r\n"
    "Input.IncrementalHead=0.1000000\r\n"
    "Computation.Method=0\r\n"
    "Options.UnitsOfMeasurement=English\r\n";

TEST_F(ProjectSectionsTest, WritesTheSectionAndLeavesTheRestOfTheFile) {
  const std::string path = Path("p.zvr");
  const std::string before = "[Company]\r\nName=X\r\n[Graphs]\r\nTitle=Mine\r\n";
  Write(path, before);
  WriteProjectData(TrapDefaults(), TStructureKind::Trapezoidal, 0, path);
  EXPECT_EQ(ReadAll(path), before + kTrapSection);
  WriteProjectData(TrapDefaults(), TStructureKind::Trapezoidal, 0, path);  // in place, no duplicates
  EXPECT_EQ(ReadAll(path), before + kTrapSection);

  TStructure changed = TrapDefaults();
  changed.Inputs[trap::kBottomSlope].Value = 0.00012345678;
  changed.Inputs[trap::kStartStation].Value = -1000000;
  changed.Units = TUnitSystem::Metric;
  WriteProjectData(changed, TStructureKind::Trapezoidal, 3, path);
  WriteProjectData(changed, TStructureKind::Circular, 1, path);
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u + 17u + 15u);
  EXPECT_EQ(lines[10], "Input.BottomSlope=0.0001235");  // rounded to seven decimals
  EXPECT_EQ(lines[13], "Input.StartingStation=-1000000.0000000");
  EXPECT_EQ(lines[19], "Computation.Method=3");
  EXPECT_EQ(lines[20], "Options.UnitsOfMeasurement=Metric");
  EXPECT_EQ(lines[21], "[Circular]");

  WriteProjectData(changed, TStructureKind::Pipe, 0, Path("*.ZVR"));  // no project: nothing
  EXPECT_FALSE(std::filesystem::exists(Path("*.ZVR")));
  EXPECT_TRUE(shown.empty());
}

// The other kinds' defaults as a project file holds them: the keys in the file's order
// (not the slots'), every value with seven decimals.
TEST_F(ProjectSectionsTest, EveryKindWritesItsDefaultsInTheFilesKeyOrder) {
  const struct {
    TStructureKind kind;
    const char* section;
  } cases[] = {
      {TStructureKind::Circular,
       "[Circular]\r\n"
       "Input.ManningN=0.0130000\r\n"
       "Input.Diameter=6.0000000\r\n"
       "Input.FlowRate=100.0000000\r\n"
       "Input.BottomSlope=0.0005000\r\n"
       "Input.FlowLineElevation=200.0000000\r\n"
       "Input.WaterSurfaceElevation=205.0000000\r\n"
       "Input.StartingStation=0.0000000\r\n"
       "Input.NumberOfXSection=10.0000000\r\n"
       "Input.ChannelLength=100.0000000\r\n"
       "Input.StartingFlowDepth=0.1000000\r\n"
       "Input.NumberOfIncrements=10.0000000\r\n"
       "Input.IncrementalHead=0.1000000\r\n"
       "Computation.Method=0\r\n"
       "Options.UnitsOfMeasurement=English\r\n"},
      {TStructureKind::Pipe,
       "[PipeCulvert]\r\n"
       "Input.Diameter=3.0000000\r\n"
       "Input.ChartNumber=2.0000000\r\n"
       "Input.ScaleNumber=1.0000000\r\n"
       "Input.ManningN=0.0240000\r\n"
       "Input.EntranceLossCoefficient=0.5000000\r\n"
       "Input.Length=200.0000000\r\n"
       "Input.DownStreamElevation=0.0000000\r\n"
       "Input.UpStreamElevation=10.0000000\r\n"
       "Input.StartingFlowRate=1.0000000\r\n"
       "Input.IncrementalFlowRate=10.0000000\r\n"
       "Input.FlowRateNumberOfIncrements=10.0000000\r\n"
       "Input.StartingTailWater=0.0000000\r\n"
       "Input.IncrementalTailWater=1.0000000\r\n"
       "Computation.Method=0\r\n"
       "Options.UnitsOfMeasurement=English\r\n"},
      {TStructureKind::Box,
       "[BoxCulvert]\r\n"
       "Input.Span=7.0000000\r\n"
       "Input.Rise=7.0000000\r\n"
       "Input.ChartNumber=8.0000000\r\n"
       "Input.ScaleNumber=1.0000000\r\n"
       "Input.ManningN=0.0120000\r\n"
       "Input.EntranceLossCoefficient=0.5000000\r\n"
       "Input.Length=200.0000000\r\n"
       "Input.DownStreamElevation=0.0000000\r\n"
       "Input.UpStreamElevation=10.0000000\r\n"
       "Input.StartingFlowRate=1.0000000\r\n"
       "Input.IncrementalFlowRate=10.0000000\r\n"
       "Input.FlowRateNumberOfIncrements=10.0000000\r\n"
       "Input.StartingTailWater=0.0000000\r\n"
       "Input.IncrementalTailWater=1.0000000\r\n"
       "Computation.Method=0\r\n"
       "Options.UnitsOfMeasurement=English\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Path("defaults.zvr");
    std::filesystem::remove(path);
    TStructure s;
    SetDefaults(s, c.kind);
    WriteProjectData(s, c.kind, 0, path);
    EXPECT_EQ(ReadAll(path), c.section) << ProjectSectionName(c.kind);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(ProjectSectionsTest, EveryKindRoundTrips) {
  const std::string path = Path("p.zvr");
  for (auto kind : {TStructureKind::Trapezoidal, TStructureKind::Circular, TStructureKind::Box,
                    TStructureKind::Pipe}) {
    TStructure written;
    for (std::size_t k = 1; k <= 14; ++k) written.Inputs[k].Value = 1.25 * static_cast<double>(k) - 3;
    WriteProjectData(written, kind, PageCount(kind) - 1, path);
    TStructure read;
    const TSectionRead result = ReadProjectSection(read, kind, path, 0);
    EXPECT_EQ(result.Outcome, TSectionOutcome::Read);
    EXPECT_EQ(result.Page, PageCount(kind) - 1);
    EXPECT_FALSE(result.Metric);
    for (const auto& key : ProjectKeys(kind))
      EXPECT_EQ(read.Inputs[static_cast<std::size_t>(key.Slot)].Value,
                written.Inputs[static_cast<std::size_t>(key.Slot)].Value)
          << ProjectSectionName(kind) << " " << key.Key;
    const std::string text = ReadAll(path);
    WriteProjectData(read, kind, result.Page, path);
    EXPECT_EQ(ReadAll(path), text) << ProjectSectionName(kind);  // byte for byte
  }
  EXPECT_EQ(ReadLines(path).size(), 17u + 15u + 17u + 16u);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ProjectSectionsTest, PageUnitsAndSeparators) {
  struct Case {
    const char* method;
    const char* units;
    int page;
    bool metric;
  } cases[] = {{"2", "English", 2, false}, {"7", "English", 1, false}, {"x", "Metric", 1, true},
               {"-1", "english", 1, true},  {"3", "ENGLISH", 3, true}};
  const std::string path = Path("p.zvr");
  for (const auto& c : cases) {
    std::string text = kTrapSection;
    text.replace(text.find("Computation.Method=0"), 20, std::string("Computation.Method=") + c.method);
    text.replace(text.find("=English"), 8, std::string("=") + c.units);
    text.replace(text.find("0.0400000"), 9, "0,0450000");  // a comma is read too
    Write(path, text);
    TStructure s;
    const TSectionRead result = ReadProjectSection(s, TStructureKind::Trapezoidal, path, 1);
    EXPECT_EQ(result.Outcome, TSectionOutcome::Read) << c.method;
    EXPECT_EQ(result.Page, c.page) << c.method;
    EXPECT_EQ(result.Metric, c.metric) << c.units;
    EXPECT_DOUBLE_EQ(s.Inputs[trap::kManningN].Value, 0.045);
  }
  // No units key: the record's unit system.
  Write(path, "[Circular]\r\nComputation.Method=1\r\n");
  TStructure s;
  s.Units = TUnitSystem::Metric;
  s.Inputs[circ::kDiameter].Value = 7;
  const TSectionRead result = ReadProjectSection(s, TStructureKind::Circular, path, 0);
  EXPECT_EQ(result.Outcome, TSectionOutcome::Read);
  EXPECT_FALSE(result.HadValues);
  EXPECT_TRUE(result.Metric);
  EXPECT_EQ(result.Page, 1);
  EXPECT_EQ(s.Inputs[circ::kDiameter].Value, 7);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ProjectSectionsTest, AValueThatDoesNotConvertEndsTheRead) {
  ExpectBoxes();
  const std::string log = StartLog();
  const std::string path = Path("p.zvr");
  std::string text = kTrapSection;
  text.erase(text.find("Input.IncrementalHead"), std::string("Input.IncrementalHead=0.1000000\r\n").size());
  text.replace(text.find("Computation.Method=0"), 20, "Computation.Method=2");
  Write(path, text);
  TStructure s;
  s.Inputs[trap::kDepthIncrement].Value = -1;
  const TSectionRead result = ReadProjectSection(s, TStructureKind::Trapezoidal, path, 0);
  EXPECT_EQ(result.Outcome, TSectionOutcome::Failed);
  EXPECT_EQ(result.FailedKey, "Input.IncrementalHead");
  EXPECT_EQ(result.Page, 0);  // page and units are not read
  EXPECT_EQ(s.Inputs[trap::kIncrements].Value, 10);  // the keys before it are stored
  EXPECT_EQ(s.Inputs[trap::kDepthIncrement].Value, -1);
  // One box, naming the file, the section and the key.
  const std::string message = "'' is not a valid floating point value";
  const std::string where = "project file \"" + path +
                            "\", section [Trapezoidal], key \"Input.IncrementalHead\": " + message;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, TMsgType::Error);
  EXPECT_EQ(shown[0].second, "Read Project File:" + where);
  EXPECT_EQ(SectionReadError(path, TStructureKind::Trapezoidal, result), where);
  CloseLogFile();
  const std::string logged = ReadAll(log);
  // Both log lines carry the conversion error's message.
  EXPECT_NE(logged.find("String to Real():" + message), std::string::npos) << logged;
  EXPECT_NE(logged.find("Read Project File:" + where), std::string::npos) << logged;
}

TEST_F(ProjectSectionsTest, MissingFilesWildcardsAndTheBareNameFallback) {
  TStructure s;
  s.Inputs[trap::kManningN].Value = 0.5;
  EXPECT_EQ(ReadProjectSection(s, TStructureKind::Trapezoidal, Path("none.zvr"), 0).Outcome,
            TSectionOutcome::NoFile);
  EXPECT_EQ(ReadProjectSection(s, TStructureKind::Trapezoidal, Path("*.ZVR"), 0).Outcome,
            TSectionOutcome::NoFile);
  // A section that holds only the coefficient dialog's keys is no data and no error.
  Write(Path("coef.zvr"), "[Trapezoidal]\r\nManningN.Table=2\r\nManningN.Coefficient=0.013\r\n");
  EXPECT_EQ(ReadProjectSection(s, TStructureKind::Trapezoidal, Path("coef.zvr"), 0).Outcome,
            TSectionOutcome::Read);
  EXPECT_EQ(s.Inputs[trap::kManningN].Value, 0.5);
  EXPECT_TRUE(shown.empty());

  // The folder is gone, a file of the same name is in the current folder.
  Write(Path("here.zvr"), kTrapSection);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const TSectionRead result =
      ReadProjectSection(s, TStructureKind::Trapezoidal, "/no/such/folder/here.zvr", 0);
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.Outcome, TSectionOutcome::Read);
  EXPECT_EQ(s.Inputs[trap::kManningN].Value, 0.04);
}

}  // namespace
}  // namespace zvr::test
