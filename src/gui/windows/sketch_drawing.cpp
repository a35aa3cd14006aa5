// The sketch's painting: a data-to-rect mapping that keeps proportions, the pens of each
// kind of line, and labels kept inside the rect.
#include "windows/sketch_drawing.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <vector>

namespace zvr {

namespace {

// Data (ft or m) to the painter's coordinates: one scale for both axes, the vertical one
// times the exaggeration, the drawing centred in the area.
struct TMapping {
  double left = 0, bottom = 0, scale = 1, exaggeration = 1, xMin = 0, yMin = 0;
  QPointF operator()(double x, double y) const {
    return {left + (x - xMin) * scale, bottom - (y - yMin) * exaggeration * scale};
  }
  QPointF operator()(const TSketchPoint& p) const { return (*this)(p.X, p.Y); }
};

TMapping MappingFor(const TSketch& k, const QRectF& area) {
  TMapping m;
  m.exaggeration = k.VerticalExaggeration > 0 ? k.VerticalExaggeration : 1;
  m.xMin = k.XMin;
  m.yMin = k.YMin;
  // A sketch without width or height (a single point) still gets a finite scale.
  const double width = std::max(k.XMax - k.XMin, 1e-9);
  const double height = std::max((k.YMax - k.YMin) * m.exaggeration, 1e-9);
  m.scale = std::min(area.width() / width, area.height() / height);
  m.left = area.left() + (area.width() - width * m.scale) / 2;
  m.bottom = area.bottom() - (area.height() - height * m.scale) / 2;
  return m;
}

QPen PenFor(TSketchRole role, TSketchStroke stroke, double unit) {
  constexpr double kStructureWidth = 2, kWaterWidth = 1.5, kOtherWidth = 1.2;
  const double width = role == TSketchRole::Structure ? kStructureWidth
                       : role == TSketchRole::Water  ? kWaterWidth
                                                     : kOtherWidth;
  QPen pen(SketchLineColor(role), width * unit);
  pen.setStyle(stroke == TSketchStroke::Dashed ? Qt::DashLine : Qt::SolidLine);
  if (role == TSketchRole::Marker) pen.setStyle(Qt::DashDotLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QPolygonF Polygon(const std::vector<TSketchPoint>& points, const TMapping& map) {
  QPolygonF polygon;
  for (const TSketchPoint& p : points) polygon << map(p);
  return polygon;
}

// Writes labels inside bounds, each clear of those written before: a label that would
// cover another moves down or up by a line, nearer places first.
class TLabelWriter {
 public:
  TLabelWriter(QPainter& painter, const QRectF& bounds) : painter_(painter), bounds_(bounds) {}

  // Text with its top-left corner at at, as near there as the bounds and the other
  // labels allow.
  void Write(QPointF at, const QString& text) {
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QRectF first = Inside(QRectF(at, size));
    QRectF chosen = first;
    constexpr int kTries = 6;  // lines up and down a label may move
    for (int i = 0; i <= 2 * kTries; ++i) {
      const double shift = (i % 2 == 1 ? 1 : -1) * ((i + 1) / 2) * size.height();
      const QRectF candidate = Inside(first.translated(0, shift));
      if (std::none_of(placed_.begin(), placed_.end(),
                       [&](const QRectF& r) { return r.intersects(candidate); })) {
        chosen = candidate;
        break;
      }
    }
    placed_.push_back(chosen);
    painter_.drawText(chosen, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }

 private:
  QRectF Inside(QRectF r) const {
    const double right = std::max(bounds_.left(), bounds_.right() - r.width());
    const double bottom = std::max(bounds_.top(), bounds_.bottom() - r.height());
    const double x = std::clamp(r.left(), bounds_.left(), right);
    const double y = std::clamp(r.top(), bounds_.top(), bottom);
    r.moveTopLeft(QPointF(x, y));
    return r;
  }

  QPainter& painter_;
  QRectF bounds_;
  std::vector<QRectF> placed_;
};

}  // namespace

QColor SketchLineColor(TSketchRole role) {
  switch (role) {
    case TSketchRole::Structure: return QColor(0x33, 0x33, 0x33);
    case TSketchRole::Water: return QColor(0x1c, 0x5f, 0xa8);
    case TSketchRole::Reference: return QColor(0xb0, 0x3a, 0x2e);
    case TSketchRole::Marker: return QColor(0x00, 0x00, 0x00);
  }
  return Qt::black;
}

QColor SketchWaterFill() { return QColor(0xbc, 0xd6, 0xf0); }
QColor SketchBackground() { return Qt::white; }

void DrawSketch(QPainter& painter, const QRectF& rect, const TSketch& sketch) {
  if (!rect.isValid()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect, SketchBackground());
  painter.setClipRect(rect, Qt::IntersectClip);

  const QFontMetricsF metrics(painter.font(), painter.device());
  const double line = metrics.height();
  // One pen unit is a screen pixel on a sketch of about 300 pixels, more on a printer.
  constexpr double kUnitSpan = 300;
  const double unit = std::max(1.0, std::min(rect.width(), rect.height()) / kUnitSpan);
  const double gap = 0.3 * line;
  // Room for a line of labels above and below and for the scale note.
  const QRectF labels = rect.adjusted(gap, gap, -gap, -gap);
  const double below = sketch.ScaleNote.empty() ? line : 2 * line;
  // Lines that end on the right edge (a profile's) write their labels beyond it.
  double beyond = 0;
  for (const TSketchLine& l : sketch.Lines)
    if (!l.Label.empty() && !l.Points.empty() && l.Points.back().X >= sketch.XMax)
      beyond = std::max(beyond, gap + metrics.horizontalAdvance(QString::fromStdString(l.Label)));
  constexpr double kMostForLabels = 0.35;  // of the rect's width
  beyond = std::min(beyond, kMostForLabels * rect.width());
  const QRectF area = rect.adjusted(line, 1.5 * line, -line - beyond, -below);
  if (area.width() <= 1 || area.height() <= 1) {
    painter.restore();
    return;
  }
  const TMapping map = MappingFor(sketch, area);

  // Smoothing costs the painter most of its time, so only the slanting and curved lines
  // get it: the water's edges lie under the lines drawn over them, and levels and
  // dimensions are level.
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (sketch.Water.size() >= 3) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(SketchWaterFill());
    painter.drawPolygon(Polygon(sketch.Water, map));
    painter.setBrush(Qt::NoBrush);
  }
  for (const TSketchLevel& l : sketch.Levels) {
    painter.setPen(PenFor(l.Role, l.Stroke, unit));
    painter.drawLine(map(l.XFrom, l.Y), map(l.XTo, l.Y));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const TSketchLine& l : sketch.Lines) {
    painter.setPen(PenFor(l.Role, l.Stroke, unit));
    painter.drawPolyline(Polygon(l.Points, map));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double tick = 0.4 * line;
  painter.setPen(QPen(SketchLineColor(TSketchRole::Marker), unit));
  for (const TSketchDimension& d : sketch.Dimensions) {
    const QPointF a = map(d.XFrom, d.Y), b = map(d.XTo, d.Y);
    painter.drawLine(a, b);
    painter.drawLine(a - QPointF(0, tick), a + QPointF(0, tick));
    painter.drawLine(b - QPointF(0, tick), b + QPointF(0, tick));
  }

  // Labels: a level's above its left end, a dimension's centred above it, a line's above
  // and beside its last point (a level may go on from there, as the tailwater does beyond a
  // culvert's outlet); the earlier keep their places.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black));
  TLabelWriter writer(painter, labels);
  // The scale note first: it keeps its corner.
  if (!sketch.ScaleNote.empty()) {
    const QString note = QString::fromStdString(sketch.ScaleNote);
    writer.Write(QPointF(labels.right() - metrics.horizontalAdvance(note), labels.bottom() - line),
                 note);
  }
  for (const TSketchLevel& l : sketch.Levels) {
    if (l.Label.empty()) continue;
    const QPointF start = map(std::min(l.XFrom, l.XTo), l.Y);
    writer.Write(start + QPointF(2 * gap, -line - unit), QString::fromStdString(l.Label));
  }
  for (const TSketchDimension& d : sketch.Dimensions) {
    if (d.Label.empty()) continue;
    const QString text = QString::fromStdString(d.Label);
    const QPointF middle = (map(d.XFrom, d.Y) + map(d.XTo, d.Y)) / 2;
    writer.Write(middle - QPointF(metrics.horizontalAdvance(text) / 2, line + tick), text);
  }
  for (const TSketchLine& l : sketch.Lines) {
    if (l.Label.empty() || l.Points.empty()) continue;
    const QPointF end = map(l.Points.back());
    writer.Write(end + QPointF(gap, -line - unit), QString::fromStdString(l.Label));
  }
  painter.restore();
}

}  // namespace zvr
