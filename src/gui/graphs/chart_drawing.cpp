// Chart layout and drawing.
#include "graphs/chart_drawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPolygon>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "windows/qt_text.h"

namespace zvr {

namespace {

constexpr std::array<QRgb, kColors> kColorTable = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
constexpr std::array<const char*, kColors> kColorNames = {
    "Black", "Maroon", "Green", "Olive", "Navy",    "Purple", "Teal", "Silver",
    "Gray",  "Red",    "Lime",  "Yellow", "Blue",   "Fuchsia", "Aqua", "White"};
const QColor kBackground = Qt::white;
constexpr double kLetterWidthInches = 8.5;  // the page the printer font sizes are made for

int Trunc(double x) { return static_cast<int>(std::trunc(x)); }

int TextWidth(const QFont& font, const QPaintDevice* device, const QString& text) {
  return QFontMetrics(font, device).horizontalAdvance(text);
}
int TextHeight(const QFont& font, const QPaintDevice* device) {
  return QFontMetrics(font, device).height();
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// The label font with its name, styles and the given size in points.
QFont ChartFont(const TFontDesc& desc, int points) {
  QFont font(Q(desc.Name));
  font.setPointSize(std::max(points, 1));
  font.setBold(desc.Bold);
  font.setItalic(desc.Italic);
  font.setUnderline(desc.Underline);
  font.setStrikeOut(desc.Strikeout);
  return font;
}

void MeasureChar(TChartLayout& l, const QPaintDevice* device) {
  l.CharWidth = std::max(TextWidth(l.Font, device, QStringLiteral("B")), 1);
  l.CharHeight = std::max(TextHeight(l.Font, device), 1);
}

void SetSpacings(TChartLayout& l, int ppiX, int ppiY) {
  const int cw = std::min(l.CharWidth, std::max(ppiX, 1) / 7);
  const int ch = std::min(l.CharHeight, std::max(ppiY, 1) / 7);
  l.SmallGapX = std::max(cw / 4, 1);
  l.SmallGapY = std::max(ch / 4, 1);
  l.GapX = std::max(cw / 2, 1);
  l.GapY = std::max(ch / 2, 1);
}

TPixelRect Inset(const TPixelRect& r, int left, int top, int right, int bottom) {
  return {r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom};
}

double FontScale(const TPrinterFacts& p) {
  return std::min(p.PageWidthInches, p.PageHeightInches) / kLetterWidthInches;
}

void ScreenDevice(TChartLayout& l, const TGraph& g, const TDeviceSetup& s) {
  l.Font = ChartFont(g.Options.LabelFont, Trunc(8 * s.ScreenDpiY / 96));
  MeasureChar(l, s.Device);
  l.Page = {s.Client.left(), s.Client.top(), s.Client.left() + s.Client.width(),
            s.Client.top() + s.Client.height()};
  l.Frame = l.Page;  // no margins on the screen
  const int ppiX = std::max(Trunc(l.Frame.Width() * s.ScreenDpiX / std::max(s.ScreenWidth, 1)), 1);
  const int ppiY = std::max(Trunc(l.Frame.Height() * s.ScreenDpiY / std::max(s.ScreenHeight, 1)), 1);
  SetSpacings(l, ppiX, ppiY);
}

void PrinterDevice(TChartLayout& l, const TGraph& g, const TDeviceSetup& s) {
  const TChartOptions& o = g.Options;
  const TPrinterFacts& p = s.Printer;
  l.PenUnit = std::max(static_cast<int>(std::lround(p.DpiY / 96)), 1);
  const int w = ChartLineWidth(o.Borders[kPageBorder].Width) * l.PenUnit;
  l.Page = {w / 2, w / 2, p.PrintableWidth - w / 2, p.PrintableHeight - w / 2};
  const int ppiX = std::max(Trunc(l.Page.Width() * p.DpiX / std::max(p.PrintableWidth, 1)), 1);
  const int ppiY = std::max(Trunc(l.Page.Height() * p.DpiY / std::max(p.PrintableHeight, 1)), 1);
  l.Frame = Inset(l.Page, Trunc(ppiX * o.PageMarginLeft), Trunc(ppiY * o.PageMarginTop),
                  Trunc(ppiX * o.PageMarginRight), Trunc(ppiY * o.PageMarginBottom));
  // Point sizes on the printer are physical: the label font prints at its own size.
  int size = o.LabelFont.Size;
  if (o.AutoAdjustFont) size = Trunc(size * FontScale(p));
  l.Font = ChartFont(o.LabelFont, std::max(size, 1));
  MeasureChar(l, s.Device);
  SetSpacings(l, std::max(Trunc(l.Frame.Width() * p.DpiX / std::max(p.PrintableWidth, 1)), 1),
              std::max(Trunc(l.Frame.Height() * p.DpiY / std::max(p.PrintableHeight, 1)), 1));
  l.PrinterName = p.Name;
}

void PreviewDevice(TChartLayout& l, const TGraph& g, const TDeviceSetup& s) {
  const TChartOptions& o = g.Options;
  const TPrinterFacts& p = s.Printer;
  const int clientWidth = s.Client.width();
  const int avail = s.Client.height();
  int sheetWidth = 0, sheetHeight = 0;
  if (p.Landscape) {
    const double r = (p.PageWidthInches / p.PageHeightInches) * 1.55 / 1.3;
    sheetHeight = Trunc(clientWidth * 0.5 / r);
    if (sheetHeight >= avail) sheetHeight = Trunc(avail / 1.3);
    sheetWidth = Trunc(sheetHeight * r);
  } else {
    const double r = (p.PageHeightInches / p.PageWidthInches) * 1.25 / 1.335;
    sheetWidth = Trunc(avail / 1.3 / r);
    if (sheetWidth >= clientWidth) sheetWidth = Trunc(clientWidth / 1.3);
    sheetHeight = Trunc(sheetWidth * r);
  }
  const int left = s.Client.left() + clientWidth / 2 - sheetWidth / 2;
  const int top = s.Client.top() + (avail / 2 - sheetHeight / 2);
  l.Page = {left, top, left + sheetWidth, top + sheetHeight};
  const int pX = std::max(Trunc(sheetWidth / p.PageWidthInches), 1);
  const int pY = std::max(Trunc(sheetHeight / p.PageHeightInches), 1);
  // The sheet's unprintable edge: about a quarter inch left and right, 0.15 top and bottom.
  const double edgeX = (static_cast<double>(sheetWidth) / pX) * 0.25 / p.PageWidthInches;
  const double edgeY = (static_cast<double>(sheetHeight) / pY) * 0.15 / p.PageHeightInches;
  l.Frame = Inset(l.Page, Trunc(pX * (o.PageMarginLeft + edgeX)), Trunc(pY * (o.PageMarginTop + edgeY)),
                  Trunc(pX * (o.PageMarginRight + edgeX)), Trunc(pY * (o.PageMarginBottom + edgeY)));
  const double printerDots = o.LabelFont.Size * static_cast<int>(p.DpiY) / 72;
  const double v = sheetHeight / (p.DpiY * p.PageHeightInches) * 72 / 96;
  int size = static_cast<int>(std::nearbyint(printerDots * v + 0.5));
  l.Font = ChartFont(o.LabelFont, std::max(size, 1));
  MeasureChar(l, s.Device);
  if (o.AutoAdjustFont) size = Trunc(size * FontScale(p));
  l.Font = ChartFont(o.LabelFont, std::max(size, 1));
  MeasureChar(l, s.Device);
  SetSpacings(l, pX, pY);
}

int DecimalLength(int n) { return static_cast<int>(std::to_string(n).size()); }

QString Label(const TAxisFit& axis, int i) {
  return Q(FormatTickLabel(TickValue(axis, i), axis.Decimals));
}

}  // namespace

QColor ChartColor(int index) {
  return index >= 0 && index < kColors ? QColor(kColorTable[static_cast<std::size_t>(index)])
                                       : QColor(Qt::black);
}

QString ChartColorName(int index) {
  return index >= 0 && index < kColors ? QString::fromLatin1(kColorNames[static_cast<std::size_t>(index)])
                                       : QString();
}

Qt::PenStyle ChartLineStyle(int index) {
  switch (index) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

QFont ToQFont(const TFontDesc& desc) { return ChartFont(desc, desc.Size); }

TFontDesc ToFontDesc(const QFont& font) {
  TFontDesc desc;
  desc.Name = font.family().toStdString();
  desc.Size = std::clamp(font.pointSize() > 0 ? font.pointSize() : 10, kMinFontSize, kMaxFontSize);
  desc.Bold = font.bold();
  desc.Italic = font.italic();
  desc.Underline = font.underline();
  desc.Strikeout = font.strikeOut();
  desc.Color = "clBlack";
  return desc;
}

int ChartLineWidth(int index) { return index >= 0 && index < kLineWidths ? index + 1 : 1; }

TDeviceSetup ScreenSetup(const QPaintDevice& device, QRect client) {
  TDeviceSetup s;
  s.Kind = TChartDevice::Screen;
  s.Device = &device;
  s.Client = client;
  s.ScreenDpiX = device.logicalDpiX();
  s.ScreenDpiY = device.logicalDpiY();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    s.ScreenWidth = screen->size().width();
    s.ScreenHeight = screen->size().height();
  }
  return s;
}

TChartLayout LayoutChart(TGraph& graph, const TDeviceSetup& setup) {
  TChartLayout l;
  l.Kind = setup.Kind;
  l.Client = setup.Client;
  switch (setup.Kind) {
    case TChartDevice::Screen: ScreenDevice(l, graph, setup); break;
    case TChartDevice::Preview: PreviewDevice(l, graph, setup); break;
    case TChartDevice::Printer: PrinterDevice(l, graph, setup); break;
  }
  const TChartOptions& o = graph.Options;
  const QPaintDevice* device = setup.Device;
  const QFont bold = Bold(l.Font);
  const int h = TextHeight(l.Font, device);
  l.Placeholders = l.CharHeight < h;

  const int bw = l.Placeholders ? l.CharWidth : TextWidth(l.Font, device, QStringLiteral("B"));
  const int bh = l.Placeholders ? l.CharHeight : h;
  l.MajorTick = std::max((bw + bh) / 2, 1);
  l.MinorTick = bw + bh < 4 ? 0 : (bw + bh) / 4;

  const QString title = Q(o.MainTitle);
  l.TitleWidth = l.Placeholders ? static_cast<int>(title.size()) * l.CharWidth : TextWidth(bold, device, title);
  l.TitleHeight = l.Placeholders ? l.CharHeight : TextHeight(bold, device);
  const int topSpace = 2 * l.GapY + l.TitleHeight;

  const int boldHeight = TextHeight(bold, device);
  const TGraphView& v = graph.View;
  l.LabelHeight = l.Placeholders ? l.CharHeight : h;
  l.MaxYLabelWidth = 0;
  l.MaxXLabelWidth = 0;
  if (l.Placeholders) {
    l.MaxYLabelWidth = DecimalLength(o.YMajorDivision) * l.CharWidth;
    l.MaxXLabelWidth = DecimalLength(o.XMajorDivision) * l.CharWidth;
  } else {
    for (int i = 1; i <= o.YMajorDivision; ++i)
      l.MaxYLabelWidth = std::max(l.MaxYLabelWidth, TextWidth(l.Font, device, Label(v.Y, i)));
    for (int i = 1; i <= o.XMajorDivision; ++i)
      l.MaxXLabelWidth = std::max(l.MaxXLabelWidth, TextWidth(l.Font, device, Label(v.X, i)));
  }
  const int yTitleHeight = l.Placeholders ? l.CharWidth : boldHeight;
  const int xTitleHeight = l.Placeholders ? l.CharHeight : boldHeight;
  const int leftSpace = yTitleHeight + l.MajorTick + l.SmallGapX + l.MaxYLabelWidth + 2 * l.GapX;
  const int bottomSpace = xTitleHeight + l.MajorTick + l.SmallGapY + l.LabelHeight + l.GapX + l.GapY;
  const int rightSpace = l.MaxXLabelWidth / 2 + l.GapX;

  int plotWidth = l.Frame.Width() - leftSpace - rightSpace;
  int plotHeight = l.Frame.Height() - topSpace - bottomSpace;
  plotWidth = o.XMajorDivision * (plotWidth / o.XMajorDivision);
  plotHeight = o.YMajorDivision * (plotHeight / o.YMajorDivision);
  if (plotWidth < 1 || plotHeight < 1) {
    l.Valid = false;
    return l;
  }
  l.Valid = true;
  l.XDivisionPixels = plotWidth / o.XMajorDivision;
  l.YDivisionPixels = plotHeight / o.YMajorDivision;
  TGraphView& view = graph.View;
  view.Plot.Left = l.Frame.Left + leftSpace;
  view.Plot.Right = view.Plot.Left + plotWidth;
  view.Plot.Top = l.Frame.Top + topSpace;
  view.Plot.Bottom = view.Plot.Top + plotHeight;
  view.XScale = plotWidth / (view.X.Max - view.X.Min);
  view.YScale = plotHeight / (view.Y.Max - view.Y.Min);
  l.XLabelSkip = l.MaxXLabelWidth / l.XDivisionPixels;
  l.YLabelSkip = l.LabelHeight / l.YDivisionPixels;
  return l;
}

int MarkerSize(const TChartLayout& layout) {
  int size = layout.SmallGapY;
  if (size < 2) size = 2;
  if (size == 2 || size == 3) size = 4;
  return size;
}

void DrawMarker(QPainter& painter, int marker, QPoint p, int s) {
  if (marker <= 0 || marker >= kMarkers) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(Qt::black);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const int x = p.x(), y = p.y();
  const QRect square(x - s, y - s, 2 * s + 1, 2 * s + 1);
  switch (marker) {
    case 1: painter.fillRect(square, Qt::black); break;
    case 2:
      for (int i = 1; i <= s; ++i)
        painter.drawPolygon(QPolygon({QPoint(x, y - i), QPoint(x + i, y), QPoint(x, y + i), QPoint(x - i, y)}));
      painter.drawLine(x, y - 1, x, y + 1);
      break;
    case 3:
      for (int i = 1; i <= s; ++i)
        painter.drawPolygon(QPolygon({QPoint(x, y - i), QPoint(x + i, y + i), QPoint(x - i, y + i)}));
      painter.drawLine(x, y - 1, x, y);
      break;
    case 4: painter.drawEllipse(QRect(x - s, y - s, 2 * s, 2 * s)); break;
    case 5: {
      const int t = std::max(s / 3, 2);
      painter.fillRect(QRect(x - s, y - t, 2 * s + 1, 2 * t + 1), Qt::black);
      painter.fillRect(QRect(x - t, y - s, 2 * t + 1, 2 * s + 1), Qt::black);
      break;
    }
    case 6:
    case 7: {
      painter.fillRect(square, Qt::black);
      const int half = s / 2;
      painter.setPen(QPen(Qt::white, s > 4 ? 2 : 1));
      if (marker == 6) {
        painter.drawLine(x - half, y, x + half, y);
        painter.drawLine(x, y - half, x, y + half);
      } else {
        painter.drawLine(x - half, y - half, x + half, y + half);
        painter.drawLine(x - half, y + half, x + half, y - half);
      }
      break;
    }
    default: break;
  }
  painter.restore();
}

void DrawChart(QPainter& painter, const TGraph& graph, const TChartLayout& l,
               const TChartMeter& meter, int startPercent) {
  if (!l.Valid) return;
  const TChartOptions& o = graph.Options;
  const TGraphView& v = graph.View;
  const TPixelRect& plot = v.Plot;
  const QPaintDevice* device = painter.device();
  const bool printer = l.Kind == TChartDevice::Printer;
  const bool preview = l.Kind == TChartDevice::Preview;
  const int unit = l.PenUnit;
  int percent = startPercent;
  auto advance = [&](int by) {
    percent += by;
    if (meter) meter(percent);
  };
  const QColor frameColor = ChartColor(o.Borders[kPlotFrame].Color);
  const int frameWidth = printer ? ChartLineWidth(o.Borders[kPlotFrame].Width) : 1;
  const int pageWidth = printer ? ChartLineWidth(o.Borders[kPageBorder].Width) : 1;
  // Widths are in screen pixels; on paper a pixel is the printer's resolution / 96 dots wide.
  auto pen = [&](const QColor& color, int width, Qt::PenStyle style = Qt::SolidLine) {
    QPen p(color, width * unit, style);
    p.setCapStyle(Qt::FlatCap);
    painter.setPen(p);
  };
  const QFont bold = Bold(l.Font);
  const QFontMetrics plainMetrics(l.Font, device), boldMetrics(bold, device);
  auto metrics = [&](const QFont& font) -> const QFontMetrics& {
    return font.bold() == bold.bold() && font.bold() != l.Font.bold() ? boldMetrics : plainMetrics;
  };
  // A text with its top-left corner at (x, y); a filled box where the font cannot be shown.
  auto text = [&](int x, int y, const QString& s, const QFont& font) {
    if (l.Placeholders) {
      painter.fillRect(QRect(x, y, static_cast<int>(s.size()) * l.CharWidth, l.CharHeight),
                       painter.pen().color());
      return;
    }
    painter.setFont(font);
    const QFontMetrics& fm = metrics(font);
    painter.drawText(QRect(x, y, fm.horizontalAdvance(s) + 1, fm.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
  };
  auto width = [&](const QString& s, const QFont& font) {
    return l.Placeholders ? static_cast<int>(s.size()) * l.CharWidth : metrics(font).horizontalAdvance(s);
  };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  // 1 The page: the border shows on paper and in the preview, not on the screen.
  if (printer) {
    pen(ChartColor(o.Borders[kPageBorder].Color), pageWidth);
  } else if (preview) {
    painter.fillRect(l.Client, Qt::black);
    painter.fillRect(QRect(l.Page.Left, l.Page.Top, l.Page.Width(), l.Page.Height()), kBackground);
    pen(ChartColor(o.Borders[kPageBorder].Color), 1);
  } else {
    pen(kBackground, 1);
  }
  advance(5);
  const int markerSize = MarkerSize(l);
  // The frame rectangle, filled and outlined; the plot frame inside it.
  painter.fillRect(QRect(l.Frame.Left, l.Frame.Top, l.Frame.Width(), l.Frame.Height()), kBackground);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(l.Frame.Left, l.Frame.Top, l.Frame.Width() - 1, l.Frame.Height() - 1);
  pen(frameColor, frameWidth);
  painter.drawRect(plot.Left, plot.Top, plot.Width(), plot.Height());
  pen(Qt::black, 1);

  // 5 Diagnostics in debug mode.
  if (LogSettings().DebugEnabled) {
    int y = plot.Top + 1;
    const int x = plot.Left + 2;
    const int lineHeight = TextHeight(l.Font, device);
    if (LogSettings().DebugLevel == 1) {
      for (int w = 1; w <= kLineWidths; ++w) {
        text(x, y, QString::number(w), l.Font);
        pen(Qt::black, w);
        painter.drawLine(x + 3 * l.CharWidth, y + lineHeight / 2, x + 10 * l.CharWidth, y + lineHeight / 2);
        pen(Qt::black, 1);
        y += lineHeight;
      }
    }
    if (!preview) {
      text(x, y, QStringLiteral("Font Name = ") + l.Font.family(), l.Font);
      y += lineHeight;
      text(x, y, QStringLiteral("Font Size = ") + QString::number(l.Font.pointSize()), l.Font);
      y += lineHeight;
      text(x, y, QStringLiteral("Printer = ") + l.PrinterName, l.Font);
      y += lineHeight;
      text(x, y, QStringLiteral("MarkerSize = ") + QString::number(markerSize), l.Font);
    }
  }

  // 6 Main title, clipped to the band above the plot area.
  {
    const int inset = printer ? (pageWidth + frameWidth) * unit : 1;
    painter.save();
    painter.setClipRect(QRect(QPoint(l.Frame.Left + inset, l.Frame.Top + inset),
                              QPoint(l.Frame.Right - inset, plot.Top - 1)));
    const QString title = Q(o.MainTitle);
    text(plot.Left + (plot.Width() - width(title, bold)) / 2, plot.Top - l.GapY - l.TitleHeight,
         title, bold);
    painter.restore();
  }

  const Qt::PenStyle majorStyle = ChartLineStyle(o.MajorGridStyle);
  const Qt::PenStyle minorStyle = ChartLineStyle(o.MinorGridStyle);
  // Minor ticks between neighbouring major ticks p and q; vertical: along the X axis.
  auto minorTicks = [&](int p, int q, int divisions, bool alongX) {
    if (divisions < 2) return;
    const QPen saved = painter.pen();
    for (int i = 1; i < divisions; ++i) {
      const int at = p + Trunc(static_cast<double>(q - p) / divisions * i);
      if (alongX) {
        painter.drawLine(at, plot.Bottom, at, plot.Bottom + l.MinorTick);
      } else {
        painter.drawLine(plot.Left, at, plot.Left - l.MinorTick, at);
      }
      if (o.ShowMinorGrid) {
        pen(frameColor, 1, minorStyle);
        if (alongX)
          painter.drawLine(at, plot.Bottom, at, plot.Top);
        else
          painter.drawLine(plot.Left, at, plot.Right, at);
        painter.setPen(saved);
      }
    }
  };

  // 7 X axis.
  const int xN = o.XMajorDivision;
  const int labelTop = plot.Bottom + l.MajorTick + l.SmallGapY;
  int previous = plot.Left;
  for (int a = 0; a <= xN; ++a) {
    pen(frameColor, 1);
    const int x = plot.Left + a * l.XDivisionPixels;
    if (a > 0) minorTicks(previous, x, o.XMinorDivision, true);
    previous = x;
    if (x > plot.Right) break;
    if (a > 0 && a < xN && o.ShowMajorGrid) {
      pen(frameColor, 1, majorStyle);
      painter.drawLine(x, plot.Bottom, x, plot.Top);
      pen(frameColor, 1);
    }
    if (printer && (a == 0 || a == xN)) pen(frameColor, frameWidth);
    painter.drawLine(x, plot.Bottom, x, plot.Bottom + l.MajorTick);
    if (a == 0 || a % (l.XLabelSkip + 1) == 0) {
      const QString label = Label(v.X, a);
      pen(Qt::black, 1);
      text(x - width(label, l.Font) / 2, labelTop, label, l.Font);
    }
  }
  // 8 X title.
  pen(Qt::black, 1);
  const QString xTitle = Q(o.XAxisTitle);
  text(plot.Left + (plot.Width() - width(xTitle, bold)) / 2, labelTop + l.LabelHeight + l.GapY,
       xTitle, bold);
  advance(5);

  // 10 Y axis.
  const int yN = o.YMajorDivision;
  previous = plot.Bottom;
  for (int b = 0; b <= yN; ++b) {
    pen(frameColor, 1);
    const int y = std::max(plot.Bottom - Trunc(b * static_cast<double>(l.YDivisionPixels)), plot.Top);
    if (b > 0) minorTicks(previous, y, o.YMinorDivision, false);
    previous = y;
    if (b > 0 && b < yN && o.ShowMajorGrid) {
      pen(frameColor, 1, majorStyle);
      painter.drawLine(plot.Left, y, plot.Right, y);
      pen(frameColor, 1);
    }
    if (printer && (b == 0 || b == yN)) pen(frameColor, frameWidth);
    painter.drawLine(plot.Left, y, plot.Left - l.MajorTick, y);
    if (b == 0 || b % (l.YLabelSkip + 1) == 0) {
      const QString label = Label(v.Y, b);
      pen(Qt::black, 1);
      text(plot.Left - l.MajorTick - l.SmallGapX - width(label, l.Font), y - l.LabelHeight / 2,
           label, l.Font);
    }
  }
  // 11 Y title, reading upwards.
  {
    pen(Qt::black, 1);
    const QString yTitle = Q(o.YAxisTitle);
    const int titleHeight = l.Placeholders ? l.CharWidth : TextHeight(bold, device);
    const int x = plot.Left - l.MajorTick - l.SmallGapX - l.MaxYLabelWidth - l.GapX - titleHeight;
    const int w = width(yTitle, bold);
    painter.save();
    painter.translate(x, plot.Top + plot.Height() / 2);
    painter.rotate(-90);
    if (l.Placeholders) {
      painter.fillRect(QRect(-w / 2, 0, w, titleHeight), Qt::black);
    } else {
      painter.setFont(bold);
      painter.drawText(QRect(-w / 2, 0, w + 1, titleHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, yTitle);
    }
    painter.restore();
  }
  advance(10);

  // 13 The curve, in legend 0's attributes.
  const TLegend& legend = o.Legends[0];
  const int lineWidth = preview ? 1 : ChartLineWidth(legend.LineWidth);
  const std::size_t xc = static_cast<std::size_t>(o.XAxisColumn + 1);
  const std::size_t yc = static_cast<std::size_t>(o.YAxisColumn + 1);
  const TCurveRows rows = CurveRows(v, graph.Data, o.XAxisColumn, o.YAxisColumn);
  const int p0 = percent;
  const int rowCount = std::max(graph.Data.RowCount, 1);
  for (int j = rows.First; j <= rows.Last; ++j) {
    const auto r0 = static_cast<std::size_t>(j - 1), r1 = static_cast<std::size_t>(j);
    const auto seg = ClipSegment(v, {graph.Data.Table[xc][r0], graph.Data.Table[yc][r0]},
                                 {graph.Data.Table[xc][r1], graph.Data.Table[yc][r1]});
    if (!seg) continue;
    const QPoint a(DataToPixelX(v, seg->A.X), DataToPixelY(v, seg->A.Y));
    const QPoint b(DataToPixelX(v, seg->B.X), DataToPixelY(v, seg->B.Y));
    pen(ChartColor(legend.LineColor), lineWidth, ChartLineStyle(legend.LineStyle));
    painter.drawLine(a, b);
    DrawMarker(painter, legend.LineMarker, a, markerSize);
    DrawMarker(painter, legend.LineMarker, b, markerSize);
    percent = Trunc(j * static_cast<double>(98 - p0) / rowCount) + p0;
    if (meter) meter(percent);
  }
  painter.restore();
}

}  // namespace zvr
