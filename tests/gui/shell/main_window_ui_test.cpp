// The main window: start-up and the command line, settings, the project commands, the
// options dialog, the status bar and busy light, and closing with each answer.
#include <QAbstractButton>
#include <QGroupBox>
#include <QMdiArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ui_fixture.h"
#include "channels/channel_fields.h"
#include "channels/channel_page.h"
#include "foundation/files.h"
#include "foundation/input_slots.h"
#include "inputs/activation.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "shell/about.h"
#include "foundation/command_line.h"
#include "shell/customize_dialog.h"
#include "windows/channel_form.h"
#include "windows/result_table.h"
#include "windows/structure_window.h"

using namespace zvr;
using zvr::test::ReadAll;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;
namespace fs = std::filesystem;

namespace {

TChannelForm& Trap(THydraulicsForm& main) {
  return *static_cast<TChannelForm*>(main.Form(TStructureKind::Trapezoidal));
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A project whose trapezoidal section holds the defaults but for the n-value.
void WriteTrapProject(const std::string& path, double manningN) {
  TStructure s;
  InitStructureFields(s, TStructureKind::Trapezoidal);
  s.Inputs[trap::kManningN].Value = manningN;
  WriteProjectData(s, TStructureKind::Trapezoidal, 0, path);
}

std::string SettingsText(const std::string& version, const std::string& options) {
  return "[Program]\r\nVersion=" + version + "\r\n[Options]\r\n" + options;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("usage");
    QTest::addColumn<int>("modules");
    QTest::newRow("none") << QStringList{} << false << 0 << false << 0;
    QTest::newRow("level not a number") << QStringList{"/debug:abc"} << true << 0 << false << 0;
    QTest::newRow("prefix match") << QStringList{"/DEBUGGING:2"} << true << 2 << false << 0;
    QTest::newRow("equals is no value") << QStringList{"/DEBUG=3"} << true << 0 << false << 0;
    QTest::newRow("usage") << QStringList{"-?"} << false << 0 << true << 0;
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << true << 0;
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << true << 0;
    QTest::newRow("-hx is no help") << QStringList{"-hx"} << false << 0 << false << 0;
    QTest::newRow("colon first") << QStringList{"/:x"} << false << 0 << false << 0;
    QTest::newRow("no switch sign") << QStringList{"DEBUG"} << false << 0 << false << 0;
    QTest::newRow("modules without value") << QStringList{"/DBMODULE"} << false << 0 << false << 0;
    QTest::newRow("modules") << QStringList{"/DBMODULE:a,B"} << true << 0 << false << 2;
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, debug);
    QFETCH(int, level);
    QFETCH(bool, usage);
    QFETCH(int, modules);
    TUiFixture f;
    LogSettings().DebugEnabled = true;  // every run starts from no debugging
    LogSettings().DebugLevel = 5;
    std::vector<std::string> list;
    for (const QString& a : args) list.push_back(a.toStdString());
    const TCommandLine line = ParseCommandLine(list);
    QCOMPARE(LogSettings().DebugEnabled, debug);
    QCOMPARE(LogSettings().DebugLevel, level);
    QCOMPARE(line.ShowUsage, usage);
    QCOMPARE(int(LogSettings().DebugModules.size()), modules);
    if (modules > 0) QCOMPARE(LogSettings().DebugModules[0], std::string("A"));
  }

