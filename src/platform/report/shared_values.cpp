/*
 * Breaks page items into shared parts and puts them together again. store() turns an item into its
 * kind and three indexes, one for each part handed to a table, and load() reads the same tables
 * back. Which table an index belongs to depends on the kind and the position, so both directions
 * must change together. The indexes mean something only to the object that gave them out.
 */
#include "platform/report/shared_values.h"

namespace ph::report {

namespace {

using Kind = StoredItem::Kind;

Coordinates<4> rectangle(const QRectF& rect) { return {{rect.x(), rect.y(), rect.width(), rect.height()}}; }
QRectF rectangle(const Coordinates<4>& stored) {
    const auto& [x, y, width, height] = stored.values;
    return {x, y, width, height};
}

Coordinates<4> segment(const QLineF& line) { return {{line.x1(), line.y1(), line.x2(), line.y2()}}; }
QLineF segment(const Coordinates<4>& stored) {
    const auto& [x1, y1, x2, y2] = stored.values;
    return {x1, y1, x2, y2};
}

// What a string owns beyond itself: its characters, when it holds any of its own.
size_t ownedBytes(const QString& text) {
    // Room for one more character than the capacity is counted, for the terminator QString keeps:
    // a capacity of 10 gives the header plus 22 bytes. A string over literal data has capacity 0
    // and adds nothing.
    return text.capacity() > 0 ? sizeof(QArrayData) + size_t(text.capacity() + 1) * sizeof(QChar) : 0;
}

}  // namespace

StoredItem SharedValues::store(const Primitive& item) {
    if (const auto* text = std::get_if<TextItem>(&item)) return storeText(*text);
    if (const auto* box = std::get_if<BoxItem>(&item)) {
        const Paint paint{{box->fill}, {box->outline}, {{box->outlineWidth}}};
        // The last index is only a filler; load() does not use it for boxes or lines.
        return {Kind::Box, {shapes_.index(rectangle(box->box)), paints_.index(paint), 0}};
    }
    if (const auto* line = std::get_if<LineItem>(&item)) {
        // A line has no fill, so the invalid colour stands in for it. Lines with equal stroke and
        // width thus share one paint.
        const Paint paint{{QColor()}, {line->color}, {{line->width}}};
        return {Kind::Line, {shapes_.index(segment(line->line)), paints_.index(paint), 0}};
    }
    // The last kind left: std::get throws if the item holds anything else, so a new kind needs its
    // own branch above.
    const auto& image = std::get<ImageItem>(item);
    // Both rectangles go to the shapes, so here the second index is not a paint as it is for boxes
    // and lines.
    return {
        Kind::Image,
        {shapes_.index(rectangle(image.box)), shapes_.index(rectangle(image.target)), pictures_.index({image.image})}};
}

Primitive SharedValues::load(const StoredItem& item) const {
    const auto& [first, second, third] = item.values;
    if (item.kind == Kind::Text) return loadText(item);
    if (item.kind == Kind::Box) {
        const Paint& paint = paints_[second];
        return BoxItem{rectangle(shapes_[first]), paint.fill.color, paint.stroke.color, paint.strokeWidth.values[0]};
    }
    if (item.kind == Kind::Line) {
        const Paint& paint = paints_[second];
        return LineItem{segment(shapes_[first]), paint.stroke.color, paint.strokeWidth.values[0]};
    }
    return ImageItem{rectangle(shapes_[first]), rectangle(shapes_[second]), pictures_[third].image};
}

PageVariable SharedValues::pageVariableOf(const StoredItem& item) const {
    // The kind is tested first because the second index of other items points into another table.
    return item.kind == Kind::Text ? textStyles_[item.values[1]].pageVariable : PageVariable::None;
}

StoredItem SharedValues::storeText(const TextItem& text) {
    const QRectF& box = text.box;
    // The measured place is kept along with the frame, so loading needs no font metrics.
    // loadText() unpacks the seven numbers in this same order.
    const Coordinates<7> place{
        {box.x(), box.y(), box.width(), box.height(), text.textLeft, text.textWidth, text.baseline}};
    const TextStyle style{text.font,         {text.color},     text.alignment.toInt(), {{text.maxWidth}},
                          text.pageVariable, text.wrappedFrom, text.autoSize,          text.clipped};
    return {Kind::Text, {textPlaces_.index(place), textStyles_.index(style), texts_.index(text.text)}};
}

TextItem SharedValues::loadText(const StoredItem& item) const {
    const auto& [x, y, width, height, textLeft, textWidth, baseline] = textPlaces_[item.values[0]].values;
    const TextStyle& style = textStyles_[item.values[1]];
    return {.box = QRectF(x, y, width, height),
            .text = texts_[item.values[2]],
            .font = style.font,
            .color = style.color.color,
            .alignment = Qt::Alignment::fromInt(style.alignment),
            .autoSize = style.autoSize,
            .maxWidth = style.maxWidth.values[0],
            .pageVariable = style.pageVariable,
            .textLeft = textLeft,
            .textWidth = textWidth,
            .baseline = baseline,
            .clipped = style.clipped,
            .wrappedFrom = style.wrappedFrom};
}

size_t SharedValues::bytes() const {
    size_t bytes = texts_.bytes() + textStyles_.bytes() + textPlaces_.bytes() + paints_.bytes() + shapes_.bytes() +
                   pictures_.bytes();
    for (const QString& text : texts_.values()) bytes += ownedBytes(text);
    // Pixels lie outside the table's entries. Images sharing them have one cache key and so one
    // entry, counted once.
    for (const Picture& picture : pictures_.values()) bytes += size_t(picture.image.sizeInBytes());
    return bytes;
}

}  // namespace ph::report
