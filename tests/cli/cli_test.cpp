// zvr-cli as a user runs it: the real program, its output, its errors and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "channels/channel_fields.h"
#include "channels/channel_reports.h"
#include "channels/solve_for.h"
#include "culverts/culvert_report.h"
#include "culverts/culvert_sizing.h"
#include "culverts/design_report.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "results/table_text.h"
#include "session/session.h"
#include "support/faults.h"
#include "support/fixture.h"
#include "support/not_project.h"

namespace zvr::test {
namespace {

struct TRun {
  int status = -1;
  std::string out, err;
};

class CliTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    setenv("SOURCE_DATE_EPOCH", "1766361600", 1);  // reports of a fixed day
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    CoreTest::TearDown();
  }
  // The program with its arguments; before: what the shell does first (a limit, a
  // variable). No run may hang the suite: each is ended after 20 seconds.
  TRun Run(const std::string& arguments, const std::string& before = "") {
    const std::string command = before + " timeout 20 " + std::string(ZVR_CLI) + " " + arguments +
                                " >" + Path("out") + " 2>" + Path("err");
    TRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(Path("out"));
    run.err = ReadAll(Path("err"));
    return run;
  }
  // A trapezoidal project of the defaults with a few values changed, in English units.
  std::string Project(int method) {
    TStructure s;
    InitTrapFields(s);
    s.Inputs[trap::kFlowRate].Value = 350;
    s.Inputs[trap::kIncrements].Value = 4;
    const std::string path = Path("t.ZVR");
    WriteProjectData(s, TStructureKind::Trapezoidal, method, path);
    return path;
  }
  // What the program's report writers produce for the project, in this process.
  // The reports the program writes for the project in units and decimals.
  std::vector<std::string> ProgramReports(const std::string& project,
                                          TUnitSystem units = TUnitSystem::English,
                                          int decimals = 2) {
    TStructure s;
    s.Units = units;
    s.DecimalPlaces = decimals;
    int page = 0;
    ActivateStructure(s, TStructureKind::Trapezoidal, project, page);
    std::vector<std::string> reports;
    int n = 0;
    for (auto writer : {UpdateCritReportFile, UpdateNormReportFile, UpdateRateReportFile,
                        UpdateProfReportFile}) {
      const std::string path = Path("report" + std::to_string(n++));
      writer(s, TStructureKind::Trapezoidal, path);
      reports.push_back(ReadAll(path));
    }
    return reports;
  }
};

TEST_F(CliTest, ReportIsWhatTheProgramWritesByteForByte) {
  const std::string project = Project(2);
  const auto reports = ProgramReports(project);
  ASSERT_GT(reports[2].size(), 1000u);

  TRun run = Run("report " + project + " --structure trapezoidal");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, reports[2]);  // the saved page
  EXPECT_EQ(run.err, "");

  run = Run("report " + project + " -s trapezoidal --page all");
  EXPECT_EQ(run.out, reports[0] + reports[1] + reports[2] + reports[3]);

  run = Run("report " + project + " -s trapezoidal --page normal -o " + Path("n.txt"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadAll(Path("n.txt")), reports[1]);
}

TEST_F(CliTest, UnitsAndDecimalsAreTheProgramOptions) {
  const std::string project = Project(0);
  const auto reports = ProgramReports(project, TUnitSystem::Metric, 3);
  const TRun run = Run("report " + project + " -s trapezoidal --units metric --decimals 3");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, reports[0]);
  EXPECT_NE(run.out.find("(cu m/s)"), std::string::npos);
}

TEST_F(CliTest, TableAsCsvAndJson) {
  const std::string project = Project(0);
  TRun run = Run("table " + project + " -s trapezoidal --page rating");
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lines = ReadLines(Path("out"));
  ASSERT_EQ(lines.size(), 1u + 5u);  // headings and increments + 1 rows
  EXPECT_EQ(lines[0].substr(0, 36), "\"Flow Depth (ft)\",\"Flow Rate (cfs)\",");
  EXPECT_EQ(lines[1].substr(0, 5), "0.10,");

  run = Run("table " + project + " -s trapezoidal --format json --units metric");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["page"], "critical");
  EXPECT_EQ(json["units"], "metric");
  ASSERT_EQ(json["headings"].size(), 8u);
  EXPECT_EQ(json["headings"][0], "Critical Depth (m)");
  ASSERT_EQ(json["rows"].size(), 1u);
  EXPECT_GT(json["rows"][0][0].get<double>(), 0.5);
  EXPECT_EQ(json["outputs"].size(), 8u);

  run = Run("table " + project + " -s trapezoidal --page profile --format json");
  const auto profile = nlohmann::json::parse(run.out);
  EXPECT_EQ(profile["rows"].size(), 10u);  // the sections count
  EXPECT_EQ(profile["outputs"][0]["caption"], "Normal Depth (ft)");

  // A file name that is not UTF-8 (Latin-1 "é") still gives a table.
  const std::string latin = Path("caf\xE9.ZVR");
  std::filesystem::copy_file(project, latin);
  run = Run("table " + latin + " -s trapezoidal --format json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["project"], Path("caf\uFFFD.ZVR"));
}

