// Places, sizes and resize rules of the controls, the smallest size, texts, font and focus order.
#include <QFrame>
#include <QRadioButton>

#include "WindowFixture.h"
#include "main/Config.h"
#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/QtText.h"

namespace {

// How a control answers a change of the client size by dw x dh: Fixed keeps its rect, Width widens
// by dw, Right moves right by dw, All grows by both, and HeightOfRap grows in height only, as Rap
// does, but keeps its width.
enum class Rule { Fixed, Width, Right, All, HeightOfRap };

// A control as designed: its object name, by which the tests find it, its rect at the designed
// client size of 641 x 550, and its resize rule.
struct Designed {
  const char* name;
  QRect rect;  // within the client area; the mode panels within Panelo
  Rule rule;
};

const Designed kDesign[] = {
    {"Panelo", {0, 2, 641, 35}, Rule::Width},     {"bIns", {5, 5, 151, 25}, Rule::Fixed},
    {"bNew", {158, 5, 78, 25}, Rule::Width},      {"bRar", {238, 5, 98, 25}, Rule::Right},
    {"bBak", {338, 5, 98, 25}, Rule::Right},      {"bLog", {438, 5, 98, 25}, Rule::Right},
    {"bPjc", {538, 5, 98, 25}, Rule::Right},      {"www", {5, 37, 106, 69}, Rule::Fixed},
    {"Down", {120, 45, 86, 61}, Rule::Fixed},     {"Pr", {215, 45, 311, 31}, Rule::Width},
    {"Prx", {216, 77, 309, 129}, Rule::Width},    {"Vxx", {5, 107, 201, 224}, Rule::Fixed},
    {"Fo", {215, 210, 311, 31}, Rule::Width},     {"Fol", {216, 242, 309, 129}, Rule::Width},
    {"Dsk", {535, 37, 101, 294}, Rule::Right},    {"Esc", {5, 340, 201, 31}, Rule::Fixed},
    {"Go", {535, 340, 101, 31}, Rule::Right},     {"Status", {5, 380, 631, 24}, Rule::Width},
    {"IE", {5, 415, 141, 131}, Rule::HeightOfRap}, {"Rap", {155, 415, 481, 131}, Rule::All},
};

// Applies the rule to the designed rect; for a change of 37 x -50, Dsk {535, 37, 101, 294} moves
// to x 572, Rap {155, 415, 481, 131} becomes 518 x 81, and IE becomes 141 x 81.
QRect Expected(const Designed& d, int dw, int dh) {
  QRect r = d.rect;
  switch (d.rule) {
    case Rule::Fixed: break;
    case Rule::Width: r.setWidth(r.width() + dw); break;
    case Rule::Right: r.translate(dw, 0); break;
    case Rule::All: r.setSize(r.size() + QSize(dw, dh)); break;
    case Rule::HeightOfRap: r.setHeight(r.height() + dh); break;
  }
  return r;
}

class Layout : public WindowFixture {
 protected:
  // Geometry is relative to the parent, so the mode panels are checked within Panelo; an ASSERT
  // here returns only from this helper, which ends the check of the controls after the missing
  // one.
  void ExpectLayout(int dw, int dh) {
    for (const Designed& d : kDesign) {
      QWidget* w = fin->findChild<QWidget*>(QString::fromLatin1(d.name));
      ASSERT_NE(w, nullptr) << d.name;
      EXPECT_EQ(w->geometry(), Expected(d, dw, dh)) << d.name << " after a change of " << dw << " x " << dh;
    }
  }
};

}  // namespace

TEST_F(Layout, FirstShowHasTheDesignedClientAreaAndPlaces) {
  // The window's size leaves out its frame, so it is the designed client area.
  EXPECT_EQ(fin->size(), QSize(641, 550));
  ExpectLayout(0, 0);
}

TEST_F(Layout, ControlsFollowTheirRulesAndComeBack) {
  const QSize changes[] = {{100, 0}, {0, 100}, {100, 100}, {37, -50}, {250, 3}};
  for (QSize change : changes) {
    fin->resize(QSize(641, 550) + change);
    ExpectLayout(change.width(), change.height());
    // Going back to the designed size after each change shows that the rules apply the change to
    // the design and do not pile up from one resize to the next.
    fin->resize(641, 550);
    ExpectLayout(0, 0);
  }
}

TEST_F(Layout, CannotBeMadeSmallerThanTheSmallestSize) {
  // The request is held at the smallest size of 641 x 470: the width stays as designed and the
  // height is 80 less, so IE and Rap both drop from 131 to 51.
  fin->resize(300, 200);
  EXPECT_EQ(fin->size(), QSize(641, 470));
  ExpectLayout(0, -80);
  EXPECT_EQ(fin->IE->height(), fin->Rap->height());
}

// The resize rules apply the change of size, so a panel in the pressed look keeps its offset.
TEST_F(Layout, APressedPanelKeepsItsOffsetWhenTheWindowGrows) {
  QTest::mousePress(fin.get(), Qt::LeftButton, {}, EmptySpot());
  QTest::mouseRelease(fin.get(), Qt::LeftButton, {}, EmptySpot());
  // The pressed look moves bBak up and left by one and makes it two larger than its designed {338,
  // 5, 98, 25}; with 100 more width the Right rule moves it to x 437 and the pressed offset stays.
  ASSERT_EQ(fin->bBak->geometry(), QRect(337, 4, 100, 27));
  fin->resize(741, 550);
  EXPECT_EQ(fin->bBak->geometry(), QRect(437, 4, 100, 27));
}

