#include "files/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "files/dialog_files.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class SettingsFileTest : public CoreTest {};

TEST_F(SettingsFileTest, WritesEveryKeyInOrderAndReadsThemBack) {
  const std::string path = Path("zvr.ini");
  TProgramSettings& s = program;
  s.ProjectFileName = "/home/u/a b.ZVR";
  s.CurrentStructure = TStructureKind::Pipe;
  s.MetricUnits = 1;
  s.DecimalPlaces = 3;
  s.AutoSave = false;
  TShellSettings shell;
  shell.Resource = 4;
  shell.Placement = TWindowPlacement{1, 2, 3, 4, 5, 6, 10, 20, 800, 600};
  WriteSettings(path, program, shell);
  EXPECT_EQ(ReadLines(path),
            (std::vector<std::string>{"[Company]", "Name=BRAVENTOR", "[Program]",
                                      "Title=BRAVENTOR Hydraulics for Windows", "Version=2.0.1",
                                      "[Project]", "ProjectName=/home/u/a b.ZVR", "Structure=3",
                                      "[Window]", "Placement.Flags=1", "Placement.ShowCmd=2",
                                      "Placement.MinPosX=3", "Placement.MinPosY=4",
                                      "Placement.MaxPosX=5", "Placement.MaxPosY=6",
                                      "Placement.NormPosLeft=10", "Placement.NormPosTop=20",
                                      "Placement.NormPosRight=800", "Placement.NormPosBottom=600",
                                      "[Options]", "UnitsOfMeasurement=Metric", "DecimalPlaces=3",
                                      "Resource=4", "AutoSave=0", "AutoCompute=1"}));

  program = TProgramSettings{};  // as a new run starts
  TShellSettings read;
  ReadSettings(path, program, read);
  EXPECT_EQ(s.ProjectFileName, "/home/u/a b.ZVR");
  EXPECT_EQ(s.CurrentStructure, TStructureKind::Pipe);
  EXPECT_TRUE(program.IsMetric());
  EXPECT_EQ(s.DecimalPlaces, 3);
  EXPECT_FALSE(s.AutoSave);
  EXPECT_TRUE(s.AutoCompute);
  EXPECT_EQ(read.Resource, 4);
  ASSERT_TRUE(read.Placement.has_value());
  EXPECT_EQ(read.Placement->NormPosRight, 800);
  EXPECT_EQ(read.TechnicalSupport, kSupportAddress);

  // Without a placement the window keys are not written; lines of others stay.
  std::ofstream(path, std::ios::binary | std::ios::app) << "[Links]\r\nTechnical Support=http://x\r\n";
  shell.Placement.reset();
  WriteSettings(path, program, shell);
  ReadSettings(path, program, read);
  EXPECT_EQ(read.TechnicalSupport, "http://x");
  EXPECT_EQ(ReadLines(path).size(), 27u);
}

