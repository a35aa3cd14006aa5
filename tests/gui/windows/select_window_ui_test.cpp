// The Select buttons in the four structure windows: where the descriptions put them, and
// a pick reaching the record, the fields, the results and the working copy of the project.
#include <QApplication>
#include <QTest>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "support/ui_fixture.h"
#include "windows/coefficient_form.h"
#include "windows/structure_window.h"

using namespace zvr;
using zvr::test::ReadAll;
using zvr::test::TUiFixture;
using K = TStructureKind;

namespace {

TStructureWindow& Window(THydraulicsForm& main, K kind) {
  main.StructureAction(kind)->trigger();
  QApplication::processEvents();
  return *static_cast<TStructureWindow*>(main.Form(kind));
}

}  // namespace

class SelectWindowTest : public QObject {
  Q_OBJECT

  std::function<int(TCoefficientForm&)> answer_;
  int opened_ = 0;

 private slots:
  void init() {
    opened_ = 0;
    CoefficientFormRunner() = [this](TCoefficientForm& form) {
      ++opened_;
      return answer_ ? answer_(form) : int(QDialog::Rejected);
    };
  }
  void cleanup() {
    CoefficientFormRunner() = [](TCoefficientForm& form) { return form.exec(); };
    answer_ = nullptr;
  }

