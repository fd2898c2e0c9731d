#pragma once
// The operator's click on the line of a list whose value (the text after its leading space) begins
// with a given text, as a real mouse click on the line. For the tests of the window.

#include <QListWidget>
#include <QTest>
#include <string>

#include "selection/QtText.h"

namespace testsupport {

// False when no line begins so.
inline bool ClickLine(QListWidget* list, const std::string& begin) {
  for (int i = 0; i < list->count(); ++i)
    if (selection::FromQ(list->item(i)->text()).rfind(" " + begin, 0) == 0) {
      list->scrollToItem(list->item(i));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
      return true;
    }
  return false;
}

}  // namespace testsupport
