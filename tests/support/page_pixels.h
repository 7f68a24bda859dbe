#pragma once

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace ph::test {

// The share of the inked pixels (dark in either picture) of `shot` that
// differ from `expected` by more than a little, with `expected` moved by up
// to a pixel each way (where the page lands on a fractional pixel), the
// best of these.
inline double differingShare(const QImage& shot, const QImage& expected, QPoint at) {
    double best = 1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int differing = 0;
            int compared = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const QPoint p = at + QPoint(x + dx, y + dy);
                    if (!shot.rect().contains(p)) continue;
                    const int seen = qGray(shot.pixel(p));
                    const int drawn = qGray(expected.pixel(x, y));
                    if (seen > 200 && drawn > 200) continue;
                    ++compared;
                    if (std::abs(seen - drawn) > 48) ++differing;
                }
            }
            if (compared > 0) best = std::min(best, double(differing) / compared);
        }
    }
    return best;
}

}  // namespace ph::test