// A circular profile whose fourth section reaches the crown (60 cfs in a 3 ft pipe from
// a 2.6 ft start) has three rows; a normal depth beyond the pipe's capacity (500 cfs in
// the 6 ft pipe) has no row and no output values, only its error note.
TEST_F(CliTest, TableHoldsOnlyComputedRowsAndValues) {
  TStructure s;
  InitCircFields(s);
  s.Inputs[circ::kFlowRate].Value = 60;
  s.Inputs[circ::kDiameter].Value = 3;
  s.Inputs[circ::kChannelLength].Value = 12;
  s.Inputs[circ::kFlowLine].Value = 100;
  s.Inputs[circ::kWaterSurface].Value = 102.6;
  const std::string crown = Path("crown.ZVR");
  WriteProjectData(s, TStructureKind::Circular, 3, crown);
  Run("table " + crown + " -s circular");
  const auto lines = ReadLines(Path("out"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_TRUE(lines[3].starts_with("24.00,")) << lines[3];
  EXPECT_EQ(lines[4], "");  // the outputs block follows the third row
  Run("table " + crown + " -s circular --format json");
  EXPECT_EQ(nlohmann::json::parse(ReadAll(Path("out")))["rows"].size(), 3u);

  InitCircFields(s);
  s.Inputs[circ::kFlowRate].Value = 500;
  const std::string full = Path("full.ZVR");
  WriteProjectData(s, TStructureKind::Circular, 1, full);
  Run("table " + full + " -s circular --format json");
  const auto json = nlohmann::json::parse(ReadAll(Path("out")));
  EXPECT_TRUE(json["rows"].empty());
  ASSERT_EQ(json["outputs"].size(), 7u);
  for (const auto& output : json["outputs"]) EXPECT_TRUE(output["value"].is_null()) << output;
  EXPECT_EQ(json["notes"][0], "*** Error: Normal depth (6.60) equals or exceeds channel diameter (6.00)");
}

TEST_F(CliTest, ErrorsAreOneSentenceAndLeaveNoPartialOutput) {
  Write(Path("keep.txt"), "previous\n");
  Write(Path("bad.ZVR"), "[Circular]\r\nInput.ManningN=0.013\r\nInput.Diameter=six\r\n");
  Write(Path("other.ZVR"), "[Graphs]\r\nTitle=x\r\n");
  struct Case {
    std::string arguments;
    std::string says;  // part of the sentence on standard error
  } cases[] = {
      {"report " + Path("none.ZVR") + " -s pipe", Path("none.ZVR")},
      {"report " + Path("") + " -s pipe", "it is a folder"},
      {"report " + Path("bad.ZVR") + " -s circular", "\"Input.Diameter\""},
      {"report " + Path("bad.ZVR") + " -s circular", "'six' is not a valid floating point value"},
      {"table " + Path("other.ZVR") + " -s circular", "has no section [Circular]"},
      {"report " + Path("other.ZVR") + " -s hexagonal", "hexagonal"},
      {"report " + Path("other.ZVR") + " -s circular --decimals 4", "4"},
      {"table " + Path("other.ZVR") + " -s box --page rating", "channels only"},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.arguments + " -o " + Path("keep.txt"));
    EXPECT_NE(run.status, 0) << c.arguments;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(ReadAll(Path("keep.txt")), "previous\n") << c.arguments;
  }
  // A read-only output file is refused and stays as it was.
  chmod(Path("keep.txt").c_str(), 0444);
  const TRun locked = Run("report " + std::string(ZVR_EXAMPLES) + "/pipe-defaults.ZVR -s pipe -o " +
                          Path("keep.txt"));
  chmod(Path("keep.txt").c_str(), 0644);
  EXPECT_NE(locked.status, 0);
  EXPECT_NE(locked.err.find(Path("keep.txt")), std::string::npos) << locked.err;
  EXPECT_EQ(ReadAll(Path("keep.txt")), "previous\n");
  const TRun help = Run("report --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--structure"), std::string::npos);
  const TRun version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zvr-cli 2.0.1\n");
}