TEST_F(SettingsFileTest, VersionCheckDefaultsAndOddValues) {
  const std::string path = Path("zvr.ini");
  program.ProjectFileName = "/p/*.ZVR";
  Write(path, "[Program]\r\nVersion=2.0.0\r\n[Options]\r\nDecimalPlaces=3\r\n");
  TShellSettings shell;
  ReadSettings(path, program, shell);
  EXPECT_EQ(program.DecimalPlaces, 2);  // another version: nothing read

  Write(path,
        "[program]\r\nversion=2.0.1\r\n[Project]\r\nStructure=9\r\n[Window]\r\n"
        "Placement.NormPosLeft=500\r\nPlacement.NormPosRight=100\r\n[Options]\r\n"
        "UnitsOfMeasurement=english\r\nDecimalPlaces=0x3\r\nAutoCompute=zero\r\nAutoSave=7\r\n");
  program.AutoSave = false;
  ReadSettings(path, program, shell);
  const TProgramSettings& s = program;
  EXPECT_EQ(s.ProjectFileName, "/p/*.ZVR");  // missing key: the present name
  EXPECT_EQ(s.CurrentStructure, TStructureKind::Trapezoidal);  // 9 is no structure
  EXPECT_FALSE(shell.Placement.has_value());                   // left >= right
  EXPECT_TRUE(program.IsMetric());  // only exactly "English" is English
  EXPECT_EQ(s.DecimalPlaces, 3);
  EXPECT_TRUE(s.AutoCompute);
  EXPECT_TRUE(s.AutoSave);
  EXPECT_EQ(shell.Resource, 6);

  // Placements that are no rectangle a screen holds are dropped (width or height not
  // positive, or right - left beyond an int).
  for (const char* window :
       {"Placement.NormPosLeft=-2147483648\r\nPlacement.NormPosRight=2147483647\r\n"
        "Placement.NormPosTop=0\r\nPlacement.NormPosBottom=600\r\n",
        "Placement.NormPosLeft=0\r\nPlacement.NormPosRight=800\r\n"
        "Placement.NormPosTop=600\r\nPlacement.NormPosBottom=600\r\n"}) {
    Write(path, std::string("[Program]\r\nVersion=2.0.1\r\n[Window]\r\n") + window);
    TShellSettings odd;
    ReadSettings(path, program, odd);
    EXPECT_FALSE(odd.Placement.has_value()) << window;
  }

  // Any other count is clamped to 2 or 3 places, the only ones the program offers.
  for (const auto& [stored, kept] :
       {std::pair{"0", 2}, {"1", 2}, {"4", 3}, {"7", 3}, {"2147483647", 3}, {"-5", 2}}) {
    Write(path, std::string("[Program]\r\nVersion=2.0.1\r\n[Options]\r\nDecimalPlaces=") +
                    stored + "\r\n");
    ReadSettings(path, program, shell);
    EXPECT_EQ(program.DecimalPlaces, kept) << stored;
  }

  ReadSettings(Path("missing.ini"), program, shell);  // nothing happens
  EXPECT_TRUE(shown.empty());
}

TEST_F(SettingsFileTest, ReadingCopiesTheLastProjectIntoTheWorkingCopy) {
  const std::string project = Path("last.ZVR");
  Write(project, "[Circular]\r\nInput.Diameter=3.0000000\r\n");
  program.WorkingProjectFile = Path("work.tmp");
  Write(Path("zvr.ini"), "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nProjectName=" + project + "\r\n");
  TShellSettings shell;
  ReadSettings(Path("zvr.ini"), program, shell);
  EXPECT_EQ(ReadAll(Path("work.tmp")), ReadAll(project));
}

// A pipe or device is never read as the settings or as the last project: refused in a
// box that says what it is, and no project is taken from it (the alarm ends a wait).
TEST_F(SettingsFileTest, PipesAndDevicesAreRefused) {
  ExpectBoxes();
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  alarm(20);
  TShellSettings shell;
  ReadSettings(Path("fifo"), program, shell);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].second.find("fifo is a pipe, not a file"), std::string::npos) << shown[0].second;
  EXPECT_THROW(WriteSettings(Path("fifo"), program, shell), ZvrError);  // nor written into at exit

  shown.clear();
  program.WorkingProjectFile = Path("work.tmp");
  const std::string before = program.ProjectFileName;
  for (const std::string& project : {Path("fifo"), std::string("/dev/zero")}) {
    Write(Path("zvr.ini"), "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nProjectName=" + project + "\r\n");
    ReadSettings(Path("zvr.ini"), program, shell);
    EXPECT_EQ(program.ProjectFileName, before) << project;
  }
  alarm(0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].second.find("is a pipe"), std::string::npos) << shown[0].second;
  EXPECT_NE(shown[1].second.find("/dev/zero is a device"), std::string::npos) << shown[1].second;
  EXPECT_FALSE(std::filesystem::exists(Path("work.tmp")));
}

TEST_F(SettingsFileTest, PageMargins) {
  const std::string path = Path("zvr.ini");
  EXPECT_EQ(ReadPageMargins(path).Top, 5);
  WritePageMargins(path, TPageMargins{7, 0});
  EXPECT_EQ(ReadPageMargins(path).Top, 7);
  EXPECT_EQ(ReadPageMargins(path).Left, 0);
  Write(path, "[Report]\r\nPage.TopMargin=80\r\n");
  EXPECT_EQ(ReadPageMargins(path).Top, 50);
}

