// Work that must not be lost at exit: a save that fails is told and answered, a second
// instance writes back only what it changed, the session's end asks nothing and keeps
// unsaved inputs for the next start, and the project commands open what the user meant.
#include <QTest>
#include <filesystem>
#include <fstream>

#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "culverts/culvert_layout.h"
#include "files/project_changes.h"
#include "files/recovery.h"
#include "foundation/ini.h"
#include "foundation/project_sections.h"
#include "graphs/graph_form.h"
#include "inputs/activation.h"
#include "shell/customize_dialog.h"
#include "shell/help.h"
#include "support/faults.h"
#include "support/ui_fixture.h"

using namespace zvr;
using zvr::test::ChannelWindow;
using zvr::test::ReadAll;
using zvr::test::ShowPage;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;
namespace fs = std::filesystem;

namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A section of the kind's defaults with one input changed, written into the file as the
// program writes it (the file keeps its other sections).
void WriteSection(const std::string& path, TStructureKind kind, int slot = 0, double value = 0) {
  TStructure s;
  InitStructureFields(s, kind);
  if (slot > 0) s.Inputs[static_cast<std::size_t>(slot)].Value = value;
  WriteProjectData(s, kind, 0, path);
}

std::string Value(const std::string& path, const char* section, const char* key) {
  return ReadIniString(LoadIniFile(path), section, key, "");
}

TEntryField* TrapField(THydraulicsForm& main, int slot) {
  return ChannelWindow(main, TStructureKind::Trapezoidal).Field(kCriticalPage, slot);
}

// A project saved by the program with the flow rate given, and AutoSave as asked.
std::string StartOnSavedProject(TUiFixture& f, const char* flow, bool autoSave = true) {
  THydraulicsForm& main = f.StartMain();
  TypeAndTab(TrapField(main, trap::kFlowRate), flow);
  const std::string project = f.Path("design.ZVR");
  f.fileAnswers.push_back(project);
  main.SaveProjectAsClick();
  f.Program().AutoSave = autoSave;
  return project;
}

