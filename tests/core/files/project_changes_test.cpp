// Two runs on one project file: what each changed, merged into the file as it is on
// disk; the settings file the same way; and the recovery files of a session's end.
#include "files/project_changes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "channels/channel_layout.h"
#include "files/project_file.h"
#include "files/recovery.h"
#include "files/settings_file.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/project_sections.h"
#include "inputs/activation.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

namespace fs = std::filesystem;

// The defaults of the kind with some inputs changed, written into the file as the
// program writes a section.
void WriteSection(const std::string& path, TStructureKind kind,
                  std::initializer_list<std::pair<int, double>> values = {}, int page = 0) {
  TStructure s;
  InitStructureFields(s, kind);
  for (const auto& [slot, value] : values) s.Inputs[static_cast<std::size_t>(slot)].Value = value;
  WriteProjectData(s, kind, page, path);
}

std::string Value(const std::string& text, const char* section, const char* key) {
  return ReadIniString(ParseIni(text), section, key, "-");
}

class ProjectChangesTest : public CoreTest {};

// Each case: the project as read (base), as changed here (working), as on disk now.
TEST_F(ProjectChangesTest, MergeKeepsWhatEachRunChanged) {
  const std::string base = Path("base"), working = Path("working"), disk = Path("disk");
  using K = TStructureKind;
  struct TCase {
    const char* name;
    std::function<void()> ours, theirs;  // applied to working and disk after the base
    bool oursChanged, theirsChanged, applied;
    const char* flow;   // Trapezoidal Input.FlowRate in the merged text
    const char* width;  // Trapezoidal Input.BottomWidth
  };
  const std::vector<TCase> cases{
      {"idle here, saved there", [] {}, [&] { WriteSection(disk, K::Trapezoidal, {{trap::kFlowRate, 300}}); },
       false, true, false, "300.0000000", "6.0000000"},
      {"changed here only", [&] { WriteSection(working, K::Trapezoidal, {{trap::kBottomWidth, 8}}); }, [] {},
       true, false, true, "200.0000000", "8.0000000"},
      {"other keys of one section, both", [&] { WriteSection(working, K::Trapezoidal, {{trap::kBottomWidth, 8}}); },
       [&] { WriteSection(disk, K::Trapezoidal, {{trap::kFlowRate, 300}}); }, true, true, true,
       "300.0000000", "8.0000000"},
      {"another structure there", [&] { WriteSection(working, K::Trapezoidal, {{trap::kBottomWidth, 8}}); },
       [&] { WriteSection(disk, K::Circular, {{circ::kDiameter, 3}}); }, true, true, true,
       "200.0000000", "8.0000000"},
      {"the page only here", [&] { WriteSection(working, K::Trapezoidal, {}, 2); }, [] {}, false, false,
       true, "200.0000000", "6.0000000"},
      {"a graph option here", [&] {
         TIniFile ini = LoadIniFile(working);
         WriteIniString(ini, "Graphs", "Legend0.LineMarker", "5");
         SaveIniFile(ini, working);
       }, [] {}, true, false, true, "200.0000000", "6.0000000"},
      {"a graph option there", [&] { WriteSection(working, K::Trapezoidal, {{trap::kBottomWidth, 8}}); }, [&] {
         TIniFile ini = LoadIniFile(disk);
         WriteIniString(ini, "Graphs", "Legend0.LineMarker", "5");
         SaveIniFile(ini, disk);
       }, true, true, true, "200.0000000", "8.0000000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& path : {base, working, disk}) {
      fs::remove(path);
      WriteSection(path, K::Trapezoidal);
    }
    c.ours();
    c.theirs();
    const TProjectMerge merge = MergeProjectChanges(program, base, working, disk);
    EXPECT_EQ(merge.OursChanged, c.oursChanged);
    EXPECT_EQ(merge.TheirsChanged, c.theirsChanged);
    EXPECT_EQ(merge.Applied, c.applied);
    EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Input.FlowRate"), c.flow);
    EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Input.BottomWidth"), c.width);
    // The file had no header: it gets one, as every save gives it.
    EXPECT_TRUE(merge.Text.starts_with("[Company]\r\nName=BRAVENTOR\r\n")) << merge.Text;
  }
}

