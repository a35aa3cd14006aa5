// The live sketch in the structure windows: it follows a changed input and the selected
// row, keeps the structure after a failed computation with the error note where it was,
// takes the page's free space, and is copied and exported from the Edit menu and its
// right-click menu.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "culverts/performance_curve.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "support/ui_fixture.h"
#include "windows/culvert_form.h"

using namespace zvr;
using zvr::test::AutoComputeOff;
using zvr::test::LevelOf;
using zvr::test::ShowPage;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;
using zvr::test::Window;

namespace {

// Selects row (1-based) of the page's table with a click on its first cell.
void ClickRow(TStructureWindow& form, int page, int row) {
  zvr::test::ClickRow(form.Table(page), row);
  QCOMPARE(form.SelectedRow(page), row);
}

bool HasWater(const TSketch& k) {
  return !k.Water.empty() ||
         std::any_of(k.Levels.begin(), k.Levels.end(),
                     [](const TSketchLevel& l) { return l.Role == TSketchRole::Water; }) ||
         std::any_of(k.Lines.begin(), k.Lines.end(),
                     [](const TSketchLine& l) { return l.Role == TSketchRole::Water; });
}

bool HasStructure(const TSketch& k) {
  return std::any_of(k.Lines.begin(), k.Lines.end(),
                     [](const TSketchLine& l) { return l.Role == TSketchRole::Structure; });
}

double Cell(const TStructure& s, int column, int row) {
  return s.Table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// Widget geometry in the coordinates of the window.
QRect In(const QWidget* widget, const QWidget* window) {
  return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// Runs action on the popup menu that the next event opens, then closes it.
void OnNextPopup(const QString& actionName) {
  QTimer::singleShot(0, [actionName] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    if (QAction* action = menu->findChild<QAction*>(actionName)) action->trigger();
    menu->close();
  });
}

}  // namespace

class SketchUiTest : public QObject {
  Q_OBJECT

 private slots:
  // The rating curve's section follows the clicked row, and a new bottom width redraws
  // the section and its water for that row.
  void ratingSectionFollowsRowAndInput() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    ShowPage(trap, kRatingPage);
    TSketchPane* view = trap.SketchPane(kRatingPage);
    QVERIFY(view != nullptr && view->isVisible());
    const TStructure& s = main.Structure();
    constexpr int kDepth = 1, kTopWidth = 8;  // the rating table's columns
    const TSketchLevel* water = LevelOf(view->Sketch(), TSketchRole::Water, "y = ");
    QVERIFY(water != nullptr);
    QCOMPARE(water->Y, Cell(s, kDepth, 1));
    ClickRow(trap, kRatingPage, 6);
    water = LevelOf(view->Sketch(), TSketchRole::Water, "y = ");
    QVERIFY(water != nullptr);
    QCOMPARE(water->Y, Cell(s, kDepth, 6));
    QCOMPARE(water->Label, std::string("y = 0.60 ft"));

    TypeAndTab(trap.Field(kRatingPage, trap::kBottomWidth), "10");
    QCOMPARE(trap.SelectedRow(kRatingPage), 6);
    const TSketch& k = view->Sketch();
    water = LevelOf(k, TSketchRole::Water, "y = ");
    QVERIFY(water != nullptr);
    QVERIFY(qAbs((water->XTo - water->XFrom) - Cell(s, kTopWidth, 6)) < 1e-9);
    QCOMPARE(k.Lines.front().Points[2].X, 10.0);  // the bottom's right end
  }

