#pragma once

#include <QString>

namespace ph {

// The paths of the checked copies being written, which CheckedCopy::isOpenCopy
// answers from; each platform's CheckedCopy keeps them.
void addOpenCopy(const QString& path);
void removeOpenCopy(const QString& path);

}  // namespace ph
