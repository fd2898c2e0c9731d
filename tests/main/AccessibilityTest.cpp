// What assistive technology finds in the window: the mode panels as buttons named by their
// captions, and the lists named by their buttons.
#include <QAccessible>
#include <algorithm>
#include <functional>

#include "WindowFixture.h"

namespace {

struct Found {
  QObject* object = nullptr;
  QAccessible::Role role = QAccessible::NoRole;
};

// The interfaces under the window, as a screen reader walks them, by name.
std::vector<std::pair<QString, Found>> Walk(QAccessibleInterface* top) {
  std::vector<std::pair<QString, Found>> out;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
    for (int i = 0; i < a->childCount(); ++i) {
      QAccessibleInterface* child = a->child(i);
      if (!child) continue;
      out.push_back({child->text(QAccessible::Name), {child->object(), child->role()}});
      walk(child);
    }
  };
  walk(top);
  return out;
}

std::vector<Found> Named(QWidget* window, const QString& name) {
  std::vector<Found> out;
  for (const auto& [n, f] : Walk(QAccessible::queryAccessibleInterface(window)))
    if (n == name) out.push_back(f);
  return out;
}

using Accessibility = WindowFixture;

}  // namespace

TEST_F(Accessibility, EachModePanelIsAButtonNamedByItsCaption) {
  for (selection::ModePanel* p : {fin->bIns, fin->bNew, fin->bRar, fin->bBak, fin->bLog, fin->bPjc}) {
    const std::vector<Found> found = Named(fin.get(), p->caption());
    ASSERT_EQ(found.size(), 1u) << p->caption().toStdString();
    EXPECT_EQ(found[0].object, p);
    EXPECT_EQ(found[0].role, QAccessible::Button) << p->caption().toStdString();
  }
}

TEST_F(Accessibility, EachListIsNamedByItsButtonAndFollowsIt) {
  auto expectNamed = [this](QWidget* list, const QString& name) {
    // The button carries the same name; the list must be among those found by it.
    const std::vector<Found> found = Named(fin.get(), name);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [list](const Found& f) { return f.object == list; }))
        << name.toStdString();
  };
  expectNamed(fin->Prx, fin->Pr->text());
  expectNamed(fin->Fol, fin->Fo->text());
  expectNamed(fin->Rap, U("raport"));

  // Choosing a program and a disk rewrites both captions.
  QTest::mouseClick(fin->Vxx->button(4), Qt::LeftButton);
  QTest::mouseClick(fin->Dsk->button(0), Qt::LeftButton);
  ASSERT_TRUE(fin->Pr->text().contains(U("są następujące wersje")));
  ASSERT_TRUE(fin->Fo->text().contains(U("zainstalowano")));
  expectNamed(fin->Prx, fin->Pr->text());
  expectNamed(fin->Fol, fin->Fo->text());
}
