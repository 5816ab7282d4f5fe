// Test helper: a document with settings in memory and a recording host.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "profile/memory_profile.h"

namespace kx::testing {

/// A document on an application with settings in memory (or the given settings) and a
/// recording host.
struct TestDocument {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app;
    CKXAuthorDoc doc{app};

    explicit TestDocument(Profile* settings = nullptr) : app(settings ? *settings : profile, host) {}

    /// Appends a node as a reader does: the next record index of its kind, one record (the
    /// kind's default, or an empty Root record) and the node at the end of the tree.
    ItemPosition Add(int kind, int level, std::string_view name = "") {
        ItemNode node;
        node.Kind = kind;
        node.Level = level;
        node.Name = name;
        node.RecordIndex = doc.m_nNextRecordIndex[kind]++;
        if (kind == ITEM_ROOT) {
            EXPECT_EQ(doc.AppendRootRecord(RootRecord{}), 0);
        } else {
            EXPECT_EQ((doc.*doc.m_pfnNewRecord[kind])(nullptr), 0);
        }
        EXPECT_EQ(doc.AppendItemNode(node, false), 0);
        return ItemPosition::Last(doc.m_items);
    }

    /// The node at index of the tree.
    ItemPosition At(int index) {
        auto it = doc.m_items.begin();
        std::advance(it, index);
        return ItemPosition(doc.m_items, it);
    }
};

}  // namespace kx::testing
