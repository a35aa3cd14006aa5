// The culverts' design page driven as a person drives it: the tab, typed fields, the
// choice lists, the Copy Table, Report and Save commands; asserting on what the page
// shows against the core's design table of a session of its own.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <fstream>

#include "culverts/design_inputs.h"
#include "foundation/input_slots.h"
#include "results/table_text.h"
#include "session/session.h"
#include "shell/customize_dialog.h"
#include "support/ui_fixture.h"
#include "windows/culvert_form.h"
#include "windows/sketch_pane.h"

using namespace zvr;
using zvr::test::ClickRow;
using zvr::test::DesignPage;
using zvr::test::Field;
using zvr::test::LevelOf;
using zvr::test::ReadAll;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;

namespace {

// Picks the choice's item as a person does: the list opened, the item clicked.
void Choose(TCulvertForm& form, TDesignInput input, const QString& text) {
  QComboBox* list = form.Design().Of(input).choice;
  QVERIFY(list != nullptr);
  const int index = list->findText(text);
  QVERIFY(index >= 0);
  list->setCurrentIndex(index);
  emit list->activated(index);
  QApplication::processEvents();
}

// What the design table shows, as Copy Table gives it.
QString ShownTable(TCulvertForm& form) { return zvr::test::ShownTable(*form.DesignTable().model()); }

// The core's design table of a session of its own: the kind's defaults, then the design
// inputs given as texts, computed on the design page.
TPageTable CoreDesignTable(TStructureKind kind,
                           const std::vector<std::pair<TDesignInput, std::string>>& inputs) {
  TSession s;
  StartSession(s, kind, TUnitSystem::English, 2);
  for (const auto& [input, text] : inputs)
    if (SetDesignInput(s, input, text) != TInputOutcome::Stored) qFatal("a design input refused");
  Compute(s, kDesignPage);
  return Table(s);
}

}  // namespace

class DesignWindowTest : public QObject {
  Q_OBJECT

 private slots:

