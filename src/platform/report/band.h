#pragma once

#include "platform/core/event.h"
#include "platform/report/element.h"

#include <memory>
#include <vector>

namespace ph::report {

// A band of a report: a strip of fixed height holding elements. It grows
// when the sub-reports it holds need more room; a band that holds sub-reports
// takes no room when nothing on it is visible. Its before-print event runs
// each time it is about to print; what a handler changes on the band or its
// elements shows on that print.
class Band {
public:
    explicit Band(double height = 0) : height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    double height;  // mm
    bool visible = true;
    // What lies within this many millimetres of the band's top prints again at
    // the top of each further page the band runs onto: its title names what
    // continues there.
    double repeatedTop = 0;
    Event<void()> BeforePrint;

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *element;
        elements_.push_back(std::move(element));
        return added;
    }

    // In painting order: later elements print over earlier ones.
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

}  // namespace ph::report
