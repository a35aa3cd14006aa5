// The graph window inside the program: the Graph command and its enabling, the menus the
// graph takes over, every shortcut with the main window's own beside it, and the options
// reaching the project file at exit.
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "channels/channel_fields.h"
#include "culverts/culvert_layout.h"
#include "foundation/ini.h"
#include "graphs/graph_form.h"
#include "graphs/options_form.h"
#include "shell/help.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"

using namespace zvr;
using zvr::test::ReadAll;
using zvr::test::ChannelWindow;
using zvr::test::DesignPage;
using zvr::test::ShowPage;
using zvr::test::TUiFixture;
using zvr::test::TypeAndTab;

namespace {

bool Offered(THydraulicsForm& main) {
  return main.Action("Graph")->isEnabled() && main.Action("GraphButton")->isEnabled();
}

TGraphForm& OpenGraph(THydraulicsForm& main) {
  main.Action("Graph")->trigger();
  QApplication::processEvents();
  if (main.Graph() == nullptr) qFatal("no graph opened");
  return *main.Graph();
}

}  // namespace

class GraphInProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void graphIsOfferedOnTheTablePagesOnly() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
      main.ChangeForm(kind);
      TChannelForm& form = ChannelWindow(main, kind);
      const bool offered[] = {false, false, true, true};
      for (int page : {kCriticalPage, kNormalPage, kRatingPage, kProfilePage, kNormalPage}) {
        ShowPage(form, page);
        QCOMPARE(Offered(main), offered[page]);
      }
    }
  }

  void culvertsAlwaysOfferTheirPerformanceCurve() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    const struct {
      TStructureKind kind;
      int decimals;
      const char* title;
    } culverts[] = {{TStructureKind::Pipe, 2, "Pipe Culvert - Culvert Performance Curve"},
                    {TStructureKind::Box, 3, "Box Culvert - Culvert Performance Curve"}};
    for (const auto& c : culverts) {
      main.ChangeForm(c.kind);
      QApplication::processEvents();
      QVERIFY(Offered(main));
      TGraphForm& graph = OpenGraph(main);
      const TGraph& g = graph.Graph();
      QCOMPARE(g.Options.MainTitle, std::string(c.title));
      QCOMPARE(g.Data.MaxDecimals, c.decimals);
      QCOMPARE(g.Options.YAxisColumn, 2);  // HW Inlet Ctrl
      QCOMPARE(g.Options.YAxisTitle, main.Structure().TableHeaders[3]);
      QVERIFY(g.Data.RowCount >= 2);
      QCOMPARE(g.Data.Table[3][static_cast<std::size_t>(g.Data.RowCount)],
               main.Structure().Table[3][static_cast<std::size_t>(g.Data.RowCount)]);
      graph.CloseClick();
      QTRY_VERIFY(main.Graph() == nullptr);
      QTRY_VERIFY(main.StructureAction(c.kind)->isChecked());
    }
  }

  void theGraphTakesOverAndGivesBack() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TChannelForm& trap = ChannelWindow(main, TStructureKind::Trapezoidal);
    ShowPage(trap, kRatingPage);
    TGraphForm& graph = OpenGraph(main);
    QCOMPARE(graph.Graph().Data.RowCount, 11);  // 10 increments
    QCOMPARE(graph.Graph().Data.MaxDecimals, 3);
    QCOMPARE(graph.Graph().Options.MainTitle, std::string("Trapezoidal Channel - Rating Curve"));
    QCOMPARE(graph.Graph().Options.XAxisTitle, main.Structure().TableHeaders[1]);
    QCOMPARE(graph.Graph().Data.Table[2][11], main.Structure().Table[2][11]);
    QVERIFY(!main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QVERIFY(!main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(!main.FileMenu().menuAction()->isVisible());  // the graph's File stands in
    QVERIFY(!main.OptionsMenu().menuAction()->isVisible());
    QVERIFY(!main.ViewMenu().menuAction()->isVisible());
    QVERIFY(!main.findChild<QToolBar*>("ToolBar")->isVisible());
    QVERIFY(main.menuBar()->actions().contains(graph.FileMenu().menuAction()));
    QVERIFY(graph.isVisible());
    QVERIFY(graph.Layout().Valid);
    QCOMPARE(HelpContextFor(&graph.Canvas()), 300);  // F1 in the chart
    QCOMPARE(HelpContextFor(&graph.OptionsMenu()), 302);
    graph.CloseClick();
    QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QVERIFY(main.Graph() == nullptr);
    QVERIFY(main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(main.findChild<QToolBar*>("ToolBar")->isVisible());
    QVERIFY(main.Status().TimerActive());
    QCOMPARE(trap.CurrentPage(), kRatingPage);
    QVERIFY(Offered(main));
    // The profile page graphs its sections.
    ShowPage(trap, kProfilePage);
    TGraphForm& profile = OpenGraph(main);
    QCOMPARE(profile.Graph().Data.RowCount, 10);
    QCOMPARE(profile.Graph().Data.MaxDecimals, 6);
    profile.CloseClick();
    QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
  }

  // The main window's Ctrl+O (Open Project) and the graph's (Zoom Out) never meet.
  void everyGraphShortcutWorksBesideTheMainWindows() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    ShowPage(ChannelWindow(main, TStructureKind::Trapezoidal), kRatingPage);
    TGraphForm& graph = OpenGraph(main);
    QWidget* canvas = &graph.Canvas();
    QTRY_VERIFY(canvas->hasFocus());
    // Open Project asks a question or for a file first.
    auto asked = [&] { return f.questions.size() + f.fileRequests.size(); };
    int printDialogs = 0, configures = 0;
    graph.ExecPrintDialog = [&](QPrinter&) {
      ++printDialogs;
      return false;
    };
    graph.ExecConfigure = [&](TGOptionsForm&) {
      ++configures;
      return int(QDialog::Rejected);
    };
    const TAxisFit full = graph.Graph().View.X;
    ZoomTo(graph.Graph().View, full.Min, 0, full.Min + full.Step, 10, 5, 5, 3);
    QTest::keyClick(canvas, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(graph.Graph().View.X.Max, full.Max);
    QCOMPARE(asked(), std::size_t(0));  // Open Project did not run
    QTest::keyClick(canvas, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printDialogs, 1);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(graph.PrintPreview());
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!graph.PrintPreview());
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(configures, 1);
    graph.Graph().Options.YMajorDivision = 7;
    QTest::keyClick(canvas, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(graph.Graph().Options.YMajorDivision, 5);
    QTest::keyClick(canvas, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(main.Graph() == nullptr);
    QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QVERIFY(main.Form(TStructureKind::Trapezoidal)->isVisible());  // not the structure window
    // The main window's Ctrl+O is back.
    main.activateWindow();
    QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(asked(), std::size_t(1));
    QVERIFY(f.messages.empty());
  }

  // The design page's graph: inlet control, outlet control and governing headwater
  // elevation against total flow, all shown, with the road crest and the allowable
  // headwater typed on the page as reference lines.
  void theDesignPageGraphsItsThreeHeadwatersAndLevels() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Box);
    QCOMPARE(form.CurrentPage(), kDesignPage);
    const TSession& session = main.Session();
    QVERIFY(!session.DesignRows.empty());
    const double top = session.DesignRows.back().HeadwaterElevation;
    TypeAndTab(form.findChild<TEntryField*>("Design.RoadCrestElevation"),
               QString::number(top - 0.5, 'f', 2));
    TypeAndTab(form.findChild<TEntryField*>("Design.AllowableHeadwater"),
               QString::number(top + 0.5, 'f', 2));
    QVERIFY(session.Design.RoadCrestElevation && session.Design.AllowableHeadwater);
    QVERIFY(Offered(main));
    TGraphForm& graph = OpenGraph(main);
    std::vector<int> shown;
    for (const TCurve& curve : ChartCurves(graph.Graph().Options)) shown.push_back(curve.Column);
    QCOMPARE(shown, (std::vector<int>{1, 2, 3}));
    QCOMPARE(graph.Layout().LegendEntries.size(), std::size_t(3));
    const TGraphData& data = graph.Graph().Data;
    QCOMPARE(data.Legends[3], std::string("Governing (ft)"));
    QCOMPARE(data.Table[4][1], session.DesignRows.front().HeadwaterElevation);
    const std::vector<TReferenceLine> levels{
        {*session.Design.RoadCrestElevation, "Road Crest"},
        {*session.Design.AllowableHeadwater, "Allowable Headwater"}};
    QCOMPARE(data.References, levels);
    graph.CloseClick();
    QTRY_VERIFY(main.Graph() == nullptr);
  }

  // Both headwaters against the flow, the water surface on the bed: one command of the
  // graph's Options menu; the curves reach the project and come back with it.
  void aPagesCurveSetIsOneCommandAndComesBackWithTheProject() {
    const struct {
      TStructureKind kind;
      int page;
      const char* caption;
      std::vector<int> columns;
      const char* title;
      const char* stored;
    } cases[] = {
        {TStructureKind::Pipe, kCulvertPage, "&Inlet and Outlet Headwater", {2, 3}, "Headwater (ft)", "3"},
        {TStructureKind::Box, kCulvertPage, "&Inlet and Outlet Headwater", {2, 3}, "Headwater (ft)", "3"},
        {TStructureKind::Trapezoidal, kProfilePage, "&Water Surface on Bed", {1, 2}, "Elevation (ft)", "2"},
    };
    for (const auto& c : cases) {
      TUiFixture f;
      const std::string project = f.Path("design.zvr");
      std::ofstream(project, std::ios::binary) << "[Program]\r\nTitle=ZVR\r\n";
      auto open = [&]() -> TGraphForm& {
        THydraulicsForm& main = f.StartMain({"/PROJECT:" + project});
        main.ChangeForm(c.kind);
        QApplication::processEvents();
        if (IsChannel(c.kind)) ShowPage(ChannelWindow(main, c.kind), c.page);
        return OpenGraph(main);
      };
      auto shownColumns = [](const TGraphForm& graph) {
        std::vector<int> columns;
        for (const TCurve& curve : ChartCurves(const_cast<TGraphForm&>(graph).Graph().Options))
          columns.push_back(curve.Column);
        return columns;
      };
      TGraphForm& graph = open();
      QAction* command = graph.Action("CurveSet0");
      QVERIFY(command != nullptr);
      QCOMPARE(command->text(), QString::fromLatin1(c.caption));
      QVERIFY(!command->isChecked());  // one curve until the user asks
      QCOMPARE(shownColumns(graph), std::vector<int>{c.columns[0]});
      QVERIFY(graph.Layout().LegendEntries.empty());
      command->trigger();
      QVERIFY(command->isChecked());
      QCOMPARE(shownColumns(graph), c.columns);
      QCOMPARE(graph.Graph().Options.YAxisTitle, std::string(c.title));
      QCOMPARE(graph.Layout().LegendEntries.size(), std::size_t(2));
      const TGraphData& data = graph.Graph().Data;
      for (const int column : c.columns)
        for (int r = 1; r <= data.RowCount; ++r)
          QVERIFY(data.Table[static_cast<std::size_t>(column + 1)][static_cast<std::size_t>(r)] <=
                  graph.Graph().View.FullYMax);
      QVERIFY(f.CloseMain());
      QCOMPARE(ReadIniString(LoadIniFile(project), "Graphs", "Data.ExtraYAxes", ""), std::string(c.stored));
      TGraphForm& again = open();
      QCOMPARE(shownColumns(again), c.columns);
      QVERIFY(again.Action("CurveSet0")->isChecked());
      QCOMPARE(again.Graph().Options.YAxisTitle, std::string(c.title));
      again.Action("CurveSet0")->trigger();  // back to the one curve
      QCOMPARE(shownColumns(again), std::vector<int>{c.columns[0]});
      QVERIFY(again.Layout().LegendEntries.empty());
    }
  }

  // An open graph's options reach the project file at exit: saved without asking, and
  // saved when asked.
  void anOpenGraphsOptionsReachTheProjectAtExit() {
    for (const bool autoSave : {true, false}) {
      TUiFixture f;
      const std::string project = f.Path("design.zvr");
      std::ofstream(project, std::ios::binary) << "[Program]\r\nTitle=ZVR\r\n";
      THydraulicsForm& main = f.StartMain({"/PROJECT:" + project});
      ShowPage(ChannelWindow(main, TStructureKind::Trapezoidal), kRatingPage);
      TGraphForm& graph = OpenGraph(main);
      graph.Graph().Options.Legends[0].LineMarker = 5;
      graph.Graph().Options.XMajorDivision = 4;
      f.Program().AutoSave = autoSave;
      if (!autoSave) f.answers.push_back(QMessageBox::Save);  // "Save changes to ...?"
      QVERIFY(f.CloseMain());
      const TIniFile ini = LoadIniFile(project);
      QCOMPARE(ReadIniString(ini, "Graphs", "Legend0.LineMarker", ""), std::string("5"));
      QCOMPARE(ReadIniString(ini, "Graphs", "TicksGrids.XMajorDivision", ""), std::string("4"));
      QVERIFY(IniSectionExists(ini, "Trapezoidal"));
    }
  }
};

ZVR_UI_TEST_MAIN(GraphInProgramTest)
#include "graph_main_ui_test.moc"
