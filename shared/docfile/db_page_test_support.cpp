/*
 * Builds a two-question material and cuts it into page files by walking its item list. The
 * material's own node goes out alone; a question goes out with its subtree and a copy of the root.
 * Other nodes are skipped in the walk because they travel inside their question's page.
 */
#include "docfile/db_page_test_support.h"

namespace kx::testing {

ItemPosition AddDbQuestion(TestDocument& t, int seed) {
    ItemPosition question = AddWithRecord(t, 1, "q" + std::to_string(seed), FilledQuestionRecord(seed));
    // The answers take the next two seeds, so seeds 10 and 20 fill records from 10 to 12 and 20 to
    // 22 without overlap.
    for (int i = 1; i <= 2; ++i) {
        // A page of the database names the files of its answers by their bare names.
        AnswerRecord answer = FilledAnswerRecord(seed + i);
        answer.LinkName = "";
        answer.LinkUrl = "";
        answer.LinkOutputFile = "";
        for (auto& images : answer.CommentImages) {
            for (auto& image : images) image = "";
        }
        AddWithRecord(t, 2, "a" + std::to_string(i), answer);
    }
    return question;
}

void MakeTwoQuestionMaterial(TestDocument& t) {
    MakeEmptyMaterial(t);
    t.doc.m_items.front().Name = "Quiz";
    AddDbQuestion(t, 10);
    AddDbQuestion(t, 20);
}

std::vector<std::string> WriteDbPages(CKXAuthorDoc& doc, const std::string& folder) {
    std::vector<std::string> paths;
    int question = 0;
    for (ItemPosition pos = ItemPosition::Begin(doc.m_items); pos.IsNode(); pos = pos.Next()) {
        if (pos->Kind != ITEM_ROOT && pos->Kind != ITEM_QUESTION) continue;
        ItemNodeList list;
        if (pos->Kind == ITEM_ROOT) {
            doc.AppendNodeCopy(pos, list);
        } else {
            doc.CopySubtreeWithRoot(pos, list);
        }
        const std::string path =
            folder + (pos->Kind == ITEM_ROOT ? std::string("h") : "q" + std::to_string(++question)) + ".kxa";
        // EXPECT because gtest's ASSERT cannot leave a function that returns a value; a failed
        // write still lists its path.
        EXPECT_TRUE(WriteDbPageFile(doc, list, path).Ok());
        paths.push_back(path);
    }
    return paths;
}

}  // namespace kx::testing