  // The design page's sketch: the barrel with the selected design row's water (its
  // tailwater over the downstream invert), the road crest over the barrel and the
  // allowable headwater dashed over the pool; clicking another row moves the water.
  void theSketchFollowsTheSelectedDesignRow() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    const TSession& session = main.Session();
    const double top = session.DesignRows.back().HeadwaterElevation;
    TypeAndTab(Field(form, TDesignInput::RoadCrestElevation), QString::number(top + 1, 'f', 2));
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater), QString::number(top + 2, 'f', 2));
    const double invert = main.Structure().Inputs[pipe::kDownstreamInvert].Value;
    QVERIFY(session.DesignRows[7].TailwaterDepth != session.DesignRows[2].TailwaterDepth);
    for (int row : {8, 3}) {
      ClickRow(&form.DesignTable(), row);
      const TDesignRow& design = session.DesignRows[static_cast<std::size_t>(row - 1)];
      QVERIFY(design.Computed);
      const TSketch& k = form.SketchPane(kDesignPage)->Sketch();
      const TSketchLevel* tailwater = LevelOf(k, TSketchRole::Water, "TW = ");
      QVERIFY(tailwater != nullptr);
      QCOMPARE(tailwater->Y, invert + design.TailwaterDepth);
      const TSketchLevel* allowable = LevelOf(k, TSketchRole::Reference, "Allowable HW el.");
      QVERIFY(allowable != nullptr);
      QCOMPARE(allowable->Y, *session.Design.AllowableHeadwater);
      QVERIFY(std::any_of(k.Lines.begin(), k.Lines.end(), [&](const TSketchLine& l) {
        return l.Role == TSketchRole::Structure && l.Label.starts_with("Road crest el.") &&
               l.Points.front().Y == *session.Design.RoadCrestElevation;
      }));
    }
  }
  // Each culvert has the page; its tab makes it current in the session and computes it:
  // the table shows the core's rows and headings; Copy Table copies what is shown, Export
  // Table writes the core's CSV under the page's name. Both pages have a graph.
  void theTabShowsTheCoresDesignTable_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("pipe") << int(TStructureKind::Pipe) << " Pipe Culvert - Design Check ";
    QTest::newRow("box") << int(TStructureKind::Box) << " Box Culvert - Design Check ";
  }
  void theTabShowsTheCoresDesignTable() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind(kind));
    QCOMPARE(form.CurrentPage(), kDesignPage);
    QCOMPARE(main.Session().Page, kDesignPage);
    QCOMPARE(main.TitlePanel(), title);
    QVERIFY(main.Action("GraphButton")->isEnabled());  // the design curves
    const TPageTable expected = CoreDesignTable(TStructureKind(kind), {});
    QCOMPARE(form.DesignTable().model()->rowCount(), 11);  // the default 10 increments
    QCOMPARE(ShownTable(form), QString::fromStdString(PageTableTabbed(expected)));
    QCOMPARE(form.DesignTable().model()->headerData(5, Qt::Horizontal).toString(),
             QStringLiteral("Control"));
    main.Action("CopyTable")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), ShownTable(form));
    f.fileAnswers.push_back(f.Path("design.csv"));
    main.Action("ExportTable")->trigger();
    QCOMPARE(ReadAll(f.Path("design.csv")), PageTableCsv(expected));
    QVERIFY(f.fileRequests.back().FileName.ends_with(" - Design Check.csv"));
    form.TabSet().setCurrentIndex(kPerformancePage);
    QApplication::processEvents();
    QCOMPARE(main.Session().Page, kPerformancePage);
    QVERIFY(main.Action("GraphButton")->isEnabled());
  }

  // Typed fields and picked choices are stored through the session and the table follows
  // at once; an emptied allowable headwater is none again. With AutoCompute off a change
  // only marks the results stale, and Compute brings them.
  void fieldsStoreAndCompute() {
    TUiFixture f;
    // Room for the inputs, the notes and the table whatever the fonts' heights.
    f.startSize = QSize(1000, 1400);
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    const TDesignInputs& design = main.Session().Design;
    TypeAndTab(Field(form, TDesignInput::Barrels), "2");
    TypeAndTab(Field(form, TDesignInput::RoadCrestElevation), "13.5");
    TypeAndTab(Field(form, TDesignInput::RoadCrestLength), "40");
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater), "13");
    Choose(form, TDesignInput::RoadSurface, "Gravel");
    QCOMPARE(design.Barrels, 2);
    QCOMPARE(design.RoadCrestElevation, std::optional<double>(13.5));
    QCOMPARE(design.RoadSurface, TRoadSurface::Gravel);
    QCOMPARE(Field(form, TDesignInput::RoadCrestLength)->text(), QStringLiteral("40.00"));
    const TPageTable expected =
        CoreDesignTable(TStructureKind::Pipe, {{TDesignInput::Barrels, "2"},
                                               {TDesignInput::RoadCrestElevation, "13.5"},
                                               {TDesignInput::RoadCrestLength, "40"},
                                               {TDesignInput::AllowableHeadwater, "13"},
                                               {TDesignInput::RoadSurface, "Gravel"}});
    QCOMPARE(ShownTable(form), QString::fromStdString(PageTableTabbed(expected)));
    // The fixture reaches the road and the allowable headwater at the largest flow.
    const auto& last = expected.rows.back();
    QVERIFY(last[2] > 0);  // road flow
    QVERIFY(CellText(expected, expected.rows.size() - 1, 9) == nullptr);  // an excess, no "OK"
    // The page's notes say so where the other pages show theirs.
    QVERIFY(form.Notes(kDesignPage)->isVisible());
    QVERIFY(form.Notes(kDesignPage)->text().contains(QStringLiteral("the headwater passes the road crest")));
    // The inputs and notes show whole, and the table follows right under them.
    QApplication::processEvents();
    auto* inputs = static_cast<QScrollArea*>(form.ScrollArea(kDesignPage));
    QCOMPARE(inputs->verticalScrollBar()->maximum(), 0);
    QVERIFY(form.DesignTable().geometry().top() - inputs->geometry().bottom() <=
            inputs->parentWidget()->layout()->spacing() + 1);
    TEntryField* allowable = Field(form, TDesignInput::AllowableHeadwater);
    allowable->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(allowable->hasFocus());
    allowable->selectAll();
    QTest::keyClick(allowable, Qt::Key_Backspace);
    QTest::keyClick(allowable, Qt::Key_Tab);
    QVERIFY(!allowable->hasFocus());
    QVERIFY(!design.AllowableHeadwater.has_value());
    QCOMPARE(form.DesignTable().model()->index(10, 9).data().toString(), QStringLiteral("OK"));

    main.Program().AutoCompute = false;
    main.Session().AutoCompute = false;
    const QString stale = ShownTable(form);
    TypeAndTab(Field(form, TDesignInput::Barrels), "1");
    QCOMPARE(design.Barrels, 1);
    QVERIFY(main.Structure().RecomputeNeeded);
    QCOMPARE(ShownTable(form), stale);
    QVERIFY(form.DesignTable().model()->index(10, 2).data().toString() != QStringLiteral("0.00"));
    main.Action("ComputeButton")->trigger();
    QVERIFY(!main.Structure().RecomputeNeeded);
    QCOMPARE(ShownTable(form), QString::fromStdString(PageTableTabbed(CoreDesignTable(
                                   TStructureKind::Pipe, {{TDesignInput::RoadCrestElevation, "13.5"},
                                                          {TDesignInput::RoadCrestLength, "40"},
                                                          {TDesignInput::RoadSurface, "Gravel"}}))));
  }

  // The options dialog's unit switch and decimal places reach the design fields: values
  // converted, unit labels and decimals as the record gives them.
  void optionsReachTheDesignFields() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Box);
    TypeAndTab(Field(form, TDesignInput::RoadCrestElevation), "13.5");
    main.ExecCustomize = [](TCustomizeDlg& dialog) {
      dialog.MetricButton()->click();
      dialog.ThreePlaces()->click();
      return int(QDialog::Accepted);
    };
    main.Customize();
    QCOMPARE(main.Session().Design.RoadCrestElevation, std::optional<double>(13.5 * 0.3048));
    QCOMPARE(Field(form, TDesignInput::RoadCrestElevation)->text(), QStringLiteral("4.115"));
    QCOMPARE(form.Design().Of(TDesignInput::RoadCrestElevation).unit->text(), QStringLiteral("m"));
    QCOMPARE(form.Design().Of(TDesignInput::WeirCoefficient).unit->text(),
             QString::fromStdString(DesignUnitLabel(
                 DesignInputRecord(TDesignInput::WeirCoefficient), TUnitSystem::Metric)));
    QCOMPARE(Field(form, TDesignInput::WeirCoefficient)->text(), QStringLiteral("0.0000"));
    QCOMPARE(ShownTable(form), QString::fromStdString(PageTableTabbed(Table(main.Session()))));
    QVERIFY(ShownTable(form).startsWith(QStringLiteral("Total Flow (cu m/s)")));
  }

  // A value outside the record's bounds is refused with the entry layer's box; the field
  // keeps the focus and the session its value.
  void outOfRangeIsRefused() {
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Box);
    TEntryField* barrels = Field(form, TDesignInput::Barrels);
    TypeAndTab(barrels, "25");
    QTRY_COMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].kind, TBoxKind::Error);
    QCOMPARE(f.messages[0].text,
             QStringLiteral("Number of Barrels: 25 is outside the allowed range 1 to 20. "
                            "Value is not within required range"));
    QVERIFY(barrels->hasFocus());
    QCOMPARE(main.Session().Design.Barrels, 1);
    barrels->ShowText(QStringLiteral("1"));
  }

  // Report on the design page opens the viewer on the design report of what the page shows.
  void theReportReachesTheViewer() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    TypeAndTab(Field(form, TDesignInput::Barrels), "3");
    const std::vector<std::string> expected = Report(main.Session(), kDesignPage).Lines;
    main.ReportClick();
    auto* viewer = qobject_cast<TViewerForm*>(main.TakenOverBy());
    QVERIFY(viewer != nullptr);
    std::vector<std::string> shown(viewer->Lines().begin(), viewer->Lines().end());
    QCOMPARE(shown, expected);
    QVERIFY(expected[1].find("CULVERT DESIGN CHECK") != std::string::npos);
  }

  // Saved on the design page, a project keeps the design keys; reopened, it opens on the
  // page with them, and a session of its own (as zvr-cli reads the file) computes the
  // table the window shows, the tailwater taken from the trapezoidal window's channel.
  void designKeysSurviveSaveAndReopen() {
    TUiFixture f;
    const std::string project = f.Path("design.ZVR");
    QString shown;
    {
      THydraulicsForm& main = f.StartMain();
      auto& trap = zvr::test::ChannelWindow(main, TStructureKind::Trapezoidal);
      main.ChangeForm(TStructureKind::Trapezoidal);
      TypeAndTab(trap.Field(0, trap::kBottomWidth), "3");
      TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
      TypeAndTab(Field(form, TDesignInput::Barrels), "3");
      TypeAndTab(Field(form, TDesignInput::RoadCrestElevation), "17.5");
      Choose(form, TDesignInput::TailwaterSource, "Channel");
      QCOMPARE(main.Session().DesignChannel.Inputs[trap::kBottomWidth].Value, 3.0);
      shown = ShownTable(form);
      f.fileAnswers.push_back(project);
      main.SaveProjectAsClick();
      const std::string text = ReadAll(project);
      QVERIFY(text.find("Design.Barrels=3") != std::string::npos);
      QVERIFY(text.find("Design.RoadCrestElevation=17.5") != std::string::npos);
      QVERIFY(text.find("Design.TailwaterSource=Channel") != std::string::npos);
      QVERIFY(f.CloseMain());
    }
    THydraulicsForm& main = f.StartMain({"/Project:" + project});
    auto& form = *static_cast<TCulvertForm*>(main.Form(TStructureKind::Pipe));
    QVERIFY(main.StructureAction(TStructureKind::Pipe)->isChecked());
    QCOMPARE(form.CurrentPage(), kDesignPage);
    QCOMPARE(form.TabSet().currentIndex(), kDesignPage);
    QCOMPARE(Field(form, TDesignInput::Barrels)->text(), QStringLiteral("3"));
    QCOMPARE(Field(form, TDesignInput::RoadCrestElevation)->text(), QStringLiteral("17.50"));
    QCOMPARE(form.Design().Of(TDesignInput::TailwaterSource).choice->currentText(),
             QStringLiteral("Channel"));
    QCOMPARE(ShownTable(form), shown);
    TSession cli;
    StartSession(cli, TStructureKind::Pipe, TUnitSystem::English, 2);
    ActivateSession(cli, project);
    QCOMPARE(cli.Page, kDesignPage);
    QCOMPARE(QString::fromStdString(PageTableTabbed(Table(cli))), shown);
  }

  // A design value out of its bounds and a choice that is none are said in the one box of
  // the values changed on reading, after the section's own, and the fields show the
  // values used.
  void designValuesChangedOnReadingAreSaid() {
    TUiFixture f;
    f.ExpectBoxes();
    const std::string project = f.Path("hostile.ZVR");
    std::ofstream(project, std::ios::binary)
        << "[PipeCulvert]\r\nInput.Diameter=3\r\nInput.ChartNumber=1\r\nInput.ScaleNumber=1\r\n"
           "Input.ManningN=0.024\r\nInput.EntranceLossCoefficient=0.5\r\nInput.Length=-200\r\n"
           "Input.DownStreamElevation=0\r\nInput.UpStreamElevation=10\r\n"
           "Input.StartingFlowRate=1\r\nInput.IncrementalFlowRate=10\r\n"
           "Input.FlowRateNumberOfIncrements=10\r\nInput.StartingTailWater=0\r\n"
           "Input.IncrementalTailWater=1\r\nDesign.RoadSurface=Asphalt\r\nDesign.Barrels=21\r\n"
           "Computation.Method=1\r\nOptions.UnitsOfMeasurement=English\r\n";
    THydraulicsForm& main = f.StartMain({"/Project:" + project});
    auto& form = *static_cast<TCulvertForm*>(main.Form(TStructureKind::Pipe));
    QCOMPARE(form.CurrentPage(), kDesignPage);
    const std::string place = "project file \"" + project + "\", section [PipeCulvert], key ";
    const std::string said = "Values outside their ranges were changed on reading:\n" + place +
                             "\"Input.Length\": stored value -200 ft, value used 0.01 ft\n" +
                             place + "\"Design.Barrels\": stored value 21, value used 20\n" +
                             place + "\"Design.RoadSurface\": stored value Asphalt, value used Paved";
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].kind, TBoxKind::Warning);
    QCOMPARE(f.messages[0].text, QString::fromStdString(said));
    QCOMPARE(Field(form, TDesignInput::Barrels)->text(), QStringLiteral("20"));
    QCOMPARE(form.Design().Of(TDesignInput::RoadSurface).choice->currentText(),
             QStringLiteral("Paved"));
  }
};

ZVR_UI_TEST_MAIN(DesignWindowTest)
#include "design_ui_test.moc"
