#include "files/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "inputs/activation.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

constexpr const char* kHeader =
    "[Company]\r\nName=BRAVENTOR\r\n[Program]\r\nTitle=BRAVENTOR Hydraulics for Windows\r\n"
    "Version=2.0.1\r\n";

// A project file whose trapezoidal section holds the defaults.
void WriteTrapProject(const std::string& path) {
  TStructure s;
  InitStructureFields(s, TStructureKind::Trapezoidal);
  WriteProjectData(s, TStructureKind::Trapezoidal, 0, path);
}

// Records what the project commands ask of the program around them.
class ProjectFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    program.WorkingProjectFile = Path("work.tmp");
    program.ProjectFileName = Path("*.ZVR");
    callbacks.AskFileName = [this](const TFileDialogRequest& request) {
      requests.push_back(request);
      return answer;
    };
    callbacks.ResetData = [this] { calls.push_back("ResetData"); };
    callbacks.ReadProjectData = [this](const std::string& p) { calls.push_back("Read " + p); };
    callbacks.WriteProjectData = [this](const std::string& p) {
      calls.push_back("Write " + p);
      std::ofstream(p, std::ios::binary | std::ios::app) << "[Circular]\r\nInput.Diameter=2\r\n";
    };
    callbacks.SetMainCaption = [this] { calls.push_back("Caption"); };
    callbacks.SetBusy = [this](bool on) { calls.push_back(on ? "Busy" : "Idle"); };
  }

  // A trapezoidal section of the defaults as the program writes it, one text replaced.
  std::string TrapSection(const std::string& from = "", const std::string& to = "") const {
    const std::string path = Path("section.tmp");
    std::filesystem::remove(path);
    WriteTrapProject(path);
    std::string text = ReadAll(path);
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    return text;
  }

  TProjectCallbacks callbacks;
  std::vector<TFileDialogRequest> requests;
  std::vector<std::string> calls;
  std::optional<std::string> answer;
};

