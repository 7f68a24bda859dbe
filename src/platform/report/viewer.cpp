#include "platform/report/viewer.h"

#include "platform/report/output.h"
#include "platform/report/print_dialog.h"
#include "platform/report/print_progress.h"
#include "platform/report/renderer.h"
#include "platform/report/report.h"
#include "platform/report/report_generator.h"
#include "platform/ui/dispatcher.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QCache>
#include <QHBoxLayout>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace ph::report {

namespace {

// Empty space around the page in the scroll area, in pixels.
constexpr int kPageGap = 30;
// How far the arrow keys and the scroll bar arrows move the page, in pixels.
constexpr int kLineStep = 20;
// Width of a thumbnail picture, and of the list of them with its spacing
// and scroll bar, in pixels.
constexpr int kThumbnailWidth = 110;
constexpr int kThumbnailListWidth = 150;
// Thumbnails kept painted; the others are painted again when seen.
constexpr int kThumbnailsKept = 200;
// The smallest zoom, so a tiny window still shows a page.
constexpr double kMinimumPixelsPerMillimetre = 0.05;
// Found texts are marked as with a highlighter pen, the current one in a
// stronger colour and framed; the marks multiply with the page, so the
// letters under them stay as dark as they were.
const QColor kHighlight(255, 235, 60);
const QColor kCurrentHighlight(255, 150, 0);
const QColor kCurrentFrame(200, 80, 0);

QString generatingText() { return QStringLiteral("Gerando o relatório..."); }

QString progressText(int pagesDone) { return QStringLiteral("Gerando o relatório... página %1").arg(pagesDone); }

double dotsPerInch(double pixelsPerMillimetre) { return pixelsPerMillimetre * 25.4; }

}  // namespace

// The scroll area that shows one page, centred when it is smaller than the
// area, with the gap around it otherwise.
class Viewer::PageArea : public QAbstractScrollArea {
public:
    explicit PageArea(Viewer& viewer) : QAbstractScrollArea(&viewer), viewer_(viewer) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
    }

    void setPage(const Document* document, int index, double pixelsPerMillimetre) {
        const double dpi = dotsPerInch(pixelsPerMillimetre);
        if (document != document_ || index != index_ || dpi != dotsPerInch_) image_ = QImage();
        document_ = document;
        index_ = index;
        dotsPerInch_ = dpi;
        pageSize_ = document ? pagePixelSize(document->setup(), dpi) : QSize();
        updateScrollBars();
        viewport()->update();
    }

    QSize roomWithoutScrollBars() const { return maximumViewportSize(); }
    int scrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

    QRect pageRect() const {
        if (!document_) return {};
        const QSize room = viewport()->size();
        const QSize content = contentSize();
        const int x = content.width() <= room.width() ? (room.width() - pageSize_.width()) / 2
                                                      : kPageGap - horizontalScrollBar()->value();
        const int y = content.height() <= room.height() ? (room.height() - pageSize_.height()) / 2
                                                        : kPageGap - verticalScrollBar()->value();
        return {QPoint(x, y), pageSize_};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        if (!document_) return;
        // Drawn at the screen's own pixels (a 125 % screen has 1.25 of them
        // per pixel of the layout): a picture of the page scaled up would be
        // blurred, its thin strokes doubled.
        const qreal pixelRatio = viewport()->devicePixelRatioF();
        if (image_.isNull() || image_.devicePixelRatio() != pixelRatio) {
            image_ = renderPage(*document_, index_, dotsPerInch_ * pixelRatio, palette().color(QPalette::Base));
            image_.setDevicePixelRatio(pixelRatio);
        }
        const QRect page = pageRect();
        painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
        painter.drawImage(page.topLeft(), image_);
        viewer_.paintHighlights(painter, index_ + 1, page);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        // The fitting zooms follow the room; the scroll bars follow both.
        viewer_.applyZoom();
    }

    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    QSize contentSize() const { return pageSize_ + QSize(2 * kPageGap, 2 * kPageGap); }

    void updateScrollBars() {
        // Worked out from the room without scroll bars: the viewport's size
        // still reflects the bars of the last page or zoom, and a bar kept
        // only by itself (its width pushing the page out the other way)
        // would never go.
        const QSize content = document_ ? contentSize() : QSize();
        const QSize full = maximumViewportSize();
        const int bar = scrollBarExtent();
        bool vertical = content.height() > full.height();
        const bool horizontal = content.width() > full.width() - (vertical ? bar : 0);
        vertical = vertical || (horizontal && content.height() > full.height() - bar);
        const QSize room(full.width() - (vertical ? bar : 0), full.height() - (horizontal ? bar : 0));
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
        horizontalScrollBar()->setPageStep(room.width());
        horizontalScrollBar()->setSingleStep(kLineStep);
        verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
        verticalScrollBar()->setPageStep(room.height());
        verticalScrollBar()->setSingleStep(kLineStep);
    }

    Viewer& viewer_;
    const Document* document_ = nullptr;
    int index_ = 0;
    QSize pageSize_;
    double dotsPerInch_ = 0;
    QImage image_;  // the page at its size, painted when first seen
};

