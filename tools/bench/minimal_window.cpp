// The least a Qt 6 window program does: one plain window of the viewer's size, shown.
// With --text it also shows one line of text (a label), which costs Qt's fonts and its
// accessibility bridge before the map: the least a window with any text pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(589, 350);
  if (QApplication::arguments().contains(QStringLiteral("--text")))
    new QLabel(QStringLiteral("26.12.2026"), &window);
  window.show();
  return QApplication::exec();
}