// The page is where the user looked: it goes to the file only where no other run changed
// it since, and it makes no change of the design.
TEST_F(ProjectChangesTest, ThePageShownGoesWhereNoOtherRunChangedIt) {
  const std::string base = Path("base"), working = Path("working"), disk = Path("disk");
  WriteSection(base, TStructureKind::Trapezoidal);
  WriteSection(working, TStructureKind::Trapezoidal, {}, 2);
  WriteSection(disk, TStructureKind::Trapezoidal, {}, 3);
  const TProjectMerge merge = MergeProjectChanges(program, base, working, disk);
  EXPECT_FALSE(merge.OursChanged);
  EXPECT_FALSE(merge.TheirsChanged);
  EXPECT_FALSE(merge.Applied);
  EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Computation.Method"), "3");
}

// A run in S.I. units writes its sections in metres; read in feet, the values are the
// same: an idle metric run changes nothing. One that did change a value, over a file
// whose section is in feet, writes its section whole, never a mix of the two systems.
TEST_F(ProjectChangesTest, TheOtherUnitSystemIsComparedByValueAndNeverMixed) {
  const std::string base = Path("base"), working = Path("working"), disk = Path("disk");
  WriteSection(base, TStructureKind::Trapezoidal, {{trap::kFlowRate, 260}});
  fs::copy_file(base, disk);
  program.MetricUnits = 1;  // the program's unit system, which the comparison uses
  TStructure metric;
  metric.Units = TUnitSystem::Metric;
  InitStructureFields(metric, TStructureKind::Trapezoidal);
  int page = 0;
  ReadProjectData(metric, TStructureKind::Trapezoidal, base, page);
  WriteProjectData(metric, TStructureKind::Trapezoidal, 0, working);
  TProjectMerge merge = MergeProjectChanges(program, base, working, disk);
  EXPECT_FALSE(merge.OursChanged);
  EXPECT_FALSE(merge.Applied);
  EXPECT_EQ(merge.Text.find("Metric"), std::string::npos);

  metric.Inputs[trap::kBottomWidth].Value = 3;  // metres
  WriteProjectData(metric, TStructureKind::Trapezoidal, 0, working);
  merge = MergeProjectChanges(program, base, working, disk);
  EXPECT_TRUE(merge.OursChanged);
  EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Options.UnitsOfMeasurement"), "Metric");
  EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Input.BottomWidth"), "3.0000000");
  // 260 cfs in cubic metres per second (0.3048^3 = 0.0283168), not 260.
  EXPECT_EQ(Value(merge.Text, "Trapezoidal", "Input.FlowRate").substr(0, 5), "7.362");
}

// Two sessions of the program on one file, each with its own working copy, switched as
// the program's settings record is.
class TwoSessionsTest : public CoreTest {
 protected:
  struct TSession {
    std::string Working;
    std::string Project;
  };
  void Use(const TSession& session) {
    program.WorkingProjectFile = session.Working;
    program.ProjectFileName = session.Project;
  }
  // A session takes the project up as the program does at start-up.
  TSession Start(const std::string& name) {
    TSession session{Path(name + ".tmp"), Path("p.ZVR")};
    Use(session);
    FileCopy(session.Project, session.Working);
    KeepWorkingCopyAsRead(program);
    return session;
  }
};

