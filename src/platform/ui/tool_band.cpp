/*
 * Sets the colours and heights of the band's parts, then docks them inside the band and the band
 * into the window.
 */
#include "platform/ui/tool_band.h"

#include "platform/ui/dock_layout.h"

namespace ph {

void layOutToolBand(QWidget& window, Panel& band, Panel& topStrip, ToolBar& toolBar, Bevel& bottomRule) {
    band.setColor(Qt::white);
    band.setFixedHeight(37);
    topStrip.setColor(Qt::white);
    topStrip.setFixedHeight(5);
    toolBar.setColor(Qt::white);
    toolBar.setFixedHeight(30);
    toolBar.setButtonHeight(26);
    bottomRule.setFixedHeight(3);

    auto* inside = new DockLayout(&band);
    inside->addWidget(&topStrip, Dock::Top);
    inside->addWidget(&toolBar, Dock::Top);
    inside->addWidget(&bottomRule, Dock::Bottom);
    // A widget holds one layout at a time, so a DockLayout already on the window is reused.
    if (auto* windowDock = dynamic_cast<DockLayout*>(window.layout())) windowDock->addWidget(&band, Dock::Top);
    else (new DockLayout(&window))->addWidget(&band, Dock::Top);
}

}  // namespace ph
