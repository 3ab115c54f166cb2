// The reference of the start-up benchmark: the least a Qt program does to show a window, one
// empty QWidget of the menu's size. Ends after its first paint.

#include <QApplication>
#include <QWidget>

#include "FirstPaint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(670, 459);
  TFirstPaintProbe::Watch(&window);
  window.show();
  return app.exec();
}
