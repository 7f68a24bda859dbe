#pragma once

#include <QString>

namespace ph::test {

// The text of a PDF file as `pdftotext -layout` reads it; empty when it could
// not be read.
QString pdfText(const QString& pdf);

}  // namespace ph::test
