#pragma once

#include "platform/core/event.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QListView;
class QPainter;
class QScrollBar;

namespace ph::report {

class Document;
class PrintDialog;
class Report;
class ReportGenerator;

enum ZoomSettingType {
    zsWholePage,  // the whole page in the visible area
    zsPageWidth,  // the page's width across the visible area
    zsPercentage,  // ZoomPercentage of the page's real size on the screen
};

// A found text marked on a page: a rectangle in millimetres on the page. The
// current one stands out from the others.
struct Highlight {
    int pageNo = 0;
    QRectF rect;
    bool current = false;
};

// Shows the pages of a report one under the other in a scroll area, zoomed,
// with thumbnails of the pages beside them when the report asks for them,
// and prints them. The report stays its owner's; the viewer lays it out when
// told to and keeps the pages until the next layout or another report. Only
// the parts of pages in view are drawn, from pictures kept in a cache of a
// fixed size in bytes, so memory does not grow with the pages seen.
//
// Page numbers start at 1. A page number outside the report shows the
// nearest page (the first or the last). The page shown is the one a page
// button or GotoPage went to, until the user scrolls: then it is the page
// that takes the most of the area's height (the upper one of two that take
// as much).
class Viewer : public QWidget {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return report_; }
    // Drops the pages of the report shown so far.
    void setReport(Report* report);

    // Lays the report out, showing the progress in the status. Page 1 is
    // shown as soon as it is laid out, and the pages laid out so far can be
    // paged through while the rest are; the page numbers on the pages and
    // "Página n de m" in the status come when the last page is done. Does
    // nothing without a report or while a layout runs. An error of the
    // report ends it without pages; hiding the viewer cancels it (silently,
    // as an abort).
    void PrintToDevices();
    bool generating() const { return generator_ != nullptr; }
    // The pages laid out so far while generating.
    int pageCount() const { return pageCount_; }
    // The pages: those laid out so far while generating (the first
    // pageCount() of them are complete), the finished ones after; none
    // before a layout. pagesChanged() tells when this changes.
    const Document* pages() const { return pages_; }

    // Marks found texts on the pages, in place of those marked before; the
    // marks go with the pages.
    void setHighlights(std::vector<Highlight> highlights);
    // Shows page `pageNo` with `area` (millimetres on the page) in view,
    // scrolling only where it is not in view already.
    void showArea(int pageNo, const QRectF& area);

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pageNo);
    // The page shown; 0 while there are no pages.
    int AbsolutePageNo() const { return pageNo_; }
    // Raised each time a page is shown, also when it is the same page again,
    // and when scrolling brings another page into view.
    Event<void(QObject* Sender)> OnPageChange;

    // The progress while laying out, then the page shown and the page count.
    const QString& Status() const { return status_; }
    Event<void(QObject* Sender)> OnStatusChange;

    ZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(ZoomSettingType value);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Switches the zoom setting to zsPercentage.
    void SetZoomPercentage(int value);
    // Runs a change of the zoom keeping the point of the page under `at` (in
    // the page area) where it is, as far as the scroll bars allow.
    void ZoomAbout(QPoint at, const std::function<void()>& changeZoom);

    // Prints the pages through the printer dialog, which offers the page
    // range; lays the report out first when it has no pages yet. Does
    // nothing while a layout runs.
    void Print();
    // The same pages into a PDF file (writePdf); nothing while a layout runs.
    void SavePdf(const QString& fileName);

    // The scroll area of the pages: positions, ranges (maximum is the
    // content's extent minus the visible size), line steps.
    QScrollBar* verticalScrollBar() const;
    QScrollBar* horizontalScrollBar() const;
    // The vertical positions that show the top of a page (with the gap above
    // it) at the top of the area, and its bottom (with the gap below) at the
    // bottom; not kept within the scroll bar's range.
    int pageTopPosition(int pageNo) const;
    int pageBottomPosition(int pageNo) const;
    // The area the pages are seen through, and where the page shown (or
    // another page) is in it.
    QWidget* pageArea() const;
    QRect pageRect() const;
    QRect pageRect(int pageNo) const;
    // The bytes the pictures of pages kept for the screen take now, and the
    // most they may take.
    qint64 pictureBytes() const;
    static qint64 pictureBudget();
    QListView* thumbnails() const { return thumbnailList_; }
    // The printer dialog Print shows, with the choices made in it so far.
    PrintDialog* printDialog() const { return printDialog_; }

signals:
    // More pages were laid out, the layout ended (the page numbers are
    // filled in now) or the pages went.
    void pagesChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    class PageArea;
    class ThumbnailModel;

    // Makes `pageNo` (the nearest page there is) the page shown, scrolled so
    // that the point `fromTop` millimetres down it is at the top of the area
    // (without it: another page from its top, the page shown as it is).
    void showPage(int pageNo, std::optional<double> fromTop = {});
    // Tells the page shown: to the owner, the thumbnails and the status.
    void pageShown();
    // Follows the user's scrolling with the page shown.
    void followScroll();
    void applyZoom();
    // The finished pages, laid out first when there are none; none while a
    // layout runs or when the layout failed.
    const Document* finishedPages();
    double pixelsPerMillimetre() const;
    void setStatus(const QString& status);
    void dropPages();
    void pageLaidOut(const Document& pages, int pageCount);
    void pagesReady(std::unique_ptr<Document> document);
    // Paints the highlights of page `pageNo` over the page, which is shown
    // at `page` on the painter's widget.
    void paintHighlights(QPainter& painter, int pageNo, const QRect& page) const;

    Report* report_ = nullptr;
    std::unique_ptr<Document> document_;
    const Document* pages_ = nullptr;  // the finished document, or the one being laid out
    int pageCount_ = 0;  // of pages_ that are complete
    ReportGenerator* generator_ = nullptr;  // the layout running now, on the stack of PrintToDevices
    int pageNo_ = 0;
    bool showingPage_ = false;  // showPage is scrolling: the page shown is the one it goes to
    QString status_;
    ZoomSettingType zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    std::vector<Highlight> highlights_;
    ThumbnailModel* thumbnailModel_;
    QListView* thumbnailList_;
    PageArea* pageArea_;
    PrintDialog* printDialog_;
};

}  // namespace ph::report