  void everyWindowHasItsSelectButtons_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("tip");
    const QString n = "Manning's N table";
    const char* channelButtons[] = {"ButtonCritN", "ButtonNormN", "ButtonRateN", "ButtonProfN"};
    for (K kind : {K::Trapezoidal, K::Circular})
      for (int page = 0; page < 4; ++page)
        QTest::addRow("%s %d", kind == K::Trapezoidal ? "trapezoidal" : "circular", page)
            << int(kind) << page << int(trap::kManningN) << channelButtons[page] << 105 << n;
    QTest::newRow("pipe chart") << int(K::Pipe) << 0 << pipe::kChart << "ButtonHWChart" << 203
                                << "FHWA chart/scale table";
    QTest::newRow("pipe scale") << int(K::Pipe) << 0 << pipe::kScale << "ButtonHWChart" << 203
                                << "FHWA chart/scale table";
    QTest::newRow("pipe n") << int(K::Pipe) << 0 << pipe::kManningN << "ButtonHWManN" << 105 << n;
    QTest::newRow("pipe loss") << int(K::Pipe) << 0 << pipe::kEntranceLoss << "ButtonHWELoss"
                               << 209 << "Entrance loss table";
    QTest::newRow("box chart") << int(K::Box) << 0 << box::kChart << "ButtonHWChart" << 203
                               << "FHWA chart/scale table";
    QTest::newRow("box scale") << int(K::Box) << 0 << box::kScale << "ButtonHWChart" << 203
                               << "FHWA chart/scale table";
    QTest::newRow("box n") << int(K::Box) << 0 << box::kManningN << "ButtonHWManN" << 105 << n;
    QTest::newRow("box loss") << int(K::Box) << 0 << box::kEntranceLoss << "ButtonHWELoss" << 209
                              << "Entrance loss table";
  }
  void everyWindowHasItsSelectButtons() {
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(int, help);
    QFETCH(QString, tip);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& window = Window(main, K(kind));
    TSelectButton* button = window.SelectButton(page, slot);
    QVERIFY(button != nullptr);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->text(), QStringLiteral("Select"));
    QCOMPARE(button->property("helpContext").toInt(), help);
    QCOMPARE(button->toolTip(), tip);
    QCOMPARE(button->parentWidget(), window.Field(page, slot)->parentWidget());
    // The field highlights its button on entry.
    window.TabSet().setCurrentIndex(page);
    QApplication::processEvents();
    window.Field(page, slot)->setFocus();
    QTRY_VERIFY(window.Field(page, slot)->hasFocus());
    QVERIFY(button->isDefault());
  }

  // The pipe's n from the table: record, field, results and the saved section.
  void aPickReachesTheResultsAndTheProject() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& pipeWindow = Window(main, K::Pipe);
    TStructure& s = main.Structure();
    QCOMPARE(s.Inputs[pipe::kManningN].Value, 0.024);
    const auto outletBefore = s.Table[4];  // "HW Outlet Ctrl", friction through the barrel
    answer_ = [](TCoefficientForm&) { return int(QDialog::Accepted); };  // 0.021 (20% Paved)
    QTest::mouseClick(pipeWindow.SelectButton(0, pipe::kManningN), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(opened_, 1);
    QCOMPARE(s.Inputs[pipe::kManningN].Value, 0.021);
    QCOMPARE(pipeWindow.Field(0, pipe::kManningN)->text(), QStringLiteral("0.0210"));
    QTRY_VERIFY(pipeWindow.Field(0, pipe::kManningN)->hasFocus());
    QVERIFY(!main.Structure().RecomputeNeeded);
    QVERIFY(s.Table[4] != outletBefore);
    Window(main, K::Trapezoidal);  // the pipe's section goes to the working copy
    QVERIFY(ReadAll(f.Program().WorkingProjectFile).find("Input.ManningN=0.0210000") !=
            std::string::npos);
  }

  // Chart 11 with scale 4 in the box window: the scale's bound follows, the project keeps it.
  void theBoxKeepsChart11Scale4() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& boxWindow = Window(main, K::Box);
    answer_ = [](TCoefficientForm& form) {
      form.ChartNumberList().setCurrentIndex(3);
      form.ScaleNumberList().setCurrentIndex(3);
      return int(QDialog::Accepted);
    };
    QTest::mouseClick(boxWindow.SelectButton(0, box::kChart), Qt::LeftButton);
    QApplication::processEvents();
    TStructure& s = main.Structure();
    QCOMPARE(s.Inputs[box::kChart].Value, 11.0);
    QCOMPARE(s.Inputs[box::kScale].Value, 4.0);
    QCOMPARE(boxWindow.Field(0, box::kScale)->UpperLimit(), 4.0);
    QCOMPARE(boxWindow.Field(0, box::kScale)->text(), QStringLiteral("4"));
    QTRY_VERIFY(boxWindow.Field(0, box::kScale)->hasFocus());
    QVERIFY(!main.Structure().RecomputeNeeded);
    Window(main, K::Pipe);  // the box's section goes to the working copy
    const std::string section = ReadAll(f.Program().WorkingProjectFile);
    QVERIFY(section.find("Input.ChartNumber=11.0000000") != std::string::npos);
    QVERIFY(section.find("Input.ScaleNumber=4.0000000") != std::string::npos);
  }

  void enterInTheChannelsUnchangedNField() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& trapWindow = Window(main, K::Trapezoidal);
    trapWindow.TabSet().setCurrentIndex(kNormalPage);
    QApplication::processEvents();
    TEntryField* n = trapWindow.Field(kNormalPage, trap::kManningN);
    n->setFocus();
    QTRY_VERIFY(n->hasFocus());
    // "Excavated or Dredged Channels", "Earth, straight and uniform", "Clean, after weathering".
    answer_ = [](TCoefficientForm& form) {
      form.DescriptionList().setCurrentIndex(1);
      return int(QDialog::Accepted);
    };
    QTest::keyClick(n, Qt::Key_Return);
    QCOMPARE(opened_, 1);
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, 0.022);
    QTRY_VERIFY(n->hasFocus());
    // Leaving the field takes the pick like a typed value and recomputes.
    QTest::keyClick(n, Qt::Key_Tab);
    QVERIFY(!main.Structure().RecomputeNeeded);
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, 0.022);
    // After a digit Enter moves on and the table stays shut.
    n->setFocus();
    QTRY_VERIFY(n->hasFocus());
    n->selectAll();
    QTest::keyClicks(n, "0.03");
    QTest::keyClick(n, Qt::Key_Return);
    QTRY_VERIFY(!n->hasFocus());
    QCOMPARE(opened_, 1);
    QCOMPARE(main.Structure().Inputs[trap::kManningN].Value, 0.03);
  }
};

ZVR_UI_TEST_MAIN(SelectWindowTest)
#include "select_window_ui_test.moc"
