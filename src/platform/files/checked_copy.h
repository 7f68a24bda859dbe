#pragma once

#include <QString>

#include <exception>
#include <thread>

namespace ph {

class PendingFile;

// A pipe whose bytes a thread of its own copies into a pending file, every
// write checked. A writer that never reports its own write errors (Qt's PDF
// output) writes into the pipe, which takes any amount, instead of into the
// file, where a full disk or the file size limit would pass unnoticed.
class CheckedCopy {
public:
    explicit CheckedCopy(PendingFile& file);
    // Waits for the copy to end: every other end of the pipe must be closed.
    ~CheckedCopy();
    CheckedCopy(const CheckedCopy&) = delete;
    CheckedCopy& operator=(const CheckedCopy&) = delete;

    // A path the writer opens for writing.
    QString path() const;
    // Whether `path` is that of a checked copy being written: a place
    // already checked, which a writer takes as it is.
    static bool isOpenCopy(const QString& path);

    // Once the writer has closed its end: waits for every byte to be copied
    // and raises the first write failure.
    void finish();

private:
#ifdef _WIN32
    void copy();
    // Unblocks a copy still waiting for the writer to open the pipe.
    void closeUnopenedPipe();

    PendingFile& file_;
    QString pipeName_;
    void* pipe_ = nullptr;  // the reading end of a named pipe
#else
    void copy(int from);

    PendingFile& file_;
    int writeEnd_ = -1;
#endif
    std::exception_ptr failure_;
    std::thread copier_;
};

}  // namespace ph
