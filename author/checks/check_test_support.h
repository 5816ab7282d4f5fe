// Test helper: a small material to check, built with the document's own item builders, and the
// error list read back as UTF-8 lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/kx_author_doc.h"
#include "document/scratch_folder.h"
#include "document/test_document.h"
#include "text/cp932.h"

namespace kx::testing {

/// A UTF-8 text from a u8 literal, to compare with lines read back as UTF-8.
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A material that passes every check as it is built: the Root named "Material" with no
/// special settings, and questions worth 10 points whose combo-box answer has one correct
/// candidate "a". Each test changes what it is about.
struct CheckMaterial : TestDocument {
    ItemPosition root;
    ScratchFolder files;

    explicit CheckMaterial(Profile* settings = nullptr) : TestDocument(settings) { root = Add(ITEM_ROOT, 0, "Material"); }

    /// A question at level with the given name; its score is 10 points.
    ItemPosition AddQuestion(int level = 1, std::string_view name = "") {
        const ItemPosition question = Add(ITEM_QUESTION, level, name);
        EditQuestion(question, [](QuestionRecord& q) { q.Score = 10; });
        return question;
    }
    /// An answer at level whose rows are the given texts, the first one correct with 10 points.
    ItemPosition AddAnswer(int level, std::int32_t kind, std::vector<std::string> rows = {"a"}) {
        const ItemPosition answer = Add(ITEM_ANSWER, level);
        EditAnswer(answer, [&](AnswerRecord& a) {
            a.AnswerKind = kind;
            a.CandidateCount = static_cast<std::int32_t>(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) a.CandidateText[i][0] = rows[i];
            a.Correct[0] = 1;
            a.Points[0] = 10;
        });
        return answer;
    }
    /// A question at level 1 with a combo-box answer; returns the answer.
    ItemPosition AddQuestionWithAnswer(std::int32_t kind = ANSWER_COMBOBOX,
                                       std::vector<std::string> rows = {"a"}) {
        AddQuestion();
        return AddAnswer(2, kind, std::move(rows));
    }

    /// Stores a changed copy of the record at index through the kind's getter and setter.
    template <class R, class F>
    void EditRecord(int index, void (CKXAuthorDoc::*get)(int, R&) const,
                    void (CKXAuthorDoc::*set)(int, R), F change) {
        R record;
        (doc.*get)(index, record);
        change(record);
        (doc.*set)(index, std::move(record));
    }
    template <class F>
    void EditRoot(F change) {
        EditRecord(0, &CKXAuthorDoc::GetRootRecord, &CKXAuthorDoc::SetRootRecord, change);
    }
    template <class F>
    void EditQuestion(ItemPosition p, F change) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetQuestionRecord, &CKXAuthorDoc::SetQuestionRecord, change);
    }
    template <class F>
    void EditAnswer(ItemPosition p, F change) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetAnswerRecord, &CKXAuthorDoc::SetAnswerRecord, change);
    }
    template <class F>
    void EditImage(ItemPosition p, F change) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetImageRecord, &CKXAuthorDoc::SetImageRecord, change);
    }
    template <class F>
    void EditAnimation(ItemPosition p, F change) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetAnimationRecord, &CKXAuthorDoc::SetAnimationRecord, change);
    }
    template <class F>
    void EditSound(ItemPosition p, F change) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetSoundRecord, &CKXAuthorDoc::SetSoundRecord, change);
    }

    /// An image at level showing file (the file is not made).
    ItemPosition AddImage(int level, const std::string& file) {
        const ItemPosition image = Add(ITEM_IMAGE, level);
        EditImage(image, [&](ImageRecord& r) { r.Path = file; });
        return image;
    }

    /// A GIF file of width x height pixels under the scratch folder.
    std::string MakeGif(std::string_view relative, int width, int height) {
        std::string bytes = "GIF89a";
        for (int v : {width, height}) {
            bytes += static_cast<char>(v & 0xFF);
            bytes += static_cast<char>((v >> 8) & 0xFF);
        }
        bytes += std::string(8, '\0');
        return files.MakeFile(relative, bytes);
    }

    /// The error list's texts as UTF-8, in order.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const ReportEntry& e : app.m_errorReport) out.push_back(ToUtf8(e.Text));
        return out;
    }
    /// Runs the output checks and returns the lines.
    std::vector<std::string> Check(bool bP2P = false, bool bDb = false) {
        doc.CheckAllItems(bP2P, bDb);
        return Lines();
    }
};

}  // namespace kx::testing
