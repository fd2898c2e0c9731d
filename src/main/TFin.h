#pragma once
// The one window of the tool: its twenty controls, its twenty-six event handlers, the enabling of
// the operator controls and the work modes.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/time/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Shell.h"
#include "selection/Choices.h"
#include "selection/Context.h"
#include "selection/Controls.h"

namespace platform {
class LogFile;
}
namespace window {
class ActivityLog;
class Anchors;
}  // namespace window

class TFin : public QWidget, public selection::Controls {
  Q_OBJECT

 public:
  // The client area the places of the controls are designed for.
  static constexpr int kDesignWidth = 641;
  static constexpr int kDesignHeight = 550;
  static constexpr int kMinWidth = 641;
  static constexpr int kMinHeight = 470;

  // diskLog: where the activity log is also kept, or nullptr for the window's log alone.
  TFin(platform::FileSystem& fs, platform::Clock& clock, platform::Shell& shell,
       platform::LogFile* diskLog = nullptr, QWidget* parent = nullptr);
  ~TFin() override;

  selection::Context& ctx();
  selection::Choices& choices();

  // Enables or disables the operator controls; Busy becomes the opposite of on.
  void SetControlsEnabled(bool on);

  // The work modes: the panel of a mode number 1 to 6 (nullptr for any other number).
  selection::ModePanel* PanelOf(uint8_t mode) const;
  void SelectMode(uint8_t n);
  void RaisePanel(selection::ModePanel* p);
  void PressPanel(selection::ModePanel* p);
  void ReleasePanel(selection::ModePanel* p);

 public slots:
  void FormCreate();
  void FormResize();
  void bInsDn();
  void bNewDn();
  void bRarDn();
  void bBakDn();
  void bLogDn();
  void bPjcDn();
  void bInsUp();
  void bNewUp();
  void bRarUp();
  void bBakUp();
  void bLogUp();
  void bPjcUp();
  void wwwClick();
  void DownClick();
  void VxxClick();
  void EscClick();
  void PrClick();
  void PrxClick();
  void FoClick();
  void FolClick();
  void DskClick();
  void GoClick();
  void PrxDblClick();
  void FolDblClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Every handler runs inside this: an error that ends the body is shown by the general error
  // report, and the operator controls are enabled again.
  void Entry(const std::function<void()>& body);

 private:
  void BuildControls();
  void BindHandlers();
  void SetFocusOrder();
  void GoBody();

  selection::Choices c_;
  std::unique_ptr<window::ActivityLog> log_;
  selection::Context ctx_;
  window::Anchors* anchors_ = nullptr;
  window::Anchors* panelAnchors_ = nullptr;
  bool shownOnce_ = false;
};