// An installed program keeps its settings in the configuration folder, whether or not it
// could write beside itself; beside itself only in its build tree or when a copy it can
// replace is there already.
TEST_F(SettingsFileTest, LocationBesideTheProgramOnlyInTheBuildTreeOrForAPortableCopy) {
  const std::string config = Path("config");
  const std::string inConfig = config + "/zvr/zvr.ini";
  struct TCase {
    const char* name;
    // What lies at bin/zvr.ini: "" nothing, "file", "read-only", "folder", or a link
    // ("link to locked": to a copy in a folder this user cannot write; "link from locked":
    // bin cannot be written, the copy's own folder can).
    const char* beside;
    bool buildTree;
    bool besideChosen;
  };
  const TCase cases[] = {
      {"installed, a writable folder", "", false, false},
      {"installed, a portable copy", "file", false, true},
      {"installed, a read-only copy", "read-only", false, false},
      {"installed, a folder of that name", "folder", false, false},
      {"installed, a link to a copy it cannot replace", "link to locked", false, false},
      {"installed, a link to a copy it can replace", "link from locked", false, true},
      {"build tree", "", true, true},
      {"build tree, a copy there", "file", true, true},
  };
  for (const TCase& c : cases) {
    for (const char* folder : {"bin", "copies"}) {
      chmod(Path(folder).c_str(), 0755);
      std::filesystem::remove_all(Path(folder));
      std::filesystem::create_directory(Path(folder));
    }
    const std::string beside = Path("bin/zvr.ini");
    const std::string kind = c.beside;
    // A copy that is read-only, or that a link names, cannot be replaced by root either,
    // as the write makes its new text beside the file the links lead to.
    if (kind == "file" || kind == "read-only") Write(beside, "[Program]\r\nVersion=2.0.1\r\n");
    if (kind == "read-only") chmod(beside.c_str(), 0444);
    if (kind == "folder") std::filesystem::create_directory(beside);
    if (kind.starts_with("link")) {
      Write(Path("copies/zvr.ini"), "[Program]\r\nVersion=2.0.1\r\n");
      std::filesystem::create_symlink(Path("copies/zvr.ini"), beside);
      chmod(Path(kind == "link to locked" ? "copies" : "bin").c_str(), 0555);
      if (kind == "link to locked" && geteuid() == 0) continue;  // root may write any folder
    }
    EXPECT_EQ(SettingsFilePath(Path("bin/zvr"), c.buildTree, config), c.besideChosen ? beside : inConfig)
        << c.name;
    for (const char* folder : {"bin", "copies"}) chmod(Path(folder).c_str(), 0755);
  }
  // The build tree is known by CMake's cache beside the program.
  EXPECT_FALSE(InBuildTree(Path("bin/zvr")));
  Write(Path("bin/CMakeCache.txt"), "");
  EXPECT_TRUE(InBuildTree(Path("bin/zvr")));

  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(ConfigHome(), config);
  setenv("XDG_CONFIG_HOME", "", 1);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
  EXPECT_EQ(ConfigHome(), home + "/.config");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigHome(), home + "/.config");
  if (saved) setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
  // The configuration folder is made when the file is first written, by any writer.
  WritePageMargins(inConfig, TPageMargins{7, 0});
  EXPECT_EQ(ReadPageMargins(inConfig).Top, 7);
  std::filesystem::remove_all(config);
  WriteLastFolder(inConfig, TFileKind::Pdf, "/home/u/pdf");
  EXPECT_EQ(ReadLastFolder(inConfig, TFileKind::Pdf), "/home/u/pdf");
  std::filesystem::remove_all(config);
  WriteSettings(inConfig, program, TShellSettings{});
  EXPECT_EQ(ReadLines(inConfig)[4], "Version=2.0.1");
}

}  // namespace
}  // namespace zvr::test
