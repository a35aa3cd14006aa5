// Numbers too wide for their place: a result-table cell shows its number whole or
// visibly cut at its end, never as its trailing digits alone, and a cut number shows
// whole in its tooltip; an output panel widens to show its number whole.
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEngine>
#include <QTest>
#include <QToolTip>

#include "channels/channel_layout.h"
#include "support/ui_fixture.h"
#include "windows/channel_form.h"
#include "windows/result_table.h"

using namespace zvr;
using zvr::test::ChannelWindow;
using zvr::test::ShowPage;
using zvr::test::TUiFixture;
using zvr::test::TypeAndTab;

namespace {

// A paint device that keeps the texts drawn on it, with where each was drawn.
class TTextRecorder : public QPaintDevice {
 public:
  struct TText {
    QPointF at;    // the start of its baseline
    double right;  // where it ends
    QString text;
  };
  explicit TTextRecorder(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<TText>& Texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 96;  // resolutions and millimetres: only the texts matter here
    }
  }

 private:
  class TEngine : public QPaintEngine {
   public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override {
      if (changed.state() & DirtyTransform) transform_ = changed.transform();
    }
    // Shapes are not kept; each is drawn as nothing, so that none falls back on another.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QPointF at = transform_.map(p);
      texts.push_back({at, at.x() + QFontMetricsF(item.font()).horizontalAdvance(item.text()),
                       item.text()});
    }
    Type type() const override { return User; }
    std::vector<TText> texts;

   private:
    QTransform transform_;
  };
  QSize size_;
  mutable TEngine engine_;
};

// The text the table paints in cell: what ends in the cell's row and column (a cell's
// numbers are right-aligned, so a number wider than its cell starts further left).
QString PaintedText(TResultTable& table, const QModelIndex& cell) {
  TTextRecorder recorder(table.viewport()->size());
  table.viewport()->render(&recorder);
  const QRectF rect = table.visualRect(cell);
  QString painted;
  for (const auto& t : recorder.Texts())
    if (t.at.y() >= rect.top() && t.at.y() <= rect.bottom() && t.right > rect.left() &&
        t.right <= rect.right() + 1)
      painted += t.text;
  return painted;
}

}  // namespace

class ResultTableTest : public QObject {
  Q_OBJECT

