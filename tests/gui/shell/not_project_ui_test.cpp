// Files that are not projects (binary data, UTF-16 text, text with no INI line) reach the
// program by File > Open, the command line, a double click and the settings' last project:
// each is refused in a box that names it, and none is ever written to.
#include <filesystem>
#include <fstream>

#include "foundation/input_slots.h"
#include "support/not_project.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"

namespace zvr::test {

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

QString Text(std::string_view text) { return QString::fromStdString(std::string(text)); }

// A trapezoidal section of the defaults but for n = 0.03, as the program writes it.
constexpr const char* kSection =
    "[Trapezoidal]\r\nInput.ManningN=0.0300000\r\nInput.LeftSideSlope=3.0000000\r\n"
    "Input.RightSideSlope=3.0000000\r\nInput.BottomWidth=6.0000000\r\n"
    "Input.FlowRate=200.0000000\r\nInput.BottomSlope=0.0005000\r\n"
    "Input.FlowLineElevation=600.0000000\r\nInput.WaterSurfaceElevation=605.0000000\r\n"
    "Input.StartingStation=0.0000000\r\nInput.NumberOfXSection=10.0000000\r\n"
    "Input.ChannelLength=100.0000000\r\nInput.StartingFlowDepth=0.1000000\r\n"
    "Input.NumberOfIncrements=10.0000000\r\nInput.IncrementalHead=0.1000000\r\n"
    "Computation.Method=0\r\nOptions.UnitsOfMeasurement=English\r\n";

}  // namespace

class NotProjectTest : public QObject {
  Q_OBJECT

