// Where a page writer's output goes: a page file, or a buffer in memory.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace kx {

/// Thrown by page output for every failure: a page that cannot be opened, created or written.
class PageFileError : public std::runtime_error {
public:
    enum class Cause {
        Generic,       ///< no output to write to, or a refused operation
        AccessDenied,  ///< a page opened twice, a writer without output path, a page not open
        CreateFailed,  ///< the output file could not be created
        WriteFailed    ///< the output could not be written or completed
    };
    PageFileError(Cause cause, const std::string& what, int systemError = 0)
        : std::runtime_error(what), cause_(cause), systemError_(systemError) {}
    [[nodiscard]] Cause cause() const { return cause_; }
    /// The system's error number (errno) where the system refused, else 0.
    [[nodiscard]] int systemError() const { return systemError_; }

private:
    Cause cause_;
    int systemError_;
};

/// The output of one page at a time. Create() starts an empty page, Write() appends bytes,
/// Commit() completes it; Discard() abandons it after a failure. Failures throw PageFileError.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void Create() = 0;
    virtual void Write(std::string_view bytes) = 0;
    virtual void Commit() = 0;
    virtual void Discard() noexcept = 0;
};

/// A page file named by a CP932 path text. The page is written to a temporary file beside it
/// and renamed over it by Commit(), so a failed or abandoned page leaves the old file as it was.
/// inPlace: the path is itself a file of the save's own that takes the page's name later (see
/// CStagedOutput); the page is written straight into it, and Discard() removes it.
class FilePageSink : public PageSink {
public:
    explicit FilePageSink(std::string pathText, bool inPlace = false)
        : pathText_(std::move(pathText)), inPlace_(inPlace) {}
    void Create() override;
    void Write(std::string_view bytes) override;
    void Commit() override;
    void Discard() noexcept override;

private:
    std::string pathText_;
    bool inPlace_;
    std::optional<Archive> file_;
};

/// A page in memory, for tests and for callers that want the text. Text() holds the bytes
/// written since the last Create(); Discard() keeps them, so a failed page can be looked at.
class MemoryPageSink : public PageSink {
public:
    void Create() override;
    void Write(std::string_view bytes) override;
    void Commit() override { committed_ = true; }
    void Discard() noexcept override { created_ = false; }

    [[nodiscard]] const std::string& Text() const { return text_; }
    /// True after Commit() of the page last created.
    [[nodiscard]] bool IsCommitted() const { return committed_; }

private:
    std::string text_;
    bool created_ = false;
    bool committed_ = false;
};

}  // namespace kx