TEST_F(ProjectFileTest, CopyProjectWithHeaderAddsTheHeaderOnlyWhenMissing) {
  ExpectBoxes();
  const std::string source = Path("w.tmp"), target = Path("p.ZVR");
  Write(source, "[Trapezoidal]\r\nInput.ManningN=0.0400000\r\n");
  EXPECT_TRUE(CopyProjectWithHeader(source, target, true));
  EXPECT_EQ(ReadAll(target), std::string(kHeader) + ReadAll(source));
  Write(source, ReadAll(target));
  EXPECT_TRUE(CopyProjectWithHeader(source, target, true));  // has one: copied as it is
  EXPECT_EQ(ReadAll(target), ReadAll(source));
  Write(source, "[company]\nName=x\n");  // the test is exact: added again, LF kept
  EXPECT_TRUE(CopyProjectWithHeader(source, target, true));
  EXPECT_EQ(ReadAll(target),
            "[Company]\nName=BRAVENTOR\n[Program]\nTitle=BRAVENTOR Hydraulics for Windows\n"
            "Version=2.0.1\n[company]\nName=x\n");
  EXPECT_TRUE(shown.empty());

  EXPECT_FALSE(CopyProjectWithHeader(Path("none"), target, true));  // nothing happens
  EXPECT_FALSE(CopyProjectWithHeader(Path("*.tmp"), target, true));
  EXPECT_TRUE(shown.empty());
  const std::string kept = ReadAll(target);
  EXPECT_FALSE(CopyProjectWithHeader(source, Path("*.ZVR"), false));  // no project: logged
  EXPECT_FALSE(std::filesystem::exists(Path("*.ZVR")));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(CopyProjectWithHeader(source, Path("gone/p.ZVR"), true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ReadAll(target), kept);
}

TEST_F(ProjectFileTest, SaveWithoutProjectAsksThenWritesTheWorkingCopy) {
  ExpectBoxes();
  Write(Path("work.tmp"), "");
  EXPECT_FALSE(SaveProject(program, callbacks));  // cancelled: nothing written
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].Save);
  EXPECT_EQ(requests[0].Title, "Save Project As");
  EXPECT_EQ(requests[0].FileName, "*.ZVR");
  EXPECT_EQ(requests[0].Folder, dir.string());
  EXPECT_TRUE(calls.empty());

  answer = Path("new.ZVR");
  EXPECT_TRUE(SaveProject(program, callbacks));
  EXPECT_EQ(program.ProjectFileName, Path("new.ZVR"));
  EXPECT_EQ(calls, (std::vector<std::string>{"Write " + Path("work.tmp"), "Caption"}));
  // The structure shown when saving is kept for the next Open.
  EXPECT_EQ(ReadAll(Path("new.ZVR")), std::string(kHeader) +
                                          "[Circular]\r\nInput.Diameter=2\r\n"
                                          "[Project]\r\nStructure.SavedLast=0\r\n");

  // The file exists now: no dialog.
  EXPECT_TRUE(SaveProject(program, callbacks));
  EXPECT_EQ(requests.size(), 2u);

  // Save As always asks, in the current folder.
  answer = Path("other.ZVR");
  EXPECT_TRUE(SaveProjectAs(program, callbacks));
  EXPECT_EQ(requests.back().Folder, "");
  EXPECT_EQ(requests.back().FileName, "*.ZVR");
  EXPECT_EQ(program.ProjectFileName, Path("other.ZVR"));
  EXPECT_TRUE(std::filesystem::exists(Path("other.ZVR")));

  // A section that cannot be written: reported, and the project file is left alone.
  const std::string before = ReadAll(Path("other.ZVR"));
  callbacks.WriteProjectData = [](const std::string&) { throw ZvrError("disk full (work.tmp)"); };
  EXPECT_FALSE(SaveProject(program, callbacks));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].second.find("disk full"), std::string::npos);
  EXPECT_EQ(ReadAll(Path("other.ZVR")), before);
}

// A pipe chosen in the dialog is refused in a box, before anything changes.
TEST_F(ProjectFileTest, OpenRefusesAPipe) {
  ExpectBoxes();
  ASSERT_EQ(mkfifo(Path("fifo.ZVR").c_str(), 0600), 0);
  answer = Path("fifo.ZVR");
  alarm(20);  // a read of the pipe would wait for a writer
  OpenProject(program, callbacks);
  alarm(0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(program.ProjectFileName, Path("*.ZVR"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].second.find("fifo.ZVR is a pipe, not a file"), std::string::npos)
      << shown[0].second;
  // Nor is a project saved into one.
  Write(Path("work.tmp"), "[Circular]\r\n");
  alarm(20);
  EXPECT_FALSE(CopyProjectWithHeader(Path("work.tmp"), Path("fifo.ZVR"), true));
  alarm(0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].second.find("is a pipe"), std::string::npos) << shown[1].second;
}

TEST_F(ProjectFileTest, OpenAndNewProject) {
  ExpectBoxes();
  answer = Path("p.ZVR");
  WriteTrapProject(Path("p.ZVR"));
  Write(Path("work.tmp"), "old");
  OpenProject(program, callbacks);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].Save);
  EXPECT_EQ(requests[0].Title, "Open Project");
  EXPECT_EQ(requests[0].FileName, "*.ZVR");
  EXPECT_EQ(calls, (std::vector<std::string>{"Busy", "ResetData", "Read " + Path("p.ZVR"), "Idle",
                                             "Caption"}));
  EXPECT_EQ(ReadAll(Path("work.tmp")), ReadAll(Path("p.ZVR")));

  // A name that does not exist is refused in a box: Open makes no project, and the one
  // open stays.
  calls.clear();
  answer = Path("later.ZVR");
  OpenProject(program, callbacks);
  EXPECT_EQ(program.ProjectFileName, Path("p.ZVR"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(std::filesystem::exists(Path("later.ZVR")));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "Open Project:" + Path("later.ZVR") + " does not exist");
  EXPECT_EQ(ReadAll(Path("work.tmp")), ReadAll(Path("p.ZVR")));
  shown.clear();

  NewProject(program, callbacks);
  EXPECT_EQ(program.ProjectFileName, Path("*.ZVR"));
  EXPECT_EQ(ReadAll(Path("work.tmp")), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"Busy", "ResetData", "Caption", "Idle"}));

  // The working copy cannot be made: reported in a box, nothing else happens.
  calls.clear();
  program.WorkingProjectFile = Path("gone/work.tmp");
  NewProject(program, callbacks);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(shown.size(), 1u);
}

