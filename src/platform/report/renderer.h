#pragma once

#include "platform/report/page_model.h"

class QPainter;

namespace ph::report {

// Paints one page of a laid-out report with the paper's top left corner at
// the painter's origin, at the resolution of the painter's device: the same
// page on a screen image, a printer or a PDF file.
void paintPage(QPainter& painter, const Document& document, int pageIndex);

}  // namespace ph::report
