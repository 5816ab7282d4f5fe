/*
 * Implements the two destinations of page output behind one sequence: Create, any number of Write
 * calls, then Commit or Discard. The file sink keeps its archive in file_ only while a page is
 * open, which is how Write and Commit detect a missing Create, and it turns archive errors into
 * PageFileError.
 */
#include "pagegen/page_sink.h"

#include "path/path_codec.h"

namespace kx {

void FilePageSink::Create() {
    // Drops a page left open by an earlier Create before the same path is used again.
    Discard();
    const std::filesystem::path native = NativePath(pathText_);
    if (native.empty()) {
        throw PageFileError(PageFileError::Cause::CreateFailed,
                            "the page path names no file here: " + pathText_);
    }
    try {
        file_.emplace(inPlace_ ? Archive::CreateInPlace(native) : Archive::CreateForWriting(native));
    } catch (const ArchiveError& e) {
        throw PageFileError(PageFileError::Cause::CreateFailed, e.what(), e.systemError());
    }
}

void FilePageSink::Write(std::string_view bytes) {
    if (!file_) throw PageFileError(PageFileError::Cause::Generic, "no page file is open");
    try {
        file_->WriteBytes(bytes.data(), bytes.size());
    } catch (const ArchiveError& e) {
        throw PageFileError(PageFileError::Cause::WriteFailed, e.what());
    }
}

void FilePageSink::Commit() {
    if (!file_) throw PageFileError(PageFileError::Cause::Generic, "no page file is open");
    try {
        file_->Close();
        file_.reset();
    } catch (const ArchiveError& e) {
        // Letting go of the archive here abandons the unfinished page, and a repeated Commit then
        // reports that no file is open.
        file_.reset();
        throw PageFileError(PageFileError::Cause::WriteFailed, e.what());
    }
}

void FilePageSink::Discard() noexcept {
    file_.reset();  // an archive destroyed without Close() removes its temporary file
}

void MemoryPageSink::Create() {
    text_.clear();
    created_ = true;
    committed_ = false;
}

void MemoryPageSink::Write(std::string_view bytes) {
    if (!created_) throw PageFileError(PageFileError::Cause::Generic, "no page is open");
    text_.append(bytes);
}

}  // namespace kx
