#pragma once

#include "platform/core/event.h"
#include "platform/errors.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"

namespace ph::report {

// Generation stopped by cancel(); it unwinds without a message.
class GenerationCancelled : public AbortError {};

// Lays a report out into pages. Each band prints (its before-print event
// runs and its elements become content) and is placed before the next one
// prints; only the header of the innermost group waits for its first detail
// to print, so that the two can move on together (what its sub-reports print
// comes first). Before-print events run in the order the report prints: the
// report; per page its header and the group headers it repeats; per group
// value the group header; per row the detail; the group footer; the summary;
// per page its footer. A sub-report prints its title and column header with
// its band, each detail when the placement comes to it and its summary after
// the last (see ContentGenerator for those that print whole): the details of
// a long sub-report interleave with the page furniture of the pages they
// fill, whose handlers so see the rows of their own page printed, and about
// a page of rows is held at a time. A run started inside another (from a
// handler, or from the other's progress) first lets the other print the rows
// it has left, whose pipelines the new run moves.
// After each page the generator reports its progress and processes pending
// window events, so the window stays alive and can cancel.
class ReportGenerator {
public:
    explicit ReportGenerator(Report& report) : report_(report) {}

    Event<void(int pagesDone)> OnProgress;

    // Stops the generation running now at the end of its current page.
    void cancel() { cancelled_ = true; }

    // Throws GenerationCancelled, or whatever a before-print handler throws.
    // The report's AfterPrint runs at the end either way.
    Document generate();

    // While generate() runs, the pages laid out so far: those OnProgress has
    // counted are complete except for the page numbers, which are filled in
    // once the last page is done. Null otherwise.
    const Document* pages() const { return pages_; }

private:
    Report& report_;
    bool cancelled_ = false;
    const Document* pages_ = nullptr;
};

}  // namespace ph::report