  // What the program prints and ends with, before anything starts; never a box.
  void commandLineAnswer_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("answer");  // "-": the program starts
    const QString usage = QStringLiteral("ZVR v.2.0.1\nUsage: ZVR [/?] [/PROJECT:<projectname>]\n"
                                         "Where: \n  <projectname> is the name of a project file to open.");
    QTest::newRow("/?") << QStringList{"/?"} << usage;
    QTest::newRow("debug usage")
        << QStringList{"/DEBUG", "--help"}
        << usage + "\n  [/Debug=<Level>] to turn on debug mode at a specific level.\n"
                   "[/DBModule=<fName1,fName2,...>] to debug a specific function.";
    QTest::newRow("--version") << QStringList{"--version"} << QStringLiteral("zvr 2.0.1");
    QTest::newRow("usage before version") << QStringList{"--version", "-h"} << usage;
    QTest::newRow("-version is no switch") << QStringList{"-version"} << QStringLiteral("-");
    QTest::newRow("none") << QStringList{"/DEBUG"} << QStringLiteral("-");
  }
  void commandLineAnswer() {
    QFETCH(QStringList, args);
    QFETCH(QString, answer);
    TUiFixture f;
    std::vector<std::string> list;
    for (const QString& a : args) list.push_back(a.toStdString());
    const std::optional<std::string> got = CommandLineAnswer(list);
    QCOMPARE(got ? QString::fromStdString(*got) : QStringLiteral("-"), answer);
  }

  void startsWithDefaultsWithoutSettingsFile() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QVERIFY(!f.Program().IsMetric());
    QCOMPARE(f.Program().DecimalPlaces, 2);
    QVERIFY(f.Program().AutoSave);
    QVERIFY(f.Program().AutoCompute);
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
    QVERIFY(f.Program().ProjectFileName.find('*') != std::string::npos);
    QVERIFY(!main.Action("LogOn")->isVisible());
    QVERIFY(!main.Action("Debug")->isVisible());
    QVERIFY(LogSettings().LogEnabled);
    QCOMPARE(main.minimumSize(), QSize(159, 318));
    QCOMPARE(Trap(main).Field(0, trap::kFlowRate)->text(), QStringLiteral("200.00"));
    QVERIFY(!main.Status().Busy);
    QVERIFY(main.Status().TimerActive());
    const std::string log = ReadAll(main.TempFiles()[TTempFile::MessageLog]);
    QVERIFY(log.find(std::string(80, '-') + "\r\nTRAPEZOIDAL CHANNEL ANALYSIS\r\n") != std::string::npos);
  }

  void splashNamesTheStructureAndHoldsTheTimer() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    {
      TSplashForm splash(main.Status(), TStructureKind::Circular);
      QCOMPARE(splash.StructureText(), QStringLiteral("Circular\nChannel"));
      QCOMPARE(qRound(splash.windowOpacity() * 255), 175);
      QVERIFY(!main.Status().TimerActive());
    }
    QVERIFY(main.Status().TimerActive());
  }

  void settingsFileOfAnotherVersionIsIgnored() {
    TUiFixture f;
    WriteText(f.Path("zvr.ini"), SettingsText("1.0", "DecimalPlaces=3\r\nUnitsOfMeasurement=Metric\r\n"));
    f.StartMain();
    QCOMPARE(f.Program().DecimalPlaces, 2);
    QVERIFY(!f.Program().IsMetric());
  }

  void settingsAreReadAndWrittenAtExit() {
    TUiFixture f;
    WriteText(f.Path("zvr.ini"),
              SettingsText("2.0.1", "UnitsOfMeasurement=english\r\nDecimalPlaces=4\r\nResource=5\r\n"
                                    "AutoSave=0\r\n") +
                  "[Project]\r\nStructure=1\r\n");
    THydraulicsForm& main = f.StartMain();
    QVERIFY(f.Program().IsMetric());  // only "English" itself means English units
    QVERIFY(main.StructureAction(TStructureKind::Circular)->isChecked());
    QCOMPARE(main.Status().ResourceDisplay(), int(kDateTime));
    QCOMPARE(main.Status().TimerInterval(), 45000);
    // The options dialog shows any count other than 2 as 3 places; OK makes it 3.
    bool threeShown = false;
    main.ExecCustomize = [&](TCustomizeDlg& dialog) {
      threeShown = dialog.ThreePlaces()->isChecked();
      return int(QDialog::Accepted);
    };
    main.Customize();
    QVERIFY(threeShown);
    QCOMPARE(f.Program().DecimalPlaces, 3);
    QVERIFY(f.CloseMain());  // AutoSave off: no question
    QVERIFY(f.questions.empty());
    const std::string ini = ReadAll(f.Path("zvr.ini"));
    QVERIFY(ini.find("DecimalPlaces=3") != std::string::npos);
    QVERIFY(ini.find("UnitsOfMeasurement=Metric") != std::string::npos);
    QVERIFY(ini.find("Structure=1") != std::string::npos);
    QVERIFY(ini.find("Resource=5") != std::string::npos);
    QVERIFY(ini.find("Placement.NormPosRight=") != std::string::npos);
  }

  // A stored placement is fitted into the screen's free area, its size kept when it fits.
  void placementIsFittedIntoTheScreen_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QRect area(0, 30, 1600, 970);
    QTest::newRow("fits") << QRect(100, 100, 800, 600) << area << QRect(100, 100, 800, 600);
    QTest::newRow("off to the right") << QRect(2500, 100, 800, 600) << area << QRect(800, 100, 800, 600);
    QTest::newRow("above the top") << QRect(-50, -200, 800, 600) << area << QRect(0, 30, 800, 600);
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 3200, 2000) << area << QRect(0, 30, 1600, 970);
    QTest::newRow("second screen") << QRect(1700, 50, 400, 300) << QRect(1600, 0, 1024, 768)
                                   << QRect(1700, 50, 400, 300);
  }
  void placementIsFittedIntoTheScreen() {
    QFETCH(QRect, stored);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(FitIntoArea(stored, area), fitted);
  }

  void storedPlacementOffTheScreenIsBroughtBack() {
    TUiFixture f;
    WriteText(f.Path("zvr.ini"), SettingsText("2.0.1", "") +
                                     "[Window]\r\nPlacement.ShowCmd=1\r\nPlacement.NormPosLeft=2500\r\n"
                                     "Placement.NormPosTop=100\r\nPlacement.NormPosRight=2900\r\n"
                                     "Placement.NormPosBottom=500\r\n");
    THydraulicsForm main({}, f.ProgramPath());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(main.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                 .arg(main.x()).arg(main.y())
                                                                 .arg(main.width()).arg(main.height())));
    QCOMPARE(main.size(), QSize(400, 400));
  }

  // A size stored at the last exit is the size of the next start, not the first start's.
  void storedSizeIsKeptAtStart() {
    TUiFixture f;
    f.startSize.reset();
    WriteText(f.Path("zvr.ini"), SettingsText("2.0.1", "") +
                                     "[Window]\r\nPlacement.ShowCmd=1\r\nPlacement.NormPosLeft=40\r\n"
                                     "Placement.NormPosTop=40\r\nPlacement.NormPosRight=740\r\n"
                                     "Placement.NormPosBottom=560\r\n");
    THydraulicsForm& main = f.StartMain();
    QCOMPARE(main.size(), QSize(700, 520));
  }

  // The first file dialog opens in the documents folder, not in the program's; later
  // ones in the folder last used.
  void fileDialogsOpenInDocumentsThenInTheLastFolder() {
    TUiFixture f;
    struct TEnv {
      QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
      ~TEnv() {
        qputenv("HOME", home);
        if (config.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", config);
      }
    } restore;
    qputenv("HOME", QByteArray::fromStdString(f.Path("home")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(f.Path("home/.config")));
    fs::create_directories(f.Path("home/Documents"));
    fs::create_directories(f.Path("work"));
    THydraulicsForm& main = f.StartMain();
    QCOMPARE(fs::path(f.Program().ProjectFileName).parent_path(), fs::path(f.Path("")).parent_path());
    main.OpenProjectClick();  // cancelled: no folder is remembered
    f.fileAnswers.push_back(f.Path("work/a.ZVR"));
    main.SaveProjectClick();
    f.fileAnswers.push_back(f.Path("work/b.ZVR"));
    main.SaveProjectAsClick();
    main.OpenProjectClick();
    QCOMPARE(f.fileRequests.size(), std::size_t(4));
    for (std::size_t i : {0, 1}) QCOMPARE(f.fileRequests[i].Folder, f.Path("home/Documents"));
    for (std::size_t i : {2, 3}) QCOMPARE(f.fileRequests[i].Folder, f.Path("work"));
  }

  // Closing with AutoSave on and no project: each answer to the question.
  void closingWithoutProject_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("giveName");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("no") << int(QMessageBox::No) << false << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
    QTest::newRow("yes, dialog cancelled") << int(QMessageBox::Yes) << false << false << false;
    QTest::newRow("yes, named") << int(QMessageBox::Yes) << true << true << true;
  }
  void closingWithoutProject() {
    QFETCH(int, answer);
    QFETCH(bool, giveName);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "250");
    f.answers.push_back(QMessageBox::StandardButton(answer));
    const std::string project = f.Path("closed.ZVR");
    if (giveName) f.fileAnswers.push_back(project);
    const std::string working = f.Program().WorkingProjectFile;
    QCOMPARE(f.CloseMain(), closed);
    QCOMPARE(f.questions.size(), std::size_t(1));
    QVERIFY(f.questions[0].startsWith("Project file does not exist. \nDo you want to create one?"));
    if (answer == QMessageBox::Yes) {
      QCOMPARE(f.fileRequests.size(), std::size_t(1));
      QCOMPARE(f.fileRequests[0].Title, std::string("Save Project As"));
      QCOMPARE(f.fileRequests[0].FileName, std::string("*.ZVR"));
    }
    if (!closed) {
      QVERIFY(fs::exists(working));
      f.main.reset();
    }
    QCOMPARE(fs::exists(project), written);
    if (written) {
      const std::string text = ReadAll(project);
      QVERIFY(text.find("[Company]") == 0);
      QVERIFY(text.find("Input.FlowRate=250.0000000") != std::string::npos);
    }
    QVERIFY(!fs::exists(working));  // temporary files go at exit
  }

  // With AutoSave off, only what the user chooses reaches the project file at exit.
  void closingWithAutoSaveOff_data() {
    QTest::addColumn<QString>("change");  // "type": Q 270; "reset": Reset Data
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("saved");  // the flow rate in the project file afterwards
    QTest::newRow("unchanged") << "" << int(QMessageBox::Cancel) << true << "260";
    QTest::newRow("changed, save") << "type" << int(QMessageBox::Save) << true << "270";
    QTest::newRow("changed, discard") << "type" << int(QMessageBox::Discard) << true << "260";
    QTest::newRow("changed, cancel") << "type" << int(QMessageBox::Cancel) << false << "260";
    QTest::newRow("reset, discard") << "reset" << int(QMessageBox::Discard) << true << "260";
  }
  void closingWithAutoSaveOff() {
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, saved);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "260");
    const std::string project = f.Path("design.ZVR");
    f.fileAnswers.push_back(project);
    main.SaveProjectAsClick();
    main.ExecCustomize = [](TCustomizeDlg& dialog) {
      dialog.AutoSaveBox()->setChecked(false);
      return int(QDialog::Accepted);
    };
    main.Customize();
    QVERIFY(!f.Program().AutoSave);
    const auto written = fs::last_write_time(project);
    if (change == "type") TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "270");
    if (change == "reset") main.Action("ResetData")->trigger();
    f.answers.push_back(QMessageBox::StandardButton(answer));
    QCOMPARE(f.CloseMain(), closed);
    QCOMPARE(f.questions, change.isEmpty() ? std::vector<QString>{}
                                           : std::vector<QString>{"Save changes to design.ZVR?"});
    QVERIFY(ReadAll(project).find("Input.FlowRate=" + saved.toStdString() + ".0000000") !=
            std::string::npos);
    if (change.isEmpty() || answer == QMessageBox::Discard)
      QCOMPARE(fs::last_write_time(project), written);  // nothing written at all
  }

  // New Project and Open Project ask about unsaved changes first, whatever AutoSave is.
  void newAndOpenAskAboutUnsavedChanges_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("answer");
    for (bool open : {false, true}) {
      const char* command = open ? "Ctrl+O" : "Ctrl+N";
      QTest::addRow("%s, save", command) << open << int(QMessageBox::Save);
      QTest::addRow("%s, discard", command) << open << int(QMessageBox::Discard);
      QTest::addRow("%s, cancel", command) << open << int(QMessageBox::Cancel);
    }
  }
  void newAndOpenAskAboutUnsavedChanges() {
    QFETCH(bool, open);
    QFETCH(int, answer);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    const std::string first = f.Path("first.ZVR"), other = f.Path("other.ZVR");
    WriteTrapProject(other, 0.03);
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    TypeAndTab(flow, "260");
    f.fileAnswers.push_back(first);
    main.SaveProjectAsClick();
    TypeAndTab(flow, "500");
    f.answers.push_back(QMessageBox::StandardButton(answer));
    if (open) f.fileAnswers.push_back(other);
    const std::size_t dialogs = f.fileRequests.size();
    flow->setFocus();
    QTest::keyClick(flow, open ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.questions, std::vector<QString>{"Save changes to first.ZVR?"});
    const TStructure& s = main.Structure();
    const std::string firstText = ReadAll(first);
    QCOMPARE(firstText.find("Input.FlowRate=500.0") != std::string::npos, answer == QMessageBox::Save);
    if (answer == QMessageBox::Cancel) {
      QCOMPARE(s.Inputs[trap::kFlowRate].Value, 500.0);
      QCOMPARE(f.Program().ProjectFileName, first);
      QCOMPARE(f.fileRequests.size(), dialogs);
      return;
    }
    QCOMPARE(s.Inputs[trap::kFlowRate].Value, 200.0);
    QCOMPARE(s.Inputs[trap::kManningN].Value, open ? 0.03 : 0.04);
    QCOMPARE(f.Program().ProjectFileName.find('*') == std::string::npos, open);
  }

  // A project with one unreadable value is refused whole, on Open and at start-up; the
  // box names file, section and key, and nothing is ever written to it.
  void unreadableProjectIsRefusedAndNeverWritten() {
    TUiFixture f;
    f.ExpectBoxes();
    const std::string good = f.Path("good.ZVR"), bad = f.Path("bad.ZVR");
    {
      THydraulicsForm& main = f.StartMain();
      TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "260");
      f.fileAnswers.push_back(good);
      main.SaveProjectAsClick();
      std::string text = ReadAll(good);
      text.replace(text.find("Input.FlowRate=260.0000000"), 26, "Input.FlowRate=abc");
      WriteText(bad, text);
      f.fileAnswers.push_back(bad);
      main.OpenProjectClick();
      QCOMPARE(f.messages.size(), std::size_t(1));
      QCOMPARE(f.messages[0].text, QString::fromStdString("Read Project File:project file \"" + bad +
                                                          "\", section [Trapezoidal], key "
                                                          "\"Input.FlowRate\": 'abc' is not a valid "
                                                          "floating point value"));
      QCOMPARE(f.Program().ProjectFileName, good);
      QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (good.ZVR)"));
      QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 260.0);
      QCOMPARE(Trap(main).Field(0, trap::kFlowRate)->text(), QStringLiteral("260.00"));
      QVERIFY(f.CloseMain());
    }
    const std::string badText = ReadAll(bad);
    WriteText(f.Path("zvr.ini"), SettingsText("2.0.1", "") + "[Project]\r\nProjectName=" + bad + "\r\n");
    f.messages.clear();
    THydraulicsForm& main = f.StartMain();
    QCOMPARE(f.messages.size(), std::size_t(1));
    QVERIFY(f.messages[0].text.contains("key \"Input.FlowRate\""));
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 200.0);
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
    QCOMPARE(ReadAll(bad), badText);
    QVERIFY(ReadAll(good).find("Input.FlowRate=260.0000000") != std::string::npos);
  }

  // A project named on the command line is opened at start-up, its name kept as typed.
  void projectSwitchOpensTheProject() {
    TUiFixture f;
    const std::string project = f.Path("MyProject.ZVR");
    WriteTrapProject(project, 0.03);
    THydraulicsForm& main = f.StartMain({"/Project:" + project});
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (MyProject.ZVR)"));
    QCOMPARE(f.Program().ProjectFileName, project);
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, 0.03);
  }

  // A pipe or a device named as the project is refused in a box that says what it is;
  // start-up neither waits on the pipe nor copies the device (the alarm ends a wait).
  void projectSwitchRefusesPipesAndDevices() {
    for (const char* name : {"fifo.ZVR", "/dev/zero"}) {
      TUiFixture f;
      f.ExpectBoxes();
      const std::string project = name[0] == '/' ? std::string(name) : f.Path(name);
      if (name[0] != '/') QCOMPARE(mkfifo(project.c_str(), 0600), 0);
      alarm(30);
      THydraulicsForm& main = f.StartMain({"/Project:" + project});
      alarm(0);
      QVERIFY(f.Program().ProjectFileName != project);
      QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
      QCOMPARE(f.messages.size(), std::size_t{1});
      QVERIFY2(f.messages[0].text.contains(name[0] == '/' ? "is a device" : "is a pipe"),
               qPrintable(f.messages[0].text));
      QCOMPARE(ReadAll(f.Program().WorkingProjectFile), std::string());
    }
  }

  void projectCommands() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TChannelForm& trap = Trap(main);
    TypeAndTab(trap.Field(0, trap::kFlowRate), "260");
    // Save As writes the project with its header.
    const std::string first = f.Path("first.ZVR");
    f.fileAnswers.push_back(first);
    main.Action("SaveProjectAs")->trigger();
    QVERIFY(ReadAll(first).find("Input.FlowRate=260.0000000") != std::string::npos);
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (first.ZVR)"));
    // New Project: defaults, no project, an empty working copy.
    main.Action("NewProject")->trigger();
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 200.0);
    QCOMPARE(trap.Field(0, trap::kFlowRate)->text(), QStringLiteral("200.00"));
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
    QCOMPARE(ReadAll(f.Program().WorkingProjectFile), std::string());
    main.ChangeForm(TStructureKind::Circular);
    QCOMPARE(main.Structure().Inputs[circ::kFlowRate].Value, 100.0);
    main.ChangeForm(TStructureKind::Trapezoidal);
    // Open Project reads the chosen file into the active window.
    f.fileAnswers.push_back(first);
    main.Action("OpenProject")->trigger();
    QCOMPARE(f.fileRequests.back().Title, std::string("Open Project"));
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 260.0);
    QCOMPARE(trap.Field(0, trap::kFlowRate)->text(), QStringLiteral("260.00"));
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (first.ZVR)"));
    // Save As makes a new project; Save then writes there without asking.
    const std::string fresh = f.Path("fresh.ZVR");
    TypeAndTab(trap.Field(0, trap::kFlowRate), "270");
    f.fileAnswers.push_back(fresh);
    main.Action("SaveProjectAs")->trigger();
    QCOMPARE(f.Program().ProjectFileName, fresh);
    QVERIFY(ReadAll(fresh).find("Input.FlowRate=270.0000000") != std::string::npos);
    const std::size_t dialogs = f.fileRequests.size();
    main.Action("SaveProject")->trigger();
    QCOMPARE(f.fileRequests.size(), dialogs);
    // With the project on disk, closing asks nothing and exit writes the last changes.
    TypeAndTab(trap.Field(0, trap::kFlowRate), "280");
    QVERIFY(f.CloseMain());
    QVERIFY(f.questions.empty());
    QVERIFY(ReadAll(fresh).find("Input.FlowRate=280.0000000") != std::string::npos);
  }

  // A value still being typed when a command that leaves the focus in the field runs
  // (shortcut, tool button, menu) is taken first, so the command does not work on the
  // value the field no longer shows.
  void commandsTakeTheValueBeingTyped_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Compute button, auto-compute off") << "compute";
    QTest::newRow("Ctrl+S") << "save";
    QTest::newRow("Save Project As") << "save as";
    QTest::newRow("structure switch") << "switch";
    QTest::newRow("options dialog") << "options";
    QTest::newRow("closing, AutoSave off") << "close";
  }
  void commandsTakeTheValueBeingTyped() {
    QFETCH(QString, command);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    const std::string project = f.Path("typed.ZVR");
    WriteText(project, "");
    f.fileAnswers.push_back(project);
    main.SaveProjectAsClick();
    main.Session().AutoCompute = command != "compute";
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    flow->selectAll();
    QTest::keyClicks(flow, "345");
    const TStructure& s = main.Structure();
    if (command == "compute") {
      main.Action("ComputeButton")->trigger();
      TStructure expected;
      InitTrapFields(expected);
      expected.Inputs[trap::kFlowRate].Value = 345;
      UpdateInputRanges(expected, TStructureKind::Trapezoidal);
      UpdateChannelPage(expected, TStructureKind::Trapezoidal, 0);
      QCOMPARE(s.Table[1][1], expected.Table[1][1]);
    } else if (command == "save") {
      QTest::keyClick(flow, Qt::Key_S, Qt::ControlModifier);
    } else if (command == "save as") {
      f.fileAnswers.push_back(project);
      main.Action("SaveProjectAs")->trigger();
    } else if (command == "switch") {
      main.StructureAction(TStructureKind::Circular)->trigger();
      QVERIFY(main.StructureAction(TStructureKind::Circular)->isChecked());
      main.SaveProjectClick();
    } else if (command == "options") {
      main.ExecCustomize = [](TCustomizeDlg& dialog) {
        dialog.ThreePlaces()->click();
        return int(QDialog::Accepted);
      };
      main.Customize();
      QCOMPARE(flow->text(), QStringLiteral("345.000"));
      main.SaveProjectClick();
    } else {
      f.Program().AutoSave = false;
      f.answers.push_back(QMessageBox::Save);
      QVERIFY(f.CloseMain());
    }
    if (command != "switch" && command != "close") QCOMPARE(s.Inputs[trap::kFlowRate].Value, 345.0);
    if (command != "compute")
      QVERIFY(ReadAll(project).find("Input.FlowRate=345.0000000") != std::string::npos);
    QVERIFY(f.messages.empty());
  }

  // A text in error is reported as on leaving the field, and the command does not run.
  void commandWithTheTypedTextInErrorDoesNotRun() {
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    flow->selectAll();
    QTest::keyClicks(flow, "0");
    main.Structure().Table[1][1] = -1;
    main.Action("ComputeButton")->trigger();
    QTRY_COMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text,
             QStringLiteral("Flow Rate: 0 cfs is outside the allowed range 0.01 to 100000 cfs. "
                            "Value is not within required range"));
    QCOMPARE(main.Structure().Table[1][1], -1.0);
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 200.0);
    QVERIFY(flow->InError());
    QVERIFY(flow->hasFocus());
    main.StructureAction(TStructureKind::Circular)->trigger();
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
  }

  void chosenFileChecks() {
    TUiFixture f;
    f.ExpectBoxes();
    TFileDialogRequest open;
    open.Title = "Open Project";
    TFileDialogRequest save;
    save.Save = true;
    save.Title = "Save Project As";
    const std::string missing = f.Path("new.ZVR");
    // Open takes existing files only: no offer to create one, a box that says why.
    QVERIFY(!ConfirmChosenFile(nullptr, open, missing));
    QVERIFY(f.questions.empty());
    QCOMPARE(f.messages.back().text, QStringLiteral("new.ZVR\nThis file does not exist."));
    QCOMPARE(ConfirmChosenFile(nullptr, save, missing), std::optional<std::string>(missing));
    QVERIFY(!ConfirmChosenFile(nullptr, save, f.Path("gone/x.ZVR")));
    const std::string locked = f.Path("locked.ZVR");
    WriteText(locked, "");
    fs::permissions(locked, fs::perms::owner_read);
    QVERIFY(!ConfirmChosenFile(nullptr, save, locked));
    QVERIFY(f.messages.back().text.endsWith("This file is read-only."));
  }

  void resetData() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "260");
    main.Action("ResetData")->trigger();
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 200.0);
    QCOMPARE(Trap(main).Field(0, trap::kFlowRate)->text(), QStringLiteral("200.00"));
  }

  void optionsOkWithoutChangesRecomputesOnlyWhenNeeded() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.ExecCustomize = [](TCustomizeDlg&) { return int(QDialog::Accepted); };
    main.Structure().Table[1][1] = -1;
    main.Customize();
    QCOMPARE(main.Structure().Table[1][1], -1.0);
    main.Structure().RecomputeNeeded = true;
    main.Customize();
    QVERIFY(main.Structure().Table[1][1] > 0);
    // Cancel changes nothing.
    main.ExecCustomize = [](TCustomizeDlg& dialog) {
      dialog.MetricButton()->click();
      return int(QDialog::Rejected);
    };
    main.Customize();
    QVERIFY(!f.Program().IsMetric());
  }

  void busyLightNestsAndHoldsTheTimer() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    status.SetBusy(true);
    status.SetBusy(true);
    QVERIFY(!status.TimerActive());
    QCOMPARE(status.ProgressMeter().isVisible(), false);
    status.SetStatusLine("working");
    const QLabel* line = main.findChild<QLabel*>("StatusLine");
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    status.SetBusy(false);
    QVERIFY(status.Busy);
    status.SetBusy(false);
    QVERIFY(!status.Busy);
    QVERIFY(status.TimerActive());
    QVERIFY(line->palette().color(QPalette::WindowText) != QColor(Qt::red));
    status.SetBusy(false);  // more offs than ons
    QCOMPARE(status.BusyCount, 0);
    QVERIFY(!status.Busy);
  }

  void resourcePanel() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    QCOMPARE(status.ResourceDisplay(), int(kDataRange));
    main.Session().RangeText.clear();
    status.ShowResource();
    QCOMPARE(status.ResourceShown(), QString());
    // Entering a field shows its range at once.
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    QCOMPARE(status.ResourceShown(), QStringLiteral("0.01 to 100000"));
    status.ResourceMenu().actions().at(kDateTime)->trigger();
    QVERIFY(status.ResourceShown().contains(QRegularExpression("^[A-Z][a-z]{2}-\\d{1,2}-\\d\\d \\d\\d:\\d\\d:\\d\\d [AP]M$")));
    QCOMPARE(status.TimerInterval(), 45000);
    QVERIFY(status.ResourceMenu().actions().at(kDateTime)->isChecked());
    QVERIFY(!status.ResourceMenu().actions().at(kBaseMemory)->isVisible());
    status.ResourceMenu().actions().at(kMemory)->trigger();
    QVERIFY(status.ResourceShown().startsWith("Memory: "));
    QVERIFY(status.ResourceShown().endsWith(" Kb"));
    for (int display : {int(kSystem), int(kUser), int(kGdi)}) {
      status.ResourceMenu().actions().at(display)->trigger();
      QVERIFY(status.ResourceShown().contains(QRegularExpression(": \\d{1,3}%$")));
    }
  }

  // Entering a field puts its range into the panel at once whatever the panel shows; the
  // next refresh shows the chosen display again.
  void enteringAFieldShowsItsRangeWhateverTheDisplay_data() {
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("afterRefresh");  // how the refreshed text begins
    QTest::newRow("memory") << int(kMemory) << "Memory: ";
    QTest::newRow("system") << int(kSystem) << "System: ";
    QTest::newRow("date and time") << int(kDateTime) << "";
    QTest::newRow("data range") << int(kDataRange) << "0.01 to 100000";
  }
  void enteringAFieldShowsItsRangeWhateverTheDisplay() {
    QFETCH(int, display);
    QFETCH(QString, afterRefresh);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    status.ResourceMenu().actions().at(display)->trigger();
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    QCOMPARE(status.ResourceShown(), QStringLiteral("0.01 to 100000"));
    status.ShowResource();  // the timer's tick
    if (display == kDateTime)
      QVERIFY(status.ResourceShown().contains(QRegularExpression("^[A-Z][a-z]{2}-")));
    else
      QVERIFY(status.ResourceShown().startsWith(afterRefresh));
  }

  // The resource panel's popup, opened by a right click, shows its items' hints.
  void resourcePopupHintsReachTheStatusLine_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("hint");
    QTest::newRow("memory") << int(kMemory) << "Total memory available";
    QTest::newRow("system") << int(kSystem) << "Free system resources";
    QTest::newRow("user") << int(kUser) << "Free user resources";
    QTest::newRow("GDI") << int(kGdi) << "Free GDI resources";
    QTest::newRow("date and time") << int(kDateTime) << "Current date";
    QTest::newRow("data range, no hint") << int(kDataRange) << "";
  }
  void resourcePopupHintsReachTheStatusLine() {
    QFETCH(int, item);
    QFETCH(QString, hint);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QLabel& panel = main.Status().ResourcePanel();
    QMenu& menu = main.Status().ResourceMenu();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), panel.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&panel, &rightClick);
    QTRY_VERIFY(menu.isVisible());
    main.Status().SetStatusLine("before");
    QAction* action = menu.actions().at(item);
    QTest::mouseMove(&menu, menu.actionGeometry(action).center());
    QTRY_COMPARE(menu.activeAction(), action);
    QCOMPARE(main.Status().StatusLine(), hint);
    menu.hide();
    QCOMPARE(main.Status().StatusLine(), QString());
  }

  void hintsReachTheStatusLine() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("NewProject")->showStatusText(&main);
    QCOMPARE(main.Status().StatusLine(), QStringLiteral("Begins a new project"));
    main.Action("SaveButton")->showStatusText(&main);
    QCOMPARE(main.Status().StatusLine(), QStringLiteral("Saves current project file"));
    QCOMPARE(main.Action("SaveButton")->toolTip(), QStringLiteral("Save project"));
    QCOMPARE(main.Action("NewProject")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  }

  // The first start, with no size stored: every input and ten rows of every table of
  // every structure in view, where the screen has room for them; never beyond the screen.
  // (Run on the platform's own screen and on 1024 x 768, 1400 x 900 and 1920 x 1080 ones.)
  void firstStartShowsEveryInputAndTenTableRows() {
    TUiFixture f;
    f.startSize.reset();
    THydraulicsForm& main = f.StartMain();
    const QRect area = main.screen()->availableGeometry();
    const QRect frame = main.frameGeometry();
    QVERIFY(area.contains(frame));
    // A window the screen would have let grow wider has every page's results beside its
    // inputs: they are stacked under them only where the screen is too narrow.
    if (frame.left() - area.left() > 20 && area.right() - frame.right() > 20) {
      for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
        main.ChangeForm(kind);
        auto& form = *static_cast<TStructureWindow*>(main.Form(kind));
        for (int page = 0; page < form.TabSet().count(); ++page) {
          form.TabSet().setCurrentIndex(page);
          QApplication::processEvents();
          const QList<QGroupBox*> groups =
              static_cast<QScrollArea*>(form.ScrollArea(page))
                  ->widget()
                  ->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
          if (groups.size() < 2) continue;  // inputs only
          QVERIFY2(groups[0]->geometry().top() == groups[1]->geometry().top(),
                   qPrintable(form.StructureName() + QStringLiteral(" page %1").arg(page)));
        }
      }
    }
    // What every structure's content asks for, with the menus, tool bar and status bar
    // around it. A screen smaller than that with this machine's fonts: as much of it as a
    // window frame leaves.
    const QList<TStructureKind> kinds{TStructureKind::Trapezoidal, TStructureKind::Circular,
                                      TStructureKind::Box, TStructureKind::Pipe};
    QSize wanted(0, 0);
    for (TStructureKind kind : kinds)
      wanted = wanted.expandedTo(static_cast<TStructureWindow*>(main.Form(kind))->ContentSize());
    wanted += main.size() - main.findChild<QMdiArea*>()->viewport()->size();
    if (main.width() < wanted.width() || main.height() < wanted.height()) {
      QVERIFY(main.height() >= area.height() * 3 / 4);
      QSKIP("a screen too small for every structure's content: the window fits it");
    }
    for (TStructureKind kind : kinds) {
      main.ChangeForm(kind);
      auto& form = *static_cast<TStructureWindow*>(main.Form(kind));
      for (int page = 0; page < form.TabSet().count(); ++page) {
        form.TabSet().setCurrentIndex(page);
        QApplication::processEvents();
        const QString where = form.StructureName() + QStringLiteral(" page %1").arg(page);
        auto* scroll = static_cast<QScrollArea*>(form.ScrollArea(page));
        // The notes under the inputs may scroll (the default culverts' warning), the
        // inputs and results do not.
        const QLabel* notes = form.Notes(page);
        const int notesHeight =
            notes->isVisible() ? notes->height() + scroll->widget()->layout()->spacing() : 0;
        QVERIFY2(scroll->verticalScrollBar()->maximum() <= notesHeight, qPrintable(where));
        QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0, qPrintable(where));
        if (const TResultTable* table = form.Table(page))
          QVERIFY2(table->viewport()->height() >= 10 * table->verticalHeader()->defaultSectionSize(),
                   qPrintable(where));
      }
    }
  }

  // The Structures items, Technical Support and About have hints too.
  void everyMenuItemHasAHint() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    for (QMenu* menu : main.menuBar()->findChildren<QMenu*>())
      for (QAction* item : menu->actions())
        if (!item->isSeparator() && item->isVisible() && item->menu() == nullptr)
          QVERIFY2(!item->statusTip().isEmpty(), qPrintable(item->text()));
    main.Action("TechnicalSupport")->showStatusText(&main);
    QCOMPARE(main.Status().StatusLine(), QStringLiteral("Opens the technical support web page"));
    main.StructureAction(TStructureKind::Circular)->showStatusText(&main);
    QVERIFY(main.Status().StatusLine().startsWith("Circular channel"));
  }

  // F9 and the "Co&mpute" item are the Compute button: one action, so the key works.
  void f9Computes() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QAction* compute = main.Action("ComputeButton");
    QCOMPARE(compute->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(main.OptionsMenu().actions().contains(compute));
    QVERIFY(main.findChild<QToolBar*>("ToolBar")->actions().contains(compute));
    main.Session().AutoCompute = false;
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    TypeAndTab(flow, "345");
    const double before = main.Structure().Table[1][1];
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    QTest::keyClick(flow, Qt::Key_F9);
    QVERIFY(main.Structure().Table[1][1] > before);
    QVERIFY(!main.Structure().RecomputeNeeded);
  }

  // The resource panel shows every display's text whole.
  void resourcePanelFitsItsLongestText() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    QLabel& panel = status.ResourcePanel();
    main.Session().RangeText = "-1000000.000 to 1000000.000";
    for (int display : {int(kMemory), int(kSystem), int(kUser), int(kGdi), int(kDateTime), int(kDataRange)}) {
      status.SetResourceDisplay(display);
      QVERIFY2(panel.fontMetrics().horizontalAdvance(status.ResourceShown()) <= panel.contentsRect().width(),
               qPrintable(status.ResourceShown()));
    }
    status.SetResourceText(QString(60, QLatin1Char('W')));  // wider than any display: grows
    QVERIFY(panel.fontMetrics().horizontalAdvance(status.ResourceShown()) <= panel.contentsRect().width());
  }

  // The range leaves the panel with the field's focus, and on a structure switch.
  void rangeIsClearedWhenTheFieldIsLeft() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_COMPARE(status.ResourceShown(), QStringLiteral("0.01 to 100000"));
    Trap(main).TabSet().setFocus();
    QTRY_VERIFY(Trap(main).TabSet().hasFocus());
    QCOMPARE(status.ResourceShown(), QString());
    status.SetResourceDisplay(kMemory);
    flow->setFocus();
    QTRY_COMPARE(status.ResourceShown(), QStringLiteral("0.01 to 100000"));
    main.ChangeForm(TStructureKind::Circular);
    QVERIFY(status.ResourceShown().startsWith("Memory: "));
    QCOMPARE(main.Session().RangeText, std::string());
  }

  // Compute with the focus still in a typed-in field commits the field and ends its
  // range: the panel's next refresh shows no range.
  void computeFromAFieldEndsItsRangeInThePanel() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TBZStatus& status = main.Status();
    status.SetResourceDisplay(kDataRange);
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_COMPARE(status.ResourceShown(), QStringLiteral("0.01 to 100000"));
    flow->selectAll();
    QTest::keyClicks(flow, "345");
    QTest::keyClick(flow, Qt::Key_F9);
    QCOMPARE(main.Session().RangeText, std::string());
    status.ShowResource();  // the timer's tick
    QCOMPARE(status.ResourceShown(), QString());
  }

  // A key the field refuses says in the main window's status line what the field takes.
  void refusedKeyReachesTheStatusLine() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TEntryField* flow = Trap(main).Field(0, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    QTest::keyClick(flow, Qt::Key_E, Qt::NoModifier);
    QCOMPARE(main.Status().StatusLine(),
             QStringLiteral("Flow Rate takes digits, a sign and a decimal point (. or ,), at most 13 characters"));
  }

  // With 100 increments the columns stay inside the viewport, beside the scroll bar, both
  // when the count changes under fitted columns and when a start fits them at once.
  void manyRowsKeepTheColumnsInsideTheViewport() {
    TUiFixture f;
    const std::string project = f.Path("rows.ZVR");
    {
      THydraulicsForm& main = f.StartMain();
      TChannelForm& trap = Trap(main);
      trap.TabSet().setCurrentIndex(kRatingPage);
      TResultTable& table = trap.RatingTable();
      QTRY_COMPARE(table.AdjustTag, 1);
      TypeAndTab(trap.Field(kRatingPage, trap::kIncrements), "2");  // three rows: no scroll bar whatever the font
      QTRY_VERIFY(!table.verticalScrollBar()->isVisible());
      TypeAndTab(trap.Field(kRatingPage, trap::kIncrements), "100");
      QTRY_VERIFY(table.verticalScrollBar()->isVisible());
      QCOMPARE(table.model()->rowCount(), 101);
      QTRY_COMPARE(table.columnViewportPosition(7) + table.columnWidth(7), 8 * table.columnWidth(0));
      QVERIFY(8 * table.columnWidth(0) <= table.viewport()->width());
      QVERIFY(!table.horizontalScrollBar()->isVisible());
      f.fileAnswers.push_back(project);
      main.SaveProjectAsClick();
      QVERIFY(f.CloseMain());
    }
    THydraulicsForm& main = f.StartMain({"/PROJECT:" + project});
    TResultTable& table = Trap(main).RatingTable();
    QTRY_COMPARE(table.AdjustTag, 1);
    QTRY_VERIFY(table.verticalScrollBar()->isVisible());
    QVERIFY(8 * table.columnWidth(0) <= table.viewport()->width());
    QVERIFY(8 * table.columnWidth(0) > table.viewport()->width() - 8);
    QVERIFY(!table.horizontalScrollBar()->isVisible());
  }

  // After the window grows, the first click fits the columns to it; the next doubles them.
  void fittingAfterTheWindowGrewFitsFirst() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TChannelForm& trap = Trap(main);
    trap.TabSet().setCurrentIndex(kProfilePage);
    TResultTable& table = trap.ProfileTable();
    QTRY_COMPARE(table.AdjustTag, 1);
    const int before = table.columnWidth(0);
    const int height = table.horizontalHeader()->height();
    main.resize(1400, 900);
    QTRY_VERIFY(table.viewport()->width() > 8 * before + 100);
    QTest::mouseClick(&table.AdjustButton(), Qt::LeftButton);
    const int fitted = table.viewport()->width() / 8;
    QCOMPARE(table.columnWidth(0), fitted);
    QCOMPARE(table.horizontalHeader()->height(), height);  // already the fitted heading row
    QTest::mouseClick(&table.AdjustButton(), Qt::LeftButton);
    QCOMPARE(table.columnWidth(0), 2 * fitted);
  }

  // A focused table marks its current cell.
  void focusedTableShowsAMark() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TChannelForm& trap = Trap(main);
    trap.TabSet().setCurrentIndex(kRatingPage);
    TResultTable& table = trap.RatingTable();
    QTRY_COMPARE(table.AdjustTag, 1);
    trap.Field(kRatingPage, trap::kIncrements)->setFocus();
    QTRY_VERIFY(!table.hasFocus());
    const QImage unfocused = table.viewport()->grab().toImage();
    table.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table.hasFocus());
    QVERIFY(table.currentIndex().isValid());
    QVERIFY(table.viewport()->grab().toImage() != unfocused);
  }

  void busyLightClickOpensTheAboutBox() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QString version;
    bool timerStopped = false;
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
      if (about == nullptr) return;
      version = about->findChild<QLabel*>("VersionLabel")->text();
      timerStopped = !main.Status().TimerActive();
      QTest::keyClick(about, Qt::Key_Escape);
    });
    QTest::mouseClick(&main.Status().BusyLight(), Qt::LeftButton);
    QCOMPARE(version, QStringLiteral("Version 2.0.1\nfor\nWindows"));
    QVERIFY(timerStopped);
    QVERIFY(main.Status().TimerActive());
  }

  // The About box closes on Enter and on Escape, with the Close button and with the
  // debug-mode picture in its place.
  void aboutBoxClosesOnEnterAndEscape_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << false << int(Qt::Key_Return);
    QTest::newRow("Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("debug, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("debug, keypad Enter") << true << int(Qt::Key_Enter);
    QTest::newRow("debug, Escape") << true << int(Qt::Key_Escape);
  }
  void aboutBoxClosesOnEnterAndEscape() {
    QFETCH(bool, debug);
    QFETCH(int, key);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain(debug ? std::vector<std::string>{"/DEBUG"}
                                              : std::vector<std::string>{});
    bool shown = false;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      QPointer<QWidget> about = QApplication::activeModalWidget();
      shown = qobject_cast<TAboutBox*>(about.data()) != nullptr;
      if (!shown) return;
      QTest::keyClick(about, Qt::Key(key));
      QTimer::singleShot(0, [&, about] {
        if (about.isNull() || !about->isVisible()) return;
        stayedOpen = true;
        about->close();
      });
    });
    main.Action("About1")->trigger();
    QVERIFY(shown);
    QVERIFY(!stayedOpen);
    QVERIFY(main.Status().TimerActive());
  }

  // Reset Data computes the page; in debug mode the trapezoidal window traces that
  // computation as every other one, the circular window does not.
  void resetDataTracesItsComputation_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("traced");
    QTest::newRow("trapezoidal") << int(TStructureKind::Trapezoidal) << true;
    QTest::newRow("circular") << int(TStructureKind::Circular) << false;
  }
  void resetDataTracesItsComputation() {
    QFETCH(int, kind);
    QFETCH(bool, traced);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain({"/DEBUG"});
    main.ChangeForm(TStructureKind(kind));
    const std::string debugFile =
        (fs::path(main.TempFiles()[TTempFile::DebugFolder]).parent_path() / "Debug").string();
    const std::size_t before = ReadAll(debugFile).size();
    main.Structure().Table[1][1] = -1;
    main.Action("ResetData")->trigger();
    QVERIFY(main.Structure().Table[1][1] > 0);
    QVERIFY(!main.Structure().RecomputeNeeded);
    QCOMPARE(main.Status().StatusLine(), QString());
    QVERIFY(!main.Status().Busy);
    const std::string trace = ReadAll(debugFile).substr(before);
    QCOMPARE(trace.find(" UpdateOutputData:Critical Depth: (") != std::string::npos, traced);
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
  }

  // Activation computes the page read from the working copy through the window's own
  // frame: trace line, status text cleared afterwards, busy light off.
  void activationTracesItsComputation() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain({"/DEBUG"});
    main.ChangeForm(TStructureKind::Circular);
    const std::string debugFile =
        (fs::path(main.TempFiles()[TTempFile::DebugFolder]).parent_path() / "Debug").string();
    const std::size_t before = ReadAll(debugFile).size();
    main.ChangeForm(TStructureKind::Trapezoidal);
    const std::string trace = ReadAll(debugFile).substr(before);
    const std::size_t activate = trace.find("ActivateForm(Trapezoidal)");
    QVERIFY(activate != std::string::npos);
    QVERIFY(trace.find(" UpdateOutputData:", activate) != std::string::npos);
    const std::size_t read = trace.find("ReadProjectData: (", activate);
    QVERIFY(read != std::string::npos);
    QCOMPARE(trace.find("ReadProjectData: (", read + 1), std::string::npos);  // once
    QVERIFY(!main.Structure().RecomputeNeeded);
    QCOMPARE(main.Status().StatusLine(), QString());
    QVERIFY(!main.Status().Busy);
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
  }

  void debugModeKeepsTemporaryFilesAndTraces() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain({"/DEBUG:1"});
    QVERIFY(main.Action("LogOn")->isVisible());
    QVERIFY(!LogSettings().LogEnabled);
    const std::string debugFile =
        (fs::path(main.TempFiles()[TTempFile::DebugFolder]).parent_path() / "Debug").string();
    const std::string working = f.Program().WorkingProjectFile;
    // The About box shows the waiting picture instead of the Close button; a click closes it.
    bool picture = false;
    QTimer::singleShot(0, [&] {
      QWidget* about = QApplication::activeModalWidget();
      if (about == nullptr) return;
      auto* wait = about->findChild<QAbstractButton*>("WaitPicture");
      picture = wait != nullptr && about->findChild<QPushButton*>() == nullptr;
      if (wait != nullptr) wait->click();
      else about->close();
    });
    main.Action("About1")->trigger();
    QVERIFY(picture);
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
    const std::string trace = ReadAll(debugFile);
    QVERIFY(trace.find("ActivateForm(Trapezoidal)") != std::string::npos);
    QVERIFY(trace.find("Trapezoidal Channel:") != std::string::npos);
    QVERIFY(fs::exists(fs::path(working).parent_path()));
    RemoveTempFolder();
  }

  // What one command changed (the name after Save As, units and AutoSave in the options
  // dialog) is what the next command, the close and the settings file at exit see.
  void commandsSeeWhatEarlierCommandsChanged() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TypeAndTab(Trap(main).Field(0, trap::kFlowRate), "260");
    const std::string project = f.Path("design.ZVR");
    f.fileAnswers.push_back(project);
    main.SaveProjectAsClick();
    // Export Table proposes the name after Save As.
    main.Action("ExportTable")->trigger();
    QVERIFY(!f.fileRequests.empty());
    QVERIFY(f.fileRequests.back().FileName.find("design") != std::string::npos);
    // Units switched, AutoSave off: nothing changed, so closing asks nothing.
    main.ExecCustomize = [](TCustomizeDlg& dialog) {
      dialog.AutoSaveBox()->setChecked(false);
      dialog.MetricButton()->setChecked(true);
      return int(QDialog::Accepted);
    };
    main.Customize();
    QVERIFY(f.Program().IsMetric());
    QVERIFY(main.Structure().Units == TUnitSystem::Metric);
    QCOMPARE(main.Structure().DecimalPlaces, f.Program().DecimalPlaces);
    QCOMPARE(main.Session().AutoCompute, f.Program().AutoCompute);
    QVERIFY(f.CloseMain());
    QVERIFY(f.questions.empty());
    const std::string ini = ReadAll(f.Path("config/zvr/zvr.ini"));
    QVERIFY(ini.find("UnitsOfMeasurement=Metric") != std::string::npos);
    QVERIFY(ini.find("AutoSave=0") != std::string::npos);
    QVERIFY(ini.find("ProjectName=" + project) != std::string::npos);
  }
};

ZVR_UI_TEST_MAIN(MainWindowTest)
#include "main_window_ui_test.moc"
