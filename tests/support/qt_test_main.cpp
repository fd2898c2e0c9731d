// One QApplication for a whole test program of the Qt layers; each test builds its own window.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vomar-instalator");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
