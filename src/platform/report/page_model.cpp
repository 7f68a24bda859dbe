/*
 * Holds the laid-out report as pages of positioned items. A page keeps only small references;
 * appending stores an item's values in the document's shared store, and reading builds the item
 * again from there. The document hands that one store to each page it adds, and gives fonts the
 * numbers that text items refer to.
 */
#include "platform/report/page_model.h"

#include "platform/report/shared_values.h"

namespace ph::report {

size_t qHash(const FontSpec& font, size_t seed) noexcept {
    // Hashes the same four fields that equality compares, so equal fonts meet in the same hash
    // entry.
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic);
}

QString pageNofMText(int number, int count) { return QStringLiteral("Página %1 de %2").arg(number).arg(count); }

QSizeF PageSetup::paperSize() const {
    // The size comes upright and is turned here: A4 landscape gives 297 by 210.
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QPageLayout PageSetup::pageLayout() const {
    // The page size stays upright because QPageLayout applies the orientation itself; turning it
    // here too would turn it twice.
    return QPageLayout(QPageSize(paper), orientation, margins, QPageLayout::Millimeter);
}

void translate(Primitive& item, double dx, double dy) {
    std::visit(
        [dx, dy](auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, TextItem>) {
                p.box.translate(dx, dy);
                // The measured text position is absolute on the page, so it must move with the
                // frame; the width stays.
                p.textLeft += dx;
                p.baseline += dy;
            } else if constexpr (std::is_same_v<T, LineItem>) {
                p.line.translate(dx, dy);
            } else if constexpr (std::is_same_v<T, ImageItem>) {
                p.box.translate(dx, dy);
                p.target.translate(dx, dy);
            } else {
                p.box.translate(dx, dy);
            }
        },
        item);
}

// Builds a fresh value, so changing the result leaves the page as it was until replace() is
// called; an index past the end throws.
Primitive Page::at(size_t index) const { return values_->load(items_.at(index)); }

std::vector<size_t> Page::pageVariableTexts() const {
    std::vector<size_t> texts;
    for (size_t index = 0; index < items_.size(); ++index) {
        // Asks the store about the reference alone, without loading the whole item.
        if (values_->pageVariableOf(items_[index]) != PageVariable::None) texts.push_back(index);
    }
    return texts;
}

void Page::append(const Primitive& item) { items_.push_back(values_->store(item)); }

void Page::replace(size_t index, const Primitive& item) { items_.at(index) = values_->store(item); }

Document::Document(PageSetup setup, QDateTime printTime)
    : setup_(std::move(setup)), printTime_(std::move(printTime)), values_(std::make_shared<SharedValues>()) {}

Page& Document::addPage() {
    // Pages of a report are much alike: room for as many items as the last one saves regrowing.
    const size_t expected = pages_.empty() ? 0 : pages_.back().size();
    Page& page = pages_.emplace_back(values_);
    page.reserve(expected);
    return page;
}

size_t Document::bytes() const {
    size_t bytes = values_->bytes() + fonts_.capacity() * sizeof(FontSpec);
    for (const Page& page : pages_) bytes += page.bytes();
    return bytes;
}

// Equal fonts share one number. Fonts are only appended, so a number given out stays valid: the
// first font gets 0, the next different one 1.
int Document::fontIndex(const FontSpec& font) {
    const auto it = fontIndex_.constFind(font);
    if (it != fontIndex_.constEnd()) return *it;
    fonts_.push_back(font);
    const int index = int(fonts_.size()) - 1;
    fontIndex_.insert(font, index);
    return index;
}

}  // namespace ph::report