// A full temporary folder while the reports are written: the command fails with one
// sentence and the output file keeps its old text.
TEST_F(CliTest, AReportThatCannotBeWrittenFailsTheCommand) {
  const std::string project = Project(2);
  TTmpfs full(Path("full"), 12288);  // room for the owner file and less than four reports
  const std::string folder = full.mounted ? full.path : dir.string();
  const std::string output = folder + "/good.txt";
  Write(output, "the old report\r\n");
  const std::string before = full.mounted ? "" : "trap '' XFSZ; ulimit -f 2;";  // 1 KB per file
  const TRun run = Run("report " + project + " -s trapezoidal --page all -o " + output, before);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("zvr-cli: cannot write output file: ")) << run.err;
  EXPECT_NE(run.err.find(full.mounted ? "No space left on device" : "File too large"),
            std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadAll(output), "the old report\r\n");
}

// -o writes into a character device or pipe, and never onto the project itself, under
// whatever name.
TEST_F(CliTest, OutputIntoDevicesAndNeverOntoTheProject) {
  const std::string project = Project(0);
  const std::string text = ReadAll(project);
  std::filesystem::create_symlink(project, Path("link.ZVR"));
  std::filesystem::create_hard_link(project, Path("hard.ZVR"));
  for (const std::string& output : {project, Path("link.ZVR"), Path("hard.ZVR"),
                                    Path("./t.ZVR")}) {
    const TRun run = Run("report " + project + " -s trapezoidal -o " + output);
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_NE(run.err.find("is the project file itself"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(project), text) << output;
  }
  TRun run = Run("table " + project + " -s trapezoidal -o /dev/stdout");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("\"Critical Depth (ft)\"")) << run.out;
  // Standard output appending to a file: appended to, not replaced.
  Write(Path("log.txt"), "earlier\n");
  run = Run("table " + project + " -s trapezoidal -o /dev/stdout >>" + Path("log.txt") + " #");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(Path("log.txt")), "earlier\n" + Run("table " + project + " -s trapezoidal").out);

  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
  const std::string null = Path("null");
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  run = Run("table " + project + " -s trapezoidal -o " + null);
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(stat(null.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// What the project path is, when it cannot be a project; never a wait on a pipe.
TEST_F(CliTest, OnlyRegularFilesAreProjects) {
  ASSERT_EQ(mkfifo(Path("fifo.ZVR").c_str(), 0600), 0);
  {
    std::ofstream big(Path("big.ZVR"), std::ios::binary);
    big.seekp(16 << 20);
    big.put('x');
  }
  Write(Path("bom.ZVR"), "\xEF\xBB\xBF" + ReadAll(Project(0)));
  struct Case { std::string project, says; } cases[] = {
      {Path("fifo.ZVR"), "cannot open project file \"" + Path("fifo.ZVR") + "\": it is a pipe\n"},
      {"/dev/zero", "cannot open project file \"/dev/zero\": it is a device\n"},
      {Path("big.ZVR"), "\": it is larger than 16 MB\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Run("report " + c.project + " -s trapezoidal");
    EXPECT_EQ(run.status, 1) << c.project;
    EXPECT_TRUE(run.err.ends_with(c.says)) << run.err;
  }
  // A byte-order mark before the first section hides nothing.
  EXPECT_EQ(Run("report " + Path("bom.ZVR") + " -s trapezoidal").out, Run("report " + Path("t.ZVR") + " -s trapezoidal").out);

  // A file the user may not read says why.
  // Root reads every file: it runs the program as nobody, for whom the file is closed.
  Write(Path("secret.ZVR"), ReadAll(Path("t.ZVR")));
  chmod(Path("secret.ZVR").c_str(), geteuid() == 0 ? 0600 : 0);
  chmod(dir.c_str(), 0755);
  const std::string asNobody =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR=/tmp" : "";
  const TRun run = Run("report " + Path("secret.ZVR") + " -s trapezoidal", asNobody);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.ends_with("cannot read project file \"" + Path("secret.ZVR") +
                                "\": Permission denied\n")) << run.err;
}

// Binary data, UTF-16 text and text with no INI line are no projects: one sentence that
// names the file and says why, status 1, no output, and the file as it was.
TEST_F(CliTest, FilesThatAreNoProjectsAreRefused) {
  const std::string nul(kNulBytesReason);
  const std::string utf16 = Utf16("[Trapezoidal]\r\nInput.ManningN=0.0400000\r\n", true);
  struct Case { std::string name, bytes, reason; } cases[] = {
      {"random.ZVR", std::string("\x8f[\x00=\xa7\r\n\xff k=v", 12), nul},
      {"utf16.ZVR", utf16, nul},
      {"png.ZVR", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), nul},
      {"notes.ZVR", "Culvert under Route 9: ask the county.\n", std::string(kNoIniLineReason)},
  };
  for (const auto& c : cases) {
    const std::string path = Path(c.name);
    Write(path, c.bytes);
    for (const char* command : {"report", "table"}) {
      const TRun run = Run(std::string(command) + " " + path + " -s trapezoidal -o " + Path("out.csv"));
      EXPECT_EQ(run.status, 1) << c.name;
      EXPECT_EQ(run.err, "zvr-cli: \"" + path + "\" is not a project file: " + c.reason + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
      EXPECT_EQ(ReadAll(path), c.bytes) << c.name;
    }
  }
}

// A bad value is quoted short, with its bytes shown.
TEST_F(CliTest, ABadValueIsQuotedShort) {
  Write(Path("junk.ZVR"), "[Circular]\r\nInput.ManningN=0.013\r\nInput.Diameter=" +
                              std::string(5000, '7') + std::string("\x01", 1) + "\r\n");
  const TRun run = Run("report " + Path("junk.ZVR") + " -s circular");
  EXPECT_EQ(run.status, 1);
  EXPECT_LT(run.err.size(), 300u) << run.err;
  EXPECT_NE(run.err.find("'" + std::string(40, '7') + "\u2026' is not a valid floating point value"),
            std::string::npos) << run.err;
}

// A value that reading changed is said on standard error, one line per key; the output
// and the status are those of the values used.
TEST_F(CliTest, ValuesChangedOnReadingAreSaid) {
  const std::string pipe = ReadAll(std::string(ZVR_EXAMPLES) + "/pipe-defaults.ZVR");
  auto with = [&](const std::string& key, const std::string& value) {
    std::string text = pipe;
    const std::size_t from = text.find(key + "=") + key.size() + 1;
    text.replace(from, text.find("\r\n", from) - from, value);
    return text;
  };
  Write(Path("d.ZVR"), with("Input.Diameter", "-1.2"));
  Write(Path("d001.ZVR"), with("Input.Diameter", "0.01"));
  TRun run = Run("table " + Path("d.ZVR") + " -s pipe");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "zvr-cli: warning: project file \"" + Path("d.ZVR") +
                         "\", section [PipeCulvert], key \"Input.Diameter\": stored value -1.2 ft, "
                         "value used 0.01 ft\n");
  EXPECT_EQ(run.out, Run("table " + Path("d001.ZVR") + " -s pipe").out);

  // A culvert of length 0: its report ended with "the report could not be written:
  // Floating point division by zero" and status 1, its table with status 0 and a table of
  // zeros. Now the length is raised to its bound, and both say so.
  Write(Path("l.ZVR"), with("Input.Length", "0"));
  for (const std::string command : {"report", "table"}) {
    run = Run(command + " " + Path("l.ZVR") + " -s pipe --units metric");
    EXPECT_EQ(run.status, 0) << command << run.err;
    EXPECT_EQ(run.err, "zvr-cli: warning: project file \"" + Path("l.ZVR") +
                           "\", section [PipeCulvert], key \"Input.Length\": stored value 0 ft, "
                           "value used 0.01 m\n") << command;
    EXPECT_EQ(run.out.find("*** Error"), std::string::npos) << command;
  }
  EXPECT_TRUE(run.out.starts_with("\"Flow Rate (cu m/s)\"")) << run.out;
}

// A design value that reading clamped or set aside for its default is said as the
// section's values are; the design table is that of the values used.
TEST_F(CliTest, DesignValuesChangedOnReadingAreSaid) {
  const std::string pipe = ReadAll(std::string(ZVR_EXAMPLES) + "/pipe-defaults.ZVR");
  const auto with = [&](const std::string& keys) {
    std::string text = pipe;
    text.insert(text.find("Computation.Method"), keys);
    return text;
  };
  Write(Path("b.ZVR"), with("Design.Barrels=21\r\nDesign.RoadSurface=Asphalt\r\n"));
  Write(Path("b20.ZVR"), with("Design.Barrels=20\r\nDesign.RoadSurface=Paved\r\n"));
  const TRun run = Run("table " + Path("b.ZVR") + " -s pipe --page design");
  EXPECT_EQ(run.status, 0);
  const std::string place = "zvr-cli: warning: project file \"" + Path("b.ZVR") +
                            "\", section [PipeCulvert], key ";
  EXPECT_EQ(run.err, place + "\"Design.Barrels\": stored value 21, value used 20\n" + place +
                         "\"Design.RoadSurface\": stored value Asphalt, value used Paved\n");
  const TRun used = Run("table " + Path("b20.ZVR") + " -s pipe --page design");
  EXPECT_EQ(used.err, "");
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(run.out, used.out);
}

// A computation that added an error note: the output is written with the note, the notes
// go to standard error, and the status is 3 for both commands; a write failure stays 1.
TEST_F(CliTest, ComputationErrorsExitWithStatus3) {
  // A 3 ft pipe at 300 cfs: the normal depth lies above the crown.
  TStructure s;
  InitCircFields(s);
  s.Inputs[circ::kFlowRate].Value = 300;
  s.Inputs[circ::kDiameter].Value = 3;
  s.Inputs[circ::kWaterSurface].Value = 202;  // the water surface below the crown
  WriteProjectData(s, TStructureKind::Circular, 1, Path("c.ZVR"));
  const std::string said =
      "zvr-cli: computed with errors:\n"
      "*** Error: Normal depth (3.30) equals or exceeds channel diameter (3.00)\n";
  TRun run = Run("table " + Path("c.ZVR") + " -s circular");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, said);
  EXPECT_NE(run.out.find("\"*** Error: Normal depth (3.30) equals or exceeds channel diameter "
                         "(3.00)\""), std::string::npos) << run.out;
  for (const std::string page : {"normal", "all"}) {
    run = Run("report " + Path("c.ZVR") + " -s circular --page " + page + " -o " + Path("r.txt"));
    EXPECT_EQ(run.status, 3) << page;
    if (page == "normal") {
      EXPECT_EQ(run.err, said);
    } else {
      // Every page that erred gives its notes: the profile page says the same crown error
      // for its normal depth, followed by the rest of its notes.
      EXPECT_TRUE(run.err.starts_with(said)) << run.err;
      EXPECT_NE(run.err.find("*** Error: Normal depth (3.30)", said.size()), std::string::npos)
          << run.err;
    }
    const std::string report = ReadAll(Path("r.txt"));
    EXPECT_NE(report.find("*** Error: Normal depth (3.30)"), std::string::npos) << page;
    EXPECT_TRUE(report.ends_with("BRAVENTOR Hydraulics for Windows, Version 2.0.1\r\n")) << page;
  }
  // The rating curve of the same section computes without error.
  run = Run("report " + Path("c.ZVR") + " -s circular --page rating");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The output cannot be written: the failure, status 1.
  run = Run("report " + Path("c.ZVR") + " -s circular -o " + Path("none/r.txt"));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("zvr-cli: cannot write output file: ")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  // --help gives the statuses.
  run = Run("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("3 computed with errors"), std::string::npos) << run.out;
}

TEST_F(CliTest, CulvertReportAndTableForEveryExample) {
  for (const char* name : {"box-creek-crossing", "box-defaults", "pipe-road-crossing", "pipe-defaults"}) {
    const std::string project = std::string(ZVR_EXAMPLES) + "/" + name + ".ZVR";
    const TStructureKind kind = name[0] == 'b' ? TStructureKind::Box : TStructureKind::Pipe;
    const std::string structure = kind == TStructureKind::Box ? "box" : "pipe";
    TStructure s;
    int page = 0;
    ActivateStructure(s, kind, project, page);
    UpdateHWReportFile(s, kind, Path("hw.txt"));
    const TRun run = Run("report " + project + " --structure " + structure);
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_EQ(run.out, ReadAll(Path("hw.txt"))) << name;

    const TRun table = Run("table " + project + " -s " + structure + " --format json");
    ASSERT_EQ(table.status, 0) << name << table.err;
    const auto json = nlohmann::json::parse(table.out);
    EXPECT_EQ(json["rows"].size(), static_cast<std::size_t>(s.Inputs[kind == TStructureKind::Box ? 12 : 11].Value) + 1)
        << name;
    EXPECT_EQ(json["headings"][2], "HW Inlet Ctrl (ft)") << name;
  }
}

TEST_F(CliTest, DesignPageOfEveryCulvertExample) {
  for (const char* name : {"box-creek-crossing", "box-defaults", "pipe-road-crossing", "pipe-defaults"}) {
    const std::string project = std::string(ZVR_EXAMPLES) + "/" + name + ".ZVR";
    const TStructureKind kind = name[0] == 'b' ? TStructureKind::Box : TStructureKind::Pipe;
    const std::string common = project + " -s " + (kind == TStructureKind::Box ? "box" : "pipe") +
                               " --page design";
    TSession session;
    StartSession(session, kind, TUnitSystem::English, 2);
    ActivateSession(session, project);
    Compute(session, kDesignPage);
    std::string report;
    for (const std::string& line : Report(session, kDesignPage).Lines) report += line + "\r\n";
    TRun run = Run("report " + common);
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_EQ(run.out, report) << name;

    run = Run("table " + common);
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_EQ(run.out, PageTableCsv(Table(session))) << name;

    run = Run("table " + common + " --format json");
    ASSERT_EQ(run.status, 0) << name << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["page"], "design") << name;
    ASSERT_EQ(json["headings"].size(), 10u) << name;
    EXPECT_EQ(json["headings"][5], "Control") << name;
    ASSERT_EQ(json["rows"].size(), session.DesignRows.size()) << name;
    for (std::size_t r = 0; r < session.DesignRows.size(); ++r) {
      EXPECT_EQ(json["rows"][r][5], std::string(DesignControlText(session.DesignRows[r].Control)))
          << name << r;
      EXPECT_EQ(json["rows"][r][9], "OK") << name << r;  // no allowable headwater: no check
      EXPECT_DOUBLE_EQ(json["rows"][r][0].get<double>(),
                       std::round(session.DesignRows[r].TotalFlow * 100) / 100)
          << name << r;
    }
  }
  // A channel has no design page: one sentence, nothing written.
  const TRun run = Run("table " + Project(0) + " -s trapezoidal --page design");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "zvr-cli: --page design applies to pipe and box culverts only; a channel has no "
            "design page\n");
  EXPECT_EQ(run.out, "");
}