TEST_F(TwoSessionsTest, AnIdleSessionWritesNothingAndAContestedSaveIsRefusedUntilAllowed) {
  WriteSection(Path("p.ZVR"), TStructureKind::Trapezoidal, {{trap::kFlowRate, 260}});
  const TSession first = Start("first"), second = Start("second");

  Use(first);
  WriteSection(first.Working, TStructureKind::Trapezoidal, {{trap::kFlowRate, 300}});
  EXPECT_EQ(WriteProjectChanges(program, false, false).Outcome, TProjectWrite::Written);
  const std::string saved = ReadAll(Path("p.ZVR"));
  EXPECT_EQ(Value(saved, "Trapezoidal", "Input.FlowRate"), "300.0000000");

  // The second session rewrote its section with the values it read: no change of its.
  Use(second);
  WriteSection(second.Working, TStructureKind::Trapezoidal, {{trap::kFlowRate, 260}});
  EXPECT_EQ(WriteProjectChanges(program, false, false).Outcome, TProjectWrite::Unchanged);
  EXPECT_EQ(ReadAll(Path("p.ZVR")), saved);

  // Now it changes a value of its own: refused while not allowed, then merged in.
  WriteSection(second.Working, TStructureKind::Trapezoidal,
               {{trap::kFlowRate, 260}, {trap::kBottomWidth, 8}});
  EXPECT_EQ(WriteProjectChanges(program, false, false).Outcome, TProjectWrite::ChangedOnDisk);
  EXPECT_EQ(ReadAll(Path("p.ZVR")), saved);
  const TProjectWriteResult result = WriteProjectChanges(program, true, false);
  EXPECT_EQ(result.Outcome, TProjectWrite::Written);
  EXPECT_TRUE(result.TookUpOthers);
  const std::string merged = ReadAll(Path("p.ZVR"));
  EXPECT_EQ(Value(merged, "Trapezoidal", "Input.FlowRate"), "300.0000000");
  EXPECT_EQ(Value(merged, "Trapezoidal", "Input.BottomWidth"), "8.0000000");
  // Both copies of the session are the file now: nothing more to write.
  EXPECT_EQ(ReadAll(second.Working), merged);
  EXPECT_EQ(WriteProjectChanges(program, false, false).Outcome, TProjectWrite::Unchanged);
  EXPECT_TRUE(shown.empty());
}

// A project file that cannot be written is a failure that names the file, and the file is
// left as it was.
TEST_F(TwoSessionsTest, AReadOnlyProjectIsAFailureThatSaysWhy) {
  WriteSection(Path("p.ZVR"), TStructureKind::Trapezoidal);
  const TSession session = Start("only");
  WriteSection(session.Working, TStructureKind::Trapezoidal, {{trap::kFlowRate, 300}});
  const std::string before = ReadAll(Path("p.ZVR"));
  fs::permissions(Path("p.ZVR"), fs::perms::owner_read);
  const TProjectWriteResult result = WriteProjectChanges(program, false, false);
  EXPECT_EQ(result.Outcome, TProjectWrite::Failed);
  EXPECT_EQ(result.Failure, "Permission denied (" + Path("p.ZVR") + ")");
  EXPECT_EQ(ReadAll(Path("p.ZVR")), before);
}

// The settings of two instances: each writes the keys it changed, into the file as it is.
TEST_F(TwoSessionsTest, SettingsKeepTheOtherInstancesKeys) {
  const std::string path = Path("zvr.ini");
  Write(path, "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nStructure=0\r\n[Options]\r\nDecimalPlaces=2\r\n");
  TShellSettings first, second;
  ReadSettings(path, program, first);
  ReadSettings(path, program, second);
  program.CurrentStructure = TStructureKind::Pipe;
  WriteSettings(path, program, first);  // the first changed the structure and exits
  program.CurrentStructure = TStructureKind::Trapezoidal;
  program.DecimalPlaces = 3;
  WriteSettings(path, program, second);  // the second changed the decimals only
  const TIniFile ini = LoadIniFile(path);
  EXPECT_EQ(ReadIniString(ini, "Project", "Structure", ""), "3");
  EXPECT_EQ(ReadIniString(ini, "Options", "DecimalPlaces", ""), "3");
}

// Recovery files live in the user's own folder, made 0700; their names are random; they
// give back what was kept, and files that are not the user's plain files are not read.
class RecoveryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const char* before = std::getenv("XDG_STATE_HOME");
    if (before != nullptr) stateHome = before;
    setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
    program.WorkingProjectFile = Path("work.tmp");
  }
  void TearDown() override {
    if (stateHome)
      setenv("XDG_STATE_HOME", stateHome->c_str(), 1);
    else
      unsetenv("XDG_STATE_HOME");
    CoreTest::TearDown();
  }
  std::optional<std::string> stateHome;
};

