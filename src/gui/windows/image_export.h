// Pictures written to files: the dialogs that ask where and how big, and the one PNG or
// SVG writer that the graph window and the structure windows' sketches share.
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "windows/window_host.h"

class QWidget;

namespace zvr {

inline constexpr int kMinImageSide = 100, kMaxImageSide = 10000;  // pixels of an exported image

// Where and how big an exported image is; the file's extension chooses PNG or SVG.
struct TImageExport {
  QString Path;
  QSize Size;
};

// A requested size with each side within the bounds the size dialog allows.
QSize BoundedImageSize(QSize requested);

// The save dialog titled title, opened on proposed (PNG or SVG; the filter's extension
// is added to a name without one), then the size dialog opened on initial. Nothing when
// either is cancelled.
std::optional<TImageExport> AskImageExportDialog(QWidget* parent, const QString& title,
                                                 const QString& proposed, QSize initial);

// The export dialogs through ask (which tests answer) opened on the PNG name
// ProposedFileName gives in the folder the last image went to; the folder of a chosen
// file is where the next one starts. Nothing when they were cancelled.
std::optional<TImageExport> AskImageFile(
    const TWindowHost& host, std::string_view structure, std::string_view page,
    const std::function<std::optional<TImageExport>(const QString& path)>& ask);

// Writes the picture of size pixels to path: an SVG drawing titled title when the path
// ends in ".svg", else a PNG image at 96 pixels per inch. draw paints the device whole
// and ends its painter. Throws ZvrError when the file cannot be written.
void WriteImage(const QString& path, QSize size, const QString& title,
                const std::function<void(QPaintDevice&)>& draw);

}  // namespace zvr