 private slots:
  // A table of the core's cells fitted to its contents (the sizing and capacity dialogs'
  // tables) shows every cell whole: the width asked for is the width the cell paints in.
  void fittedToContentsShowsEveryCellWhole() {
    TPageTable t;
    t.columns = {{"Rise (ft)", 2}, {"Control", 0}, {"Result", 0}};
    t.rows = {{2, 0, 0}, {12345.5, 0, 0}};
    t.texts = {{"", "Roadway", "Fails"}, {"", "Outlet", "Chosen"}};
    auto* cells = new TPageTableModel;
    TResultTable table(cells, 0, nullptr);
    cells->setParent(&table);
    cells->SetTable(t);
    table.resize(600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.resizeColumnsToContents();
    for (int r = 0; r < cells->rowCount(); ++r)
      for (int c = 0; c < cells->columnCount(); ++c) {
        const QModelIndex cell = cells->index(r, c);
        QCOMPARE(PaintedText(table, cell), cell.data().toString());
      }
  }

  // A host that gives no cancel flag (a test's) still lets the columns be fitted.
  void fittingWithoutACancelFlag() {
    TStructure s;
    TResultTable table(s, 0);
    table.Model().SetDataRows(3);
    table.resize(900, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QStringList lines;
    int busy = 0;
    TWindowHost host;
    host.SetBusy = [&busy](bool on) { busy += on ? 1 : -1; };
    host.SetStatusLine = [&lines](const QString& text) { lines << text; };
    table.FitColumns(host, [](bool) {});
    QCOMPARE(table.ColumnFit, TResultTable::TColumnFit::Fitted);
    QCOMPARE(table.AdjustTag, 1);
    QCOMPARE(busy, 0);
    QVERIFY(lines.contains(QStringLiteral("Resizing rows height... ")));
  }

  // 1,148,654,717,654.95 once showed as "48,654,717,654.95" in a narrow column.
  void largeNumberWholeOrVisiblyCut() {
    TStructure s;
    s.Table[1][1] = 1148654717654.95;
    s.Table[2][1] = 0.25;
    TResultTable table(s, 0);
    table.Model().SetDataRows(1);
    table.Model().SetDecimals(1, 2);
    table.Model().SetDecimals(2, 2);
    table.resize(900, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QModelIndex cell = table.Model().index(0, 0);
    const QString whole = QStringLiteral("1,148,654,717,654.95");
    QCOMPARE(table.Model().data(cell, Qt::DisplayRole).toString(), whole);

    const QFontMetrics metrics = table.fontMetrics();
    const int wholeWidth = metrics.horizontalAdvance(whole);
    int cut = 0;
    for (int asked = wholeWidth + 40; asked >= 2; --asked) {
      table.setColumnWidth(0, asked);
      // The header keeps a column at its least size, which depends on the font.
      const int width = table.columnWidth(0);
      const QString shown = PaintedText(table, cell);
      if (shown == whole) {
        QVERIFY2(width > wholeWidth, qPrintable(QString::number(width)));
        continue;
      }
      ++cut;
      QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
      QVERIFY2(whole.startsWith(shown.chopped(1)), qPrintable(shown));
      QVERIFY2(shown.size() == 1 || metrics.horizontalAdvance(shown) < width,
               qPrintable(QStringLiteral("%1 in %2").arg(shown).arg(width)));
    }
    QVERIFY(cut > 0);
    table.setColumnWidth(0, wholeWidth + 40);
    QCOMPARE(PaintedText(table, cell), whole);
    QCOMPARE(PaintedText(table, table.Model().index(0, 1)), QStringLiteral("0.25"));

    // Hovering a cut number shows it whole.
    table.setColumnWidth(0, wholeWidth / 2);
    const QPoint inside = table.visualRect(cell).center();
    QHelpEvent hover(QEvent::ToolTip, inside, table.viewport()->mapToGlobal(inside));
    QApplication::sendEvent(table.viewport(), &hover);
    QTRY_COMPARE(QToolTip::text(), whole);
  }

  // In a narrow window, a depth of 22,992,726,481.41 ft once showed as
  // "2,992,726,481.41": the panel kept its width for 18 digits and cut the number's start.
  // The page scrolls instead, and the panel holds the whole number, at 3 decimals too.
  void panelShowsItsWholeNumber_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::newRow("2 decimals, 480 pixels") << 2 << 480;
    QTest::newRow("3 decimals, 360 pixels") << 3 << 360;
  }
  void panelShowsItsWholeNumber() {
    QFETCH(int, decimals);
    QFETCH(int, width);
    constexpr int kNormalPage = 1;
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.resize(width, 360);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TChannelForm& trap = ChannelWindow(main, TStructureKind::Trapezoidal);
    ShowPage(trap, kNormalPage);
    main.Structure().DecimalPlaces = decimals;  // as the options dialog sets it
    trap.UpdateDecimalPlaces();
    // A channel 0.01 ft wide with vertical sides: Manning's equation gives a depth of
    // about 2.3e10 ft for 100000 cfs at a slope of 0.0001 and n = 0.999.
    const std::pair<int, const char*> inputs[] = {{trap::kFlowRate, "100000"},
                                                  {trap::kBottomSlope, "0.0001"},
                                                  {trap::kManningN, "0.999"},
                                                  {trap::kLeftSlope, "0"},
                                                  {trap::kRightSlope, "0"},
                                                  {trap::kBottomWidth, "0.01"}};
    for (const auto& [slot, text] : inputs)
      TypeAndTab(trap.Field(kNormalPage, slot), QString::fromLatin1(text));
    QVERIFY(f.messages.empty());
    QApplication::processEvents();
    for (const char* name : {"PanelNormNDep", "PanelNormEHead", "PanelNormXArea"}) {
      const QLabel* panel = trap.Panel(QString::fromLatin1(name));
      QVERIFY(panel != nullptr);
      const QString text = panel->text();
      QVERIFY2(text.trimmed().size() >= 14, qPrintable(text));  // a number this test is about
      const int needed = panel->fontMetrics().horizontalAdvance(text);
      QVERIFY2(panel->contentsRect().width() >= needed,
               qPrintable(QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                              .arg(QString::fromLatin1(name), text)
                              .arg(needed)
                              .arg(panel->contentsRect().width())));
    }
  }
};

ZVR_UI_TEST_MAIN(ResultTableTest)
#include "result_table_ui_test.moc"
