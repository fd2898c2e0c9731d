// The yardstick of the start benchmark: the least a Qt Widgets program does to show a window,
// built with the same compiler, flags and Qt as the tool. Quits after its first paint.

#include <QApplication>
#include <QWidget>

#include "QuitWhenShown.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWidget window;
  window.resize(641, 550);
  window.setWindowTitle(QStringLiteral("minimal"));
  bench::QuitWhenShown quit(window);
  window.show();
  return app.exec();
}