std::vector<std::string> RecoveryFiles() {
  std::vector<std::string> names;
  const std::string folder = RecoveryFolder(false);
  if (folder.empty()) return names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

class LostWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { SetHelpCollectionFile(QStringLiteral(ZVR_HELP_COLLECTION)); }
  void cleanup() { SetHelpCollectionFile(QString()); }

  // A read-only project, changed, then closed: the failure is told before the window
  // goes, and each answer does what it says. With AutoSave off the answer Save to
  // "Save changes?" comes to the same question.
  void aSaveThatFailsAtExitIsToldAndAnswered_data() {
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("cancel: the window stays") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("discard") << true << int(QMessageBox::Discard) << true;
    QTest::newRow("save under another name") << true << int(QMessageBox::Save) << true;
    QTest::newRow("AutoSave off, cancel") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("AutoSave off, save under another name") << false << int(QMessageBox::Save) << true;
  }
  void aSaveThatFailsAtExitIsToldAndAnswered() {
    QFETCH(bool, autoSave);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TUiFixture f;
    f.ExpectBoxes();
    const std::string project = StartOnSavedProject(f, "260", autoSave);
    const std::string before = ReadAll(project);
    fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TypeAndTab(TrapField(*f.main, trap::kFlowRate), "270");
    if (!autoSave) f.answers.push_back(QMessageBox::Save);  // "Save changes to design.ZVR?"
    f.answers.push_back(QMessageBox::StandardButton(answer));
    const std::string other = f.Path("other.ZVR");
    if (answer == QMessageBox::Save) f.fileAnswers.push_back(other);
    QCOMPARE(f.CloseMain(), closed);
    QCOMPARE(f.questions.size(), std::size_t(autoSave ? 1 : 2));
    QVERIFY2(f.questions.back().startsWith("design.ZVR cannot be saved:\nPermission denied ("),
             qPrintable(f.questions.back()));
    QVERIFY(f.questions.back().endsWith("Save the project under another name?"));
    if (!closed) {
      QVERIFY(f.main->isVisible());
      QCOMPARE(f.main->Structure().Inputs[trap::kFlowRate].Value, 270.0);
      f.answers.push_back(QMessageBox::Discard);
      if (!autoSave) f.answers.push_front(QMessageBox::Save);
      QVERIFY(f.CloseMain());
    }
    QCOMPARE(ReadAll(project), before);
    QCOMPARE(fs::exists(other), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save) QCOMPARE(Value(other, "Trapezoidal", "Input.FlowRate"), std::string("270.0000000"));
  }

  // Ctrl+S says why, as before; so does closing in a folder that cannot be written (a
  // read-only disk), and the work can still go elsewhere.
  void aProjectThatCannotBeWrittenSaysWhy() {
    TUiFixture f;
    f.ExpectBoxes();
    const std::string project = StartOnSavedProject(f, "260");
    fs::permissions(project, fs::perms::owner_read);
    TypeAndTab(TrapField(*f.main, trap::kFlowRate), "270");
    f.main->SaveProjectClick();
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, QString::fromStdString("Copy File:Permission denied (" + project + ")"));
    f.answers.push_back(QMessageBox::Discard);
    QVERIFY(f.CloseMain());

    zvr::test::TTmpfs disk(f.Path("disk"), 1 << 20);
    if (!disk.mounted) QSKIP(zvr::test::TTmpfs::kSkipReason);
    THydraulicsForm& main = f.StartMain();
    const std::string onDisk = f.Path("disk/design.ZVR");
    f.fileAnswers.push_back(onDisk);
    main.SaveProjectAsClick();
    QVERIFY(disk.MakeReadOnly());
    TypeAndTab(TrapField(main, trap::kFlowRate), "280");
    f.questions.clear();
    f.answers = {QMessageBox::Save};
    f.fileAnswers.push_back(f.Path("elsewhere.ZVR"));
    QVERIFY(f.CloseMain());
    QCOMPARE(f.questions.size(), std::size_t(1));
    QVERIFY2(f.questions[0].startsWith("design.ZVR cannot be saved:\nRead-only file system ("),
             qPrintable(f.questions[0]));
    QCOMPARE(Value(f.Path("elsewhere.ZVR"), "Trapezoidal", "Input.FlowRate"), std::string("280.0000000"));
  }

  // Two instances on one project: the first saves 300 and exits; the second, untouched,
  // exits after it and leaves the first's value, in the project and in the settings
  // (the first's Structure=3 stays).
  void anIdleSecondInstanceLeavesWhatTheFirstSaved() {
    TUiFixture f;
    const std::string project = f.Path("design.ZVR"), settings = f.Path("zvr.ini");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 260);
    WriteText(settings, "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nProjectName=" + project +
                            "\r\nStructure=0\r\n");
    f.StartMain();
    // The first instance's save and exit, while this one runs.
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 300);
    TIniFile ini = LoadIniFile(settings);
    WriteIniString(ini, "Project", "Structure", "3");
    SaveIniFile(ini, settings);
    QVERIFY(f.CloseMain());
    QVERIFY(f.questions.empty());
    QCOMPARE(Value(project, "Trapezoidal", "Input.FlowRate"), std::string("300.0000000"));
    QCOMPARE(ReadIniString(LoadIniFile(settings), "Project", "Structure", ""), std::string("3"));
  }

  // A project of the old program (no "Structure.SavedLast") only looked at, another
  // structure too: AutoSave's exit writes nothing into it, so that a read-only one asks
  // no question either. Saved by the user, it keeps the structure shown.
  void aProjectOnlyLookedAtIsNotWritten() {
    TUiFixture f;
    const std::string project = f.Path("old.ZVR");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 260);
    WriteSection(project, TStructureKind::Pipe);
    const std::string before = ReadAll(project);
    THydraulicsForm& main = f.StartMain({project});
    main.ChangeForm(TStructureKind::Circular);
    main.ChangeForm(TStructureKind::Trapezoidal);
    QVERIFY(f.CloseMain());
    QCOMPARE(f.questions, std::vector<QString>{});
    QCOMPARE(ReadAll(project), before);

    f.StartMain({project});
    f.main->ChangeForm(TStructureKind::Pipe);
    f.main->SaveProjectClick();
    QCOMPARE(Value(project, kProjectSection, kSavedLastKey), std::string("3"));
    QVERIFY(f.CloseMain());
  }

  // Units switched to S.I. and back, a section kept in metres meanwhile (left by a
  // structure switch): its values are those read, so nothing is asked, kept or written.
  void aUnitRoundTripIsNoChange_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("AutoSave off") << "close";
    QTest::newRow("AutoSave on") << "autosave";
    QTest::newRow("session's end") << "session";
  }
  void aUnitRoundTripIsNoChange() {
    QFETCH(QString, end);
    TUiFixture f;
    const std::string project = f.Path("feet.ZVR");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 257.3);
    const std::string before = ReadAll(project);
    THydraulicsForm& main = f.StartMain({project});
    f.Program().AutoSave = end == "autosave";
    const auto units = [&main](bool metric) {
      main.ExecCustomize = [metric](TCustomizeDlg& dialog) {
        (metric ? dialog.MetricButton() : dialog.English())->click();
        return int(QDialog::Accepted);
      };
      main.Customize();
    };
    units(true);
    main.ChangeForm(TStructureKind::Circular);  // 7.2859245 cu m/s in the working copy
    units(false);
    if (end == "session") {
      main.EndSession();
      f.main.reset();
      QCOMPARE(RecoveryFiles(), std::vector<std::string>{});
    } else {
      QVERIFY(f.CloseMain());
    }
    QCOMPARE(f.questions, std::vector<QString>{});
    QCOMPARE(ReadAll(project), before);
  }

  // Both instances changed the project: asked before the other's save is written over;
  // each answer does what it says, and what the other saved elsewhere stays.
  void bothInstancesChangedTheProject_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("width");  // the bottom width in the file afterwards
    QTest::newRow("save: this width, the other's flow") << int(QMessageBox::Save) << true << "8.0000000";
    QTest::newRow("discard: the other's file") << int(QMessageBox::Discard) << true << "6.0000000";
    QTest::newRow("cancel: the window stays") << int(QMessageBox::Cancel) << false << "6.0000000";
  }
  void bothInstancesChangedTheProject() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, width);
    TUiFixture f;
    const std::string project = StartOnSavedProject(f, "260");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 300);
    TypeAndTab(TrapField(*f.main, trap::kBottomWidth), "8");
    f.answers.push_back(QMessageBox::StandardButton(answer));
    QCOMPARE(f.CloseMain(), closed);
    QCOMPARE(f.questions.size(), std::size_t(1));
    QVERIFY(f.questions[0].startsWith("design.ZVR was changed on disk since it was read here"));
    QCOMPARE(Value(project, "Trapezoidal", "Input.BottomWidth"), width.toStdString());
    QCOMPARE(Value(project, "Trapezoidal", "Input.FlowRate"), std::string("300.0000000"));
    if (!closed) {
      f.answers.push_back(QMessageBox::Discard);
      QVERIFY(f.CloseMain());
    }
  }

  // Ctrl+S of one instance after another's save takes up the other's values: the window
  // shows them, and a later save does not write the old ones back.
  void aSaveTakesUpWhatAnotherInstanceSaved() {
    TUiFixture f;
    const std::string project = StartOnSavedProject(f, "260");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kFlowRate, 300);
    TypeAndTab(TrapField(*f.main, trap::kBottomWidth), "8");
    f.answers.push_back(QMessageBox::Save);
    f.main->SaveProjectClick();
    QCOMPARE(f.main->Structure().Inputs[trap::kFlowRate].Value, 300.0);
    QCOMPARE(TrapField(*f.main, trap::kFlowRate)->text(), QStringLiteral("300.00"));
    QCOMPARE(f.main->Structure().Inputs[trap::kBottomWidth].Value, 8.0);
    QVERIFY(f.CloseMain());
    QCOMPARE(Value(project, "Trapezoidal", "Input.FlowRate"), std::string("300.0000000"));
    QCOMPARE(Value(project, "Trapezoidal", "Input.BottomWidth"), std::string("8.0000000"));
  }

  // The session's end asks nothing. AutoSave on with a project: saved as at any exit.
  // Without a project, or with AutoSave off, the inputs wait in a recovery file for the
  // next start, which offers them; the project file is not touched.
  void theSessionsEndAsksNothingAndKeepsTheWork_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<bool>("otherSaved");  // another instance saved the project meanwhile
    QTest::addColumn<bool>("saved");
    QTest::newRow("AutoSave on, a project: saved") << true << true << false << true;
    QTest::newRow("AutoSave on, a project saved by another: kept") << true << true << true << false;
    QTest::newRow("AutoSave on, no project: kept") << false << true << false << false;
    QTest::newRow("AutoSave off, a project: kept") << true << false << false << false;
    QTest::newRow("AutoSave off, no project: kept") << false << false << false << false;
  }
  void theSessionsEndAsksNothingAndKeepsTheWork() {
    QFETCH(bool, project);
    QFETCH(bool, autoSave);
    QFETCH(bool, otherSaved);
    QFETCH(bool, saved);
    TUiFixture f;
    const std::string path = f.Path("design.ZVR");
    if (project)
      StartOnSavedProject(f, "260", autoSave);
    else {
      f.StartMain();
      f.Program().AutoSave = autoSave;
    }
    TypeAndTab(TrapField(*f.main, trap::kFlowRate), "270");
    // Nobody can be asked whether to write over the other's save: the inputs are kept.
    if (otherSaved) {
      TIniFile ini = LoadIniFile(path);
      WriteIniString(ini, "Trapezoidal", "Input.BottomWidth", "9.0000000");
      SaveIniFile(ini, path);
    }
    const std::string before = project ? ReadAll(path) : "";
    const std::string working = f.Program().WorkingProjectFile;
    f.main->EndSession();
    QVERIFY(!f.main->isVisible());
    f.main.reset();
    QVERIFY(f.questions.empty());
    QVERIFY(f.messages.empty());
    QVERIFY(!fs::exists(working));
    if (project)
      QCOMPARE(Value(path, "Trapezoidal", "Input.FlowRate"),
               std::string(saved ? "270.0000000" : "260.0000000"));
    QCOMPARE(RecoveryFiles().size(), std::size_t(saved ? 0 : 1));
    if (saved) return;
    if (project) QCOMPARE(ReadAll(path), before);
    // The recovery folder is the user's alone; the file's name is not guessable.
    QCOMPARE(fs::status(RecoveryFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    QVERIFY(QString::fromStdString(RecoveryFiles()[0]).contains(QRegularExpression("^recovery-\\w{6}\\.zvr$")));

    // The next start offers the inputs: Cancel keeps them for later, Yes restores them.
    f.answers.push_back(QMessageBox::Cancel);
    f.StartMain();
    QCOMPARE(f.questions.size(), std::size_t(1));
    QCOMPARE(f.questions[0], QStringLiteral("ZVR was ended by the system before the changes to "
                                            "%1 were saved.\n\nRestore them? (No discards them; "
                                            "Cancel asks again at the next start.)")
                                 .arg(project ? "design.ZVR" : "Untitled"));
    QCOMPARE(f.main->Structure().Inputs[trap::kFlowRate].Value, project ? 260.0 : 200.0);
    f.main.reset();
    QCOMPARE(RecoveryFiles().size(), std::size_t(1));
    f.questions.clear();
    f.answers = {QMessageBox::Yes};
    THydraulicsForm& main = f.StartMain();
    QCOMPARE(f.questions.size(), std::size_t(1));
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 270.0);
    QCOMPARE(TrapField(main, trap::kFlowRate)->text(), QStringLiteral("270.00"));
    QCOMPARE(f.Program().ProjectFileName == path, project);
    QVERIFY(RecoveryFiles().empty());
    // Restored inputs are unsaved: saving them writes them, next to what the other saved.
    if (!project) f.fileAnswers.push_back(path);
    if (otherSaved) f.answers.push_back(QMessageBox::Save);
    main.SaveProjectClick();
    QCOMPARE(f.questions.size(), std::size_t(otherSaved ? 2 : 1));
    QCOMPARE(Value(path, "Trapezoidal", "Input.FlowRate"), std::string("270.0000000"));
    if (otherSaved) QCOMPARE(Value(path, "Trapezoidal", "Input.BottomWidth"), std::string("9.0000000"));
  }

  // Nothing unsaved: the session's end leaves no recovery file.
  void theSessionsEndWithNothingUnsavedKeepsNothing() {
    TUiFixture f;
    StartOnSavedProject(f, "260", false);
    f.main->EndSession();
    f.main.reset();
    QVERIFY(RecoveryFiles().empty());
    QVERIFY(f.questions.empty());
  }

  // The help window goes with the main window, at an exit and at the session's end: no
  // window is left to keep the program running.
  void theHelpWindowClosesWithTheMainWindow_data() {
    QTest::addColumn<bool>("sessionEnd");
    QTest::newRow("Exit") << false;
    QTest::newRow("session's end") << true;
  }
  void theHelpWindowClosesWithTheMainWindow() {
    QFETCH(bool, sessionEnd);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QVERIFY(ShowHelpContents());
    QTRY_VERIFY(HelpWindow() != nullptr && HelpWindow()->isVisible());
    f.answers.push_back(QMessageBox::No);  // no project file: none made
    if (sessionEnd)
      main.EndSession();
    else
      QVERIFY(main.close());
    QTRY_VERIFY(HelpWindow() == nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
      QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    f.main.reset();
  }

  // Decimal places other than 2 or 3 in the settings are read as 2 or 3, so that exit
  // writes the inputs back unrounded (a bottom slope of 0.0025 stayed 0.0025, not 0.01).
  void decimalPlacesOutsideTwoAndThreeAreClamped_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("0") << "0" << 2;
    QTest::newRow("1") << "1" << 2;
    QTest::newRow("7") << "7" << 3;
  }
  void decimalPlacesOutsideTwoAndThreeAreClamped() {
    QFETCH(QString, stored);
    QFETCH(int, read);
    TUiFixture f;
    const std::string project = f.Path("slope.ZVR");
    WriteSection(project, TStructureKind::Trapezoidal, trap::kBottomSlope, 0.0025);
    WriteText(f.Path("zvr.ini"), "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nProjectName=" + project +
                                     "\r\n[Options]\r\nDecimalPlaces=" + stored.toStdString() + "\r\n");
    THydraulicsForm& main = f.StartMain();
    QCOMPARE(f.Program().DecimalPlaces, read);
    QCOMPARE(main.Structure().Inputs[trap::kBottomSlope].Value, 0.0025);
    QVERIFY(f.CloseMain());
    QCOMPARE(Value(project, "Trapezoidal", "Input.BottomSlope"), std::string("0.0025000"));
    QCOMPARE(ReadIniString(LoadIniFile(f.Path("zvr.ini")), "Options", "DecimalPlaces", ""),
             std::to_string(read));
  }

  // A project opens on the structure it holds; of several, on the one saved last, else
  // on the one shown when it holds that one, else on the first it holds.
  void aProjectOpensOnItsOwnStructure_data() {
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<int>("savedLast");  // -1: no key
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("opened");
    const int trapezoidal = int(TStructureKind::Trapezoidal), circular = int(TStructureKind::Circular),
              pipe = int(TStructureKind::Pipe), box = int(TStructureKind::Box);
    QTest::newRow("only a trapezoidal section, pipe shown") << QList<int>{trapezoidal} << -1 << pipe << trapezoidal;
    QTest::newRow("two, saved last pipe") << QList<int>{trapezoidal, pipe} << pipe << trapezoidal << pipe;
    QTest::newRow("two, no key, one of them shown") << QList<int>{trapezoidal, pipe} << -1 << pipe << pipe;
    QTest::newRow("two, no key, another shown") << QList<int>{circular, pipe} << -1 << box << circular;
    QTest::newRow("two, saved last not held") << QList<int>{circular, pipe} << box << pipe << pipe;
    QTest::newRow("none") << QList<int>{} << -1 << box << box;
  }
  void aProjectOpensOnItsOwnStructure() {
    QFETCH(QList<int>, held);
    QFETCH(int, savedLast);
    QFETCH(int, shown);
    QFETCH(int, opened);
    TUiFixture f;
    const std::string project = f.Path("held.ZVR");
    WriteText(project, "[Program]\r\nTitle=ZVR\r\n");
    for (int kind : held) WriteSection(project, TStructureKind(kind), 0, 0);
    if (savedLast >= 0) {
      TIniFile ini = LoadIniFile(project);
      WriteIniInteger(ini, kProjectSection, kSavedLastKey, savedLast);
      SaveIniFile(ini, project);
    }
    THydraulicsForm& main = f.StartMain();
    main.ChangeForm(TStructureKind(shown));
    f.fileAnswers.push_back(project);
    main.OpenProjectClick();
    QVERIFY(f.questions.empty());
    QVERIFY(main.StructureAction(TStructureKind(opened))->isChecked());
    QCOMPARE(f.Program().ProjectFileName, project);
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (held.ZVR)"));
  }

  // A project named at start-up opens on its own structure too, whatever the last run
  // showed; it is then taken up with the project's values. So does the last project of
  // the settings, whose structure two instances may have left from another project.
  void aProjectNamedAtStartOpensOnItsOwnStructure_data() {
    QTest::addColumn<bool>("inSettings");
    QTest::newRow("on the command line") << false;
    QTest::newRow("the settings' last project") << true;
  }
  void aProjectNamedAtStartOpensOnItsOwnStructure() {
    QFETCH(bool, inSettings);
    TUiFixture f;
    const std::string project = f.Path("pipe only.ZVR");
    WriteSection(project, TStructureKind::Pipe, pipe::kDiameter, 4);
    WriteText(f.Path("zvr.ini"), "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nStructure=1\r\n" +
                                     (inSettings ? "ProjectName=" + project + "\r\n" : ""));
    THydraulicsForm& main = inSettings ? f.StartMain() : f.StartMain({project});
    QVERIFY(main.StructureAction(TStructureKind::Pipe)->isChecked());
    QCOMPARE(main.Structure().Inputs[pipe::kDiameter].Value, 4.0);
  }

  // Saving keeps the structure shown, for the next Open.
  void aSaveKeepsTheStructureShown() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.ChangeForm(TStructureKind::Pipe);
    const std::string project = f.Path("pipe.ZVR");
    f.fileAnswers.push_back(project);
    main.SaveProjectAsClick();
    QCOMPARE(Value(project, kProjectSection, kSavedLastKey), std::string("3"));
    main.ChangeForm(TStructureKind::Trapezoidal);
    main.SaveProjectClick();
    QCOMPARE(Value(project, kProjectSection, kSavedLastKey), std::string("0"));
    main.ChangeForm(TStructureKind::Circular);
    f.fileAnswers.push_back(project);
    main.OpenProjectClick();
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
  }

  // Open of a name that does not exist says so and changes nothing: the next Open asks
  // no question about a project that never was.
  void openingANameThatDoesNotExistChangesNothing() {
    TUiFixture f;
    f.ExpectBoxes();
    const std::string project = StartOnSavedProject(f, "260");
    const std::string missing = f.Path("newthing.ZVR");
    f.fileAnswers.push_back(missing);
    f.main->OpenProjectClick();
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, QString::fromStdString("Open Project:" + missing + " does not exist"));
    QCOMPARE(f.Program().ProjectFileName, project);
    QCOMPARE(f.main->windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (design.ZVR)"));
    QVERIFY(!fs::exists(missing));
    f.fileAnswers.push_back(project);
    f.main->OpenProjectClick();
    QVERIFY(f.questions.empty());
    QVERIFY(f.CloseMain());
    QVERIFY(!fs::exists(missing));
  }

  // A graph opened and closed, nothing changed: no "Save changes?" on New, nor at exit.
  void aGraphOnlyLookedAtIsNoChange() {
    TUiFixture f;
    const std::string project = StartOnSavedProject(f, "260", false);
    const std::string before = ReadAll(project);
    THydraulicsForm& main = *f.main;
    ShowPage(ChannelWindow(main, TStructureKind::Trapezoidal), kRatingPage);
    main.Action("Graph")->trigger();
    QTRY_VERIFY(main.Graph() != nullptr);
    main.Graph()->CloseClick();
    QTRY_VERIFY(main.Graph() == nullptr);
    QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    main.NewProjectClick();
    QVERIFY(f.questions.empty());
    f.fileAnswers.push_back(project);
    main.OpenProjectClick();
    ShowPage(ChannelWindow(main, TStructureKind::Trapezoidal), kRatingPage);
    main.Action("Graph")->trigger();
    QTRY_VERIFY(main.Graph() != nullptr);
    QVERIFY(f.CloseMain());  // with the graph open
    QVERIFY(f.questions.empty());
    QCOMPARE(ReadAll(project), before);
  }
};

ZVR_UI_TEST_MAIN(LostWorkTest)
#include "lost_work_ui_test.moc"
