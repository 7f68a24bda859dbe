#pragma once

#include "platform/ui/speed_button.h"

#include <QLabel>

// How the report window places and dresses its controls.
namespace ph::parameter_controls {

// Names the control and puts it at its place in the window.
void place(QWidget* control, const QString& name, int left, int top, int width, int height);

// A caption left of its control. The layout sized it to its text in the
// original font; a wider substitute grows it to the left, so that it never
// loses letters nor covers its control.
void fieldLabel(QLabel* label, const QString& name, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = Qt::AlignRight);

// The label beside a lookup button: navy, bold, sized to its text.
void listLabel(QLabel* label, const QString& name, const QString& text, int left, int top);
void setListLabel(QLabel* label, const QString& text);

// A button with the magnifier glyph that opens a list's lookup.
void lookupButton(SpeedButton* button, const QString& name, int left, int top, int width, int height);

}  // namespace ph::parameter_controls
