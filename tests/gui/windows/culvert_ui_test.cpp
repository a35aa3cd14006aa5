// The culvert windows driven as a person drives them: keys, Tab, the Structures menu,
// the Compute command; asserting on the record, the performance table and the working
// copy. Slots are named as the culverts' description names them.
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "culverts/culvert_fields.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "foundation/log.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "shell/customize_dialog.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"

using namespace zvr;
using zvr::test::Culvert;
using zvr::test::ReadAll;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;

namespace {


TEntryField* FieldOf(TCulvertForm& form, int slot) { return form.Field(kCulvertPage, slot); }

void SetOptions(THydraulicsForm& main, bool metric, bool autoCompute) {
  main.ExecCustomize = [=](TCustomizeDlg& dialog) {
    (metric ? dialog.MetricButton() : dialog.English())->click();
    dialog.AutoComputeBox()->setChecked(autoCompute);
    return int(QDialog::Accepted);
  };
  main.Customize();
}

// The main window's services, recording the status-line texts a window shows.
struct TRecordingHost {
  QStringList lines;
  bool cancel = false;
  TProgramSettings program;  // what the main window would give
  TWindowHost Host() {
    TWindowHost h;
    h.Program = &program;
    h.CancelRequested = &cancel;
    h.SetBusy = [](bool) {};
    h.SetStatusLine = [this](const QString& text) { lines << text; };
    h.EnableMainMenus = [](bool) {};
    h.SetTitlePanel = [](const QString&) {};
    h.ShowDataRange = [] {};
    return h;
  }
};

QString Heading(TCulvertForm& form, int column) {
  return form.PerformanceTable().Model().Heading(column);
}

}  // namespace

class CulvertWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each culvert: its title, fields, table rows and headings, and the same figures as the
  // performance curve computed apart on a record of its own.
  void activationShowsTheComputedCurve_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("countSlot");
    QTest::newRow("pipe") << int(TStructureKind::Pipe)
                          << " Pipe Culvert - Culvert Performance Curve " << pipe::kIncrements;
    QTest::newRow("box") << int(TStructureKind::Box) << " Box Culvert - Culvert Performance Curve "
                         << box::kIncrements;
  }
  void activationShowsTheComputedCurve() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, countSlot);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    const auto k = TStructureKind(kind);
    TCulvertForm& form = Culvert(main, k);
    QVERIFY(main.StructureAction(k)->isChecked());
    QVERIFY(form.isEnabled());
    QCOMPARE(main.TitlePanel(), title);
    QCOMPARE(form.TabSet().count(), 2);
    QCOMPARE(form.TabSet().tabText(0), QStringLiteral("Culvert Performance Curve"));
    QCOMPARE(form.TabSet().tabText(1), QStringLiteral("Design Check"));
    QCOMPARE(form.PerformanceTable().model()->rowCount(), 11);  // default count 10
    QCOMPARE(Heading(form, 1), QStringLiteral("Flow Rate (cfs)"));
    QCOMPARE(Heading(form, 8), QStringLiteral("Outlet Vel. (fps)"));
    QCOMPARE(FieldOf(form, countSlot)->toolTip(), QString());  // the count shows no hint
    QCOMPARE(FieldOf(form, countSlot)->text(), QStringLiteral("10"));

    TStructure expected;
    InitStructureFields(expected, k);
    UpdateCulvertPage(expected, k, true);
    const TStructure& s = main.Structure();
    for (int c = 1; c <= kTableColumns; ++c)
      for (int r = 1; r <= 11; ++r)
        QCOMPARE(s.Table[c][r], expected.Table[c][r]);
    const QModelIndex cell = form.PerformanceTable().model()->index(10, 2);
    QCOMPARE(cell.data().toString(), QString::fromStdString(FormatNumber(expected.Table[3][11], 2)));
    QVERIFY(!main.Structure().RecomputeNeeded);
    QVERIFY(!main.Status().Busy);
  }

  void pipeFieldTextsAndRules() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind::Pipe);
    TEntryField* scale = FieldOf(form, pipe::kScale);
    QCOMPARE(FieldOf(form, pipe::kDiameter)->objectName(), QStringLiteral("OvcSFHWDiam"));
    QCOMPARE(FieldOf(form, pipe::kDiameter)->toolTip(), QStringLiteral("Culvert diameter"));
    QCOMPARE(scale->maxLength(), 2);
    QCOMPARE(scale->toolTip(),
             QStringLiteral("FHWA scale number on the current chart (type of culvert entrance)"));
    QCOMPARE(form.UnitLabel(kCulvertPage, pipe::kLength)->text(), QStringLiteral("ft"));
    // Chart 3 has two scales: a scale of 3 is lowered and the field's limit follows.
    TypeAndTab(scale, "3");
    QCOMPARE(main.Structure().Inputs[pipe::kScale].Value, 3.0);
    TypeAndTab(FieldOf(form, pipe::kChart), "3");
    QCOMPARE(main.Structure().Inputs[pipe::kScale].Value, 2.0);
    QCOMPARE(scale->text(), QStringLiteral("2"));
    QCOMPARE(scale->UpperLimit(), 2.0);
    TypeAndTab(FieldOf(form, pipe::kChart), "1");
    QCOMPARE(scale->UpperLimit(), 3.0);
    // A downstream invert of 100 raises an upstream invert of 99 to 100.01.
    TypeAndTab(FieldOf(form, pipe::kUpstreamInvert), "99");
    TypeAndTab(FieldOf(form, pipe::kDownstreamInvert), "100");
    QCOMPARE(main.Structure().Inputs[pipe::kUpstreamInvert].Value, 100.01);
    QCOMPARE(FieldOf(form, pipe::kUpstreamInvert)->text(), QStringLiteral("100.01"));
    QCOMPARE(FieldOf(form, pipe::kUpstreamInvert)->LowerLimit(), 100.01);
    // The increments count accepts a real and sets the rows from its whole part; 0 gives one.
    TypeAndTab(FieldOf(form, pipe::kIncrements), "0");
    QCOMPARE(form.PerformanceTable().model()->rowCount(), 1);
    TypeAndTab(FieldOf(form, pipe::kIncrements), "99");
    QCOMPARE(form.PerformanceTable().model()->rowCount(), 100);
  }

  // A project read from a file: the scale field shows the limit its chart derives, for
  // both culverts, and a scale above it is lowered, which one message says when the
  // section is read. The section written back holds the value used: read again, it
  // changes nothing and says nothing.
  void readingDerivesTheScaleLimit() {
    TUiFixture f;
    f.ExpectBoxes();
    const std::string project = f.Path("charts.ZVR");
    std::ofstream(project, std::ios::binary)
        << "[PipeCulvert]\r\nInput.Diameter=3\r\nInput.ChartNumber=3\r\nInput.ScaleNumber=3\r\n"
           "Input.ManningN=0.024\r\nInput.EntranceLossCoefficient=0.5\r\nInput.Length=200\r\n"
           "Input.DownStreamElevation=0\r\nInput.UpStreamElevation=10\r\n"
           "Input.StartingFlowRate=1\r\nInput.IncrementalFlowRate=10\r\n"
           "Input.FlowRateNumberOfIncrements=10\r\nInput.StartingTailWater=0\r\n"
           "Input.IncrementalTailWater=1\r\n"
           "[BoxCulvert]\r\nInput.Span=7\r\nInput.Rise=7\r\nInput.ChartNumber=9\r\n"
           "Input.ScaleNumber=3\r\nInput.ManningN=0.012\r\nInput.EntranceLossCoefficient=0.5\r\n"
           "Input.Length=200\r\nInput.DownStreamElevation=0\r\nInput.UpStreamElevation=10\r\n"
           "Input.StartingFlowRate=1\r\nInput.IncrementalFlowRate=10\r\n"
           "Input.FlowRateNumberOfIncrements=10\r\nInput.StartingTailWater=0\r\n"
           "Input.IncrementalTailWater=1\r\n";
    THydraulicsForm& main = f.StartMain({"/Project:" + project});
    TCulvertForm& pipeForm = Culvert(main, TStructureKind::Pipe);
    QCOMPARE(main.Structure().Inputs[pipe::kChart].Value, 3.0);
    QCOMPARE(FieldOf(pipeForm, pipe::kScale)->UpperLimit(), 2.0);
    QCOMPARE(main.Structure().Inputs[pipe::kScale].Value, 2.0);
    QCOMPARE(FieldOf(pipeForm, pipe::kScale)->text(), QStringLiteral("2"));
    const QString said = QStringLiteral("Values outside their ranges were changed on reading:\n"
                                        "project file \"%1\", section [%2], key "
                                        "\"Input.ScaleNumber\": stored value 3, value used 2");
    // One message per section read, whichever culvert the start showed first.
    const auto count = [&](const char* section) {
      const QString text = said.arg(QString::fromStdString(project), section);
      return std::count_if(f.messages.begin(), f.messages.end(), [&](const auto& m) {
        return m.kind == TBoxKind::Warning && m.text == text;
      });
    };
    QCOMPARE(count("PipeCulvert"), 1);
    TCulvertForm& boxForm = Culvert(main, TStructureKind::Box);
    QCOMPARE(main.Structure().Inputs[box::kChart].Value, 9.0);
    QCOMPARE(FieldOf(boxForm, box::kScale)->UpperLimit(), 2.0);
    QCOMPARE(main.Structure().Inputs[box::kScale].Value, 2.0);
    QCOMPARE(count("BoxCulvert"), 1);
    QCOMPARE(f.messages.size(), std::size_t(2));
    Culvert(main, TStructureKind::Pipe);
    Culvert(main, TStructureKind::Box);
    QCOMPARE(main.Structure().Inputs[box::kScale].Value, 2.0);
    QCOMPARE(f.messages.size(), std::size_t(2));
  }

  // Chart 9 lowers a scale of 3 to 2; chart 11 allows 4; chart 12 lowers 4 to 3.
  void boxChartDecidesTheScale() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind::Box);
    TEntryField* scale = FieldOf(form, box::kScale);
    TEntryField* chart = FieldOf(form, box::kChart);
    const double& value = main.Structure().Inputs[box::kScale].Value;
    TypeAndTab(scale, "3");
    TypeAndTab(chart, "9");
    QCOMPARE(value, 2.0);
    QCOMPARE(scale->text(), QStringLiteral("2"));
    TypeAndTab(chart, "11");
    QCOMPARE(scale->UpperLimit(), 4.0);
    QCOMPARE(value, 2.0);
    TypeAndTab(scale, "4");
    QCOMPARE(value, 4.0);
    TypeAndTab(chart, "12");
    QCOMPARE(value, 3.0);
    QCOMPARE(scale->text(), QStringLiteral("3"));
    // The box's upstream invert follows the downstream invert too.
    TypeAndTab(FieldOf(form, box::kDownstreamInvert), "20");
    QCOMPARE(main.Structure().Inputs[box::kUpstreamInvert].Value, 20.01);
  }

  // With AutoCompute off a field change only marks; the tab click computes nothing; the
  // Compute command and entering the table do.
  void autoComputeOffOnlyMarks() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind::Pipe);
    SetOptions(main, false, false);
    TStructure& s = main.Structure();
    const double inlet = s.Table[3][1];
    TypeAndTab(FieldOf(form, pipe::kStartFlow), "50");
    QVERIFY(main.Structure().RecomputeNeeded);
    QCOMPARE(s.Table[3][1], inlet);
    QTest::mouseClick(&form.TabSet(), Qt::LeftButton, {}, form.TabSet().tabRect(0).center());
    QVERIFY(main.Structure().RecomputeNeeded);
    QCOMPARE(s.Table[3][1], inlet);
    main.Action("ComputeButton")->trigger();
    QVERIFY(!main.Structure().RecomputeNeeded);
    QVERIFY(s.Table[3][1] > inlet);
    TypeAndTab(FieldOf(form, pipe::kStartFlow), "1");
    QVERIFY(main.Structure().RecomputeNeeded);
    form.PerformanceTable().setFocus();
    QTRY_VERIFY(!main.Structure().RecomputeNeeded);
    QCOMPARE(s.Table[3][1], inlet);
  }

  void siHeadings() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind::Box);
    SetOptions(main, true, true);
    QCOMPARE(Heading(form, 1), QStringLiteral("Flow Rate (cu m/s)"));
    QCOMPARE(Heading(form, 8), QStringLiteral("Outlet Vel. (m/s)"));
    QCOMPARE(form.UnitLabel(kCulvertPage, box::kSpan)->text(), QStringLiteral("m"));
    QCOMPARE(main.Structure().Inputs[box::kSpan].Value, 7.0 * 0.3048);
  }

  // Switching among all four structures keeps each one's values; the culvert sections
  // are written on the way out, as the channels' are.
  void switchingAmongAllFourKeepsTheValues() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto* trap = static_cast<TChannelForm*>(main.Form(TStructureKind::Trapezoidal));
    TypeAndTab(trap->Field(0, trap::kFlowRate), "321");
    TypeAndTab(FieldOf(Culvert(main, TStructureKind::Pipe), pipe::kDiameter), "4.5");
    TypeAndTab(FieldOf(Culvert(main, TStructureKind::Box), box::kRise), "5");
    main.ChangeForm(TStructureKind::Circular);
    auto* circ = static_cast<TChannelForm*>(main.Form(TStructureKind::Circular));
    TypeAndTab(circ->Field(0, circ::kFlowRate), "77");
    main.ChangeForm(TStructureKind::Pipe);
    QCOMPARE(main.Structure().Inputs[pipe::kDiameter].Value, 4.5);
    main.ChangeForm(TStructureKind::Box);
    QCOMPARE(main.Structure().Inputs[box::kRise].Value, 5.0);
    main.ChangeForm(TStructureKind::Trapezoidal);
    QCOMPARE(main.Structure().Inputs[trap::kFlowRate].Value, 321.0);
    main.ChangeForm(TStructureKind::Circular);
    QCOMPARE(main.Structure().Inputs[circ::kFlowRate].Value, 77.0);
    const std::string copy = ReadAll(f.Program().WorkingProjectFile);
    QVERIFY(copy.find("[PipeCulvert]") != std::string::npos);
    QVERIFY(copy.find("Input.Diameter=4.5000000") != std::string::npos);
    QVERIFY(copy.find("Input.Rise=5.0000000") != std::string::npos);
    // At most one item checked, the current one; the four windows exist.
    int checked = 0;
    for (TStructureKind k : {TStructureKind::Trapezoidal, TStructureKind::Circular,
                             TStructureKind::Box, TStructureKind::Pipe}) {
      QVERIFY(main.Form(k) != nullptr);
      checked += main.StructureAction(k)->isChecked() ? 1 : 0;
    }
    QCOMPARE(checked, 1);
  }

  // The structure windows are created pipe, box, trapezoidal, circular.
  void creationOrderAndMenu() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    QStringList frames;
    auto* area = main.findChild<QMdiArea*>();
    QVERIFY(area != nullptr);
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
      frames << sub->objectName();
    QCOMPARE(frames, QStringList({"MDIPipeFormFrame", "MDIBoxFormFrame", "MDITrapFormFrame",
                                  "MDICircFormFrame"}));
    QStringList items;
    for (QAction* action : main.StructuresMenu().actions()) items << action->text();
    QCOMPARE(items, QStringList({"&Trapezoidal Channel", "&Circular Channel", "&Box Culvert",
                                 "&Pipe Culvert"}));
  }

  // Ending with AutoSave off leaves the culvert section as the last deactivation wrote it;
  // with AutoSave on the current culvert writes its section.
  void endingWritesTheCulvertOnlyWithAutoSave_data() {
    QTest::addColumn<bool>("autoSave");
    QTest::newRow("AutoSave off") << false;
    QTest::newRow("AutoSave on") << true;
  }
  void endingWritesTheCulvertOnlyWithAutoSave() {
    QFETCH(bool, autoSave);
    TUiFixture f;
    // In debug mode at level 1 the temporary files outlive the program.
    THydraulicsForm& main = f.StartMain({"/DEBUG:1"});
    TCulvertForm& form = Culvert(main, TStructureKind::Pipe);
    TypeAndTab(FieldOf(form, pipe::kLength), "150");
    main.ChangeForm(TStructureKind::Trapezoidal);
    main.ChangeForm(TStructureKind::Pipe);
    TypeAndTab(FieldOf(form, pipe::kLength), "175");
    f.Program().AutoSave = autoSave;
    const std::filesystem::path working = f.Program().WorkingProjectFile;
    f.main.reset();  // the program's end, after the close was accepted
    const std::string copy = ReadAll(working.string());
    if (autoSave) {
      QVERIFY(copy.find("Input.Length=175.0000000") != std::string::npos);
    } else {
      QVERIFY(copy.find("Input.Length=150.0000000") != std::string::npos);
      QVERIFY(copy.find("Input.Length=175") == std::string::npos);
    }
  }

  void startsOnTheSavedCulvert() {
    TUiFixture f;
    {
      THydraulicsForm& main = f.StartMain();
      main.ChangeForm(TStructureKind::Box);
      f.answers.push_back(QMessageBox::No);  // no project file
      QVERIFY(f.CloseMain());
    }
    THydraulicsForm& main = f.StartMain();
    QVERIFY(main.StructureAction(TStructureKind::Box)->isChecked());
    QCOMPARE(main.TitlePanel(), QStringLiteral(" Box Culvert - Culvert Performance Curve "));
  }

  // The culvert's trace lines in debug mode; Esc reaching the window asks a long loop to stop.
  void traceLinesAndEscape() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain({"/DEBUG"});
    const std::string debugFile =
        (std::filesystem::path(main.TempFiles()[TTempFile::DebugFolder]).parent_path() / "Debug")
            .string();
    TCulvertForm& form = Culvert(main, TStructureKind::Box);
    const std::string trace = ReadAll(debugFile);
    QVERIFY(trace.find("FormCreate") != std::string::npos);
    QVERIFY(trace.find("ActivateForm(Box)") != std::string::npos);
    QVERIFY(trace.find("Box Culvert:") != std::string::npos);
    // The multiple-document area activating the window, once per switch.
    QVERIFY(trace.find("Box form is activated!!!: (") != std::string::npos);
    main.Session().CancelRequested = false;
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(main.Session().CancelRequested);
    Culvert(main, TStructureKind::Pipe);
    const std::string pipeTrace = ReadAll(debugFile);
    const std::size_t activated = pipeTrace.find("Pipe form is activated!!!: (");
    QVERIFY(activated != std::string::npos);
    QVERIFY(pipeTrace.find("Pipe form is activated!!!", activated + 1) == std::string::npos);
  }

  // In debug mode the trapezoidal, pipe and box windows say on the status line that they
  // read the project; the circular window does not.
  void readingSaysSoInDebugMode_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("says");
    QTest::newRow("pipe") << int(TStructureKind::Pipe) << true;
    QTest::newRow("box") << int(TStructureKind::Box) << true;
    QTest::newRow("trapezoidal") << int(TStructureKind::Trapezoidal) << true;
    QTest::newRow("circular") << int(TStructureKind::Circular) << false;
  }
  void readingSaysSoInDebugMode() {
    QFETCH(int, kind);
    QFETCH(bool, says);
    TUiFixture f;
    LogSettings().DebugEnabled = true;
    TRecordingHost host;
    host.program.WorkingProjectFile = f.Path("working.ZVR");
    std::ofstream(host.program.WorkingProjectFile, std::ios::binary) << "";
    TSession s;
    const TWindowHost calls = host.Host();
    std::unique_ptr<TStructureWindow> form;
    switch (TStructureKind(kind)) {
      case TStructureKind::Pipe: form = std::make_unique<TMDIPipeForm>(s, calls); break;
      case TStructureKind::Box: form = std::make_unique<TMDIBoxForm>(s, calls); break;
      case TStructureKind::Trapezoidal: form = std::make_unique<TMDITrapForm>(s, calls); break;
      case TStructureKind::Circular: form = std::make_unique<TMDICircForm>(s, calls); break;
    }
    form->ReadProjectData(host.program.WorkingProjectFile);
    QCOMPARE(host.lines.contains(QStringLiteral("Reading project data...")), says);
    QCOMPARE(host.lines.last(), QString());
    LogSettings().DebugEnabled = false;
    host.lines.clear();
    form->ReadProjectData(host.program.WorkingProjectFile);
    QVERIFY(!host.lines.contains(QStringLiteral("Reading project data...")));
  }

  void outOfRangeGivesTheEntryLayersBox() {
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind::Box);
    TypeAndTab(FieldOf(form, box::kEntranceLoss), "2");  // the box allows up to 1
    QTRY_COMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].kind, TBoxKind::Error);
    QCOMPARE(f.messages[0].text,
             QStringLiteral("Entrance Loss Coef: 2 is outside the allowed range 0.01 to 1. "
                            "Value is not within required range"));
    QCOMPARE(main.Structure().Inputs[box::kEntranceLoss].Value, 0.5);
    FieldOf(form, box::kEntranceLoss)->setText("0.5");
    FieldOf(form, box::kEntranceLoss)->setModified(false);
  }

  // A culvert of length 0 has no slope: the field refuses it as any value below its range.
  void zeroLengthIsRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("slot");
    QTest::newRow("pipe") << int(TStructureKind::Pipe) << pipe::kLength;
    QTest::newRow("box") << int(TStructureKind::Box) << box::kLength;
  }
  void zeroLengthIsRefused() {
    QFETCH(int, kind);
    QFETCH(int, slot);
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = Culvert(main, TStructureKind(kind));
    TEntryField* length = FieldOf(form, slot);
    QCOMPARE(length->LowerLimit(), 0.01);
    TypeAndTab(length, "0");
    QTRY_COMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text,
             QStringLiteral("Culvert Length: 0 ft is outside the allowed range 0.01 to 1000000 ft. "
                            "Value is not within required range"));
    QVERIFY(length->hasFocus());
    QCOMPARE(main.Structure().Inputs[slot].Value, 200.0);
    QVERIFY(main.Structure().ComputationNotes.empty() ||
            !main.Structure().ComputationNotes[0].starts_with("*** Error"));
    length->setText("200");
    length->setModified(false);
  }
};

ZVR_UI_TEST_MAIN(CulvertWindowTest)
#include "culvert_ui_test.moc"
