#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "viewer/ui/single_instance.h"
#include "viewer/ui/start_read_ahead.h"
#include "viewer/ui/start_warmup.h"
#include "viewer/ui/tmain.h"
#include "viewer/ui/user_dir.h"
#include "viewer/ui/viewer_model.h"

int main(int argc, char** argv) {
  // The per-user start's folder is entered later: its control file is loaded then.
  const QByteArray folder = orvex::viewer::TStartReadAhead::StartFolder(argc, argv);
  const bool plain = folder == orvex::viewer::TStartReadAhead::StartFolder(1, argv);
  orvex::viewer::TStartReadAhead ahead(
      orvex::viewer::TMain::StartPictures(), folder,
      plain && !folder.isEmpty() ? (folder + "/orvexv.ini").toStdString() : std::string());
  orvex::viewer::WarmFontsUp(orvex::viewer::TMain::DesignedFonts());
  QApplication app(argc, argv);
  orvex::viewer::WarmSessionBusUp();
  QApplication::setApplicationName(QStringLiteral("orvexv"));
  QApplication::setWindowIcon(orvex::viewer::Picture(QStringLiteral(":/orvexv/orvexv.png")));
  // The window may sit in the tray with no window shown; a closed message box must not
  // end the program then.
  QApplication::setQuitOnLastWindowClosed(false);

  const bool userDir = orvex::viewer::WantsUserDir(QApplication::arguments());
  if (userDir) {
    QString error;
    if (!orvex::viewer::EnterUserDir(error)) {
      QMessageBox::critical(nullptr, orvex::viewer::Shown(orvex::viewer::core::ErrorCaption()),
                            error);
      return 1;
    }
  }

  // A second start in the same folder brings the first one's window forward and ends.
  orvex::viewer::TSingleInstance instance(ahead.TakeSocket(
      orvex::viewer::InstanceSocketPath(QFile::encodeName(QDir::current().canonicalPath()))));
  if (instance.Another()) return 0;

  orvex::viewer::TMain main;
  QObject::connect(&instance, &orvex::viewer::TSingleInstance::Raise, &main,
                   [&main] { main.RestoreWindow(); });
  QObject::connect(&main, &orvex::viewer::TMain::Closed, &app, &QApplication::quit);
  // Started from the menu in the per-user folder, a missing control file is asked for.
  if (!main.FormCreate(userDir)) return 1;
  main.show();
  return QApplication::exec();
}
