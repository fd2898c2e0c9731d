// The window: its controls with their places, texts and resize rules, the binding of the
// handlers, the keys of the default and cancel buttons, and the enabling of the operator controls.
#include "main/TFin.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QWindow>
#include <QWebEngineView>

#include "main/ActivityLog.h"
#include "main/Anchors.h"
#include "main/BrowserStandIn.h"
#include "main/Config.h"
#include "main/GlyphButton.h"
#include "main/ListBox.h"
#include "main/LogList.h"
#include "main/Look.h"
#include "main/Pictures.h"
#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/ModePanel.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "web/Site.h"

using namespace platform::literals;
using selection::ModePanel;
using selection::ToQ;
using window::Anchors;
using window::GlyphButton;

namespace {

QStringList ToQList(const std::vector<std::string>& texts) {
  QStringList out;
  for (const auto& t : texts) out << ToQ(t);
  return out;
}

template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(left, top, width, height);
  return w;
}

}  // namespace

TFin::TFin(platform::FileSystem& fs, platform::Clock& clock, platform::Shell& shell, platform::LogFile* diskLog,
           QWidget* parent)
    : QWidget(parent),
      log_(std::make_unique<window::ActivityLog>(*this, c_, [this](bool on) { SetControlsEnabled(on); }, diskLog)),
      ctx_{c_, *this, *log_, fs, clock, shell, platform::TimeFormat{}} {
  ctx_.tool = std::string("Vomar-instalator ") + config::kVersion;
  setObjectName(QStringLiteral("Fin"));
  setWindowTitle(QString::fromUtf8(config::kCaption));
  setWindowIcon(window::AppIcon());
  setFont(window::WindowFont());
  window::UseFaceColour(this, QPalette::Window);
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  BuildControls();
  BindHandlers();
  SetFocusOrder();
  FormCreate();
}

