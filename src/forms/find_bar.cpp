/*
 * Finds typed text in the pages of a report viewer and moves through the matches. The text box,
 * buttons, shortcuts and the viewer's page signal lead to a few commands that change the finder,
 * and these end in showMatches, which redraws marks, count and colour from the finder's state. Two
 * members carry state between calls: searched_ tells whether the viewer still shows the document
 * searched, and shownCurrent_ keeps the view from jumping back to a match already shown. Hidden,
 * the bar ignores typing and page changes, and open searches afresh.
 */
#include "forms/find_bar.h"

#include "platform/report/viewer.h"
#include "platform/ui/dispatcher.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>

namespace ph {

namespace {

// The text box turns this colour when nothing is found.
const QColor kNothingFound(255, 200, 200);

QString countText(const report::TextFinder& finder, const report::Viewer& viewer) {
    if (finder.needle().isEmpty()) return QString();
    // While pages are still being laid out, no match is only a provisional answer, so the text
    // names the last page searched.
    if (finder.matches().empty()) {
        return viewer.generating() ? QStringLiteral("Nenhuma ocorrência até a página %1").arg(viewer.pageCount())
                                   : QStringLiteral("Nenhuma ocorrência");
    }
    // current() counts from 0: the match at index 2 of 12 reads "3 de 12".
    return QStringLiteral("%1 de %2").arg(finder.current() + 1).arg(finder.matches().size());
}

QRectF unitedRect(const report::TextMatch& match) {
    QRectF all;
    // A match can consist of several rectangles. Uniting with the null start rectangle gives the
    // other one, so the first sets the area and the others widen it.
    for (const QRectF& rect : match.rects) all = all.united(rect);
    return all;
}

}  // namespace

FindBar::FindBar(report::Viewer& viewer, QWidget* parent) : QFrame(parent), viewer_(viewer) {
    setObjectName(QStringLiteral("FindBar"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    caption->setText(QStringLiteral("Localizar:"));
    textBox->setObjectName(QStringLiteral("FindText"));
    textBox->setPlaceholderText(QStringLiteral("SISBOV, lote, código..."));
    textBox->setClearButtonEnabled(true);
    textBox->setFixedWidth(220);
    // The filter sees Enter before the text box does, which lets eventFilter use it for moving
    // between matches.
    textBox->installEventFilter(this);
    const auto setUpButton = [this](SpeedButton* button, QStyle::StandardPixmap picture, const QString& hint) {
        button->setIcon(style()->standardIcon(picture, nullptr, button));
        button->setToolTip(hint);
    };
    setUpButton(previousButton, QStyle::SP_ArrowUp, QStringLiteral("Ocorrência anterior (Shift+F3)"));
    setUpButton(nextButton, QStyle::SP_ArrowDown, QStringLiteral("Próxima ocorrência (F3)"));
    setUpButton(closeButton, QStyle::SP_DialogCloseButton, QStringLiteral("Fechar a busca (Esc)"));
    row->addWidget(caption);
    row->addWidget(textBox);
    row->addWidget(previousButton);
    row->addWidget(nextButton);
    row->addSpacing(6);
    row->addWidget(countLabel);
    row->addStretch(1);
    row->addWidget(closeButton);
    hide();

    previousButton->OnClick = [this](QObject*) { findPrevious(); };
    nextButton->OnClick = [this](QObject*) { findNext(); };
    closeButton->OnClick = [this](QObject*) { dismiss(); };
    connect(textBox, &QLineEdit::textChanged, this, [this] { dispatch([this] { search(); }); });
    connect(&viewer_, &report::Viewer::pagesChanged, this, [this] { dispatch([this] { pagesChanged(); }); });
    // Shortcuts of the window that live with the bar: only while it is shown
    // (Esc closes the window otherwise).
    const auto addShortcut = [this](const QKeySequence& keys, void (FindBar::*command)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, command] { dispatch([this, command] { (this->*command)(); }); });
    };
    addShortcut(QKeySequence(Qt::Key_F3), &FindBar::findNext);
    addShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious);
    addShortcut(QKeySequence(Qt::Key_Escape), &FindBar::dismiss);
}

void FindBar::open() {
    const bool wasHidden = isHidden();
    show();
    textBox->setFocus(Qt::ShortcutFocusReason);
    textBox->selectAll();
    // The bar has to be shown first, since search does nothing while it is hidden. Pages may have
    // changed meanwhile without being searched; a bar already open is up to date and keeps its
    // current match.
    if (wasHidden) search();
}

void FindBar::dismiss() {
    hide();
    viewer_.setHighlights({});
    // Comes last, so that the bar is hidden and its marks are gone when the window places the
    // focus.
    OnClose(this);
}

void FindBar::findNext() {
    finder_.next();
    // Into view again, also when it is the only one and the user scrolled away.
    shownCurrent_.reset();
    showMatches();
}

void FindBar::findPrevious() {
    finder_.previous();
    shownCurrent_.reset();
    showMatches();
}

void FindBar::search() {
    if (isHidden()) return;
    // The viewer counts pages from 1 and the finder from 0: page 5 is passed as 4, and a page
    // number of 0 stays at 0 instead of becoming -1.
    finder_.setNeedle(textBox->text(), std::max(0, viewer_.AbsolutePageNo() - 1));
    searched_ = viewer_.pages();
    if (searched_) finder_.searchPages(*searched_, viewer_.pageCount());
    shownCurrent_.reset();
    showMatches();
}

void FindBar::pagesChanged() {
    if (isHidden()) return;
    // Other pages (the finished ones, whose page numbers are filled in now,
    // or none) are searched again from the first.
    if (viewer_.pages() != searched_) {
        finder_.restart();
        searched_ = viewer_.pages();
    }
    if (searched_) finder_.searchPages(*searched_, viewer_.pageCount());
    // shownCurrent_ is not reset here, unlike in search and findNext: as pages arrive, the view
    // stays where the user scrolled unless another match becomes the current one.
    showMatches();
}

void FindBar::showMatches() {
    const std::vector<report::TextMatch>& matches = finder_.matches();
    std::vector<report::Highlight> highlights;
    for (size_t index = 0; index < matches.size(); ++index) {
        for (const QRectF& rect : matches[index].rects)
            highlights.push_back({matches[index].page + 1, rect, int(index) == finder_.current()});
    }
    viewer_.setHighlights(std::move(highlights));
    countLabel->setText(countText(finder_, viewer_));
    QPalette colours = textBox->palette();
    colours.setColor(QPalette::Base,
                     !finder_.needle().isEmpty() && matches.empty() ? kNothingFound : palette().color(QPalette::Base));
    textBox->setPalette(colours);
    if (finder_.current() < 0) {
        // Forgetting the last match shown lets the next one found be brought into view, even if it
        // is the same one.
        shownCurrent_.reset();
        return;
    }
    const report::TextMatch& current = matches[size_t(finder_.current())];
    // An empty shownCurrent_ equals no match, so after a reset the area is shown again.
    if (shownCurrent_ == current) return;
    shownCurrent_ = current;
    viewer_.showArea(current.page + 1, unitedRect(current));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != textBox || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The lambda refers to the key event, which lives only during this call, so dispatch must run
    // it before returning.
    dispatch([&] {
        if (key->modifiers() & Qt::ShiftModifier) findPrevious();
        else findNext();
    });
    return true;
}

}  // namespace ph
