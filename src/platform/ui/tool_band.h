#pragma once

#include "platform/ui/bevel.h"
#include "platform/ui/panel.h"
#include "platform/ui/tool_bar.h"

namespace ph {

// The white tool band of the library's windows, docked to the top of the
// window: 37 px high, a 5 px white strip, the 30 px white tool bar with
// 26 px buttons, and a 3 px rule along its bottom edge.
void layOutToolBand(QWidget& window, Panel& band, Panel& topStrip, ToolBar& toolBar, Bevel& bottomRule);

}  // namespace ph