// The controls go first, while the log and the choices that their handlers reach still exist.
TFin::~TFin() { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

selection::Context& TFin::ctx() { return ctx_; }
selection::Choices& TFin::choices() { return c_; }

void TFin::BuildControls() {
  Panelo = Place(new QFrame(this), "Panelo", 0, 2, 641, 35);
  Panelo->setFrameStyle(QFrame::Box | QFrame::Raised);  // raised outside, lowered inside
  Panelo->setLineWidth(1);
  Panelo->setMidLineWidth(0);

  bIns = Place(new ModePanel(ToQ("instalacja programu"_w), Panelo), "bIns", 5, 5, 151, 25);
  bNew = Place(new ModePanel(ToQ("nowy rok"_w), Panelo), "bNew", 158, 5, 78, 25);
  bRar = Place(new ModePanel(ToQ("spakuj dane"_w), Panelo), "bRar", 238, 5, 98, 25);
  bBak = Place(new ModePanel(ToQ("dane+bak"_w), Panelo), "bBak", 338, 5, 98, 25);
  bLog = Place(new ModePanel(ToQ("spakuj login"_w), Panelo), "bLog", 438, 5, 98, 25);
  bPjc = Place(new ModePanel(ToQ("porządkuj JC"_w), Panelo), "bPjc", 538, 5, 98, 25);

  auto* status = Place(new QLineEdit(this), "Status", 5, 380, 631, 24);
  status->setReadOnly(true);
  status->setText(ToQ(" tu będzie widoczny postęp prac"_w));
  window::UseFaceColour(status, QPalette::Base);
  Status = status;

  www = Place(new selection::RadioGroup(ToQ(" ze strony "_w), ToQList(web::SiteList(config::kSites)), 1, this),
              "www", 5, 37, 106, 69);
  www->setItemIndex(0);

  Down = Place(new GlyphButton(ToQ("pobierz"_w), window::DownPicture(), QSize(16, 16), GlyphButton::Place::Above,
                               4, this),
               "Down", 120, 45, 86, 61);

  const auto& catalogue = selection::CatalogueItems();
  Vxx = Place(new selection::RadioGroup(ToQ(" wybrany program "_w),
                                        ToQList(std::vector<std::string>(catalogue.begin(), catalogue.end())), 1, this),
              "Vxx", 5, 107, 201, 224);
  Vxx->setCursor(Qt::PointingHandCursor);

  const QIcon cancel = style()->standardIcon(QStyle::SP_DialogCancelButton);
  const QIcon retry = style()->standardIcon(QStyle::SP_BrowserReload);
  Esc = Place(new GlyphButton(ToQ("koniec"_w), cancel, QSize(16, 16), GlyphButton::Place::Left, 7, this), "Esc", 5,
              340, 201, 31);
  Pr = Place(new GlyphButton(ToQ("w   E:\\Veks   są takie wersje   VJC   :"_w), retry, QSize(16, 16),
                             GlyphButton::Place::Left, 7, this),
             "Pr", 215, 45, 311, 31);
  Prx = Place(new window::ListBox(this), "Prx", 216, 77, 309, 129);
  Fo = Place(new GlyphButton(ToQ("wybierz dysk z programami księgowymi"_w), retry, QSize(16, 16),
                             GlyphButton::Place::Left, 7, this),
             "Fo", 215, 210, 311, 31);
  Fol = Place(new window::ListBox(this), "Fol", 216, 242, 309, 129);
  Fol->addItem(ToQ(" ... wybierz dysk ..."_w));
  // A screen reader names each list by its button, as the operator reads the window.
  Prx->setAccessibleName(Pr->text());
  Fol->setAccessibleName(Fo->text());

  QStringList letters;
  for (char d = 'C'; d <= 'Z'; ++d) letters << QString(QChar(d));
  Dsk = Place(new selection::RadioGroup(ToQ(" dysk "_w), letters, 2, this), "Dsk", 535, 37, 101, 294);

  auto* go = Place(
      new GlyphButton(ToQ("wykonaj"_w), window::GoPicture(), QSize(18, 18), GlyphButton::Place::Left, 7, this), "Go",
      535, 340, 101, 31);
  go->makeWindowDefault();
  Go = go;

  // The browser stays blank until an operation sends it somewhere. Its engine starts when the
  // view is first shown, so the view waits hidden behind a blank stand-in until it gets a page.
  IE = Place(new QWebEngineView(this), "IE", 5, 415, 141, 131);
  IE->hide();
  new window::BrowserStandIn(IE);
  connect(IE, &QWebEngineView::urlChanged, IE, &QWidget::show);

  Rap = Place(new window::LogList(this), "Rap", 155, 415, 481, 131);
  Rap->setSelectionMode(QAbstractItemView::SingleSelection);
  Rap->setUniformItemSizes(true);
  Rap->setAccessibleName(QStringLiteral("raport"));
  window::UseFaceColour(Rap, QPalette::Base);

  anchors_ = new Anchors(this, QSize(kDesignWidth, kDesignHeight));
  using R = Anchors::Rule;
  const std::pair<QWidget*, R> rules[] = {
      {Panelo, R::Width}, {Status, R::Width}, {www, R::Fixed}, {Down, R::Fixed}, {Vxx, R::Fixed},
      {Esc, R::Fixed},    {Pr, R::Width},     {Prx, R::Width}, {Fo, R::Width},   {Fol, R::Width},
      {Dsk, R::Right},    {Go, R::Right},     {IE, R::Fixed},  {Rap, R::All},
  };
  for (const auto& [w, rule] : rules) anchors_->add(w, rule);
  panelAnchors_ = new Anchors(Panelo, Panelo->size());
  panelAnchors_->add(bIns, R::Fixed);
  panelAnchors_->add(bNew, R::Width);
  for (ModePanel* p : {bRar, bBak, bLog, bPjc}) panelAnchors_->add(p, R::Right);
}

void TFin::BindHandlers() {
  const std::pair<ModePanel*, std::pair<void (TFin::*)(), void (TFin::*)()>> panels[] = {
      {bIns, {&TFin::bInsDn, &TFin::bInsUp}}, {bNew, {&TFin::bNewDn, &TFin::bNewUp}},
      {bRar, {&TFin::bRarDn, &TFin::bRarUp}}, {bBak, {&TFin::bBakDn, &TFin::bBakUp}},
      {bLog, {&TFin::bLogDn, &TFin::bLogUp}}, {bPjc, {&TFin::bPjcDn, &TFin::bPjcUp}},
  };
  for (const auto& [panel, handlers] : panels) {
    connect(panel, &ModePanel::pressed, this, handlers.first);
    connect(panel, &ModePanel::released, this, handlers.second);
  }
  connect(www, &selection::RadioGroup::clicked, this, &TFin::wwwClick);
  connect(Vxx, &selection::RadioGroup::clicked, this, &TFin::VxxClick);
  connect(Dsk, &selection::RadioGroup::clicked, this, &TFin::DskClick);
  connect(Down, &QPushButton::clicked, this, &TFin::DownClick);
  connect(Esc, &QPushButton::clicked, this, &TFin::EscClick);
  connect(Pr, &QPushButton::clicked, this, &TFin::PrClick);
  connect(Fo, &QPushButton::clicked, this, &TFin::FoClick);
  connect(Go, &QPushButton::clicked, this, &TFin::GoClick);
  auto* prx = static_cast<window::ListBox*>(Prx);
  auto* fol = static_cast<window::ListBox*>(Fol);
  connect(prx, &window::ListBox::lineClicked, this, &TFin::PrxClick);
  connect(prx, &window::ListBox::lineDoubleClicked, this, &TFin::PrxDblClick);
  connect(fol, &window::ListBox::lineClicked, this, &TFin::FolClick);
  connect(fol, &window::ListBox::lineDoubleClicked, this, &TFin::FolDblClick);
  prx->setBusy([this] { return c_.Busy; });
  fol->setBusy([this] { return c_.Busy; });

  // The cancel button: Escape presses it wherever the focus is, but only while it is enabled.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    if (Esc->isEnabled()) Esc->click();
  });
}

