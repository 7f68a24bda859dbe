#include "platform/core/shown_value.h"

namespace ph {

QString shownValue(const QString& value) {
    constexpr qsizetype kMost = 80;
    if (value.size() <= kMost) return value;
    // A surrogate pair is never cut in two.
    const qsizetype cut = value.at(kMost - 1).isHighSurrogate() ? kMost - 1 : kMost;
    return value.left(cut) + QChar(0x2026);
}

}  // namespace ph
