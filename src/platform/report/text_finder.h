#pragma once

#include "platform/report/page_model.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace ph::report {

// A text found on a page: where it shows, in millimetres on the page, as one
// rectangle for each line of the page it lies on.
struct TextMatch {
    int page = 0;  // index in the document
    QList<QRectF> rects;

    bool operator==(const TextMatch&) const = default;
};

// Finds what the user looks for in the texts of a document's pages, as the
// lookups compare: without regard to case or accents ("maturacao" finds
// "Maturação"). A page's matches come in the order its texts print, each
// occurrence once; a text the layout wrapped onto several lines is searched
// as the one text it was (a SISBOV broken over two lines is found, with a
// rectangle on each line). What a text's frame clips away is not found.
//
// Pages are searched as they come: those of a document still being laid
// out are searched up to the pages done, the others when they are done. One
// match is the current one; next and previous move it round the matches.
class TextFinder {
public:
    // Looks for `needle` from now on, forgetting the matches found so far;
    // an empty needle finds nothing. The first current match is the first
    // found on or after the page index `fromPage`, else the first of all.
    void setNeedle(const QString& needle, int fromPage = 0);
    const QString& needle() const { return needle_; }

    // Searches the pages of `document` from the first not searched yet up
    // to `pageCount`. The matches found before keep their places, and so
    // does the current one.
    void searchPages(const Document& document, int pageCount);
    // Forgets the pages searched, for a document whose texts changed (the
    // page numbers are filled in at its end) or that went: the next
    // searchPages searches from its first page. The current match is current
    // again when it is found again, else the first one on or after its page.
    void restart();
    int pagesSearched() const { return pagesSearched_; }

    const std::vector<TextMatch>& matches() const { return matches_; }
    // Index in matches(); -1 while there are none.
    int current() const { return current_; }
    // The match after the current one, after the last the first; and back.
    void next();
    void previous();

private:
    void searchPage(const Document& document, int index);
    void pickCurrent();

    QString needle_;
    QString foldedNeedle_;
    int pagesSearched_ = 0;
    std::vector<TextMatch> matches_;
    int current_ = -1;
    int fromPage_ = 0;  // where the first current match is looked for
    std::optional<TextMatch> wanted_;  // the current match before a restart
};

}  // namespace ph::report
