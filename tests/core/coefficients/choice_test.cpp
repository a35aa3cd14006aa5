// The coefficient dialog's choices: the calling window's defaults, fitting to the lists,
// remembering in the working copy across windows, and the values handed back.
#include "coefficients/coefficient_choice.h"

#include <gtest/gtest.h>

#include "foundation/ini.h"
#include "foundation/log.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using K = TStructureKind;

class CoefficientChoiceTest : public CoreTest {
 protected:
  // The working copy of a project: it exists once the program has started.
  std::string WorkingCopy() {
    const std::string path = Path("working.zvr");
    Write(path, "[Trapezoidal]\r\nInput.FlowRate=10.0000000\r\n");
    return path;
  }
  static int Key(const std::string& path, const char* section, const char* key) {
    return ReadIniInteger(LoadIniFile(path), section, key, -99);
  }
};

TEST_F(CoefficientChoiceTest, TheCallingWindowChoosesTheFirstManningTable) {
  const struct {
    K caller;
    int table;
    const char* caption;  // the chosen button
  } cases[] = {
      {K::Trapezoidal, 0, "0.018 (Normal)"},  // "Clean, recently completed"
      {K::Circular, 0, "0.018 (Normal)"},
      {K::Box, 2, "0.010 (Normal)"},  // "Brass, smooth"
      {K::Pipe, 3, "0.021 (20% Paved)"},  // "Annular 2.67 x 0.5 in. (all Diameters)"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.caller));
    const TManningChoice choice = ReadManningChoice(c.caller, Path("none.zvr"));
    EXPECT_EQ(choice.Table, c.table);
    EXPECT_EQ(choice.Type, 0);
    EXPECT_EQ(choice.Description, 0);
    EXPECT_EQ(choice.Coefficient, 1);
    EXPECT_EQ(ManningButtonCaption(choice, choice.Coefficient), c.caption);
  }
  const TManningChoice pipe = ReadManningChoice(K::Pipe, WorkingCopy());
  EXPECT_EQ(ManningTables()[3].Name, "Corrugated Metal Pipe");
  EXPECT_EQ(ManningTables()[3].Types[pipe.Type].Name, "Annular 2.67 x 0.5 in. (all diameters)");
  EXPECT_EQ(SelectedManningN(ManningButtonCaption(pipe, pipe.Coefficient)), 0.021);
}