// Every example, every page, both commands and formats: a complete output, no error.
TEST_F(CliTest, EveryExampleEveryPage) {
  int runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZVR_EXAMPLES)) {
    if (entry.path().extension() != ".ZVR") continue;  // the projects, not the inventory
    const std::string name = entry.path().filename().string();
    const std::string structure = name.substr(0, name.find('-'));
    const bool channel = structure == "trapezoidal" || structure == "circular";
    const std::vector<std::string> pages =
        channel ? std::vector<std::string>{"critical", "normal", "rating", "profile"}
                : std::vector<std::string>{""};
    for (const auto& page : pages) {
      const std::string common = entry.path().string() + " -s " + structure +
                                 (page.empty() ? "" : " --page " + page);
      for (const std::string& command :
           {"report " + common, "table " + common, "table " + common + " --format json",
            "report " + common + " --units metric --decimals 3"}) {
        const TRun run = Run(command);
        ++runs;
        EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
        EXPECT_EQ(run.err, "") << command;
        if (command.starts_with("report"))
          EXPECT_TRUE(run.out.ends_with("BRAVENTOR Hydraulics for Windows, Version 2.0.1\r\n")) << command;
        else
          EXPECT_GT(run.out.size(), 100u) << command;
      }
    }
  }
  EXPECT_EQ(runs, 4 * (4 * 4) + 4 * 4);  // four channel and four culvert examples
}

