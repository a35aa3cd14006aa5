// A project handed to the program as a bare path, as a file manager does on a double
// click: it opens like "/PROJECT:", and every other argument keeps its old meaning.
#include <filesystem>

#include "foundation/command_line.h"
#include "foundation/log.h"
#include "support/ui_fixture.h"

namespace zvr::test {

class ProjectArgumentTest : public QObject {
  Q_OBJECT

  // A copy of an example under a name with blanks and non-ASCII letters.
  static std::string CopyExample(const TUiFixture& f, const std::string& name) {
    const std::string path = f.Path(name);
    std::filesystem::copy_file(ZVR_EXAMPLES "/trapezoidal-roadside-ditch.ZVR", path);
    return path;
  }

 private slots:
  void bareProjectPathIsTheProject_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("upper case") << QStringLiteral("Straßen graben.ZVR");
    QTest::newRow("lower case") << QStringLiteral("Fossé de route.zvr");
  }
  void bareProjectPathIsTheProject() {
    QFETCH(QString, name);
    TUiFixture f;
    const std::string path = CopyExample(f, name.toStdString());
    QVERIFY(path.front() == '/');
    const TCommandLine line = ParseCommandLine({"/DEBUG:2", path});
    QCOMPARE(line.ProjectSwitchValue, path);
    QVERIFY(LogSettings().DebugEnabled);
    QCOMPARE(LogSettings().DebugLevel, 2);
  }

  void otherArgumentsAreSwitches() {
    TUiFixture f;
    const std::string project = CopyExample(f, "a b.ZVR");
    // A missing file and a file of another type are not projects.
    QCOMPARE(ParseCommandLine({f.Path("missing.ZVR")}).ProjectSwitchValue, std::string());
    const std::string text = f.Path("notes.txt");
    std::filesystem::copy_file(project, text);
    QCOMPARE(ParseCommandLine({text}).ProjectSwitchValue, std::string());
    // A folder named like a project is not one either.
    std::filesystem::create_directory(f.Path("folder.ZVR"));
    QCOMPARE(ParseCommandLine({f.Path("folder.ZVR")}).ProjectSwitchValue, std::string());
    // The switch keeps working, in the case typed.
    QCOMPARE(ParseCommandLine({"/project:" + project}).ProjectSwitchValue, project);
  }

  void programOpensTheBareProject() {
    TUiFixture f;
    const std::string path = CopyExample(f, "Fossé de route.ZVR");
    f.StartMain({path});
    QCOMPARE(f.Program().ProjectFileName, path);
    QVERIFY(f.messages.empty());
  }
};

}  // namespace zvr::test

ZVR_UI_TEST_MAIN(zvr::test::ProjectArgumentTest)
#include "project_argument_ui_test.moc"
