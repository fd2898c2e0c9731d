// One QApplication for a whole test program of the Qt layers; each test builds its own window.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Tests never need a display; this also holds when CTest lists the tests at build time.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The browser engine refuses to start as root (as CI runs) unless its sandbox is off.
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vomar-instalator");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