// --solve-for on every channel example and every input it names: the value it prints, put
// back into the project, gives the target depth and the same results.
TEST_F(CliTest, SolveForPrintsTheInputThatGivesTheDepth) {
  const struct {
    const char* example;
    const char* structure;
    TStructureKind kind;
  } examples[] = {
      {"trapezoidal-defaults.ZVR", "trapezoidal", TStructureKind::Trapezoidal},
      {"trapezoidal-roadside-ditch.ZVR", "trapezoidal", TStructureKind::Trapezoidal},
      {"circular-defaults.ZVR", "circular", TStructureKind::Circular},
      {"circular-storm-sewer.ZVR", "circular", TStructureKind::Circular},
  };
  for (const auto& e : examples) {
    const std::string project = std::string(ZVR_EXAMPLES) + "/" + e.example;
    const std::string common = project + " -s " + e.structure + " --format json";
    TRun run = Run("table " + common + " --page normal");
    ASSERT_EQ(run.status, 0) << e.example << run.err;
    // A target four fifths of the project's own normal depth.
    const double depth =
        std::round(nlohmann::json::parse(run.out)["rows"][0][0].get<double>() * 80) / 100;
    for (const int slot : SolvableSlots(e.kind)) {
      const std::string key(InputSlot(e.kind, slot).key);
      SCOPED_TRACE(std::string(e.example) + " " + key);
      const std::string solve = " --solve-for " + key + " --depth " + FormatFixed(depth, 2);
      run = Run("table " + common + solve);
      ASSERT_EQ(run.status, 0) << run.err;
      const auto solved = nlohmann::json::parse(run.out);
      EXPECT_EQ(solved["page"], "normal");
      ASSERT_TRUE(solved["solved"][key].is_number()) << run.out;
      const double value = solved["solved"][key].get<double>();
      EXPECT_NEAR(solved["rows"][0][0].get<double>(), depth, 0.005);

      // The CSV names the same value on its first line.
      run = Run("table " + project + " -s " + e.structure + solve);
      ASSERT_EQ(run.status, 0) << run.err;
      char number[64] = {};
      *std::to_chars(number, number + sizeof number - 1, value).ptr = '\0';
      EXPECT_TRUE(run.out.starts_with("# solved " + key + "=" + number + "\r\n\"Normal Depth"))
          << run.out;

      // Put back into the project: the normal-depth page computes the same row.
      TStructure s;
      int page = 0;
      ActivateStructure(s, e.kind, project, page);
      s.Inputs[static_cast<std::size_t>(slot)].Value = value;
      WriteProjectData(s, e.kind, kNormalPage, Path("back.ZVR"));
      run = Run("table " + Path("back.ZVR") + " -s " + e.structure + " --format json");
      ASSERT_EQ(run.status, 0) << run.err;
      // The value is one the file keeps as it is: the same rows.
      const auto back = nlohmann::json::parse(run.out);
      EXPECT_EQ(back["rows"], solved["rows"]);
      EXPECT_FALSE(back.contains("solved"));
    }
  }
}

