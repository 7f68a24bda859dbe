#pragma once

class QPrinter;
class QWidget;

namespace ph::report {

class Document;

// Prints as print() does while a progress box over `parent` reads "Imprimindo
// página N de M" and offers Cancelar, so a long job neither looks frozen nor
// has to run to its end. Returns false when the user cancelled.
bool printShowingProgress(const Document& document, QPrinter& printer, QWidget* parent);

}  // namespace ph::report
