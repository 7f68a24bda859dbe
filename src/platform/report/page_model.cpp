#include "platform/report/page_model.h"

namespace ph::report {

size_t qHash(const FontSpec& font, size_t seed) noexcept {
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic);
}

QString pageNofMText(int number, int count) { return QStringLiteral("Página %1 de %2").arg(number).arg(count); }

QSizeF PageSetup::paperSize() const {
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QPageLayout PageSetup::pageLayout() const {
    return QPageLayout(QPageSize(paper), orientation, margins, QPageLayout::Millimeter);
}

void translate(Primitive& item, double dx, double dy) {
    std::visit(
        [dx, dy](auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, TextItem>) {
                p.box.translate(dx, dy);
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

Document::Document(PageSetup setup, QDateTime printTime) : setup_(std::move(setup)), printTime_(std::move(printTime)) {}

Page& Document::addPage() {
    // Pages of a report are much alike: room for as many items as the last one saves regrowing.
    const size_t expected = pages_.empty() ? 0 : pages_.back().items.size();
    Page& page = pages_.emplace_back();
    page.items.reserve(expected);
    return page;
}

int Document::fontIndex(const FontSpec& font) {
    const auto it = fontIndex_.constFind(font);
    if (it != fontIndex_.constEnd()) return *it;
    fonts_.push_back(font);
    const int index = int(fonts_.size()) - 1;
    fontIndex_.insert(font, index);
    return index;
}

}  // namespace ph::report
