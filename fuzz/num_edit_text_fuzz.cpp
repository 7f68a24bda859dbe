// The number a numeric edit's text stands for.
#include "forms/num_edit.h"
#include "fuzz_input.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using ph::fuzz::check;
using ph::fuzz::FuzzInput;

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The digits and the first separator of the text, converted by the C library:
// what the text must read as, saturated at the largest double.
double referenceValue(const QString& text, QChar separator) {
    std::string number = text.startsWith(QLatin1Char('-')) ? "-" : "";
    std::string whole;
    std::string fraction;
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isDigit(c))
            (separatorSeen ? fraction : whole) += char(c.unicode());
        else if (c == separator)
            separatorSeen = true;
    }
    number += (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    const double value = std::strtod(number.c_str(), nullptr);
    if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}

QChar separatorFrom(FuzzInput& in) {
    switch (in.choice(4)) {
    case 0: return QLatin1Char(',');
    case 1: return QLatin1Char('.');
    case 2: return QChar(char16_t(in.byte()));
    default: return QChar(char16_t(in.byte() << 8 | in.byte()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const QChar separator = separatorFrom(in);
    const QString controlName = in.text(16);
    const QString text = in.flag() ? controlName : in.rest();
    const QString shown = text.left(200);

    const double value = ph::numEditTextToValue(text, controlName, separator);
    check(std::isfinite(value), "the value is a finite number", shown);
    if (text == controlName) {
        check(value == 0, "the control's own name reads 0", shown);
        return 0;
    }
    const bool minus = text.startsWith(QLatin1Char('-'));
    check(!(value < 0 && !minus), "only a leading minus makes the value negative", shown);
    check(!(value > 0 && minus), "a leading minus makes the value negative", shown);
    const double expected = referenceValue(text, separator);
    check(value == expected,
          "the digits and the first separator read as the C library reads them",
          shown + QStringLiteral(" -> %1, expected %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17));
    return 0;
}