// The pages as small pictures with their numbers, painted when first seen.
class Viewer::ThumbnailModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The pictures are painted with `pixelRatio` screen pixels per pixel.
    void setDocument(const Document* document, qreal pixelRatio = 1) {
        beginResetModel();
        document_ = document;
        pixelRatio_ = pixelRatio;
        cache_.clear();
        endResetModel();
    }

    QSize pictureSize() const { return document_ ? pagePixelSize(document_->setup(), pictureDotsPerInch()) : QSize(); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !document_ ? 0 : document_->pageCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!document_ || !index.isValid()) return {};
        if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
        if (role != Qt::DecorationRole) return {};
        if (const QIcon* kept = cache_.object(index.row())) return *kept;
        auto* picture = new QIcon(thumbnail(index.row()));
        const QIcon shown = *picture;
        cache_.insert(index.row(), picture);  // the cache owns it
        return shown;
    }

private:
    double pictureDotsPerInch() const { return dotsPerInch(kThumbnailWidth / document_->setup().paperSize().width()); }

    // The page with a thin frame, the same whether its item is selected or not.
    QIcon thumbnail(int index) const {
        QPixmap picture = QPixmap::fromImage(renderPage(*document_, index, pictureDotsPerInch() * pixelRatio_));
        picture.setDevicePixelRatio(pixelRatio_);
        QPainter painter(&picture);
        painter.setPen(Qt::gray);
        painter.drawRect(QRectF(QPointF(), picture.deviceIndependentSize()).adjusted(0, 0, -1, -1));
        painter.end();
        QIcon icon(picture);
        icon.addPixmap(picture, QIcon::Selected);
        return icon;
    }

    const Document* document_ = nullptr;
    qreal pixelRatio_ = 1;
    mutable QCache<int, QIcon> cache_{kThumbnailsKept};
};

