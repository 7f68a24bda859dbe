#pragma once

#include "platform/core/event.h"
#include "platform/report/text_finder.h"
#include "platform/ui/speed_button.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace ph {

namespace report {
class Viewer;
}

// The bar a text of the pages shown is found with: the text box, the
// buttons to the previous and the next match, the count ("3 de 12") and the
// button that closes the bar. Typing finds at once; the matches are marked
// on the pages and the current one is brought into view. While the pages are
// laid out, the pages done are searched and the count grows as more come.
// Enter or F3 goes to the next match, Shift+Enter or Shift+F3 to the
// previous, Esc closes the bar (these keys act while the bar is shown,
// wherever the focus is in its window).
class FindBar : public QFrame {
    Q_OBJECT
public:
    FindBar(report::Viewer& viewer, QWidget* parent);

    // Shows the bar with the focus in its text box and the text there
    // selected, so that typing replaces it.
    void open();
    // Hides the bar and the marks on the pages; OnClose follows.
    void dismiss();
    void findNext();
    void findPrevious();

    QLabel* caption = new QLabel(this);
    QLineEdit* textBox = new QLineEdit(this);
    SpeedButton* previousButton = new SpeedButton(this);
    SpeedButton* nextButton = new SpeedButton(this);
    QLabel* countLabel = new QLabel(this);
    SpeedButton* closeButton = new SpeedButton(this);

    // Raised when the bar has closed, for the window to place the focus.
    Event<void(QObject* Sender)> OnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void pagesChanged();
    // Marks the matches, counts them and brings the current one into view
    // when it is another than the one shown last.
    void showMatches();

    report::Viewer& viewer_;
    report::TextFinder finder_;
    const report::Document* searched_ = nullptr;  // the pages the finder has searched
    std::optional<report::TextMatch> shownCurrent_;
};

}  // namespace ph
