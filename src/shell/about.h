// The About box and the splash window shown while the program starts.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QWidget>

#include "foundation/settings.h"

namespace zvr {

class TBZStatus;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

// Borderless, centred, partly transparent; stops the resource timer while it exists.
class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  TSplashForm(TBZStatus& status, TStructureKind opening);
  ~TSplashForm() override;
  QString StructureText() const { return structure_->text(); }

 private:
  TBZStatus& status_;
  QLabel* structure_;
};

// The program's picture: a channel cross-section with its water surface.
QPixmap ProgramPicture(int size);

}  // namespace zvr