void TFin::SetFocusOrder() {
  QList<QWidget*> chain;
  auto addGroup = [&chain](selection::RadioGroup* g) {
    for (int i = 0; i < g->count(); ++i) chain << g->button(i);
  };
  chain << IE;
  addGroup(Vxx);
  addGroup(www);
  chain << Fol << Rap << Down << Esc << Go;
  addGroup(Dsk);
  chain << Prx << Status << Fo << Pr << Panelo;
  for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TFin::SetControlsEnabled(bool on) {
  // The controls come back when an operation ends: its lines go to the disk then, not one by one.
  if (on && log_) {
    log_->FlushDisk();
    log_->ShowStatus();
  }
  c_.Busy = !on;
  Panelo->setEnabled(on);
  www->setEnabled(on);
  Down->setEnabled(on && c_.WorkMode == 1);
  Vxx->setEnabled(on);
  Esc->setEnabled(on);
  Fo->setEnabled(on);
  Pr->setEnabled(on);
  Dsk->setEnabled(on);
  Go->setEnabled(on);
}

void TFin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);  // the anchors have already followed, through their event filter
  FormResize();
}

void TFin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // Releases are watched where the platform hands them over, before any control that holds the mouse.
  if (QWindow* w = windowHandle()) w->installEventFilter(this);
  if (QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
}

// A press where no control lies is a press on the window's own surface.
void TFin::mousePressEvent(QMouseEvent* event) {
  if (!childAt(event->position().toPoint())) bBakDn();
}

void TFin::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Only the left button holds the mouse. Any other goes up over the mode panel under the pointer,
// wherever it went down: on that panel, another one, a list or the window's surface.
bool TFin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == windowHandle()) {
    const auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) {
      auto* panel = qobject_cast<ModePanel*>(childAt(mapFromGlobal(me->globalPosition().toPoint())));
      if (panel && panel->isEnabled()) panel->deliverRelease(me->button());
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The default button: Enter that no control took (a focused push button takes it itself) runs Go.
void TFin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (Go->isEnabled()) Go->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
