// The twenty-six event handlers of the window. Each runs its body inside Entry.
#include <QListWidget>
#include <QWebEngineView>
#include <exception>

#include "main/ActivityLog.h"
#include "main/ErrorReport.h"
#include "main/TFin.h"
#include "operations/InstallProgram.h"
#include "operations/NewYear.h"
#include "operations/Tidy.h"
#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/ListChoice.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "web/Download.h"
#include "web/Site.h"

using namespace platform::literals;

void TFin::Entry(const std::function<void()>& body) {
  try {
    body();
    if (log_) log_->ShowStatus();
    return;
  } catch (const std::exception& e) {
    // The report's dialog shows the window as the failure left it.
    if (log_) log_->ShowStatus();
    ShowErrorReport(this, e.what());
  }
  // The ended handler may have left the controls disabled; the operator gets them back.
  SetControlsEnabled(true);
}

void TFin::FormCreate() {
  Entry([this] {
    // The date is always written "yy-mm-dd" (FmtFileDate); the time of day follows the locale.
    ctx_.timeFormat = platform::LocaleTimeFormat();
    c_.Site = selection::FromQ(www->itemText(0));
    log_->LogHeading("witam w instalatorze Vomar-programów"_w, 1);
    c_.Prog = selection::kNone;
    c_.Disk = selection::kNone;
    c_.WorkMode = 0;
    SelectMode(1);
    ReleasePanel(bIns);
  });
}

void TFin::FormResize() {
  Entry([this] { IE->resize(IE->width(), Rap->height()); });
}

void TFin::bInsDn() { Entry([this] { SelectMode(1); }); }
void TFin::bNewDn() { Entry([this] { SelectMode(2); }); }
void TFin::bRarDn() { Entry([this] { SelectMode(3); }); }
void TFin::bBakDn() { Entry([this] { SelectMode(4); }); }
void TFin::bLogDn() { Entry([this] { SelectMode(5); }); }
void TFin::bPjcDn() { Entry([this] { SelectMode(6); }); }

void TFin::bInsUp() { Entry([this] { ReleasePanel(bIns); }); }
void TFin::bNewUp() { Entry([this] { ReleasePanel(bNew); }); }
void TFin::bRarUp() { Entry([this] { ReleasePanel(bRar); }); }
void TFin::bBakUp() { Entry([this] { ReleasePanel(bBak); }); }
void TFin::bLogUp() { Entry([this] { ReleasePanel(bLog); }); }
void TFin::bPjcUp() { Entry([this] { ReleasePanel(bPjc); }); }

void TFin::wwwClick() { Entry([this] { web::wwwClick(ctx_); }); }
void TFin::DownClick() { Entry([this] { web::DownClick(ctx_); }); }
void TFin::VxxClick() { Entry([this] { selection::VxxClick(ctx_); }); }
void TFin::EscClick() { Entry([this] { close(); }); }
void TFin::PrClick() { Entry([this] { selection::PrClick(ctx_); }); }
void TFin::PrxClick() { Entry([this] { selection::PrxClick(ctx_); }); }
void TFin::FoClick() { Entry([this] { selection::FoClick(ctx_); }); }
void TFin::FolClick() { Entry([this] { selection::FolClick(ctx_); }); }
void TFin::DskClick() { Entry([this] { selection::DskClick(ctx_); }); }

void TFin::GoClick() { Entry([this] { GoBody(); }); }

void TFin::GoBody() {
  if (c_.Busy) return;
  switch (c_.WorkMode) {
    case 1:
      operations::InstallProgram(ctx_);
      break;
    case 2:
      operations::OpenNewYear(ctx_);
      break;
    case 6:
      operations::TidyData(ctx_);
      break;
    default:
      return;
  }
  SetControlsEnabled(true);
}

// A double-click on a list that has lines, none of them selected, has no line to choose and runs
// nothing. On a list without lines the choice prompts for what is missing, and Go follows.
void TFin::PrxDblClick() {
  Entry([this] {
    if (Prx->count() > 0 && Prx->selectedItems().isEmpty()) return;
    selection::PrxClick(ctx_);
    GoBody();
  });
}

void TFin::FolDblClick() {
  Entry([this] {
    if (Fol->count() > 0 && Fol->selectedItems().isEmpty()) return;
    selection::FolClick(ctx_);
    GoBody();
  });
}
