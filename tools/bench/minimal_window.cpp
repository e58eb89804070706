// The least a Qt 6 window program does: one plain window of the viewer's size, shown.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(589, 350);
  window.show();
  return QApplication::exec();
}