TEST_F(CliTest, SolveForWithoutASolutionSaysSoAndPrintsNoValue) {
  const std::string pipe = std::string(ZVR_EXAMPLES) + "/circular-defaults.ZVR -s circular";
  // The 6 ft pipe cannot carry any flow 7 ft deep.
  TRun run = Run("table " + pipe + " --format json --solve-for Input.FlowRate --depth 7");
  EXPECT_EQ(run.status, 3);
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_TRUE(json["solved"].contains("Input.FlowRate"));
  EXPECT_TRUE(json["solved"]["Input.FlowRate"].is_null());
  EXPECT_TRUE(json["rows"].empty());
  EXPECT_TRUE(run.err.starts_with("zvr-cli: computed with errors:\n*** Error: Target depth (7.00) "
                                  "equals or exceeds channel diameter (6.00)\n"))
      << run.err;
  run = Run("table " + pipe + " --solve-for Input.FlowRate --depth 7");
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(run.out.starts_with("# solved Input.FlowRate=none\r\n")) << run.out;

  // What cannot be asked: an input the kind does not have, another page, a missing depth.
  run = Run("table " + pipe + " --solve-for Input.BottomWidth --depth 2");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zvr-cli: --solve-for Input.BottomWidth is not an input the circular "
                     "normal-depth page solves for\n");
  run = Run("table " + std::string(ZVR_EXAMPLES) +
            "/pipe-defaults.ZVR -s pipe --solve-for Input.Diameter --depth 2");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zvr-cli: --solve-for applies to channels only; a culvert has no "
                     "normal-depth page\n");
  run = Run("table " + pipe + " --page critical --solve-for Input.FlowRate --depth 2");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zvr-cli: --solve-for solves on the normal page; --page critical is another "
                     "page\n");
  EXPECT_GT(Run("table " + pipe + " --solve-for Input.FlowRate").status, 100);
  EXPECT_GT(Run("table " + pipe + " --solve-for Input.FlowRate --depth -1").status, 100);
  EXPECT_GT(Run("report " + pipe + " --solve-for Input.FlowRate --depth 2").status, 100);
}