// Sections other than the structures', two keys each.
std::string Sections(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "[Section" + std::to_string(i) + "]\r\nKey.A=" + std::to_string(i) + "\r\nKey.B=x\r\n";
  return text;
}

TEST_F(ProjectFileTest, ProjectDiffersOnlyWhereTheDesignDoes) {
  ExpectBoxes();  // the unreadable project's
  const std::string english = TrapSection();
  struct TCase {
    const char* name;
    std::string working;
    std::string project;  // "-": no project file
    bool differs;
  };
  const std::vector<TCase> cases{
      {"same text", english, english, false},
      {"a value changed", TrapSection("FlowRate=200.0", "FlowRate=270.0"), english, true},
      {"the header only", english, kHeader + english, false},
      {"value text of another form", english, TrapSection("ManningN=0.0400000", "ManningN=0.04"), false},
      {"the page only", TrapSection("Method=0", "Method=2"), english, false},
      {"a section of defaults against none", english, "", false},
      {"no project, defaults", english, "-", false},
      {"no project, a value changed", TrapSection("BottomWidth=6.0", "BottomWidth=8.0"), "-", true},
      {"another key", english + "[Graphs]\r\nTitle=A\r\n", english, true},
      {"another key, other case", english + "[graphs]\r\ntitle=A\r\n",
       english + "[Graphs]\r\nTitle=A\r\n", false},
      // The program reads only the first section of a name.
      {"a repeated section", english + "[Graphs]\r\nTitle=A\r\n[GRAPHS]\r\nTitle=B\r\n",
       english + "[Graphs]\r\nTitle=A\r\n", false},
      {"another key after many sections", english + Sections(3000) + "[Zeta]\r\nK=1\r\n",
       english + Sections(3000) + "[Zeta]\r\nK=2\r\n", true},
      {"an unreadable project", english, TrapSection("FlowRate=200.0000000", "FlowRate=abc"), true},
  };
  for (const TCase& c : cases) {
    Write(Path("work.tmp"), c.working);
    std::filesystem::remove(Path("p.ZVR"));
    if (c.project != "-") Write(Path("p.ZVR"), c.project);
    EXPECT_EQ(ProjectDiffers(program, Path("work.tmp"), Path("p.ZVR")), c.differs) << c.name;
  }
  // Values in the other unit system are compared after conversion: 200 cfs in metres.
  program.MetricUnits = 1;  // the program's unit system, which the comparison uses
  TStructure metric;
  metric.Units = TUnitSystem::Metric;
  InitStructureFields(metric, TStructureKind::Trapezoidal);
  Write(Path("p.ZVR"), english);
  int page = 0;
  ReadProjectData(metric, TStructureKind::Trapezoidal, Path("p.ZVR"), page);
  std::filesystem::remove(Path("work.tmp"));
  WriteProjectData(metric, TStructureKind::Trapezoidal, 0, Path("work.tmp"));
  EXPECT_FALSE(ProjectDiffers(program, Path("work.tmp"), Path("p.ZVR")));
}

