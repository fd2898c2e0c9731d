#pragma once
// The environment the benchmarks of the window run in. Call before the application object is made.

#include <QtGlobal>
#include <unistd.h>

namespace bench {

// The browser engine refuses to start as root unless its sandbox is off (scripts/run does the same).
inline void NoSandboxForRoot() {
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The offscreen platform unless another one is asked for: the window is made and painted, unseen.
inline void Headless() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  NoSandboxForRoot();
}

}  // namespace bench
