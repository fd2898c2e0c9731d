#pragma once
// Lines of the lists Fol and Prx as the selection operations read and write them (Windows-1250).

#include <optional>
#include <string>
#include <vector>

#include "selection/LineValue.h"

class QListWidget;
class QPushButton;

namespace selection {

void AddLine(QListWidget* list, const std::string& line);
// A line of Fol that names an installation found on the disk (not a suggestion), with its folder
// kept whole: the line's value is cut at its first space.
void AddInstallationLine(QListWidget* list, const std::string& line, const std::string& folder);
// The folders of the installation lines of a list, in its order.
std::vector<std::string> ListedInstallations(const QListWidget* list);
// Selects the first line the way the operations choose a single line, without the list's own
// signals, so that a handler bound to them does not run a second time.
void SelectFirstLine(QListWidget* list);
// The text of the selected line; nothing when no line is selected.
std::optional<std::string> SelectedLine(const QListWidget* list);
// Writes the caption of a list's button, which is also the list's name for assistive technology.
void SetListCaption(QPushButton* button, QListWidget* list, const std::string& text);

}  // namespace selection
