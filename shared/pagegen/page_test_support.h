// Test helpers of page generation: a template writer on a fixture template that writes its
// pages into memory, and the cause of a page file error.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pagegen/html_template_writer.h"

namespace kx {

/// The fixture templates of the page generation tests.
inline const std::filesystem::path kPagegenFixtures = KX_PAGEGEN_TESTDATA;

/// A writer on a fixture template whose pages go to a memory sink.
struct MemoryPageWriter {
    explicit MemoryPageWriter(std::string_view templateName = "writer_sections.htm", int browser = 0)
        : writer("page.htm", templateName, kPagegenFixtures) {
        writer.SetBrowser(browser);
        auto owned = std::make_unique<MemoryPageSink>();
        sink = owned.get();
        writer.SetSink(std::move(owned));
    }
    /// The bytes of the page written last (also of one still open).
    [[nodiscard]] const std::string& Text() const { return sink->Text(); }

    CHtmlTemplateWriter writer;
    MemoryPageSink* sink;
};

/// One row of a table of blocks: what a writer is asked to write and the bytes it writes.
struct BlockCase {
    const char* what;
    int browser;
    std::function<bool(CHtmlTemplateWriter&)> write;
    std::string bytes;
};

/// What write puts on a fresh page of the fixture template for browser.
inline std::string WrittenBlock(std::string_view templateName, int browser,
                                const std::function<bool(CHtmlTemplateWriter&)>& write) {
    MemoryPageWriter m(templateName, browser);
    m.writer.CreateOutputFile();
    EXPECT_TRUE(write(m.writer));
    return m.Text();
}

/// Each row's block, written on the fixture template, is its bytes.
inline void ExpectBlocks(std::string_view templateName, const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrittenBlock(templateName, c.browser, c.write), c.bytes);
    }
}

/// The cause of the PageFileError that action throws; a test failure when it throws none.
inline PageFileError::Cause CauseOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PageFileError& e) {
        return e.cause();
    }
    ADD_FAILURE() << "no PageFileError";
    return PageFileError::Cause::Generic;
}

}  // namespace kx
