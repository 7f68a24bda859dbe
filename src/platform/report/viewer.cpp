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
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScopeGuard>
#include <QScopedValueRollback>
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
// The most the pictures of the pages kept for the screen take, in bytes:
// a few screens' worth.
constexpr qint64 kPictureBudget = qint64(64) * 1024 * 1024;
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

// A square piece of a page's picture at one resolution: the unit the
// pictures of the pages are drawn and kept in.
struct Tile {
    int page = 0;
    int column = 0;
    int row = 0;
    double dotsPerInch = 0;  // of the screen's own pixels
    bool operator==(const Tile&) const = default;
};

size_t qHash(const Tile& tile, size_t seed = 0) {
    return qHashMulti(seed, tile.page, tile.column, tile.row, tile.dotsPerInch);
}

}  // namespace

// The pages one under the other with the gap around each, centred across
// (and down, when they all fit) the area. Only what is in view is drawn,
// from tiles of the pages' pictures kept in a cache of a fixed size in
// bytes; a page zoomed far in costs the tiles in view, not the whole page.
class Viewer::PageArea : public QAbstractScrollArea {
public:
    explicit PageArea(Viewer& viewer) : QAbstractScrollArea(&viewer), viewer_(viewer) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
    }

    // The first `pageCount` pages of `document`; a new document drops the
    // pictures of the old one.
    void setPages(const Document* document, int pageCount, double pixelsPerMillimetre) {
        if (document != document_) tiles_.clear();
        document_ = document;
        pageCount_ = document ? pageCount : 0;
        dotsPerInch_ = dotsPerInch(pixelsPerMillimetre);
        pageSize_ = document ? pagePixelSize(document->setup(), dotsPerInch_) : QSize();
        updateScrollBars();
        viewport()->update();
    }

    QSize roomWithoutScrollBars() const { return maximumViewportSize(); }
    int scrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
    qint64 pictureBytes() const { return tiles_.totalCost(); }

    QRect pageRect(int index) const {
        if (index < 0 || index >= pageCount_) return {};
        return {contentOrigin() + QPoint(kPageGap, contentTop(index)), pageSize_};
    }

    int pageTopPosition(int index) const { return contentTop(index) - kPageGap; }
    int pageBottomPosition(int index) const {
        return contentTop(index) + pageSize_.height() + kPageGap - viewport()->height();
    }
    int pixelsDown(double millimetres) const { return qRound(millimetres * dotsPerInch_ / 25.4); }

    // The page that takes the most of the area's height, the upper one of
    // two that take as much; -1 without pages.
    int pageInView() const {
        int best = -1;
        int bestHeight = 0;
        const QRect room = viewport()->rect();
        for (int index = firstPageAt(0); index < pageCount_; ++index) {
            const QRect page = pageRect(index);
            if (page.top() > room.bottom()) break;
            const int height = page.intersected(room).height();
            if (height > bestHeight) best = index, bestHeight = height;
        }
        return best;
    }

    // The page at a point of the area, or the nearest one.
    int pageAt(QPoint at) const {
        if (pageCount_ == 0) return -1;
        return std::min(firstPageAt(at.y() - kPageGap / 2), pageCount_ - 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        const QRect exposed = event->rect();
        for (int index = firstPageAt(exposed.top()); index < pageCount_; ++index) {
            const QRect page = pageRect(index);
            if (page.top() - 1 > exposed.bottom()) break;  // its frame is a pixel above it
            paintPageAt(painter, index, page, exposed);
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        // The fitting zooms follow the room; the scroll bars follow both.
        viewer_.applyZoom();
    }

    void scrollContentsBy(int, int) override {
        viewport()->update();
        viewer_.followScroll();
    }

private:
    static constexpr int kShadowOffset = 3;
    // The side of a tile, in the screen's own pixels: 1 MiB of picture.
    static constexpr int kTileSide = 512;

    // One page at its place, with its shadow and frame, as far as `exposed`
    // shows it. Drawn in the screen's own pixels (a 125 % screen has 1.25 of
    // them per pixel of the layout), the picture one to one: scaled up it
    // would be blurred, its thin strokes doubled; the frame goes round the
    // picture's own pixels.
    void paintPageAt(QPainter& painter, int index, const QRect& page, const QRect& exposed) {
        const qreal ratio = viewport()->devicePixelRatioF();
        const double dotsPerInch = dotsPerInch_ * ratio;
        const QRect picture((QPointF(page.topLeft()) * ratio).toPoint(),
                            pagePixelSize(document_->setup(), dotsPerInch));
        const QRect seen = QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio).toAlignedRect();
        const int shadow = qRound(kShadowOffset * ratio);
        painter.save();
        painter.scale(1 / ratio, 1 / ratio);
        painter.fillRect(picture.translated(shadow, shadow), palette().color(QPalette::Shadow));
        paintPicture(painter, index, dotsPerInch, picture, seen);
        painter.setPen(QPen(palette().color(QPalette::Shadow), 0));
        painter.drawRect(picture.adjusted(-1, -1, 0, 0));
        painter.restore();
        viewer_.paintHighlights(painter, index + 1, page);
    }

    // The tiles of the page's picture at `picture` that `seen` shows.
    void paintPicture(QPainter& painter, int index, double dotsPerInch, const QRect& picture, const QRect& seen) {
        const QRect whole(QPoint(), picture.size());
        const QRect shown = seen.translated(-picture.topLeft()) & whole;
        if (shown.isEmpty()) return;
        for (int row = shown.top() / kTileSide; row <= shown.bottom() / kTileSide; ++row) {
            for (int column = shown.left() / kTileSide; column <= shown.right() / kTileSide; ++column) {
                const QRect part = QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide) & whole;
                painter.drawImage(picture.topLeft() + part.topLeft(), tile({index, column, row, dotsPerInch}, part));
            }
        }
    }

    QImage tile(const Tile& key, const QRect& part) {
        if (const QImage* kept = tiles_.object(key)) return *kept;
        auto* picture =
            new QImage(renderPagePart(*document_, key.page, key.dotsPerInch, part, palette().color(QPalette::Base)));
        QImage drawn = *picture;
        tiles_.insert(key, picture, picture->sizeInBytes());  // the cache owns it
        return drawn;
    }

    int pageStep() const { return pageSize_.height() + kPageGap; }
    // Where a page's top is, below the content's top.
    int contentTop(int index) const { return kPageGap + index * pageStep(); }
    QSize contentSize() const { return {pageSize_.width() + 2 * kPageGap, pageCount_ * pageStep() + kPageGap}; }
    // Where the content's top left corner is in the area.
    QPoint contentOrigin() const {
        const QSize room = viewport()->size();
        const QSize content = contentSize();
        return {
            content.width() <= room.width() ? (room.width() - content.width()) / 2 : -horizontalScrollBar()->value(),
            content.height() <= room.height() ? (room.height() - content.height()) / 2 : -verticalScrollBar()->value()};
    }
    // The first page whose step (the page and the gap below it) reaches
    // down to `y` of the area or below it.
    int firstPageAt(int y) const {
        const int down = y - contentOrigin().y() - kPageGap;
        return down < 0 ? 0 : down / pageStep();
    }

    void updateScrollBars() {
        // Worked out from the room without scroll bars: the viewport's size
        // still reflects the bars of the last zoom, and a bar kept only by
        // itself (its width pushing the page out the other way) would never go.
        const QSize content = pageCount_ > 0 ? contentSize() : QSize();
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
    int pageCount_ = 0;
    QSize pageSize_;
    double dotsPerInch_ = 0;
    QCache<Tile, QImage> tiles_{kPictureBudget};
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
    // The pages done so far can be scrolled through while more come.
    if (pageNo_ == 0) showPage(1);
    else applyZoom();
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
    pageArea_->setPages(nullptr, 0, 0);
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

void Viewer::showPage(int pageNo, std::optional<double> fromTop) {
    if (pageCount_ == 0) return;
    // The page shown is the one asked for, whichever page the scrolling on
    // the way brings into view.
    const QScopedValueRollback scrolling(showingPage_, true);
    const int shown = std::exchange(pageNo_, std::clamp(pageNo, 1, pageCount_));
    applyZoom();
    if (pageNo_ != shown || fromTop) {
        verticalScrollBar()->setValue(pageTopPosition(pageNo_) + pageArea_->pixelsDown(fromTop.value_or(0)));
    }
    pageShown();
}

void Viewer::pageShown() {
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

void Viewer::followScroll() {
    if (showingPage_ || pageCount_ == 0) return;
    const int inView = pageArea_->pageInView() + 1;
    if (inView == 0 || inView == pageNo_) return;
    pageNo_ = inView;
    pageShown();
}

void Viewer::SetZoomSetting(ZoomSettingType value) {
    zoomSetting_ = value;
    applyZoom();
    // The whole page is the page shown, all of it.
    if (value == zsWholePage) showPage(pageNo_, 0.0);
}

void Viewer::SetZoomPercentage(int value) {
    zoomPercentage_ = value;
    zoomSetting_ = zsPercentage;
    applyZoom();
}

void Viewer::ZoomAbout(QPoint at, const std::function<void()>& changeZoom) {
    const int index = pageArea_->pageAt(at);
    const QRect before = pageArea_->pageRect(index);
    changeZoom();
    const QRect after = pageArea_->pageRect(index);
    if (before.isEmpty() || after.isEmpty()) return;
    // Where the point now is, at the new scale, is moved back under `at`.
    const double scale = double(after.width()) / before.width();
    const QPointF moved = after.topLeft() + (at - before.topLeft()) * scale;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(moved.x() - at.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(moved.y() - at.y()));
}

void Viewer::applyZoom() {
    if (!pages_) return;
    // What is at the top of the area stays there.
    ZoomAbout(QPoint(), [this] { pageArea_->setPages(pages_, pageCount_, pixelsPerMillimetre()); });
}

double Viewer::pixelsPerMillimetre() const {
    const QSizeF paper = pages_->setup().paperSize();
    const QSize room = pageArea_->roomWithoutScrollBars() - QSize(2 * kPageGap, 2 * kPageGap);
    // Pages taller than the room bring the vertical scroll bar, which takes
    // its width from the room.
    const auto withinRoom = [&](double scale) {
        return pageCount_ * (paper.height() * scale + kPageGap) - kPageGap <= room.height();
    };
    const double narrowed = room.width() - pageArea_->scrollBarExtent();
    double scale = 0;
    switch (zoomSetting_) {
    case zsPercentage: scale = zoomPercentage_ / 100.0 * logicalDpiX() / 25.4; break;
    case zsWholePage:
        scale = std::min(room.width() / paper.width(), room.height() / paper.height());
        if (!withinRoom(scale)) scale = std::min(narrowed / paper.width(), room.height() / paper.height());
        break;
    case zsPageWidth:
        scale = room.width() / paper.width();
        if (!withinRoom(scale)) scale = narrowed / paper.width();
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

int Viewer::pageTopPosition(int pageNo) const { return pageArea_->pageTopPosition(pageNo - 1); }

int Viewer::pageBottomPosition(int pageNo) const { return pageArea_->pageBottomPosition(pageNo - 1); }

QWidget* Viewer::pageArea() const { return pageArea_->viewport(); }

QRect Viewer::pageRect() const { return pageRect(pageNo_); }

QRect Viewer::pageRect(int pageNo) const { return pageArea_->pageRect(pageNo - 1); }

qint64 Viewer::pictureBytes() const { return pageArea_->pictureBytes(); }

qint64 Viewer::pictureBudget() { return kPictureBudget; }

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