TEST_F(CoefficientChoiceTest, AMissingValueGivesTheChoiceToTheFirstExistingOne) {
  const struct {
    const char* what;
    TManningChoice asked;
    int chosen;
    std::array<bool, 3> exists;
  } cases[] = {
      {"Asphalt, Vegetal Lining: no normal value", {1, 9, 2, 1}, 0, {true, false, true}},
      {"Concrete, On Good excavated rock: no maximum", {1, 3, 6, 2}, 0, {true, true, false}},
      {"Helical 1.50 x 0.25 in., 8 inch: only unpaved", {3, 1, 0, 2}, 0, {true, false, false}},
      {"Asphalt, Vegetal Lining: maximum exists", {1, 9, 2, 2}, 2, {true, false, true}},
      {"a coefficient index outside the buttons", {0, 0, 0, 7}, 0, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TManningChoice fitted = FitManningChoice(c.asked);
    EXPECT_EQ(fitted.Coefficient, c.chosen);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(ManningValueExists(fitted, b), c.exists[b]) << b;
  }
  const TManningChoice vegetal = FitManningChoice({1, 9, 2, 1});
  EXPECT_EQ(ManningButtonCaption(vegetal, 0), "0.030 (Minimum)");
  EXPECT_EQ(ManningButtonCaption(vegetal, 1), "0.000 (Normal)");
  EXPECT_EQ(ManningButtonCaption(vegetal, 2), "0.500 (Maximum)");
  EXPECT_EQ(SelectedManningN(ManningButtonCaption(vegetal, vegetal.Coefficient)), 0.030);
}

TEST_F(CoefficientChoiceTest, ARefilledListKeepsAnIndexThatExists) {
  const struct {
    const char* what;
    TManningChoice asked;
    TManningChoice fitted;
  } cases[] = {
      // "Channels not maintained" (type 4), "Dense brush" (3) to table 3: "Corrugations 6 x 2 in.",
      // "180 inch diameter", whose fully paved value does not exist.
      {"type and description exist", {3, 4, 3, 2}, {3, 4, 3, 0}},
      // Table 1 "Asphalt" (type 9) to table 0, which has five types.
      {"type does not exist", {0, 9, 2, 1}, {0, 0, 2, 1}},
      // Table 0 type 1 has six descriptions, type 2 two.
      {"description does not exist", {0, 2, 5, 1}, {0, 2, 0, 1}},
      {"table does not exist", {4, 1, 1, 1}, {0, 1, 1, 1}},
      {"negative indexes", {-1, -1, -1, -1}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TManningChoice fitted = FitManningChoice(c.asked);
    EXPECT_EQ(fitted.Table, c.fitted.Table);
    EXPECT_EQ(fitted.Type, c.fitted.Type);
    EXPECT_EQ(fitted.Description, c.fitted.Description);
    EXPECT_EQ(fitted.Coefficient, c.fitted.Coefficient);
  }
}

TEST_F(CoefficientChoiceTest, TheLastManningChoiceIsRememberedForEveryWindow) {
  const std::string path = WorkingCopy();
  // A channel window's choice: "Lined or Built-Up Channels", "Wood", "Unplaned", maximum.
  WriteManningChoice({1, 2, 2, 2}, path);
  EXPECT_EQ(Key(path, "Trapezoidal", "ManningN.Table"), 1);
  EXPECT_EQ(Key(path, "Trapezoidal", "ManningN.Type"), 2);
  EXPECT_EQ(Key(path, "Trapezoidal", "ManningN.Description"), 2);
  EXPECT_EQ(Key(path, "Trapezoidal", "ManningN.Coefficient"), 2);
  EXPECT_EQ(Key(path, "Trapezoidal", "Input.FlowRate"), -99) << "other keys kept as they were";
  EXPECT_NE(ReadAll(path).find("Input.FlowRate=10.0000000"), std::string::npos);
  for (K caller : {K::Pipe, K::Box, K::Circular}) {
    const TManningChoice read = ReadManningChoice(caller, path);
    EXPECT_EQ(read.Table, 1);
    EXPECT_EQ(ManningButtonCaption(read, read.Coefficient), "0.015 (Maximum)");
  }
  // Only the table remembered: the rest takes the defaults.
  const std::string partial = Path("partial.zvr");
  Write(partial, "[Trapezoidal]\r\nManningN.Table=2\r\nManningN.Type=x\r\n");
  const TManningChoice read = ReadManningChoice(K::Pipe, partial);
  EXPECT_EQ(read.Table, 2);
  EXPECT_EQ(read.Type, 0);
  EXPECT_EQ(read.Coefficient, 1);
  // Without a working copy nothing is remembered and no file made.
  WriteManningChoice({1, 2, 2, 2}, Path("none.zvr"));
  EXPECT_FALSE(std::filesystem::exists(Path("none.zvr")));
}

TEST_F(CoefficientChoiceTest, ChartAndScaleFollowTheCallingFamily) {
  const std::string path = WorkingCopy();
  // The first request from the pipe window: "(2) Corrugated Metal Pipe Culvert", "(1) Headwall".
  TChartChoice pipe = ReadChartChoice(K::Pipe, path);
  EXPECT_EQ(ChartList(K::Pipe)[pipe.Chart], "(2) Corrugated Metal Pipe Culvert");
  EXPECT_EQ(ScaleList(ChosenChart(K::Pipe, pipe))[pipe.Scale], "(1) Headwall");
  EXPECT_EQ(SelectedChart(pipe, FirstChart(K::Pipe)), 2);
  EXPECT_EQ(SelectedScale(pipe, 1), 1);
  // The box window: chart 11, "(4) Headwall skewed 10 to 45 degrees; Inlet edges beveled".
  const TChartChoice box = FitChartChoice(K::Box, {3, 3});
  EXPECT_EQ(SelectedChart(box, FirstChart(K::Box)), 11);
  EXPECT_EQ(SelectedScale(box, 1), 4);
  EXPECT_EQ(ScaleList(11)[box.Scale], "(4) Headwall skewed 10 to 45 degrees; Inlet edges beveled");
  // Chart 12 has three scales: the fourth falls back to the first.
  EXPECT_EQ(FitChartChoice(K::Box, {4, 3}).Scale, 0);
  EXPECT_EQ(FitChartChoice(K::Box, {4, 2}).Scale, 2);
  // Chart 13 (the sixth) chosen in the box window; the pipe window selects its first chart.
  WriteChartChoice({5, 2}, path);
  EXPECT_EQ(Key(path, "PipeCulvert", "FHWA.ChartNumber"), 5);
  EXPECT_EQ(Key(path, "PipeCulvert", "FHWA.ScaleNumber"), 2);
  EXPECT_EQ(ReadChartChoice(K::Box, path).Chart, 5);
  pipe = ReadChartChoice(K::Pipe, path);
  EXPECT_EQ(ChartList(K::Pipe)[pipe.Chart], "(1) Concrete Pipe Culvert");
  EXPECT_EQ(pipe.Scale, 2) << "chart 1 has a third scale";
  EXPECT_EQ(ReadChartChoice(K::Box, Path("none.zvr")).Chart, 0) << "the box's default chart 8";
}

TEST_F(CoefficientChoiceTest, EntranceLossFromTheOtherCulvertFallsBackToTheFirstEntries) {
  const std::string path = WorkingCopy();
  // Pipe: "Corrugated Metal Pipe", "Projecting from fill (no headwall)".
  const TEntranceChoice pipe = FitEntranceChoice(K::Pipe, {2, 0});
  EXPECT_EQ(EntranceCoefficientText(K::Pipe, pipe), "0.80");
  WriteEntranceChoice(pipe, path);
  EXPECT_EQ(Key(path, "PipeCulvert", "EntranceLoss.StructureType"), 2);
  EXPECT_EQ(Key(path, "PipeCulvert", "EntranceLoss.EntranceDesign"), 0);
  EXPECT_EQ(ReadEntranceChoice(K::Pipe, path).Structure, 2);
  const TEntranceChoice box = ReadEntranceChoice(K::Box, path);
  EXPECT_EQ(EntranceLossTable(K::Box)[box.Structure].Name,
            "Headwall Parallel to embankment (no wingwalls)");
  EXPECT_EQ(EntranceLossTable(K::Box)[box.Structure].Designs[box.Design].Name,
            "Square edge of three edges");
  EXPECT_EQ(SelectedEntranceLoss(EntranceCoefficientText(K::Box, box)), 0.50);
  // A remembered design that the structure lacks.
  EXPECT_EQ(FitEntranceChoice(K::Pipe, {1, 2}).Design, 2);
  EXPECT_EQ(FitEntranceChoice(K::Pipe, {2, 2}).Design, 0);
}

TEST_F(CoefficientChoiceTest, AValueThatIsNoNumberIsReportedInTheLogOnly) {
  const std::string log = StartLog();
  LogSettings().DebugEnabled = true;  // the log names the place in debug mode
  EXPECT_EQ(SelectedManningN("x.021 (Normal)"), std::nullopt);
  EXPECT_EQ(SelectedEntranceLoss(""), std::nullopt);
  EXPECT_TRUE(shown.empty()) << "no message box";
  const std::string text = ReadAll(log);
  EXPECT_NE(text.find("(GetNValueFromTable) Manning's N Table:'x.021' is not a valid"), std::string::npos)
      << text;
  EXPECT_NE(text.find("(GetELossFromTable) Entrance Loss Table:"), std::string::npos) << text;
}

}  // namespace
}  // namespace zvr::test