TEST_F(Layout, TextsWhenTheWindowOpens) {
  EXPECT_EQ(fin->windowTitle(), QString::fromUtf8(config::kCaption));
  const std::pair<selection::ModePanel*, const char*> panels[] = {
      {fin->bIns, "instalacja programu"}, {fin->bNew, "nowy rok"},     {fin->bRar, "spakuj dane"},
      {fin->bBak, "dane+bak"},            {fin->bLog, "spakuj login"}, {fin->bPjc, "porządkuj JC"},
  };
  for (const auto& [panel, caption] : panels) EXPECT_EQ(panel->caption(), U(caption));
  const std::pair<QPushButton*, const char*> buttons[] = {
      {fin->Down, "pobierz"},
      {fin->Pr, "w   E:\\Veks   są takie wersje   VJC   :"},
      {fin->Fo, "wybierz dysk z programami księgowymi"},
      {fin->Esc, "koniec"},
      {fin->Go, "wykonaj"},
  };
  for (const auto& [button, text] : buttons) EXPECT_EQ(button->text(), U(text));
  EXPECT_EQ(fin->Status->text(), U(" tu będzie widoczny postęp prac"));
  EXPECT_EQ(Lines(fin->Fol), QStringList{U(" ... wybierz dysk ...")});
  EXPECT_EQ(fin->Prx->count(), 0);

  EXPECT_EQ(fin->www->title(), U(" ze strony "));
  ASSERT_EQ(fin->www->count(), 2);
  EXPECT_EQ(fin->www->itemIndex(), 0);

  EXPECT_EQ(fin->Vxx->title(), U(" wybrany program "));
  ASSERT_EQ(fin->Vxx->count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fin->Vxx->itemText(i), selection::ToQ(selection::CatalogueItems()[i]));
  // -1 means no program is chosen yet; the disk group below starts the same way.
  EXPECT_EQ(fin->Vxx->itemIndex(), -1);
  EXPECT_EQ(fin->Vxx->cursor().shape(), Qt::PointingHandCursor);

  EXPECT_EQ(fin->Dsk->title(), U(" dysk "));
  ASSERT_EQ(fin->Dsk->count(), 24);
  // The 24 buttons, 'C' + 0 to 'C' + 23, give the letters C to Z.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(fin->Dsk->itemText(i), QString(QChar('C' + i)));
  EXPECT_EQ(fin->Dsk->itemIndex(), -1);
}

TEST_F(Layout, TheSiteGroupShowsTheHostsOfTheSiteList) {
  // VOMAR_SITES overrides the configured hosts; a fresh window reads it.
  qputenv("VOMAR_SITES", "one.example;two.example");
  // The variable is read when the window is built, so unsetting it right after keeps later windows
  // on the configured hosts while this one still shows the overriding list.
  TFin other(fs, clock, shell);
  qunsetenv("VOMAR_SITES");
  EXPECT_EQ(other.www->itemText(0), U("one.example"));
  EXPECT_EQ(other.www->itemText(1), U("two.example"));
  EXPECT_EQ(other.choices().Site, "one.example");
}

// Twelve letters to a column: C to N in the first, O to Z in the second.
TEST_F(Layout, TheDiskGroupHasTwoColumns) {
  selection::RadioGroup* dsk = fin->Dsk;
  // Button 12 is O: it sits on the row of C, to its right; button 11 (N) is still in C's column,
  // below M, and Z's bottom stays inside the group.
  EXPECT_EQ(dsk->button(12)->y(), dsk->button(0)->y());
  EXPECT_GT(dsk->button(12)->x(), dsk->button(0)->x());
  EXPECT_EQ(dsk->button(11)->x(), dsk->button(0)->x());
  EXPECT_GT(dsk->button(11)->y(), dsk->button(10)->y());
  EXPECT_LE(dsk->button(23)->geometry().bottom(), dsk->height());
}

TEST_F(Layout, EveryControlUsesTheWindowFont) {
  const QFont f = fin->font();
  EXPECT_TRUE(f.bold());
  // Every control named in the design must have this bold 13-pixel font.
  EXPECT_EQ(f.pixelSize(), 13);
  for (const Designed& d : kDesign) {
    QWidget* w = fin->findChild<QWidget*>(QString::fromLatin1(d.name));
    EXPECT_EQ(w->font(), f) << d.name;
  }
}

// Panelo closes the order but takes no focus, so it has no place to check.
TEST_F(Layout, FocusFollowsTheDesignedOrder) {
  const QList<QWidget*> order = {fin->IE,  fin->Vxx->button(0), fin->www->button(0), fin->Fol, fin->Rap,
                                 fin->Down, fin->Esc,           fin->Go,             fin->Dsk->button(0),
                                 fin->Prx, fin->Status,        fin->Fo,             fin->Pr};
  // Walk the focus chain once round from IE and note where each control comes.
  QList<QWidget*> walk;
  // Follows nextInFocusChain from IE until it comes back; the cap of 1000 steps ends the walk if
  // the chain never returns to IE.
  QWidget* w = fin->IE;
  do {
    walk << w;
    w = w->nextInFocusChain();
  } while (w != fin->IE && walk.size() < 1000);
  // Each control must come strictly later in the walk than the one before it; controls not in the
  // list may sit between them.
  int last = -1;
  for (QWidget* control : order) {
    const int at = int(walk.indexOf(control));
    ASSERT_GE(at, 0) << control->objectName().toStdString();
    EXPECT_GT(at, last) << control->objectName().toStdString() << " comes too early";
    last = at;
  }
}