Viewer::Viewer(QWidget* parent)
    : QWidget(parent),
      thumbnailModel_(new ThumbnailModel(this)),
      thumbnailList_(new QListView(this)),
      pageArea_(new PageArea(*this)),
      printDialog_(new PrintDialog(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(thumbnailList_);
    row->addWidget(pageArea_, 1);

    thumbnailList_->setModel(thumbnailModel_);
    thumbnailList_->setViewMode(QListView::IconMode);
    thumbnailList_->setFlow(QListView::TopToBottom);
    thumbnailList_->setWrapping(false);
    thumbnailList_->setMovement(QListView::Static);
    thumbnailList_->setUniformItemSizes(true);
    thumbnailList_->setSpacing(6);
    thumbnailList_->setFixedWidth(kThumbnailListWidth);
    thumbnailList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keys belong to the window's own controls; a click on a page is enough.
    thumbnailList_->setFocusPolicy(Qt::NoFocus);
    thumbnailList_->hide();
    connect(thumbnailList_, &QListView::clicked, this,
            [this](const QModelIndex& index) { dispatch([&] { GotoPage(index.row() + 1); }); });
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report) {
    if (generator_) generator_->cancel();
    report_ = report;
    dropPages();
}

void Viewer::PrintToDevices() {
    if (!report_ || generator_) return;
    dropPages();
    ReportGenerator generator(*report_);
    generator.OnProgress = [this, &generator](int pagesDone) { pageLaidOut(*generator.pages(), pagesDone); };
    generator_ = &generator;
    const auto finished = qScopeGuard([this] { generator_ = nullptr; });
    setStatus(generatingText());
    std::unique_ptr<Document> document;
    try {
        document = std::make_unique<Document>(generator.generate());
    } catch (...) {
        dropPages();
        setStatus(QString());
        throw;
    }
    pagesReady(std::move(document));
}

void Viewer::pageLaidOut(const Document& pages, int pageCount) {
    pages_ = &pages;
    pageCount_ = pageCount;
    setStatus(progressText(pageCount));
    if (pageNo_ == 0) showPage(1);
    emit pagesChanged();
}

void Viewer::pagesReady(std::unique_ptr<Document> document) {
    document_ = std::move(document);
    pages_ = document_.get();
    pageCount_ = document_->pageCount();
    // The page shown so far stays, now with its page numbers.
    applyZoom();
    thumbnailModel_->setDocument(document_.get(), thumbnailList_->devicePixelRatioF());
    thumbnailList_->setIconSize(thumbnailModel_->pictureSize());
    thumbnailList_->setVisible(report_->previewThumbnails);
    if (pageNo_ == 0) {
        showPage(1);
        emit pagesChanged();
        return;
    }
    thumbnailList_->setCurrentIndex(thumbnailModel_->index(pageNo_ - 1));
    setStatus(pageNofMText(pageNo_, pageCount_));
    emit pagesChanged();
}

void Viewer::dropPages() {
    thumbnailModel_->setDocument(nullptr);
    thumbnailList_->hide();
    pageArea_->setPage(nullptr, 0, 0);
    pages_ = nullptr;
    pageCount_ = 0;
    document_.reset();
    pageNo_ = 0;
    highlights_.clear();
    emit pagesChanged();
}

void Viewer::FirstPage() { showPage(1); }

void Viewer::PriorPage() { showPage(pageNo_ - 1); }

void Viewer::NextPage() { showPage(pageNo_ + 1); }

void Viewer::LastPage() { showPage(pageCount()); }

void Viewer::GotoPage(int pageNo) { showPage(pageNo); }

void Viewer::showPage(int pageNo) {
    if (pageCount_ == 0) return;
    const int shown = std::exchange(pageNo_, std::clamp(pageNo, 1, pageCount_));
    applyZoom();
    // Another page starts at its top; the page already shown keeps its place.
    if (pageNo_ != shown) verticalScrollBar()->setValue(0);
    thumbnailList_->setCurrentIndex(thumbnailModel_->index(pageNo_ - 1));
    // While laying out, the status keeps the progress.
    if (!generator_) setStatus(pageNofMText(pageNo_, pageCount_));
    OnPageChange(this);
}

void Viewer::setHighlights(std::vector<Highlight> highlights) {
    highlights_ = std::move(highlights);
    pageArea_->viewport()->update();
}

void Viewer::paintHighlights(QPainter& painter, int pageNo, const QRect& page) const {
    if (highlights_.empty() || !pages_) return;
    const double scale = page.width() / pages_->setup().paperSize().width();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const Highlight& highlight : highlights_) {
        if (highlight.pageNo != pageNo) continue;
        const QRectF onScreen(page.topLeft() + highlight.rect.topLeft() * scale, highlight.rect.size() * scale);
        painter.setPen(highlight.current ? QPen(kCurrentFrame, 1) : QPen(Qt::NoPen));
        painter.setBrush(highlight.current ? kCurrentHighlight : kHighlight);
        painter.drawRect(onScreen.adjusted(-1, 0, 1, 0));
    }
    painter.restore();
}