// Before New and Open, and at close with AutoSave off: each answer to the question.
TEST_F(ProjectFileTest, SaveChangesFirstAsksOnlyAboutChanges) {
  const std::string project = Path("p.ZVR");
  program.ProjectFileName = project;
  std::vector<std::string> asked;
  TSaveAnswer reply = TSaveAnswer::Cancel;
  callbacks.AskSaveChanges = [&](const std::string& name) {
    asked.push_back(name);
    return reply;
  };
  std::string section = TrapSection();
  callbacks.WriteProjectData = [&](const std::string& p) { Write(p, section); };
  Write(project, section);
  EXPECT_TRUE(SaveChangesFirst(program, callbacks));  // nothing changed: nothing asked
  EXPECT_TRUE(asked.empty());

  section = TrapSection("FlowRate=200.0", "FlowRate=270.0");
  reply = TSaveAnswer::Cancel;
  EXPECT_FALSE(SaveChangesFirst(program, callbacks));
  EXPECT_EQ(asked, std::vector<std::string>{"p.ZVR"});
  reply = TSaveAnswer::Discard;
  EXPECT_TRUE(SaveChangesFirst(program, callbacks));
  EXPECT_EQ(ReadAll(project), TrapSection());  // neither answer writes the project
  reply = TSaveAnswer::Save;
  EXPECT_TRUE(SaveChangesFirst(program, callbacks));
  EXPECT_EQ(ReadAll(project), kHeader + section + "[Project]\r\nStructure.SavedLast=0\r\n");
  EXPECT_EQ(asked.size(), 3u);

  // Without a project the question names none; a cancelled save dialog stops the caller.
  program.ProjectFileName = Path("*.ZVR");
  answer.reset();
  EXPECT_FALSE(SaveChangesFirst(program, callbacks));
  EXPECT_EQ(asked.back(), "Untitled");
  EXPECT_EQ(requests.size(), 1u);
}

// A project with one unreadable value is refused whole and named in the box.
TEST_F(ProjectFileTest, OpenRefusesAnUnreadableProject) {
  ExpectBoxes();
  const std::string good = Path("good.ZVR"), bad = Path("bad.ZVR");
  Write(good, TrapSection());
  const std::string badText = TrapSection() + "[Circular]\r\nInput.ManningN=0.013\r\nInput.Diameter=x\r\n";
  Write(bad, badText);
  program.ProjectFileName = good;
  Write(Path("work.tmp"), "kept");
  answer = bad;
  OpenProject(program, callbacks);
  EXPECT_EQ(program.ProjectFileName, good);
  EXPECT_EQ(ReadAll(Path("work.tmp")), "kept");
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "Read Project File:project file \"" + bad +
                                 "\", section [Circular], key \"Input.Diameter\": 'x' is not a "
                                 "valid floating point value");
  EXPECT_EQ(ReadAll(bad), badText);

  // The last project named by the settings file is dropped the same way at start-up.
  program.ProjectFileName = bad;
  DropUnreadableProject(program);
  EXPECT_EQ(program.ProjectFileName, Path("*.ZVR"));
  EXPECT_EQ(ReadAll(Path("work.tmp")), "");
  program.ProjectFileName = good;
  DropUnreadableProject(program);
  EXPECT_EQ(program.ProjectFileName, good);
}

