// Test helpers of the document's page writer: a document whose program folder holds the
// delivered page templates, pages written into a scratch folder, and builders of small
// materials.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "document/test_document.h"
#include "pagegen/html_template_writer.h"

namespace kx::testing {

/// A document on the delivered templates (the program folder of the build), writing its
/// pages into a scratch folder. Hint numbers start again at 1 for every test.
struct PageDocument : TestDocument {
    PageDocument() {
        app.SetProgramFolder(KX_PROGRAM_DIR);
        app.SetPreviewFilePath(folder.Text() + "preview.htm");
        app.m_bAutoPreview = 1;
        CKXAuthorDoc::s_nHintNumber = 0;
        doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
    }

    /// The Root item (level 0) with its record.
    ItemPosition AddRoot(std::string_view title, const RootRecord& record = RootRecord{}) {
        ItemPosition root = Add(ITEM_ROOT, 0, title);
        doc.SetRootRecord(root->RecordIndex, record);
        return root;
    }
    ItemPosition AddQuestion(int level, std::string_view name, int score = 10, double factor = 1.0) {
        ItemPosition node = Add(ITEM_QUESTION, level, name);
        QuestionRecord record;
        doc.GetQuestionRecord(node->RecordIndex, record);
        record.Score = score;
        record.Factor = factor;
        doc.SetQuestionRecord(node->RecordIndex, record);
        return node;
    }
    ItemPosition AddComment(int level, std::string_view text) {
        ItemPosition node = Add(ITEM_COMMENT, level);
        CommentRecord record;
        doc.GetCommentRecord(node->RecordIndex, record);
        record.Text = text;
        doc.SetCommentRecord(node->RecordIndex, record);
        return node;
    }
    ItemPosition AddSentence(int level, std::string_view text, bool vertical = false) {
        ItemPosition node = Add(ITEM_SENTENCE, level);
        SentenceRecord record;
        doc.GetSentenceRecord(node->RecordIndex, record);
        record.Text = text;
        record.VerticalWriting = vertical ? 1 : 0;
        record.Vertical = {2, 40, 50};
        doc.SetSentenceRecord(node->RecordIndex, record);
        return node;
    }
    ItemPosition AddHint(int level, std::string_view text) {
        ItemPosition node = Add(ITEM_HINT, level);
        HintRecord record;
        doc.GetHintRecord(node->RecordIndex, record);
        record.Text = text;
        doc.SetHintRecord(node->RecordIndex, record);
        return node;
    }
    ItemPosition AddCount(int kind, int level, int count) {
        ItemPosition node = Add(kind, level);
        if (kind == ITEM_LINE) doc.SetLineRecord(node->RecordIndex, LineRecord{count});
        if (kind == ITEM_HORIZON) doc.SetHorizonRecord(node->RecordIndex, HorizonRecord{count});
        return node;
    }

    /// Sets the output flags as the change-and-output routine does for a mode.
    void SetOutput(bool preview, bool browser, bool ftp, bool p2p, bool scorm = false) {
        doc.m_bOutPreview = preview ? 1 : 0;
        doc.m_bOutBrowser = browser ? 1 : 0;
        doc.m_bOutFtp = ftp ? 1 : 0;
        doc.m_bOutP2P = p2p ? 1 : 0;
        doc.m_bScormOutput = scorm ? 1 : 0;
    }

    /// The preview inside the program; its page text.
    std::string WritePreview() {
        SetOutput(true, false, false, false);
        EXPECT_EQ(doc.WriteMaterialPage("", true, false), 0);
        return Read("preview.htm");
    }
    /// A page of its own (Web, FTP, P2P or browser preview) named name in the scratch folder,
    /// the output path set as the change-and-output routine sets it.
    std::string WritePage(std::string_view name, bool browser = false) {
        doc.m_strOutputPath = folder.Text() + std::string(name);
        EXPECT_EQ(doc.WriteMaterialPage(doc.m_strOutputPath, false, browser), 0);
        return Read(name);
    }
    /// The bytes of a file of the scratch folder; empty when it does not exist.
    std::string Read(std::string_view name) const {
        std::ifstream in(folder.Text() + std::string(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchFolder folder;
};

/// The number of times piece occurs in text.
inline int Count(std::string_view text, std::string_view piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++n;
    }
    return n;
}

/// The text between the first "from" and the first "to" after it (both left out).
inline std::string Between(std::string_view text, std::string_view from, std::string_view to) {
    const std::size_t start = text.find(from);
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find(to, start + from.size());
    return std::string(text.substr(start + from.size(), end - start - from.size()));
}

}  // namespace kx::testing
