// What every structure window shows around its results: the computation notes, the
// out-of-date look while results wait for a computation, the page keys, and a layout
// that keeps tabs and table in view in a small window (also run at QT_SCALE_FACTOR=2).
#include <QFileInfo>
#include <QHeaderView>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "foundation/input_slots.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"

using namespace zvr;
using zvr::test::AutoComputeOff;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;
using zvr::test::Window;

namespace {

bool Grey(const QWidget* widget, QPalette::ColorRole role) {
  return widget->palette().color(role) == widget->palette().color(QPalette::Disabled, role);
}

// The widget lies wholly inside the window's client area and is shown.
bool InView(const QWidget* widget, const QWidget* window) {
  if (!widget->isVisible()) return false;
  const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return window->rect().contains(r);
}

constexpr TStructureKind kAllKinds[] = {TStructureKind::Trapezoidal, TStructureKind::Circular,
                                        TStructureKind::Box, TStructureKind::Pipe};

}  // namespace

class WindowLookTest : public QObject {
  Q_OBJECT

 private slots:
  // A pipe too small for the flow: the error note under the results, in bold red; a
  // sound flow afterwards leaves no notes and no area.
  void notesShownAndCleared() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& circ = static_cast<TChannelForm&>(Window(main, TStructureKind::Circular));
    circ.TabSet().setCurrentIndex(kNormalPage);
    QLabel* notes = circ.Notes(kNormalPage);
    QVERIFY(notes != nullptr);
    QVERIFY(!notes->isVisible());
    TypeAndTab(circ.Field(kNormalPage, circ::kManningN), "0.013");
    TypeAndTab(circ.Field(kNormalPage, circ::kBottomSlope), "0.001");
    TypeAndTab(circ.Field(kNormalPage, circ::kDiameter), "3");
    TypeAndTab(circ.Field(kNormalPage, circ::kFlowRate), "30");
    QVERIFY(!main.Structure().ComputationNotes.empty());
    QVERIFY(notes->isVisible());
    QVERIFY(notes->text().contains(
        QStringLiteral("*** Error: Normal depth (3.30) equals or exceeds channel diameter (3.00)")));
    QVERIFY(notes->text().contains(QStringLiteral("<b style=\"color:#c00000\">")));
    QVERIFY(notes->geometry().top() >= circ.Panel("PanelNormTWid")->parentWidget()->geometry().bottom());
    TypeAndTab(circ.Field(kNormalPage, circ::kFlowRate), "10");
    QVERIFY(main.Structure().ComputationNotes.empty());
    QVERIFY(!notes->isVisible());
    QCOMPARE(notes->text(), QString());
  }

  // Warnings are marked; the culvert window shows its notes the same way.
  void culvertNotesAreShown() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& form = Window(main, TStructureKind::Pipe);
    TypeAndTab(form.Field(kCulvertPage, pipe::kStartFlow), "-20");  // rows not computed
    QVERIFY(!main.Structure().ComputationNotes.empty());
    QVERIFY(form.Notes(kCulvertPage)->isVisible());
    QVERIFY(form.Notes(kCulvertPage)->text().contains(
        QStringLiteral("*** Warning: negative flow rates are not computed")));
    TypeAndTab(form.Field(kCulvertPage, pipe::kStartFlow), "40");
    QVERIFY(main.Structure().ComputationNotes.empty());
    QVERIFY(!form.Notes(kCulvertPage)->isVisible());
  }

  // With Auto-update off a change greys the panels and the table and says so on the
  // status line; Compute brings the usual look back.
  void staleResultsAreGrey() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    AutoComputeOff(main);
    QLabel* panel = trap.Panel("PanelCritCDep");
    QVERIFY(!Grey(panel, QPalette::WindowText));
    TypeAndTab(trap.Field(kCriticalPage, trap::kFlowRate), "400");
    QVERIFY(main.Structure().RecomputeNeeded);
    QVERIFY(Grey(panel, QPalette::WindowText));
    QVERIFY(Grey(&trap.RatingTable(), QPalette::Text));
    QVERIFY(main.Status().StatusLine().startsWith(QStringLiteral("Results are out of date")));
    main.Action("ComputeButton")->trigger();
    QVERIFY(!Grey(panel, QPalette::WindowText));
    QVERIFY(!Grey(&trap.RatingTable(), QPalette::Text));
    QCOMPARE(main.Status().StatusLine(), QString());
    // The culvert table the same way.
    TStructureWindow& box = Window(main, TStructureKind::Box);
    TypeAndTab(box.Field(kCulvertPage, box::kRise), "6");
    QVERIFY(Grey(box.Table(kCulvertPage), QPalette::Text));
    box.Table(kCulvertPage)->setFocus();  // entering the table computes
    QTRY_VERIFY(!Grey(box.Table(kCulvertPage), QPalette::Text));
  }

  void ctrlPageKeysSwitchPages() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    TEntryField* flow = trap.Field(kCriticalPage, trap::kFlowRate);
    flow->setFocus();
    QTRY_VERIFY(flow->hasFocus());
    QTest::keyClick(flow, Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_COMPARE(trap.CurrentPage(), int(kNormalPage));
    QCOMPARE(main.TitlePanel(), QStringLiteral(" Trapezoidal Channel - Normal Depth "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QTRY_COMPARE(trap.CurrentPage(), int(kCriticalPage));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QTRY_COMPARE(trap.CurrentPage(), int(kProfilePage));
  }

  // The page keys work wherever the focus was left: after a switch from the Structures
  // menu and after an Open, before anything in the window was clicked.
  void ctrlPageKeysWorkAfterSwitchAndOpen() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto press = [&main](Qt::Key key) {
      QWidget* target = QApplication::focusWidget();
      QTest::keyClick(target != nullptr ? target : &main, key, Qt::ControlModifier);
    };
    main.StructureAction(TStructureKind::Circular)->trigger();
    QApplication::processEvents();
    auto& circ = static_cast<TChannelForm&>(*main.Form(TStructureKind::Circular));
    QCOMPARE(circ.CurrentPage(), int(kCriticalPage));
    press(Qt::Key_PageDown);
    QTRY_COMPARE(circ.CurrentPage(), int(kNormalPage));
    press(Qt::Key_PageUp);
    QTRY_COMPARE(circ.CurrentPage(), int(kCriticalPage));

    // Saved on the normal-depth page, opened again from the critical-depth page.
    press(Qt::Key_PageDown);
    QTRY_COMPARE(circ.CurrentPage(), int(kNormalPage));
    f.fileAnswers.push_back(f.Path("pages.ZVR"));
    main.SaveProjectAsClick();
    QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(f.Path("pages.ZVR"))));
    press(Qt::Key_PageUp);
    QTRY_COMPARE(circ.CurrentPage(), int(kCriticalPage));
    f.fileAnswers.push_back(f.Path("pages.ZVR"));
    main.OpenProjectClick();
    QApplication::processEvents();
    QCOMPARE(circ.CurrentPage(), int(kNormalPage));
    press(Qt::Key_PageDown);
    QTRY_COMPARE(circ.CurrentPage(), int(kRatingPage));
  }

  // Too narrow for inputs and results side by side, a page stacks the results under the
  // inputs, so that nothing needs scrolling sideways; a wide window has them side by side.
  void narrowWindowStacksResultsUnderInputs_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("640x480") << 640 << 480 << true;
    QTest::newRow("1600x900") << 1600 << 900 << false;
  }
  void narrowWindowStacksResultsUnderInputs() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, stacked);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.resize(width, height);
    QApplication::processEvents();
    for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
      auto& form = static_cast<TChannelForm&>(Window(main, kind));
      for (int page : {kCriticalPage, kNormalPage, kProfilePage}) {
        form.TabSet().setCurrentIndex(page);
        QApplication::processEvents();
        const QString where = form.StructureName() + QStringLiteral(" page %1").arg(page);
        auto* scroll = static_cast<QScrollArea*>(form.ScrollArea(page));
        // Every page has the slope.
        QWidget* inputs = form.Field(page, ChannelSlot(kind, trap::kBottomSlope))->parentWidget();
        const QString panelName = page == kCriticalPage ? "PanelCritCDep"
                                  : page == kNormalPage ? "PanelNormNDep"
                                                        : "PanelProfNDep";
        QLabel* panel = form.Panel(panelName);
        QVERIFY2(panel != nullptr, qPrintable(where));
        QWidget* results = panel->parentWidget();
        const QRect in(inputs->mapTo(scroll->widget(), QPoint(0, 0)), inputs->size());
        const QRect out(results->mapTo(scroll->widget(), QPoint(0, 0)), results->size());
        if (stacked)
          QVERIFY2(out.top() >= in.bottom(), qPrintable(where));
        else
          QVERIFY2(out.left() >= in.right() && out.top() == in.top(), qPrintable(where));
        // Nothing to scroll sideways: every result lies across the visible width.
        QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0, qPrintable(where));
        const int right = panel->mapTo(scroll->viewport(), QPoint(panel->width(), 0)).x();
        QVERIFY2(right <= scroll->viewport()->width(), qPrintable(where));
      }
    }
  }

  // A small window: every page keeps its tabs and its table in view; the inputs scroll.
  void smallWindowKeepsTabsAndTable_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("640x480") << 640 << 480;
    QTest::newRow("1024x560") << 1024 << 560;
  }
  void smallWindowKeepsTabsAndTable() {
    QFETCH(int, width);
    QFETCH(int, height);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.resize(width, height);
    QApplication::processEvents();
    for (TStructureKind kind : kAllKinds) {
      TStructureWindow& form = Window(main, kind);
      for (int page = 0; page < form.TabSet().count(); ++page) {
        form.TabSet().setCurrentIndex(page);
        QApplication::processEvents();
        const QString where = form.StructureName() + QStringLiteral(" page %1").arg(page);
        QVERIFY2(InView(&form.TabSet(), &main), qPrintable(where));
        QVERIFY2(InView(&form, &main), qPrintable(where));
        if (TResultTable* table = form.Table(page)) {
          QVERIFY2(InView(table, &main), qPrintable(where));
          QVERIFY2(table->viewport()->height() >= 4 * table->verticalHeader()->defaultSectionSize(),
                   qPrintable(where + QStringLiteral(" viewport %1 header %2 table %3 scroll %4")
                                          .arg(table->viewport()->height())
                                          .arg(table->horizontalHeader()->height())
                                          .arg(table->height())
                                          .arg(form.ScrollArea(page)->height())));
        }
        QWidget* scroll = form.ScrollArea(page);
        QVERIFY2(InView(scroll, &main), qPrintable(where));
      }
    }
    // The tabs stay where they are from page to page.
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    trap.TabSet().setCurrentIndex(0);
    QApplication::processEvents();
    const QPoint at = trap.TabSet().mapTo(&main, QPoint(0, 0));
    trap.TabSet().setCurrentIndex(3);
    QApplication::processEvents();
    QCOMPARE(trap.TabSet().mapTo(&main, QPoint(0, 0)), at);
    QVERIFY(MinimumFits(main));
  }

 private:
  static bool MinimumFits(THydraulicsForm& main) {
    const QSize minimum = main.Form(TStructureKind::Trapezoidal)->minimumSize();
    return minimum.width() > 0 && minimum.height() > 0 && minimum.width() <= 640 &&
           minimum.height() <= 480;
  }
};

ZVR_UI_TEST_MAIN(WindowLookTest)
#include "window_look_ui_test.moc"
