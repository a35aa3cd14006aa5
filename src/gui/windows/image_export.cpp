// The export dialogs and the PNG or SVG writer.
#include "windows/image_export.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QImage>
#include <QSpinBox>
#include <QSvgGenerator>
#include <algorithm>
#include <filesystem>

#include "files/dialog_files.h"
#include "foundation/errors.h"

namespace zvr {

QSize BoundedImageSize(QSize requested) {
  return {std::clamp(requested.width(), kMinImageSide, kMaxImageSide),
          std::clamp(requested.height(), kMinImageSide, kMaxImageSide)};
}

std::optional<TImageExport> AskImageExportDialog(QWidget* parent, const QString& title,
                                                 const QString& proposed, QSize initial) {
  QString filter;
  QString path = QFileDialog::getSaveFileName(parent, title, proposed,
                                              QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"),
                                              &filter);
  if (path.isEmpty()) return std::nullopt;
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
      !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
    path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Image Size"));
  auto* form = new QFormLayout(&dialog);
  auto* width = new QSpinBox(&dialog);
  auto* height = new QSpinBox(&dialog);
  for (QSpinBox* box : {width, height}) {
    box->setRange(kMinImageSide, kMaxImageSide);
    box->setSuffix(QStringLiteral(" pixels"));
  }
  width->setValue(initial.width());
  height->setValue(initial.height());
  form->addRow(QStringLiteral("Width:"), width);
  form->addRow(QStringLiteral("Height:"), height);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return TImageExport{path, QSize(width->value(), height->value())};
}

std::optional<TImageExport> AskImageFile(
    const TWindowHost& host, std::string_view structure, std::string_view page,
    const std::function<std::optional<TImageExport>(const QString& path)>& ask) {
  const std::string folder = host.DialogFolder ? host.DialogFolder(TFileKind::Image) : "";
  const std::string name = ProposedFileName(host.Program->ProjectFileName, structure, page, "png");
  auto request = ask(QString::fromStdString((std::filesystem::path(folder) / name).string()));
  if (request && host.FolderChosen) host.FolderChosen(TFileKind::Image, request->Path.toStdString());
  return request;
}

void WriteImage(const QString& path, QSize size, const QString& title,
                const std::function<void(QPaintDevice&)>& draw) {
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(title);
    draw(svg);
    return;
  }
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 pixels per inch
  image.setDotsPerMeterY(3780);
  draw(image);
  if (!image.save(path, "PNG")) throw ZvrError("Unable to write " + path.toStdString());
}

}  // namespace zvr
