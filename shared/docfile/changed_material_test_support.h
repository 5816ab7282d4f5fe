// What the tests of a save over a team member's material set up alike: the material saved, the
// author's program with it open and changed, and what a file and a folder hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/fake_page_output.h"
#include "path/path_codec.h"

namespace kx::testing {

/// The bytes of the file at path; empty where there is none.
inline std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The names in folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Saves a material of every kind of item at path.
inline void SaveMaterial(const std::filesystem::path& path) {
    TestDocument source;
    MakeEveryKindMaterial(source);
    ASSERT_TRUE(WriteDocumentFile(source.doc, PathText(path)).Ok());
}

/// The author's program with the material of path open and changed: a question "changed" added.
struct ChangedMaterial {
    ScratchFolder home;
    TestDocument t;
    FakePageOutput pages;

    explicit ChangedMaterial(const std::filesystem::path& path) {
        t.app.SetMyDocumentsFolder(home.Text());
        t.app.SetMyPicturesFolder(home.Text() + "pictures");
        t.doc.SetPageOutput(&pages);
        EXPECT_TRUE(t.doc.OnNewDocument());
        EXPECT_TRUE(t.doc.OpenDocumentFile(PathText(path)));
        t.doc.PushUndo(false);
        t.Add(ITEM_QUESTION, 1, "changed");
        t.doc.SetModifiedFlag(true);
        t.host.calls.clear();
    }
};

}  // namespace kx::testing
