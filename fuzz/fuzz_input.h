#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <concepts>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Shared by the fuzz harnesses: a property that does not hold stops the
// process, so libFuzzer keeps the input and a corpus replay fails.
namespace ph::fuzz {

[[noreturn]] inline void fail(const char* property, const QString& detail) {
    std::fprintf(stderr, "Property violated: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

inline void check(bool holds, const char* property, const QString& detail = QString()) {
    if (!holds) fail(property, detail);
}

// The detail is worked out only when the property does not hold.
template <std::invocable Detail>
void check(bool holds, const char* property, Detail&& detail) {
    if (!holds) fail(property, detail());
}

// Typed values read off the fuzzer's bytes, front to back. Past the end every
// read gives zero or an empty text, so any input is a complete case.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t remaining() const { return size_ - pos_; }

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool flag() { return byte() & 1; }
    // One of `count` choices.
    int choice(int count) { return byte() % count; }
    template <class T>
    T pick(std::initializer_list<T> items) {
        return items.begin()[choice(int(items.size()))];
    }

    double rawDouble() {
        unsigned char bytes[sizeof(double)] = {};
        for (unsigned char& b : bytes) b = byte();
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    std::int64_t rawInt64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return std::int64_t(value);
    }

    // Text of up to `maxBytes` UTF-8 bytes, its length read first.
    QString text(std::size_t maxBytes) {
        const std::size_t length = std::min<std::size_t>(byte() % (maxBytes + 1), remaining());
        return take(length);
    }
    // Everything left, as UTF-8.
    QString rest() { return take(remaining()); }

    // The next `length` bytes (or what is left) as an input of their own.
    FuzzInput split(std::size_t length) {
        length = std::min(length, remaining());
        const FuzzInput part(data_ + pos_, length);
        pos_ += length;
        return part;
    }

    // Everything left, as the bytes they are.
    QByteArray restBytes() {
        const QByteArray bytes(reinterpret_cast<const char*>(data_ + pos_), qsizetype(remaining()));
        pos_ = size_;
        return bytes;
    }

private:
    QString take(std::size_t length) {
        const QString out = QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_), qsizetype(length));
        pos_ += length;
        return out;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace ph::fuzz