void Viewer::showArea(int pageNo, const QRectF& area) {
    if (pageNo != pageNo_) showPage(pageNo);
    const QRect page = pageRect();
    if (page.isEmpty()) return;
    const double scale = page.width() / pages_->setup().paperSize().width();
    const QRectF wanted(page.topLeft() + area.topLeft() * scale, area.size() * scale);
    const QRectF room = pageArea_->viewport()->rect();
    // Brought to the middle along each way it is not whole in view.
    if (wanted.left() < room.left() || wanted.right() > room.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        qRound(wanted.center().x() - room.center().x()));
    if (wanted.top() < room.top() || wanted.bottom() > room.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(wanted.center().y() - room.center().y()));
}

void Viewer::SetZoomSetting(ZoomSettingType value) {
    zoomSetting_ = value;
    applyZoom();
}

void Viewer::SetZoomPercentage(int value) {
    zoomPercentage_ = value;
    zoomSetting_ = zsPercentage;
    applyZoom();
}

void Viewer::ZoomAbout(QPoint at, const std::function<void()>& changeZoom) {
    const QRect before = pageRect();
    changeZoom();
    const QRect after = pageRect();
    if (before.isEmpty() || after.isEmpty()) return;
    // Where the point now is, at the new scale, is moved back under `at`.
    const double scale = double(after.width()) / before.width();
    const QPointF moved = after.topLeft() + (at - before.topLeft()) * scale;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(moved.x() - at.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(moved.y() - at.y()));
}

void Viewer::applyZoom() {
    if (pages_ && pageNo_ > 0) pageArea_->setPage(pages_, pageNo_ - 1, pixelsPerMillimetre());
}

double Viewer::pixelsPerMillimetre() const {
    const QSizeF paper = pages_->setup().paperSize();
    const QSize room = pageArea_->roomWithoutScrollBars() - QSize(2 * kPageGap, 2 * kPageGap);
    double scale = 0;
    switch (zoomSetting_) {
    case zsPercentage: scale = zoomPercentage_ / 100.0 * logicalDpiX() / 25.4; break;
    case zsWholePage: scale = std::min(room.width() / paper.width(), room.height() / paper.height()); break;
    case zsPageWidth:
        scale = room.width() / paper.width();
        // A page taller than the room brings the vertical scroll bar, which
        // takes its width from the room.
        if (paper.height() * scale > room.height())
            scale = (room.width() - pageArea_->scrollBarExtent()) / paper.width();
        break;
    }
    return std::max(scale, kMinimumPixelsPerMillimetre);
}

const Document* Viewer::finishedPages() {
    if (generator_) return nullptr;
    if (!document_) PrintToDevices();
    return document_.get();
}

void Viewer::Print() {
    const Document* pages = finishedPages();
    if (!pages) return;
    printDialog_->setMinMax(1, pages->pageCount());
    printDialog_->setDocumentName(pages->setup().documentName);
    if (!printDialog_->execute(window())) return;
    printShowingProgress(*pages, printDialog_->printer(), window());
}

void Viewer::SavePdf(const QString& fileName) {
    if (const Document* pages = finishedPages()) writePdf(*pages, fileName);
}

QScrollBar* Viewer::verticalScrollBar() const { return pageArea_->verticalScrollBar(); }

QScrollBar* Viewer::horizontalScrollBar() const { return pageArea_->horizontalScrollBar(); }

QWidget* Viewer::pageArea() const { return pageArea_->viewport(); }

QRect Viewer::pageRect() const { return pageArea_->pageRect(); }

void Viewer::setStatus(const QString& status) {
    status_ = status;
    OnStatusChange(this);
}

void Viewer::hideEvent(QHideEvent* event) {
    // Nobody is left to see the pages being laid out.
    if (generator_) generator_->cancel();
    QWidget::hideEvent(event);
}

}  // namespace ph::report