TEST_F(RecoveryTest, KeptAndGivenBack) {
  Write(Path("work.tmp"), "[Trapezoidal]\r\nInput.FlowRate=270.0000000\r\n");
  Write(Path("work.tmp.read"), "[Trapezoidal]\r\nInput.FlowRate=260.0000000\r\n");
  Write(Path("p.ZVR"), ReadAll(Path("work.tmp.read")));
  program.ProjectFileName = Path("p.ZVR");
  program.CurrentStructure = TStructureKind::Box;
  const std::string kept = WriteRecoveryFile(program);
  const std::string folder = Path("state") + "/zvr";
  EXPECT_EQ(fs::path(kept).parent_path(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string name = fs::path(kept).filename().string();
  EXPECT_TRUE(name.starts_with("recovery-") && name.ends_with(".zvr") && name.size() == 19u) << name;
  EXPECT_NE(fs::path(WriteRecoveryFile(program)).filename().string(), name);  // no name twice

  program = TProgramSettings{};  // as a new run starts
  program.WorkingProjectFile = Path("work.tmp");
  Write(Path("work.tmp"), "");
  fs::remove(Path("work.tmp.read"));
  std::vector<TRecovery> found = FindRecoveries();
  ASSERT_EQ(found.size(), 2u);
  RestoreRecovery(program, found[0]);
  EXPECT_EQ(program.ProjectFileName, Path("p.ZVR"));
  EXPECT_EQ(program.CurrentStructure, TStructureKind::Box);
  EXPECT_EQ(ReadAll(Path("work.tmp")), "[Trapezoidal]\r\nInput.FlowRate=270.0000000\r\n");
  EXPECT_EQ(ReadAll(Path("work.tmp.read")), "[Trapezoidal]\r\nInput.FlowRate=260.0000000\r\n");
  EXPECT_FALSE(fs::exists(found[0].Path));
  RemoveRecovery(found[1]);
  EXPECT_TRUE(FindRecoveries().empty());
}

TEST_F(RecoveryTest, OnlyTheUsersOwnPlainFilesAreRead) {
  Write(Path("work.tmp"), "[Trapezoidal]\r\n");
  program.ProjectFileName = Path("*.ZVR");
  const std::string kept = WriteRecoveryFile(program);
  const std::string folder = fs::path(kept).parent_path().string();
  // A link planted under a recovery name, a truncated file, a file of another format.
  fs::create_symlink(kept, folder + "/recovery-linked.zvr");
  const std::string text = ReadAll(kept);
  Write(folder + "/recovery-cut0ff.zvr", text.substr(0, text.size() - 3));
  Write(folder + "/recovery-other.zvr", "[Trapezoidal]\r\n");
  // A whole one of another user's (only root can make one).
  if (geteuid() == 0) {
    Write(folder + "/recovery-others.zvr", text);
    ASSERT_EQ(chown((folder + "/recovery-others.zvr").c_str(), 65534, 65534), 0);
  }
  // Half written by a process killed two hours ago, and one being written now.
  Write(folder + "/writing-old123", text.substr(0, 10));
  fs::last_write_time(folder + "/writing-old123",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  Write(folder + "/writing-new123", text.substr(0, 10));
  const std::vector<TRecovery> found = FindRecoveries();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Path, kept);
  EXPECT_FALSE(found[0].AsRead.has_value());  // no project file was read
  EXPECT_FALSE(fs::exists(folder + "/writing-old123"));
  EXPECT_TRUE(fs::exists(folder + "/writing-new123"));
  // A folder others may enter is made the user's alone again.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  EXPECT_EQ(RecoveryFolder(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // A folder that is a link is not used at all.
  fs::rename(folder, Path("state/elsewhere"));
  fs::create_directory_symlink(Path("state/elsewhere"), folder);
  EXPECT_EQ(RecoveryFolder(), "");
  EXPECT_TRUE(FindRecoveries().empty());
  EXPECT_THROW(WriteRecoveryFile(program), ZvrError);
}

}  // namespace
}  // namespace zvr::test