// The size and capacity commands write what the core's sizing and capacity give for the
// project's culvert, as JSON and as the CSV of their tables.
TEST_F(CliTest, SizeAndCapacityOfACulvertProject) {
  struct Case {
    const char* example;
    TStructureKind kind;
    const char* design;   // design keys added to the section
    const char* options;  // of the size command
    TSizingLimits limits;
  } cases[] = {
      {"pipe-road-crossing", TStructureKind::Pipe, "Design.AllowableHeadwater=31.5\n", "",
       {}},
      {"pipe-road-crossing", TStructureKind::Pipe,
       "Design.AllowableHeadwater=31.5\nDesign.DesignFlow=2.5\n",
       " --max-rise 0.8 --max-barrels 3", {0.8, 3}},
      {"box-creek-crossing", TStructureKind::Box,
       "Design.AllowableHeadwater=256\nDesign.RoadCrestElevation=255.5\n"
       "Design.RoadCrestLength=100\n",
       " --max-barrels 2", {std::nullopt, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + c.options);
    const bool box = c.kind == TStructureKind::Box;
    const std::string project = Path("c.ZVR");
    Write(project, ReadAll(std::string(ZVR_EXAMPLES) + "/" + c.example + ".ZVR") + c.design);
    const std::string units = box ? "english" : "metric";
    const std::string common = project + " -s " + (box ? "box" : "pipe") + " --units " + units;
    TSession session;
    StartSession(session, c.kind, UnitSystem(!box), 2);
    ActivateSession(session, project);
    const TCulvertSizing sizing =
        SizeCulvert(session.Record, c.kind, session.Design, &session.DesignChannel, c.limits);
    ASSERT_TRUE(sizing.Chosen);

    TRun run = Run("size " + common + c.options + " --format json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = nlohmann::json::parse(run.out);
    const TSizeCandidate& chosen = sizing.Candidates[*sizing.Chosen];
    const auto round = [](double value, int decimals) {
      return std::round(value * std::pow(10, decimals)) / std::pow(10, decimals);
    };
    const std::string rise = box ? "Input.Rise" : "Input.Diameter";
    EXPECT_EQ(json["chosen"].size(), box ? 3u : 2u);
    EXPECT_DOUBLE_EQ(json["chosen"][rise].get<double>(), round(chosen.Rise, 4));
    if (box) {
      EXPECT_DOUBLE_EQ(json["chosen"]["Input.Span"].get<double>(), chosen.Span);
    }
    EXPECT_EQ(json["chosen"]["Design.Barrels"], chosen.Barrels);
    EXPECT_DOUBLE_EQ(json["design_flow"].get<double>(), round(sizing.Design.Flow, 2));
    ASSERT_EQ(json["candidates"].size(), sizing.Candidates.size());
    for (std::size_t i = 0; i < sizing.Candidates.size(); ++i) {
      const TSizeCandidate& candidate = sizing.Candidates[i];
      const auto& tried = json["candidates"][i];
      EXPECT_DOUBLE_EQ(tried[rise].get<double>(), round(candidate.Rise, 4)) << i;
      EXPECT_EQ(tried["Design.Barrels"], candidate.Barrels) << i;
      EXPECT_DOUBLE_EQ(tried["headwater_elevation"].get<double>(),
                       round(candidate.Row.HeadwaterElevation, 2)) << i;
      EXPECT_EQ(tried["passes"], candidate.Passes) << i;
    }
    run = Run("size " + common + c.options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, PageTableCsv(SizingTable(session.Record, c.kind, sizing)));

    const TCulvertCapacity capacity =
        CulvertCapacity(session.Record, c.kind, session.Design, &session.DesignChannel);
    ASSERT_TRUE(capacity.Flow);
    run = Run("capacity " + common + " --format json");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto capacityJson = nlohmann::json::parse(run.out);
    EXPECT_DOUBLE_EQ(capacityJson["capacity"].get<double>(), round(*capacity.Flow, 2));
    EXPECT_EQ(capacityJson["limit"], box ? "road crest" : "allowable headwater");
    EXPECT_DOUBLE_EQ(capacityJson["headwater_elevation"].get<double>(),
                     round(capacity.LimitElevation, 2));
    run = Run("capacity " + common);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, PageTableCsv(CapacityTable(session.Record, capacity)));
  }
}

TEST_F(CliTest, SizeAndCapacityWithoutAResult) {
  const std::string pipe = std::string(ZVR_EXAMPLES) + "/pipe-road-crossing.ZVR";
  const std::string project = Path("p.ZVR");
  struct Case {
    const char* name;
    std::string project;  // its text
    std::string command;
    int status;
    std::string err;  // the error, or the warnings when the output is written
  } cases[] = {
      {"no limit", ReadAll(pipe), "capacity " + project + " -s pipe", 1,
       "zvr-cli: the capacity cannot be computed: neither an allowable headwater nor a road "
       "crest elevation is set\n"},
      {"no allowable headwater", ReadAll(pipe), "size " + project + " -s pipe --format json", 1,
       "zvr-cli: the culvert cannot be sized: no allowable headwater elevation is set for the "
       "sizing to meet\n"},
      {"a channel", ReadAll(Project(0)), "size " + project + " -s trapezoidal", 1,
       "zvr-cli: size applies to pipe and box culverts only\n"},
      {"a channel's capacity", ReadAll(Project(0)), "capacity " + project + " -s trapezoidal", 1,
       "zvr-cli: capacity applies to pipe and box culverts only\n"},
      // Twenty barrels of 1.2 m (3.94 ft) at 1,000,000 cfs: a headwater of about 500,000 ft,
      // far below 999,999 m. In feet that is above the bound of 1,000,000 ft, to which it is
      // lowered, and said.
      {"a limit no flow reaches",
       ReadAll(pipe) + "Design.Barrels=20\nDesign.AllowableHeadwater=999999\n",
       "capacity " + project + " -s pipe --format json", 0,
       "zvr-cli: warning: project file \"" + project + "\", section [PipeCulvert], key "
       "\"Design.AllowableHeadwater\": stored value 999999 m, value used 1000000 ft\n"},
      {"no size passes", ReadAll(pipe) + "Design.AllowableHeadwater=29.8\n",
       "size " + project + " -s pipe --units metric --format json", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(project, c.project);
    const TRun run = Run(c.command);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
      continue;
    }
    const auto json = nlohmann::json::parse(run.out);
    if (c.command.starts_with("capacity")) {
      EXPECT_TRUE(json["capacity"].is_null());
      EXPECT_EQ(json["reason"],
                "no flow up to 1,000,000.00 cfs brings the headwater to the allowable headwater");
    } else {
      EXPECT_TRUE(json["chosen"].is_null());
      EXPECT_EQ(json["candidates"].size(), std::size(kPipeDiametersInches));
      EXPECT_EQ(json["notes"].back(),
                "*** Warning: no standard size passes 3.50 cu m/s with a headwater at or below "
                "29.80 m");
    }
  }
  // The barrel limit is checked with the command line.
  const TRun run = Run("size " + project + " -s pipe --max-barrels 21");
  EXPECT_GT(run.status, 100);
}

}  // namespace
}  // namespace zvr::test
