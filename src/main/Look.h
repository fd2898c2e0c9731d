#pragma once
// The window's font and colours.

#include <QFont>
#include <QPalette>

class QWidget;

namespace window {

// Tahoma, bold, 13 pixels high; where Tahoma is not installed, the nearest sans-serif face at hand.
QFont WindowFont();
// Paints the role of the widget in the face colour of buttons.
void UseFaceColour(QWidget* widget, QPalette::ColorRole role);

}  // namespace window