  static void addFileRows() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString nul = Text(kNulBytesReason);
    QTest::newRow("random bytes") << QByteArray("\x8f[\x00=\xa7\r\n\xff k=v\x01", 13) << nul;
    const std::string utf16 = Utf16(kSection, true);
    QTest::newRow("UTF-16") << QByteArray(utf16.data(), static_cast<int>(utf16.size())) << nul;
    QTest::newRow("text") << QByteArray("Culvert under Route 9: ask the county.\n")
                          << Text(kNoIniLineReason);
  }

  // The refusal's box: the file named, what it is not, and why.
  static void verifyRefused(const TUiFixture& f, const std::string& path, const QString& reason) {
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].kind, TBoxKind::Error);
    QCOMPARE(f.messages[0].text, QStringLiteral("Read Project File:\"%1\" is not a project file: %2")
                                     .arg(QString::fromStdString(path), reason));
  }

 private slots:
  // File > Open: the box, and the project that was open stays, values and name; at exit
  // with AutoSave on that project is saved and the refused file is as it was.
  void openRefusesIt_data() { addFileRows(); }
  void openRefusesIt() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TUiFixture f;
    f.ExpectBoxes();
    const std::string good = f.Path("good.ZVR"), bad = f.Path("bad.ZVR");
    WriteBytes(bad, bytes.toStdString());
    THydraulicsForm& main = f.StartMain();
    TypeAndTab(ChannelWindow(main, TStructureKind::Trapezoidal).Field(0, trap::kFlowRate), "260");
    f.fileAnswers.push_back(good);
    main.SaveProjectAsClick();
    // Unsaved work: the question first, then the refusal, and the work is still there.
    TypeAndTab(ChannelWindow(main, TStructureKind::Trapezoidal).Field(0, trap::kFlowRate), "270");
    f.answers.push_back(QMessageBox::Discard);
    f.fileAnswers.push_back(bad);
    main.Action("OpenProject")->trigger();
    QCOMPARE(f.questions, std::vector<QString>{"Save changes to good.ZVR?"});
    verifyRefused(f, bad, reason);
    QCOMPARE(f.Program().ProjectFileName, good);
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (good.ZVR)"));
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 270.0);
    QVERIFY(f.Program().AutoSave);
    QVERIFY(f.CloseMain());
    QCOMPARE(ReadAll(bad), bytes.toStdString());
    QVERIFY(ReadAll(good).find("Input.FlowRate=270.0000000") != std::string::npos);
  }

  // "/PROJECT:", a double-clicked file and the last project of the settings file: the
  // box at start-up, and the program starts with no project, as when no file is given.
  void startUpRefusesIt_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString nul = Text(kNulBytesReason);
    const QString text = Text(kNoIniLineReason);
    const std::string utf16 = Utf16(kSection, false);
    const QByteArray utf16Bytes(utf16.data(), static_cast<int>(utf16.size()));
    for (const char* how : {"switch", "double click", "settings"}) {
      QTest::addRow("%s, random bytes", how) << how << QByteArray("\x00\x01=\x02[x]", 7) << nul;
      QTest::addRow("%s, UTF-16", how) << how << utf16Bytes << nul;
      QTest::addRow("%s, text", how) << how << QByteArray("zvr project notes\r\n") << text;
    }
  }
  void startUpRefusesIt() {
    QFETCH(QString, how);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TUiFixture f;
    f.ExpectBoxes();
    const std::string bad = f.Path("bad.ZVR"), last = f.Path("last.ZVR");
    WriteBytes(bad, bytes.toStdString());
    // The settings name another project, which a refused argument does not bring back.
    WriteBytes(last, kSection);
    const std::string named = how == "settings" ? bad : last;
    WriteBytes(f.Path("zvr.ini"),
               "[Program]\r\nVersion=2.0.1\r\n[Project]\r\nProjectName=" + named + "\r\n");
    std::vector<std::string> args;
    if (how == "switch") args = {"/PROJECT:" + bad};
    if (how == "double click") args = {bad};
    THydraulicsForm& main = f.StartMain(args);
    verifyRefused(f, bad, reason);
    QVERIFY(f.Program().ProjectFileName.find('*') != std::string::npos);
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
    // The defaults, not last.ZVR's 0.03.
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, 0.04);
    QCOMPARE(ReadAll(f.Program().WorkingProjectFile), std::string());

    // AutoSave is on: closing asks for a project file to create; No writes none.
    QVERIFY(f.Program().AutoSave);
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
    QCOMPARE(f.questions.size(), std::size_t(1));
    QVERIFY(f.questions[0].startsWith("Project file does not exist."));
    QCOMPARE(ReadAll(bad), bytes.toStdString());
    QCOMPARE(ReadAll(last), std::string(kSection));

    // The settings no longer name the file: the next start opens no project and says nothing.
    QVERIFY(ReadAll(f.Path("zvr.ini")).find("ProjectName=" + bad) == std::string::npos);
    f.messages.clear();
    f.questions.clear();
    StartAndClose(f);
    QCOMPARE(ReadAll(bad), bytes.toStdString());
  }

  // An empty file is a new project, and a project with comments, blank lines and CR LF is
  // one: both open without a word and are the project that exit saves.
  void projectTextsOpen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("manningN");  // as read from the file
    QTest::newRow("empty") << QByteArray() << 0.04;
    QTest::newRow("blank lines") << QByteArray(" \r\n\t\r\n") << 0.04;
    QTest::newRow("comments, CR LF")
        << (QByteArray("; a ditch\r\n\r\n; n from the county\r\n") + kSection) << 0.03;
  }
  void projectTextsOpen() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, manningN);
    TUiFixture f;
    const std::string project = f.Path("p.ZVR");
    WriteBytes(project, bytes.toStdString());
    THydraulicsForm& main = f.StartMain({"/PROJECT:" + project});
    QCOMPARE(f.Program().ProjectFileName, project);
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS (p.ZVR)"));
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, manningN);
    TypeAndTab(ChannelWindow(main, TStructureKind::Trapezoidal).Field(0, trap::kFlowRate), "280");
    QVERIFY(f.CloseMain());
    QVERIFY(f.questions.empty());
    const std::string saved = ReadAll(project);
    QVERIFY(saved.find("Input.FlowRate=280.0000000") != std::string::npos);
    // What the file held stays, comments too.
    if (bytes.contains(';')) QVERIFY(saved.find("; a ditch\r\n\r\n; n from the county\r\n") != std::string::npos);
  }

 private:
  // A start with the settings as the last run left them, closed at once.
  static void StartAndClose(TUiFixture& f) {
    THydraulicsForm& main = f.StartMain();
    QVERIFY(f.messages.empty());
    QCOMPARE(main.windowTitle(), QStringLiteral("BRAVENTOR HYDRAULICS"));
    f.answers.push_back(QMessageBox::No);
    QVERIFY(f.CloseMain());
  }
};

}  // namespace zvr::test

ZVR_UI_TEST_MAIN(zvr::test::NotProjectTest)
#include "not_project_ui_test.moc"
