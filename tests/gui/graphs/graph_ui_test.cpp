// The graph window on its own: drawing checked pixel by pixel, zoom by dragging, the
// coordinate read-out, every shortcut, the configuration dialog, the options kept in the
// working copy, printing to PDF and image export.
#include <QFile>
#include <cmath>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include "foundation/ini.h"
#include "foundation/log.h"
#include "graphs/chart_drawing.h"
#include "graphs/graph_form.h"
#include "graphs/options_form.h"
#include "support/ui_fixture.h"

using namespace zvr;
using zvr::test::TUiFixture;

namespace {

// Ten rows x = r - 0.5, y = x²: both axes are fitted from 0 (X 0 to 10 by 2, Y 0 to 95 by
// 19, worked by hand with the scaling rules), so the view holds the origin.
TGraphData Parabola() {
  TGraphData data;
  data.RowCount = 10;
  data.MaxDecimals = 3;
  for (int r = 1; r <= 10; ++r) {
    const double x = r - 0.5;
    data.Table[1][static_cast<std::size_t>(r)] = x;
    data.Table[2][static_cast<std::size_t>(r)] = x * x;
    data.Table[3][static_cast<std::size_t>(r)] = 100 - x;
  }
  data.Legends = {"Flow Depth (ft)", "Flow Rate (cfs)", "Velocity (ft/s)", "", "", "", "", ""};
  data.StructureName = "Trapezoidal Channel";
  data.PageName = "Rating Curve";
  return data;
}

// What the window told the program around it.
struct TRecordingHost {
  QString status, resource;
  int busy = 0, meter = -1;
  bool meterShown = false;
  std::vector<int> meterValues;
  QPrinter* printer = nullptr;
  TProgramSettings program;  // what the main window would give
  TWindowHost Host() {
    TWindowHost h;
    h.Program = &program;
    h.SetStatusLine = [this](const QString& t) { status = t; };
    h.SetResourceText = [this](const QString& t) { resource = t; };
    h.SetBusy = [this](bool on) { busy += on ? 1 : -1; };
    h.SetMeter = [this](int v) {
      meter = v;
      meterValues.push_back(v);
    };
    h.ShowMeter = [this](bool on) { meterShown = on; };
    h.Printer = printer;
    return h;
  }
};

QImage Draw(TGraph& graph, QSize size, TChartLayout* layoutOut = nullptr) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  TDeviceSetup setup = ScreenSetup(image, QRect(QPoint(0, 0), size));
  setup.ScreenWidth = size.width();
  setup.ScreenHeight = size.height();
  const TChartLayout layout = LayoutChart(graph, setup);
  QPainter painter(&image);
  DrawChart(painter, graph, layout);
  painter.end();
  if (layoutOut) *layoutOut = layout;
  return image;
}

bool IsColor(const QImage& image, int x, int y, QColor color) {
  return image.pixelColor(x, y).rgb() == color.rgb();
}

std::string WorkingCopy(TUiFixture& f, TRecordingHost& host) {
  const std::string path = f.Path("work.zvr");
  std::ofstream(path, std::ios::binary) << "[Trapezoidal]\r\nInput.ManningN=0.04\r\n";
  host.program.WorkingProjectFile = path;
  return path;
}

// A graph window on the screen with the focus in its chart.
std::unique_ptr<TGraphForm> Open(TRecordingHost& host, QSize size = QSize(800, 600)) {
  auto form = std::make_unique<TGraphForm>(Parabola(), host.Host());
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->resize(size);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("graph window not active");
  form->Canvas().setFocus();
  QApplication::processEvents();
  return form;
}

QPoint PlotPoint(const TGraphForm& form, double fx, double fy) {
  const TPixelRect& p = const_cast<TGraphForm&>(form).Graph().View.Plot;
  return {p.Left + static_cast<int>(fx * p.Width()), p.Bottom - static_cast<int>(fy * p.Height())};
}

void Drag(TGraphForm& form, QPoint from, QPoint to) {
  QWidget* canvas = &form.Canvas();
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(canvas, &move);
}

QString PdfText(const QString& path) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  pdftotext.waitForFinished(20000);
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

class GraphWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Plot frame, ticks and grid where the layout puts them; the curve starts at the origin.
  void drawsFrameTicksGridAndCurve() {
    TUiFixture f;
    TGraph graph = NewGraph(Parabola(), {"Arial", 8});
    graph.Options.Legends[0].LineColor = 9;  // red
    graph.Options.Legends[0].LineWidth = 0;  // 1 pixel
    ZoomOut(graph);
    QCOMPARE(graph.View.X.Max, 10.0);
    QCOMPARE(graph.View.Y.Max, 95.0);
    TChartLayout l;
    const QImage image = Draw(graph, QSize(600, 400), &l);
    QVERIFY(l.Valid);
    const TPixelRect& p = graph.View.Plot;
    QCOMPARE(p.Width() % 5, 0);
    const QColor black(Qt::black), white(Qt::white), red(255, 0, 0);
    const int between = p.Top + l.YDivisionPixels / 2;
    QVERIFY(IsColor(image, p.Left, between, black));   // plot frame, left
    QVERIFY(IsColor(image, p.Right, between, black));  // and right
    QVERIFY(IsColor(image, p.Left - 1, between, white));
    QVERIFY(IsColor(image, 0, 0, white));  // the page border does not show on screen
    for (int a = 0; a <= 5; ++a) {
      const int x = p.Left + a * l.XDivisionPixels;
      // Ticks end one pixel short of their length, as lines do on the system's canvas.
      for (int y = p.Bottom + 1; y < p.Bottom + l.MajorTick; ++y)
        QVERIFY2(IsColor(image, x, y, black), qPrintable(QStringLiteral("tick %1 at y %2").arg(a).arg(y)));
      QVERIFY(IsColor(image, x, p.Bottom + l.MajorTick, white));
      QVERIFY(IsColor(image, x + 1, p.Bottom + 1, white) || a == 5);
    }
    // One minor tick halfway (2 minor divisions), shorter than the major one.
    const int minorX = p.Left + l.XDivisionPixels / 2;
    QVERIFY(l.MinorTick >= 2 && l.MinorTick < l.MajorTick);
    QVERIFY(IsColor(image, minorX, p.Bottom + l.MinorTick - 1, black));
    QVERIFY(IsColor(image, minorX, p.Bottom + l.MinorTick, white));
    // Major grid line of tick 1, solid in the frame colour.
    QVERIFY(IsColor(image, p.Left + l.XDivisionPixels, between, black));
    // The first segment runs from the origin to row 1 (0.5, 0.25).
    const int x1 = DataToPixelX(graph.View, 0.5);
    bool redOnSegment = false;
    for (int y = p.Bottom - 2; y <= p.Bottom; ++y) redOnSegment |= IsColor(image, (p.Left + x1) / 2, y, red);
    QVERIFY(redOnSegment);
    // A later row's point lies on the red curve.
    const QPoint row5(DataToPixelX(graph.View, 4.5), DataToPixelY(graph.View, 20.25));
    QVERIFY(IsColor(image, row5.x(), row5.y(), red));
  }

  void markersAreBlackWhateverTheLineColour() {
    TUiFixture f;
    TGraph graph = NewGraph(Parabola(), {"Arial", 8});
    graph.Options.Legends[0].LineColor = 12;  // blue
    graph.Options.Legends[0].LineMarker = 1;  // filled square
    ZoomOut(graph);
    TChartLayout l;
    const QImage image = Draw(graph, QSize(600, 400), &l);
    const int s = MarkerSize(l);
    QVERIFY(s >= 2);
    const QPoint row5(DataToPixelX(graph.View, 4.5), DataToPixelY(graph.View, 20.25));
    for (const QPoint d : {QPoint(0, 0), QPoint(s, s), QPoint(-s, -s), QPoint(s, -s)})
      QVERIFY(IsColor(image, row5.x() + d.x(), row5.y() + d.y(), Qt::black));
    QVERIFY(!IsColor(image, row5.x() + s + 2, row5.y() + s + 2, Qt::black));
  }

  void labelsAreThinnedAndTheAreaCanBeTooSmall() {
    TUiFixture f;
    TGraph graph = NewGraph(Parabola(), {"Arial", 8});
    graph.Options.XMajorDivision = 100;
    FindDataExtents(graph);
    TChartLayout l;
    Draw(graph, QSize(600, 400), &l);
    QVERIFY(l.Valid);
    QVERIFY(l.XLabelSkip >= 1);  // labels wider than a division: every (skip + 1)-th
    TChartLayout tiny;
    Draw(graph, QSize(80, 60), &tiny);
    QVERIFY(!tiny.Valid);
  }

  void dragZoomsAndReadsCoordinates() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    auto form = Open(host);
    const TGraphView before = form->Graph().View;
    Drag(*form, PlotPoint(*form, 0.2, 0.2), PlotPoint(*form, 0.6, 0.7));
    QCOMPARE(form->MouseMode(), TMouseMode::Zoom);
    QCOMPARE(host.resource, QStringLiteral("Zoom"));
    const TGraphView& v = form->Graph().View;
    const QPoint at = PlotPoint(*form, 0.6, 0.7);
    QCOMPARE(host.status, QStringLiteral("x=") + QString::fromStdString(FormatTickLabel(PixelToDataX(v, at.x()), v.X.Decimals + 2)) +
                              QStringLiteral(", y=") + QString::fromStdString(FormatTickLabel(PixelToDataY(v, at.y()), v.Y.Decimals + 2)));
    const double xLow = PixelToDataX(v, PlotPoint(*form, 0.2, 0).x());
    QTest::mouseRelease(&form->Canvas(), Qt::LeftButton, {}, at);
    QCOMPARE(form->MouseMode(), TMouseMode::None);
    QCOMPARE(host.resource, QString());
    QVERIFY(form->Graph().View.X.Min <= xLow + 1e-9);
    QVERIFY(form->Graph().View.X.Min > before.X.Min);
    QVERIFY(form->Graph().View.X.Max < before.X.Max);
    // Zoom Out goes back to the full extent.
    form->ZoomOutClick();
    QCOMPARE(form->Graph().View.X.Min, before.X.Min);
    QCOMPARE(form->Graph().View.Y.Max, before.Y.Max);
  }

  void escapeRightButtonAndThinRectanglesDoNotZoom() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    auto form = Open(host);
    const TAxisFit x = form->Graph().View.X;
    Drag(*form, PlotPoint(*form, 0.2, 0.2), PlotPoint(*form, 0.6, 0.7));
    QTest::keyClick(&form->Canvas(), Qt::Key_Escape);
    QCOMPARE(form->MouseMode(), TMouseMode::None);
    QCOMPARE(host.resource, QString());
    Drag(*form, PlotPoint(*form, 0.2, 0.2), PlotPoint(*form, 0.6, 0.7));
    QTest::mouseRelease(&form->Canvas(), Qt::RightButton, {}, PlotPoint(*form, 0.6, 0.7));
    QCOMPARE(form->MouseMode(), TMouseMode::None);
    const QPoint start = PlotPoint(*form, 0.3, 0.2);
    Drag(*form, start, start + QPoint(0, 50));  // no width
    QTest::mouseRelease(&form->Canvas(), Qt::LeftButton, {}, start + QPoint(0, 50));
    QCOMPARE(form->Graph().View.X.Min, x.Min);
    QCOMPARE(form->Graph().View.X.Max, x.Max);
    // In the preview a drag shows the cross-hair only.
    form->PrintPreviewClick();
    Drag(*form, PlotPoint(*form, 0.2, 0.2), PlotPoint(*form, 0.6, 0.7));
    QCOMPARE(form->MouseMode(), TMouseMode::CrossHair);
    QCOMPARE(host.resource, QString());
    QTest::mouseRelease(&form->Canvas(), Qt::LeftButton, {}, PlotPoint(*form, 0.6, 0.7));
    QCOMPARE(form->MouseMode(), TMouseMode::None);
    QCOMPARE(form->Graph().View.X.Max, x.Max);
  }

  void everyShortcutRunsItsCommand() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    QPrinter printer;
    host.printer = &printer;
    auto form = Open(host);
    QWidget* canvas = &form->Canvas();
    int printDialogs = 0, configures = 0;
    form->ExecPrintDialog = [&](QPrinter&) {
      ++printDialogs;
      return false;
    };
    form->ExecConfigure = [&](TGOptionsForm&) {
      ++configures;
      return int(QDialog::Rejected);
    };
    QTest::keyClick(canvas, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printDialogs, 1);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(form->PrintPreview());
    QVERIFY(form->Action("PrintPreview")->isChecked());
    QCOMPARE(form->Layout().Kind, TChartDevice::Preview);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!form->PrintPreview());
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(configures, 1);
    QTest::mouseClick(canvas, Qt::RightButton, {}, PlotPoint(*form, 0.5, 0.5));
    QCOMPARE(configures, 2);  // a right click configures too
    ZoomTo(form->Graph().View, 2, 10, 4, 20, 5, 5, 3);
    QTest::keyClick(canvas, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(form->Graph().View.X.Max, 10.0);
    form->Graph().Options.XMajorDivision = 9;
    QTest::keyClick(canvas, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form->Graph().Options.XMajorDivision, 5);
    QPointer<TGraphForm> alive(form.get());
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    TGraphForm* raw = form.release();
    QTest::keyClick(&raw->Canvas(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(alive.isNull());
  }

  void helpContextsAreOnTheWindowAndItsMenus() {
    TUiFixture f;
    TRecordingHost host;
    TGraphForm form(Parabola(), host.Host());
    QCOMPARE(form.property(kHelpContextProperty).toInt(), 300);
    QCOMPARE(form.FileMenu().property(kHelpContextProperty).toInt(), 301);
    QCOMPARE(form.OptionsMenu().property(kHelpContextProperty).toInt(), 302);
  }

  // The options come back with the working copy; a new project gets the whole section.
  void optionsRoundTripThroughTheWorkingCopy() {
    TUiFixture f;
    TRecordingHost host;
    const std::string path = WorkingCopy(f, host);
    {
      auto form = Open(host);
      QCOMPARE(form->Graph().Options.XMinorDivision, 1);  // missing: 1
      form->Graph().Options.Legends[0].LineMarker = 4;
      form->Graph().Options.YAxisColumn = 2;
    }
    const TIniFile ini = LoadIniFile(path);
    QCOMPARE(ReadIniSection(ini, "Graphs").size(), std::size_t(19 + 32 + 1 + 4 + 1));
    QCOMPARE(ReadIniString(ini, "Graphs", "Legend0.LineMarker", ""), std::string("4"));
    auto again = Open(host);
    QCOMPARE(again->Graph().Options.Legends[0].LineMarker, 4);
    QCOMPARE(again->Graph().Options.YAxisColumn, 2);
    QCOMPARE(again->Graph().Options.YAxisTitle, std::string("Velocity (ft/s)"));
    QCOMPARE(again->Graph().View.FullYMin, 90.5);  // the extent of the stored column
  }

  void configurationDialogKeepsItsRules() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    auto form = Open(host);
    int step = 0;
    form->ExecConfigure = [&](TGOptionsForm& dialog) {
      auto* x = dialog.findChild<QComboBox*>("XAxisList");
      auto* marker = dialog.findChild<QComboBox*>("MarkerList");
      auto* yMajor = dialog.findChild<QLineEdit*>("YMajor");
      if (step++ == 0) {
        // A new column and marker, then Cancel: the marker and title stay, the column not.
        x->setCurrentIndex(2);
        emit x->activated(2);
        marker->setCurrentIndex(3);
        emit marker->activated(3);
        return int(QDialog::Rejected);
      }
      x->setCurrentIndex(2);
      emit x->activated(2);
      yMajor->setText(QString());  // does not validate: 5
      dialog.findChild<QLineEdit*>("MarginTop")->setText("x");
      dialog.findChild<QPushButton*>("OKButton")->click();
      return dialog.result();
    };
    form->ConfigureClick();
    QCOMPARE(form->Graph().Options.XAxisColumn, 0);
    QCOMPARE(form->Graph().Options.XAxisTitle, std::string("Velocity (ft/s)"));
    QCOMPARE(form->Graph().Options.Legends[0].LineMarker, 3);
    form->ConfigureClick();
    QCOMPARE(form->Graph().Options.XAxisColumn, 2);
    QCOMPARE(form->Graph().View.FullXMin, 90.5);  // scanned again
    QCOMPARE(form->Graph().Options.YMajorDivision, 5);
    QCOMPARE(form->Graph().Options.PageMarginTop, 0.0);
    TGOptionsForm& dialog = *form->OptionsForm();
    QCOMPARE(dialog.Page(), 0);
    dialog.PreviousPage();
    QCOMPARE(dialog.Page(), 3);  // wraps around
    dialog.NextPage();
    QCOMPARE(dialog.Page(), 0);
    QCOMPARE(dialog.findChild<QTabBar*>("TabSet")->currentIndex(), 0);
    QCOMPARE(dialog.property(kHelpContextProperty).toInt(), 310);
    // The font sample shows the chosen font in its own name.
    dialog.ExecFontDialog = [](const QFont&) { return std::optional<QFont>(QFont("DejaVu Serif", 14)); };
    dialog.ChangeFont();
    QCOMPARE(dialog.findChild<QLabel*>("FontSample")->text(), QStringLiteral("DejaVu Serif"));
  }

  void printsToPdfAndRestoresThePreview() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(f.Path("graph.pdf"));
    printer.setOutputFileName(pdf);
    host.printer = &printer;
    auto form = Open(host);
    form->ExecPrintDialog = [](QPrinter&) { return true; };
    form->PrintPreviewClick();
    form->PrintClick();
    QVERIFY(form->PrintPreview());
    QCOMPARE(form->Layout().Kind, TChartDevice::Preview);
    QVERIFY(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Trapezoidal Channel - Rating Curve")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Flow Rate (cfs)")));
    QVERIFY(text.contains(QStringLiteral("95")));
    QCOMPARE(host.meterValues.front(), 20);
    QCOMPARE(host.meter, 100);
    QVERIFY(!host.meterShown);
    QCOMPARE(host.busy, 0);
    QVERIFY(f.messages.empty());
  }

  void marginsTooLargeAbortAndDebugFiveIsADryRun() {
    TUiFixture f;
    f.ExpectBoxes();
    TRecordingHost host;
    WorkingCopy(f, host);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(f.Path("none.pdf"));
    printer.setOutputFileName(pdf);
    host.printer = &printer;
    auto form = Open(host);
    form->ExecPrintDialog = [](QPrinter&) { return true; };
    form->Graph().Options.PageMarginTop = 6;
    form->Graph().Options.PageMarginBottom = 6;
    form->PrintClick();
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, QStringLiteral("Plotting area is too small.\nPrinting is aborted."));
    QVERIFY(!QFile::exists(pdf));
    form->Graph().Options.PageMarginTop = form->Graph().Options.PageMarginBottom = 0;
    LogSettings().DebugLevel = 5;
    host.meterValues.clear();
    form->PrintClick();
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(host.meterValues.front(), 20);
    QCOMPARE(host.busy, 0);
  }

  void previewKeepsTheSheetsProportionsAndItsEdge() {
    TUiFixture f;
    TRecordingHost host;
    WorkingCopy(f, host);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    host.printer = &printer;
    auto form = Open(host, QSize(900, 700));
    form->PrintPreviewClick();
    for (const QSize size : {QSize(900, 700), QSize(1200, 500)}) {
      form->resize(size);
      QApplication::processEvents();
      const TChartLayout& l = form->Layout();
      const double ratio = double(l.Page.Height()) / l.Page.Width();
      QVERIFY2(std::abs(ratio - 11.0 / 8.5 * 1.25 / 1.335) < 0.02, qPrintable(QString::number(ratio)));
      QVERIFY(l.Page.Height() <= form->Canvas().height());
      // Margins of 0 still leave about a quarter inch at the sides, 0.15 at top and bottom.
      const double pX = l.Page.Width() / 8.5, pY = l.Page.Height() / 11.0;
      QVERIFY(std::abs((l.Frame.Left - l.Page.Left) / pX - 0.25) < 0.1);
      QVERIFY(std::abs((l.Frame.Top - l.Page.Top) / pY - 0.15) < 0.1);
    }
  }

  // A failure while painting is reported once painting is over, and only once.
  void aDrawingFailureIsReportedAfterThePaint() {
    TUiFixture f;
    f.ExpectBoxes();
    TRecordingHost host;
    WorkingCopy(f, host);
    TGraphData data = Parabola();
    data.Table[2][4] = std::nan("");  // a point no pixel can show
    TGraphForm form(data, host.Host());
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.Canvas().resize(600, 400);
    form.Replot();  // the drawing a paint event runs
    QVERIFY(f.messages.empty());  // nothing shown from inside it
    QTRY_COMPARE(f.messages.size(), std::size_t(1));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(f.messages[0].text, QStringLiteral("Plot Routine:Pixel position out of range"));
    form.Canvas().repaint();
    QApplication::processEvents();
    QCOMPARE(f.messages.size(), std::size_t(1));
  }

  void exportsPngAtItsSizeAndSvgThatParses() {
    TUiFixture f;
    f.ExpectBoxes();
    TRecordingHost host;
    WorkingCopy(f, host);
    auto form = Open(host);
    const QString png = QString::fromStdString(f.Path("graph.png"));
    const QString svg = QString::fromStdString(f.Path("graph.svg"));
    QVERIFY(form->ExportImage({png, QSize(640, 480)}));
    const QImage image(png);
    QCOMPARE(image.size(), QSize(640, 480));
    QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).isValid());
    form->AskImageExport = [&](const QString&) {
      return std::optional<TImageExport>({svg, QSize(1000, 700)});
    };
    form->ExportImageClick();
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 1000, 700));
    QVERIFY(!form->ExportImage({QString::fromStdString(f.Path("no/such/folder/x.png")), QSize(200, 200)}));
    QCOMPARE(f.messages.size(), std::size_t(1));
  }
};

ZVR_UI_TEST_MAIN(GraphWindowTest)
#include "graph_ui_test.moc"
