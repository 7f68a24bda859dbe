#pragma once

#include <QString>

namespace ph {

// A text as an SQL string literal: enclosed in single quotes, each single
// quote inside doubled. For the few statements that splice a value into
// their text instead of binding it.
QString sqlStringLiteral(const QString& text);

}  // namespace ph
