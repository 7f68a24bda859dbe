#pragma once

#include "platform/report/interned.h"
#include "platform/report/page_model.h"

#include <array>
#include <bit>

namespace ph::report {

// Positions and sizes compared and hashed bit for bit: a page paints the very
// doubles it was laid out with.
template <size_t N>
struct Coordinates {
    std::array<double, N> values;

    std::array<std::uint64_t, N> bits() const { return std::bit_cast<std::array<std::uint64_t, N>>(values); }
    bool operator==(const Coordinates& other) const { return bits() == other.bits(); }
    friend size_t qHash(const Coordinates& coordinates, size_t seed = 0) noexcept {
        const auto bits = coordinates.bits();
        return qHashBits(bits.data(), sizeof(bits), seed);
    }
};

// A colour by what it paints: whether it is valid (an invalid one paints
// nothing) and its four components, compared bit for bit.
struct ExactColor {
    QColor color;

    std::array<std::uint32_t, 5> bits() const {
        float red = 0, green = 0, blue = 0, alpha = 0;
        color.getRgbF(&red, &green, &blue, &alpha);
        return {std::uint32_t(color.isValid()), std::bit_cast<std::uint32_t>(red), std::bit_cast<std::uint32_t>(green),
                std::bit_cast<std::uint32_t>(blue), std::bit_cast<std::uint32_t>(alpha)};
    }
    bool operator==(const ExactColor& other) const { return bits() == other.bits(); }
    friend size_t qHash(const ExactColor& exact, size_t seed = 0) noexcept {
        const auto bits = exact.bits();
        return qHashBits(bits.data(), sizeof(bits), seed);
    }
};

// How a text prints, apart from where and what.
struct TextStyle {
    int font = 0;
    ExactColor color;
    Qt::Alignment::Int alignment = 0;
    Coordinates<1> maxWidth{};
    PageVariable pageVariable = PageVariable::None;
    WrappedFrom wrappedFrom = WrappedFrom::None;
    bool autoSize = false;
    bool clipped = false;

    bool operator==(const TextStyle&) const = default;
    friend size_t qHash(const TextStyle& style, size_t seed = 0) noexcept {
        return qHashMulti(seed, style.font, style.color, style.alignment, style.maxWidth, int(style.pageVariable),
                          int(style.wrappedFrom), int(style.autoSize), int(style.clipped));
    }
};

// The fill and the stroke of a box, or the stroke of a line.
struct Paint {
    ExactColor fill;
    ExactColor stroke;
    Coordinates<1> strokeWidth{};

    bool operator==(const Paint&) const = default;
    friend size_t qHash(const Paint& paint, size_t seed = 0) noexcept {
        return qHashMulti(seed, paint.fill, paint.stroke, paint.strokeWidth);
    }
};

// A picture is the same while it shares its pixels.
struct Picture {
    QImage image;

    bool operator==(const Picture& other) const { return image.cacheKey() == other.image.cacheKey(); }
    friend size_t qHash(const Picture& picture, size_t seed = 0) noexcept {
        return ::qHash(picture.image.cacheKey(), seed);
    }
};

// What the items of a document's pages share: each text, style, position and
// picture once. A page keeps an item as indexes into these tables.
class SharedValues {
public:
    StoredItem store(const Primitive& item);
    Primitive load(const StoredItem& item) const;
    // What page value the item prints, without reading the rest of it.
    PageVariable pageVariableOf(const StoredItem& item) const;

    // What the tables take in memory, each value with what it owns.
    size_t bytes() const;

private:
    StoredItem storeText(const TextItem& text);
    TextItem loadText(const StoredItem& item) const;

    Interned<QString> texts_;
    Interned<TextStyle> textStyles_;
    Interned<Coordinates<7>> textPlaces_;  // the frame, then where the text lands in it
    Interned<Paint> paints_;
    Interned<Coordinates<4>> shapes_;  // rectangles and lines
    Interned<Picture> pictures_;
};

}  // namespace ph::report
