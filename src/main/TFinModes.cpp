// The six work modes: the panels that choose them and their looks.
#include "main/TFin.h"

#include <QPushButton>

#include "selection/ModePanel.h"
#include "selection/Store.h"

using selection::ModePanel;

ModePanel* TFin::PanelOf(uint8_t mode) const {
  switch (mode) {
    case 1: return bIns;
    case 2: return bNew;
    case 3: return bRar;
    case 4: return bBak;
    case 5: return bLog;
    case 6: return bPjc;
    default: return nullptr;
  }
}

void TFin::SelectMode(uint8_t n) {
  if (ModePanel* old = PanelOf(c_.WorkMode)) RaisePanel(old);
  c_.WorkMode = n;
  if (ModePanel* p = PanelOf(n)) PressPanel(p);
}

void TFin::RaisePanel(ModePanel* p) {
  p->setBevelOuter(ModePanel::Bevel::Raised);
  p->setCaptionColor(Qt::black);
}

// One pixel up and left, two pixels larger: the panel looks pushed into the row.
void TFin::PressPanel(ModePanel* p) {
  p->setGeometry(p->geometry().adjusted(-1, -1, 1, 1));
  p->setBevelOuter(ModePanel::Bevel::Lowered);
  p->setBorderWidth(2);
  p->setCaptionColor(QColor(128, 128, 0));
}

void TFin::ReleasePanel(ModePanel* p) {
  p->setGeometry(p->geometry().adjusted(1, 1, -1, -1));
  p->setBorderWidth(1);
  selection::RefreshList(ctx_, 0);
  Down->setEnabled(c_.WorkMode == 1);
  SetControlsEnabled(true);
}