  // The normal-depth section: the water at the panel's depth, the critical depth dashed,
  // both following a new flow rate.
  void depthPageShowsBothDepths() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    ShowPage(trap, kNormalPage);
    TypeAndTab(trap.Field(kNormalPage, trap::kFlowRate), "300");
    const double yn = Cell(main.Structure(), 1, 1);
    const TSketch& k = trap.SketchPane(kNormalPage)->Sketch();
    const TSketchLevel* water = LevelOf(k, TSketchRole::Water, "yn = ");
    const TSketchLevel* critical = LevelOf(k, TSketchRole::Reference, "yc = ");
    QVERIFY(water != nullptr && critical != nullptr);
    QCOMPARE(water->Y, yn);
    QVERIFY(trap.Panel("PanelNormNDep")->text().trimmed() ==
            QString::fromStdString(FormatNumber(yn, 2)));
    QCOMPARE(critical->Stroke, TSketchStroke::Dashed);
    const double yc = critical->Y;
    QVERIFY(yc > 0 && yc < yn);  // a mild slope
    ShowPage(trap, kCriticalPage);
    QCOMPARE(trap.SketchPane(kCriticalPage)->Sketch().Levels.size(), std::size_t(2));
    const TSketchLevel* own = LevelOf(trap.SketchPane(kCriticalPage)->Sketch(), TSketchRole::Water, "yc = ");
    QVERIFY(own != nullptr);
    QCOMPARE(own->Y, yc);
  }

  // With Auto-update off a changed input leaves the sketch as the greyed results are
  // until Compute brings both up to date.
  void staleResultsKeepTheirSketch() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    AutoComputeOff(main);
    TSketchPane* view = trap.SketchPane(kCriticalPage);
    // The bottom's right end, at the bottom width: the section the water was computed in.
    const auto bottom = [view] { return view->Sketch().Lines.front().Points[2].X; };
    QCOMPARE(bottom(), 6.0);
    TypeAndTab(trap.Field(kCriticalPage, trap::kBottomWidth), "10");
    QVERIFY(main.Structure().RecomputeNeeded);
    view->Invalidate();  // a repaint meanwhile: the record's inputs are new, its results old
    QCOMPARE(bottom(), 6.0);
    main.Action("ComputeButton")->trigger();
    QCOMPARE(bottom(), 10.0);
    const TSketchLevel* water = LevelOf(view->Sketch(), TSketchRole::Water, "yc = ");
    QVERIFY(water != nullptr);
    QCOMPARE(water->Y, Cell(main.Structure(), 1, 1));
  }

  // The culvert's barrel profile and the channel profile's marker follow the clicked row.
  void profilesFollowTheSelectedRow() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TStructureWindow& pipe = Window(main, TStructureKind::Pipe);
    ClickRow(pipe, kCulvertPage, 8);
    const TSketchLevel* tailwater =
        LevelOf(pipe.SketchPane(kCulvertPage)->Sketch(), TSketchRole::Water, "TW = ");
    QVERIFY(tailwater != nullptr);
    const TStructure& s = main.Structure();
    QCOMPARE(tailwater->Y, s.Inputs[pipe::kDownstreamInvert].Value + Cell(s, kColTailwater, 8));

    auto& circ = static_cast<TChannelForm&>(Window(main, TStructureKind::Circular));
    ShowPage(circ, kProfilePage);
    ClickRow(circ, kProfilePage, 4);
    const TSketch& k = circ.SketchPane(kProfilePage)->Sketch();
    const auto marker = std::find_if(k.Lines.begin(), k.Lines.end(), [](const TSketchLine& l) {
      return l.Role == TSketchRole::Marker;
    });
    QVERIFY(marker != k.Lines.end());
    QCOMPARE(marker->Points.front().X, Cell(main.Structure(), 1, 4));  // the station
    QVERIFY(!k.ScaleNote.empty());  // hundreds of feet against a few: exaggerated, and said
  }

  // A pipe too small for the flow: the section stays without water, the error note
  // stays under the results and the sketch under the note.
  void failedComputationKeepsTheSection() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& circ = static_cast<TChannelForm&>(Window(main, TStructureKind::Circular));
    ShowPage(circ, kNormalPage);
    TSketchPane* view = circ.SketchPane(kNormalPage);
    QVERIFY(HasWater(view->Sketch()));
    TypeAndTab(circ.Field(kNormalPage, circ::kFlowRate), "500");
    QLabel* notes = circ.Notes(kNormalPage);
    QVERIFY(notes->isVisible());
    QVERIFY(notes->text().contains(QStringLiteral("*** Error")));
    const TSketch& k = view->Sketch();
    QVERIFY(!HasWater(k));
    QVERIFY(HasStructure(k));
    QVERIFY(k.XMax > k.XMin && k.YMax > k.YMin);
    const QWidget* results = circ.Panel("PanelNormNDep")->parentWidget();
    QVERIFY(In(notes, &circ).top() >= In(results, &circ).bottom());
    QVERIFY(In(view, &circ).top() >= In(notes, &circ).bottom());
  }

  // Beside the inputs on a page with a table and above the table; under the results on
  // the others; room enough to read at the window's default size.
  void takesTheFreeSpace() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular,
                                TStructureKind::Box, TStructureKind::Pipe}) {
      TStructureWindow& form = Window(main, kind);
      for (int page = 0; page < form.TabSet().count(); ++page) {
        form.TabSet().setCurrentIndex(page);
        QApplication::processEvents();
        const QString where = form.StructureName() + QStringLiteral(" page %1").arg(page);
        const QWidget* view = form.SketchPane(page);
        QVERIFY2(view->isVisible(), qPrintable(where));
        // The part the page's scrolling area shows.
        const QRect sketch =
            In(view, &form) & In(static_cast<QScrollArea*>(form.ScrollArea(page))->viewport(), &form);
        QVERIFY2(sketch.width() >= 250 && sketch.height() >= 150, qPrintable(where));
        QRect boxes;
        for (const QGroupBox* box : form.ScrollArea(page)->findChildren<QGroupBox*>())
          boxes |= In(box, &form);
        // The page's table, also one its window put there itself (the design table).
        if (const auto* table = form.ScrollArea(page)->parentWidget()->findChild<const TResultTable*>()) {
          QVERIFY2(sketch.left() >= boxes.right(), qPrintable(where));
          QVERIFY2(sketch.bottom() < In(table, &form).top(), qPrintable(where));
        } else {
          QVERIFY2(sketch.top() >= boxes.bottom(), qPrintable(where));
        }
      }
    }
  }

  // Edit > Copy Sketch and the right-click menu's: a picture the size of the sketch and
  // the SVG drawing of it; Edit > Export Sketch... and the right-click menu's: a PNG of the
  // chosen size and an SVG that reads back, named after the page.
  void copiesAndExports() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    auto& trap = static_cast<TChannelForm&>(Window(main, TStructureKind::Trapezoidal));
    ShowPage(trap, kNormalPage);
    TSketchPane* view = trap.SketchPane(kNormalPage);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto checkClipboard = [&] {
      const QMimeData* data = clipboard->mimeData();
      QVERIFY(data != nullptr);
      const QImage image = qvariant_cast<QImage>(data->imageData());
      QCOMPARE(image.size(), view->PictureSize());
      QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
      QVERIFY(svg.isValid());
    };
    clipboard->clear();
    main.Action("CopySketch")->trigger();
    checkClipboard();
    clipboard->clear();
    OnNextPopup(QStringLiteral("SketchCopy"));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, view->rect().center(),
                                 view->mapToGlobal(view->rect().center()));
    QApplication::sendEvent(view, &rightClick);
    checkClipboard();

    QStringList proposed;
    QString answer;
    trap.AskSketchExport = [&](const QString& path) -> std::optional<TImageExport> {
      proposed << path;
      return TImageExport{answer, QSize(640, 400)};
    };
    answer = QString::fromStdString(f.Path("normal.png"));
    main.Action("ExportSketch")->trigger();
    QImageReader png(answer);
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(640, 400));
    answer = QString::fromStdString(f.Path("normal.svg"));
    OnNextPopup(QStringLiteral("SketchExport"));
    QApplication::sendEvent(view, &rightClick);
    QSvgRenderer svg(answer);
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox().size(), QSize(640, 400));
    const QString text = QString::fromStdString(zvr::test::ReadAll(answer.toStdString()));
    QVERIFY(text.contains(QStringLiteral("yn = ")));
    QCOMPARE(proposed.size(), 2);
    QVERIFY(proposed[0].endsWith(QStringLiteral("Trapezoidal Channel - Normal Depth Sketch.png")));
  }
};

ZVR_UI_TEST_MAIN(SketchUiTest)
#include "sketch_ui_test.moc"
