#include "platform/report/text_finder.h"

#include "platform/core/accents.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace ph::report {

namespace {

// The text as it is compared: without accents and case, character for
// character, so that a position in it is the same position in the text.
QString folded(const QString& text) {
    QString out = withoutAccents(text);
    for (QChar& c : out) c = c.toCaseFolded();
    return out;
}

// The lines of one printed text: a text item and the further lines of its
// wrapped text, joined as the text was, with a blank where blanks were
// dropped.
struct PrintedText {
    std::vector<TextItem> lines;
    std::vector<qsizetype> starts;  // of each line in `joined`
    QString joined;

    void add(const TextItem& line) {
        if (line.wrappedFrom == WrappedFrom::AtBlank) joined += QLatin1Char(' ');
        lines.push_back(line);
        starts.push_back(joined.size());
        joined += folded(line.text);
    }
};

// Where the characters [from, to) of a text item show on the page: as wide
// as they are set in the item's font, as high as its line; none of what the
// frame clips away.
QRectF characterRect(const TextItem& item, const FontSpec& font, qsizetype from, qsizetype to) {
    TextMetrics& metrics = TextMetrics::instance();
    const double left = item.textLeft + (from == 0 ? 0 : metrics.width(font, item.text.left(from)));
    const double right = item.textLeft + metrics.width(font, item.text.left(to));
    const double top = item.baseline - metrics.ascent(font);
    const QRectF rect(QPointF(left, top), QPointF(right, top + metrics.lineSpacing(font)));
    return item.clipped ? rect.intersected(item.box) : rect;
}

}  // namespace

void TextFinder::setNeedle(const QString& needle, int fromPage) {
    needle_ = needle;
    foldedNeedle_ = folded(needle);
    fromPage_ = fromPage;
    wanted_.reset();
    matches_.clear();
    current_ = -1;
    pagesSearched_ = 0;
}

void TextFinder::restart() {
    if (current_ >= 0) {
        wanted_ = matches_[size_t(current_)];
        fromPage_ = wanted_->page;
    }
    matches_.clear();
    current_ = -1;
    pagesSearched_ = 0;
}

void TextFinder::searchPages(const Document& document, int pageCount) {
    if (foldedNeedle_.isEmpty()) return;
    for (; pagesSearched_ < std::min(pageCount, document.pageCount()); ++pagesSearched_)
        searchPage(document, pagesSearched_);
    pickCurrent();
}

void TextFinder::searchPage(const Document& document, int index) {
    const Page& items = document.page(index);
    for (size_t item = 0; item < items.size();) {
        const Primitive first = items.at(item++);
        if (!std::holds_alternative<TextItem>(first)) continue;
        PrintedText printed;
        printed.add(std::get<TextItem>(first));
        for (; item < items.size(); ++item) {
            const Primitive next = items.at(item);
            const auto* line = std::get_if<TextItem>(&next);
            if (!line || line->wrappedFrom == WrappedFrom::None) break;
            printed.add(*line);
        }
        for (qsizetype at = printed.joined.indexOf(foldedNeedle_); at >= 0;
             at = printed.joined.indexOf(foldedNeedle_, at + foldedNeedle_.size())) {
            const qsizetype end = at + foldedNeedle_.size();
            TextMatch match{index, {}};
            for (size_t line = 0; line < printed.lines.size(); ++line) {
                const TextItem& text = printed.lines[line];
                const qsizetype start = printed.starts[line];
                const qsizetype from = std::max(at, start) - start;
                const qsizetype to = std::min(end, start + text.text.size()) - start;
                if (from >= to) continue;
                const QRectF rect = characterRect(text, document.fonts()[size_t(text.font)], from, to);
                if (!rect.isEmpty()) match.rects.append(rect);
            }
            if (!match.rects.isEmpty()) matches_.push_back(std::move(match));
        }
    }
}

void TextFinder::pickCurrent() {
    if (current_ >= 0 || matches_.empty()) return;
    if (wanted_) {
        const auto same = std::find(matches_.begin(), matches_.end(), *wanted_);
        wanted_.reset();
        if (same != matches_.end()) {
            current_ = int(same - matches_.begin());
            return;
        }
    }
    const auto onOrAfter = std::find_if(matches_.begin(), matches_.end(),
                                        [this](const TextMatch& match) { return match.page >= fromPage_; });
    current_ = onOrAfter == matches_.end() ? 0 : int(onOrAfter - matches_.begin());
}

void TextFinder::next() {
    if (!matches_.empty()) current_ = (current_ + 1) % int(matches_.size());
}

void TextFinder::previous() {
    if (!matches_.empty()) current_ = (current_ <= 0 ? int(matches_.size()) : current_) - 1;
}

}  // namespace ph::report
