// The sketch painted into images and SVG: every structure kind and page leaves a drawing
// on its card, water only where the sketch has water, proportions kept with the stated
// exaggeration, every label written.
#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>
#include <QTest>
#include <cmath>
#include <functional>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "culverts/culvert_fields.h"
#include "foundation/log.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "windows/sketch_drawing.h"
#include "results/sketch.h"
#include "support/ui_fixture.h"

using namespace zvr;

namespace {

// A record of the kind with its defaults, made to fail when fail is set (a level bed, a
// flow above the pipe's capacity, a culvert of no length), and its page computed.
TStructure Computed(TStructureKind kind, int page, bool fail) {
  TStructure s;
  switch (kind) {
    case TStructureKind::Trapezoidal:
      InitTrapFields(s);
      if (fail) s.Inputs[trap::kBottomSlope].Value = 0;
      break;
    case TStructureKind::Circular:
      InitCircFields(s);
      if (fail) s.Inputs[circ::kFlowRate].Value = 500;
      break;
    case TStructureKind::Pipe:
      InitPipeFields(s);
      if (fail) s.Inputs[pipe::kLength].Value = 0;
      break;
    case TStructureKind::Box:
      InitBoxFields(s);
      if (fail) s.Inputs[box::kLength].Value = 0;
      break;
  }
  if (IsCulvert(kind))
    UpdateCulvertPage(s, kind);
  else
    UpdateChannelPage(s, kind, page);
  return s;
}

bool HasErrorNote(const TStructure& s) {
  for (const std::string& note : s.ComputationNotes)
    if (note.starts_with("*** Error")) return true;
  return false;
}

// The geometry alone: text pixels depend on the fonts the machine has.
TSketch WithoutLabels(TSketch k) {
  for (TSketchLine& l : k.Lines) l.Label.clear();
  for (TSketchLevel& l : k.Levels) l.Label.clear();
  for (TSketchDimension& d : k.Dimensions) d.Label.clear();
  k.ScaleNote.clear();
  return k;
}

QImage Painted(const TSketch& k, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(SketchBackground());
  QPainter painter(&image);
  DrawSketch(painter, QRectF(QPointF(0, 0), QSizeF(size)), k);
  painter.end();
  return image;
}

int CountPixels(const QImage& image, const std::function<bool(QColor)>& which) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (which(image.pixelColor(x, y))) ++count;
  return count;
}

// The box around the pixels that are not the background.
QRect DrawnBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != SketchBackground()) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

QStringList LabelsOf(const TSketch& k) {
  QStringList labels;
  for (const TSketchLine& l : k.Lines)
    if (!l.Label.empty()) labels << QString::fromStdString(l.Label);
  for (const TSketchLevel& l : k.Levels)
    if (!l.Label.empty()) labels << QString::fromStdString(l.Label);
  for (const TSketchDimension& d : k.Dimensions)
    if (!d.Label.empty()) labels << QString::fromStdString(d.Label);
  if (!k.ScaleNote.empty()) labels << QString::fromStdString(k.ScaleNote);
  return labels;
}

void AddPageRows() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("fail");
  const int trap = static_cast<int>(TStructureKind::Trapezoidal);
  const int circ = static_cast<int>(TStructureKind::Circular);
  const int pipe = static_cast<int>(TStructureKind::Pipe);
  const int box = static_cast<int>(TStructureKind::Box);
  QTest::newRow("trapezoidal critical depth") << trap << kCriticalPage << 1 << false;
  QTest::newRow("trapezoidal normal depth") << trap << kNormalPage << 1 << false;
  QTest::newRow("trapezoidal rating curve, row 5") << trap << kRatingPage << 5 << false;
  QTest::newRow("trapezoidal profile, row 3") << trap << kProfilePage << 3 << false;
  QTest::newRow("circular critical depth") << circ << kCriticalPage << 1 << false;
  QTest::newRow("circular normal depth") << circ << kNormalPage << 1 << false;
  QTest::newRow("circular rating curve, row 5") << circ << kRatingPage << 5 << false;
  QTest::newRow("circular profile, row 3") << circ << kProfilePage << 3 << false;
  QTest::newRow("pipe culvert, row 4") << pipe << kCulvertPage << 4 << false;
  QTest::newRow("box culvert, row 8") << box << kCulvertPage << 8 << false;
  QTest::newRow("trapezoidal normal depth failed") << trap << kNormalPage << 1 << true;
  QTest::newRow("circular normal depth failed") << circ << kNormalPage << 1 << true;
  QTest::newRow("pipe culvert failed") << pipe << kCulvertPage << 1 << true;
  QTest::newRow("box culvert failed") << box << kCulvertPage << 1 << true;
}

}  // namespace

class SketchDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { LogSettings() = {}; }
  void cleanup() { LogSettings() = {}; }

  void paintsEveryPage_data() { AddPageRows(); }
  void paintsEveryPage() {
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(bool, fail);
    const auto structure = static_cast<TStructureKind>(kind);
    const TStructure s = Computed(structure, page, fail);
    QCOMPARE(HasErrorNote(s), fail);
    const TSketch sketch = SketchFor(s, structure, page, row);
    QCOMPARE(sketch.Water.empty(), fail);

    const QImage image = Painted(WithoutLabels(sketch), QSize(480, 320));
    QVERIFY(CountPixels(image, [](QColor c) { return c != SketchBackground(); }) > 0);
    // Inside the water the fill shows unmixed; a failed computation has none.
    const int water = CountPixels(image, [](QColor c) { return c == SketchWaterFill(); });
    QVERIFY2(fail ? water == 0 : water > 0, qPrintable(QString::number(water)));
  }

  void leavesThePainterAsItWas() {
    const TStructure s = Computed(TStructureKind::Pipe, kCulvertPage, false);
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::red);
    const TSketch sketch = SketchFor(s, TStructureKind::Pipe, kCulvertPage, 4);
    DrawSketch(painter, QRectF(50, 50, 200, 100), sketch);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::red));
    QVERIFY(!painter.hasClipping());
    painter.end();
    // The card inside the rect, nothing outside it.
    QCOMPARE(image.pixelColor(52, 52), SketchBackground());
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(290, 190), QColor(Qt::gray));
  }

  // A square 10 by 10 drawn in a wide rect: as tall as wide to scale, twice as tall as
  // wide with a vertical exaggeration of 2.
  void keepsProportions_data() {
    QTest::addColumn<double>("exaggeration");
    QTest::newRow("to scale") << 1.0;
    QTest::newRow("vertical scale x 2") << 2.0;
  }
  void keepsProportions() {
    QFETCH(double, exaggeration);
    TSketch square;
    TSketchLine outline;
    outline.Points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    square.Lines.push_back(outline);
    square.XMax = square.YMax = 10;
    square.VerticalExaggeration = exaggeration;
    const QRect drawn = DrawnBounds(Painted(square, QSize(600, 300)));
    QVERIFY(drawn.isValid());
    // The pen (2 pixels) and its antialiased edge widen both sides alike.
    const double penAllowance = 4;
    QVERIFY2(std::abs(drawn.height() - exaggeration * drawn.width()) <= penAllowance * exaggeration,
             qPrintable(QString("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    QVERIFY(drawn.height() > 150);  // as large as the rect allows, not a speck
  }

  // A culvert's water line ends at the outlet, where the tailwater level goes on: the
  // line's label stands above that level, so the level's pixels are the same with it.
  void writesALineLabelClearOfTheLevelBeyondIt() {
    TSketch sketch;
    TSketchLine water;
    water.Role = TSketchRole::Water;
    water.Points = {{0, 3}, {5, 1}};
    water.Label = "y = 0.04 ft";
    sketch.Lines.push_back(water);
    TSketchLevel tailwater;
    tailwater.Y = 1;
    tailwater.XFrom = 5;
    tailwater.XTo = 10;
    sketch.Levels.push_back(tailwater);
    sketch.XMax = 10;
    sketch.YMax = 4;
    const QImage bare = Painted(WithoutLabels(sketch), QSize(480, 320));
    const QImage labelled = Painted(sketch, QSize(480, 320));
    const QColor level = SketchLineColor(TSketchRole::Water);
    int rows = 0;
    for (int y = 0; y < bare.height(); ++y) {
      int levelPixels = 0;
      for (int x = bare.width() / 2; x < bare.width(); ++x)
        if (bare.pixelColor(x, y) == level) ++levelPixels;
      if (levelPixels < bare.width() / 4) continue;  // not the level's row
      ++rows;
      for (int x = 0; x < bare.width(); ++x)
        QVERIFY2(labelled.pixelColor(x, y) == bare.pixelColor(x, y),
                 qPrintable(QString("row %1, column %2").arg(y).arg(x)));
    }
    QVERIFY(rows > 0);
    QVERIFY(labelled != bare);  // the label was written
  }

  // The SVG holds every label as text (Qt Svg is already the graph window's).
  void writesEveryLabelToSvg_data() { AddPageRows(); }
  void writesEveryLabelToSvg() {
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(bool, fail);
    const auto structure = static_cast<TStructureKind>(kind);
    const TSketch sketch = SketchFor(Computed(structure, page, fail), structure, page, row);
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(480, 320));
    svg.setViewBox(QRect(0, 0, 480, 320));
    QPainter painter(&svg);
    DrawSketch(painter, QRectF(0, 0, 480, 320), sketch);
    painter.end();
    const QString text = QString::fromUtf8(buffer.data());
    const QStringList labels = LabelsOf(sketch);
    if (!fail) QVERIFY(!labels.isEmpty());
    for (const QString& label : labels)
      QVERIFY2(text.contains(label.toHtmlEscaped()), qPrintable(label));
  }
};

ZVR_UI_TEST_MAIN(SketchDrawingTest)
#include "sketch_drawing_test.moc"