TEST_F(ProjectFileTest, StartAndExitFilesWithTheLogSnapshot) {
  program.ProjectFileName = Path("p.ZVR");
  const std::vector<std::string> args{"zvr", "/CHWTAB:" + Path("table.txt")};
  const TTempFiles files = StartFiles(program, args);
  EXPECT_EQ(program.WorkingProjectFile, files[TTempFile::WorkingCopy]);
  EXPECT_TRUE(LogSettings().LogEnabled);
  for (auto file : {TTempFile::WorkingCopy, TTempFile::MessageLog, TTempFile::DebugFolder,
                    TTempFile::DetailHW, TTempFile::DetailH})
    EXPECT_TRUE(std::filesystem::exists(files[file])) << files[file];
  EXPECT_EQ(std::filesystem::path(files[TTempFile::LogSnapshot]).filename(), "zvr0001.tmp");
  for (auto file : {TTempFile::WorkingCopy, TTempFile::MessageLog, TTempFile::DebugFolder,
                    TTempFile::DetailHW, TTempFile::DetailH})
    EXPECT_NE(files[file], files[TTempFile::LogSnapshot]);  // the fixed name is no one else's

  WriteLogLine("line one");
  std::vector<std::string> viewed;
  callbacks.OpenViewer = [&](const std::string& caption, const std::string& path) {
    viewed = {caption, path};
  };
  ViewLogFile(files, callbacks);
  EXPECT_EQ(viewed, (std::vector<std::string>{" Message Log ", files[TTempFile::LogSnapshot]}));
  EXPECT_EQ(ReadLines(files[TTempFile::LogSnapshot]).back(), "line one");
  WriteLogLine("line two");  // the log is open again, for appending
  EXPECT_TRUE(LogSettings().LogEnabled);

  Write(files[TTempFile::WorkingCopy], "[Company]\r\n[BoxCulvert]\r\nInput.Span=4\r\n");
  Write(files[TTempFile::DetailHW], "HW\r\n");
  Write(files[TTempFile::DetailH], "H\r\n");
  const std::string log = files[TTempFile::MessageLog];
  ExitFiles(program, files, Path("zvr.ini"), TShellSettings{}, args);
  EXPECT_EQ(ReadAll(Path("p.ZVR")), "[Company]\r\n[BoxCulvert]\r\nInput.Span=4\r\n");
  EXPECT_EQ(ReadLines(Path("zvr.ini"))[6], "ProjectName=" + Path("p.ZVR"));
  EXPECT_EQ(ReadAll(Path("table.txt")), "HW\r\nH\r\n");
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(log).parent_path()));
  EXPECT_TRUE(shown.empty());
}

TEST_F(ProjectFileTest, DebugModeAtLevelOneKeepsTheTemporaryFiles) {
  LogSettings().DebugEnabled = true;
  LogSettings().DebugLevel = 1;
  const TTempFiles files = StartFiles(program, {"zvr"});
  EXPECT_FALSE(LogSettings().LogEnabled);  // off until "&Log on"
  EXPECT_TRUE(DebugFileOpen());
  const auto debug = std::filesystem::path(files[TTempFile::DebugFolder]).parent_path() / "Debug";
  EXPECT_TRUE(std::filesystem::exists(debug));
  ViewLogFile(files, callbacks);  // log off: nothing happens
  EXPECT_EQ(ReadAll(files[TTempFile::LogSnapshot]), "");
  ExitFiles(program, files, Path("zvr.ini"), TShellSettings{}, {"zvr"});
  EXPECT_TRUE(std::filesystem::exists(debug));
  EXPECT_TRUE(std::filesystem::exists(files[TTempFile::MessageLog]));
  RemoveTempFolder();
}

TEST_F(ProjectFileTest, DebugModeAtLevelZeroDeletesTheSixButKeepsTheDebugFile) {
  LogSettings().DebugEnabled = true;
  LogSettings().DebugLevel = 0;
  const TTempFiles files = StartFiles(program, {"zvr"});
  const auto debug = std::filesystem::path(files[TTempFile::DebugFolder]).parent_path() / "Debug";
  WriteDebugLine("traced");
  ExitFiles(program, files, Path("zvr.ini"), TShellSettings{}, {"zvr"});
  for (const auto& name : files.Names) EXPECT_FALSE(std::filesystem::exists(name)) << name;
  ASSERT_TRUE(std::filesystem::exists(debug));
  EXPECT_NE(ReadAll(debug.string()).find("traced"), std::string::npos);
  RemoveTempFolder();
}

