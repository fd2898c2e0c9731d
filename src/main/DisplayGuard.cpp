/*
 * Installs a Qt message handler while the display is being opened. It holds each message in a
 * list; a fatal message prints a prepared explanation and ends the process at once with
 * kExitNoDisplay. The constructor builds the explanation from -platform or QT_QPA_PLATFORM,
 * DISPLAY and WAYLAND_DISPLAY. The destructor restores the previous handler and passes every held
 * message to it, or prints the message to standard error when there was no handler.
 */
#include "main/DisplayGuard.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "main/CommandLine.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// The guard's state; the application is opened once, on the main thread.
QtMessageHandler previousHandler = nullptr;
// Allocated by the constructor and freed by the destructor; since this state is global, two guards
// must not overlap.
QList<HeldMessage>* held = nullptr;
QByteArray explanation;

void HoldOrExplain(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(explanation.constData(), stderr);
    // _Exit ends the process without destructors or atexit handlers, so nothing more of Qt runs
    // after the explanation.
    std::_Exit(cli::kExitNoDisplay);
  }
  // An absent category is held as an empty array and turned back into a null category when the
  // message is passed on.
  held->append({type, QByteArray(context.category ? context.category : ""), text});
}

QString Setting(const char* name, const QString& value) {
  return value.isEmpty() ? QStringLiteral("%1 unset").arg(QLatin1String(name))
                         : QStringLiteral("%1=%2").arg(QLatin1String(name), value);
}

// The line printed when no display opens, naming the settings that chose it (empty: not set).
QString Explanation(const QString& platformArgument, const QString& qpaPlatform, const QString& display,
                    const QString& waylandDisplay) {
  // A -platform argument is named instead of QT_QPA_PLATFORM, because the argument is the one Qt
  // uses when both are given.
  QString settings = platformArgument.isEmpty() ? Setting("QT_QPA_PLATFORM", qpaPlatform)
                                                : QStringLiteral("-platform %1").arg(platformArgument);
  settings += QStringLiteral(", ") + Setting("DISPLAY", display) + QStringLiteral(", ") +
              Setting("WAYLAND_DISPLAY", waylandDisplay);
  return QStringLiteral(
             "vomar-instalator: needs a graphical session and could not open one (%1); start it on a desktop, "
             "or set QT_QPA_PLATFORM=offscreen to run without a display.\n")
      .arg(settings);
}

}  // namespace

DisplayGuard::DisplayGuard(const QString& platformArgument) {
  explanation = Explanation(platformArgument, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                            qEnvironmentVariable("WAYLAND_DISPLAY"))
                    .toLocal8Bit();
  held = new QList<HeldMessage>;
  previousHandler = qInstallMessageHandler(HoldOrExplain);
}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& m : *held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
    if (previousHandler)
      previousHandler(m.type, context, m.text);
    else
      std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
  }
  delete held;
  held = nullptr;
}
