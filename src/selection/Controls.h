#pragma once
// The twenty controls of the main window, in their declared order. The window owns them and
// fills these pointers; the operations of the layers below the window work on them directly.

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWebEngineView;

namespace selection {

class RadioGroup;
class ModePanel;

struct Controls {
  QFrame* Panelo = nullptr;
  ModePanel* bIns = nullptr;
  ModePanel* bNew = nullptr;
  ModePanel* bRar = nullptr;
  ModePanel* bBak = nullptr;
  ModePanel* bLog = nullptr;
  ModePanel* bPjc = nullptr;
  QLineEdit* Status = nullptr;
  RadioGroup* www = nullptr;
  QPushButton* Down = nullptr;
  RadioGroup* Vxx = nullptr;
  QPushButton* Esc = nullptr;
  QPushButton* Pr = nullptr;
  QListWidget* Prx = nullptr;
  QPushButton* Fo = nullptr;
  QListWidget* Fol = nullptr;
  RadioGroup* Dsk = nullptr;
  QPushButton* Go = nullptr;
  QWebEngineView* IE = nullptr;
  QListWidget* Rap = nullptr;
};

}  // namespace selection
