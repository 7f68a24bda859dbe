#pragma once

#include "platform/ui/event.h"

#include <QString>
#include <QWidget>

#include <memory>

class QListView;
class QScrollBar;

namespace ph::report {

class Document;
class PrintDialog;
class Report;
class ReportGenerator;

enum ZoomSettingType {
    zsWholePage,   // the whole page in the visible area
    zsPageWidth,   // the page's width across the visible area
    zsPercentage,  // ZoomPercentage of the page's real size on the screen
};

// Shows the pages of a report one at a time in a scroll area, zoomed, with
// thumbnails of the pages beside them when the report asks for them, and
// prints them. The report stays its owner's; the viewer lays it out when told
// to and keeps the pages until the next layout or another report.
//
// Page numbers start at 1. A page number outside the report shows the
// nearest page (the first or the last).
class Viewer : public QWidget {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return report_; }
    // Drops the pages of the report shown so far.
    void setReport(Report* report);

    // Lays the report out, showing the progress in the status, and shows
    // its first page. Does nothing without a report or while a layout runs.
    // An error of the report ends it without pages; hiding the viewer
    // cancels it (silently, as an abort).
    void PrintToDevices();
    bool generating() const { return generator_ != nullptr; }
    int pageCount() const;

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pageNo);
    // The page shown; 0 while there are no pages.
    int AbsolutePageNo() const { return pageNo_; }
    // Raised each time a page is shown, also when it is the same page again.
    Event<void(QObject* Sender)> OnPageChange;

    // The progress while laying out, then the page shown and the page count.
    const QString& Status() const { return status_; }
    Event<void(QObject* Sender)> OnStatusChange;

    ZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(ZoomSettingType value);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Switches the zoom setting to zsPercentage.
    void SetZoomPercentage(int value);

    // Prints the pages through the printer dialog, which offers the page
    // range; lays the report out first when it has no pages yet.
    void Print();

    // The scroll area of the page: positions, ranges (maximum is the
    // content's extent minus the visible size), line steps.
    QScrollBar* verticalScrollBar() const;
    QScrollBar* horizontalScrollBar() const;
    // The area the page is seen through, and where the page is in it.
    QWidget* pageArea() const;
    QRect pageRect() const;
    QListView* thumbnails() const { return thumbnailList_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    class PageArea;
    class ThumbnailModel;

    void showPage(int pageNo);
    void applyZoom();
    double pixelsPerMillimetre() const;
    void setStatus(const QString& status);
    void dropPages();
    void pagesReady(std::unique_ptr<Document> document);

    Report* report_ = nullptr;
    std::unique_ptr<Document> document_;
    ReportGenerator* generator_ = nullptr;  // the layout running now, on the stack of PrintToDevices
    int pageNo_ = 0;
    QString status_;
    ZoomSettingType zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    ThumbnailModel* thumbnailModel_;
    QListView* thumbnailList_;
    PageArea* pageArea_;
    PrintDialog* printDialog_;
};

}  // namespace ph::report