// A debug file that cannot be opened leaves debug output off; the program starts all the
// same, with its message log.
TEST_F(ProjectFileTest, DebugFileThatCannotBeOpenedLeavesDebugOutputOff) {
  LogSettings().DebugEnabled = true;
  std::filesystem::create_directory(std::filesystem::path(TempFolder()) / "Debug");  // a folder
  TTempFiles files;
  ASSERT_NO_THROW(files = StartFiles(program, {"zvr"}));
  EXPECT_FALSE(DebugFileOpen());
  EXPECT_TRUE(std::filesystem::exists(files[TTempFile::MessageLog]));
  EXPECT_TRUE(shown.empty());  // reported without a box
  LogSettings().DebugEnabled = false;
  ExitFiles(program, files, Path("zvr.ini"), TShellSettings{}, {"zvr"});
  RemoveTempFolder();
}

// Two runs' settings side by side: each project command and write goes by the object it
// is given, and neither object's options or files reach the other's.
TEST_F(ProjectFileTest, TwoProgramSettingsKeepTheirOwnProjects) {
  TProgramSettings si, english;
  si.MetricUnits = 1;
  si.DecimalPlaces = 3;
  si.WorkingProjectFile = Path("si.tmp");
  si.ProjectFileName = Path("*.ZVR");
  english.WorkingProjectFile = Path("english.tmp");
  english.ProjectFileName = Path("*.ZVR");
  Write(si.WorkingProjectFile, TrapSection());
  Write(english.WorkingProjectFile, "");

  answer = Path("si.ZVR");
  EXPECT_TRUE(SaveProjectAs(si, callbacks));
  answer = Path("english.ZVR");
  EXPECT_TRUE(SaveProjectAs(english, callbacks));
  EXPECT_EQ(si.ProjectFileName, Path("si.ZVR"));
  EXPECT_EQ(english.ProjectFileName, Path("english.ZVR"));
  EXPECT_NE(ReadAll(Path("si.ZVR")).find("[Trapezoidal]"), std::string::npos);
  EXPECT_EQ(ReadAll(Path("english.ZVR")).find("[Trapezoidal]"), std::string::npos);
  EXPECT_EQ(ProjectAsReadPath(si), Path("si.tmp.read"));
  EXPECT_EQ(ProjectAsReadPath(english), Path("english.tmp.read"));

  // A change in one working copy is that run's alone, and so is its write.
  Write(si.WorkingProjectFile, TrapSection("FlowRate=200.0", "FlowRate=270.0"));
  EXPECT_TRUE(UnsavedChanges(si));
  EXPECT_FALSE(UnsavedChanges(english));
  const std::string englishProject = ReadAll(Path("english.ZVR"));
  EXPECT_EQ(WriteProjectChanges(si, false, false).Outcome, TProjectWrite::Written);
  EXPECT_NE(ReadAll(Path("si.ZVR")).find("FlowRate=270.0"), std::string::npos);
  EXPECT_EQ(ReadAll(Path("english.ZVR")), englishProject);
  EXPECT_EQ(WriteProjectChanges(english, false, false).Outcome, TProjectWrite::Unchanged);

  // Each settings file says its own run's options and project.
  WriteSettings(Path("si.ini"), si, TShellSettings{});
  WriteSettings(Path("english.ini"), english, TShellSettings{});
  TProgramSettings readSi, readEnglish;
  TShellSettings shell;
  ReadSettings(Path("si.ini"), readSi, shell);
  ReadSettings(Path("english.ini"), readEnglish, shell);
  EXPECT_TRUE(readSi.IsMetric());
  EXPECT_EQ(readSi.DecimalPlaces, 3);
  EXPECT_EQ(readSi.ProjectFileName, Path("si.ZVR"));
  EXPECT_FALSE(readEnglish.IsMetric());
  EXPECT_EQ(readEnglish.DecimalPlaces, 2);
  EXPECT_EQ(readEnglish.ProjectFileName, Path("english.ZVR"));
}

}  // namespace
}  // namespace zvr::test
