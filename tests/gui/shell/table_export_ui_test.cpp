// Results out to a spreadsheet: Copy Table puts the page on the clipboard as the window
// shows it, Export Table writes the CSV that zvr-cli writes for the saved project.
#include <QClipboard>
#include <QGuiApplication>
#include <sys/wait.h>

#include "channels/channel_fields.h"
#include "foundation/input_slots.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"

namespace zvr::test {

class TableExportTest : public QObject {
  Q_OBJECT

 private slots:
  void copiedTableIsWhatTheWindowShows() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    trap.TabSet().setCurrentIndex(kRatingPage);
    QApplication::processEvents();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    const QAbstractItemModel& shown = *trap.RatingTable().model();
    QCOMPARE(lines.size(), shown.rowCount() + 1);
    const QStringList headings = lines[0].split('\t');
    QCOMPARE(headings.size(), shown.columnCount());
    for (int c = 0; c < shown.columnCount(); ++c)
      QCOMPARE(headings[c], trap.RatingTable().Model().Heading(c + 1));
    for (int r = 0; r < shown.rowCount(); ++r) {
      const QStringList cells = lines[r + 1].split('\t');
      QCOMPARE(cells.size(), shown.columnCount());
      for (int c = 0; c < shown.columnCount(); ++c)  // the same figures, without "," groups
        QCOMPARE(cells[c], shown.index(r, c).data().toString().remove(','));
    }
  }

  void exportedTableIsZvrClisTable_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("structure");
    QTest::newRow("circular") << int(TStructureKind::Circular) << "circular";
    QTest::newRow("pipe") << int(TStructureKind::Pipe) << "pipe";
  }
  void exportedTableIsZvrClisTable() {
    QFETCH(int, kind);
    QFETCH(QString, structure);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    Window(main, static_cast<TStructureKind>(kind));
    const std::string project = f.Path("exported project.ZVR");
    f.answers.push_back(QMessageBox::Yes);
    f.fileAnswers.push_back(project);
    main.Action("SaveProjectAs")->trigger();
    QVERIFY(std::filesystem::exists(project));
    const std::string csv = f.Path("table.csv");
    f.fileAnswers.push_back(csv);
    main.Action("ExportTable")->trigger();
    QCOMPARE(f.fileRequests.back().Title, std::string("Export Table"));
    const std::string cli = f.Path("cli.csv");
    const std::string command = std::string(ZVR_CLI) + " table '" + project + "' -s " +
                                structure.toStdString() + " -o '" + cli + "'";
    QCOMPARE(WEXITSTATUS(std::system(command.c_str())), 0);
    QVERIFY(!ReadAll(cli).empty());
    QCOMPARE(ReadAll(csv), ReadAll(cli));
  }

  void nothingIsExportedWhileAValueIsInError() {
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    TEntryField* flow = trap.Field(trap.CurrentPage(), trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    flow->selectAll();
    QTest::keyClicks(flow, "0");  // below the field's lower bound
    const std::size_t asked = f.fileRequests.size();
    main.Action("ExportTable")->trigger();
    QCOMPARE(f.fileRequests.size(), asked);
    QTRY_VERIFY(!f.messages.empty());  // the field's range error
  }
};

}  // namespace zvr::test

ZVR_UI_TEST_MAIN(zvr::test::TableExportTest)
#include "table_export_ui_test.moc"
