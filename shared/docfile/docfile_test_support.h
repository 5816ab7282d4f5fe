// Test helpers for the document file: bytes built independently of the archive, materials with
// records of known values, and saving and loading through memory.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/test_document.h"
#include "text/cp932.h"
#include "text/hex_dump.h"

namespace kx::testing {

/// Little-endian values and length-prefixed strings appended by hand, to state what a file
/// must hold without going through the archive that writes it.
class FileBytes {
public:
    FileBytes& I(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    FileBytes& W(std::uint16_t v) { return Le(v, 2); }
    FileBytes& B(std::uint8_t v) { return Le(v, 1); }
    FileBytes& D(double v) { return Le(std::bit_cast<std::uint64_t>(v), 8); }
    /// A string with the prefix of its length (one byte below 255, else FF and a word).
    FileBytes& S(std::string_view text) {
        if (text.size() < 0xFF) {
            B(static_cast<std::uint8_t>(text.size()));
        } else {
            B(0xFF).W(static_cast<std::uint16_t>(text.size()));
        }
        bytes_ += text;
        return *this;
    }
    /// The same value n times.
    FileBytes& Is(int n, std::int32_t v) {
        for (int i = 0; i < n; ++i) I(v);
        return *this;
    }
    FileBytes& Ss(int n, std::string_view text) {
        for (int i = 0; i < n; ++i) S(text);
        return *this;
    }
    FileBytes& Raw(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    [[nodiscard]] const std::string& str() const { return bytes_; }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }

private:
    FileBytes& Le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string bytes_;
};

/// The creation time every test material gets, so files come out the same each time.
inline constexpr std::int32_t kFixedCreationTime = 1000000000;

/// The Root record of a new material as the builders make it, with the defaults of a fresh
/// application (left alignment, line break on, first heading and font size), the window colour
/// white, the material id "00001" and the fixed creation time.
inline RootRecord NewMaterialRootRecord() {
    RootRecord r{};
    r.TargetBrowser = BROWSER_IE;
    r.LineBreakAfter = 1;
    r.BackgroundColor = 0x00FFFFFF;
    r.ShowResults = 1;
    r.ScormEnabled = 1;
    r.MaterialId = "00001";
    r.CreationTime = kFixedCreationTime;
    return r;
}

/// Makes t an empty new material: the Root node "教材" and its record, default strings.
inline void MakeEmptyMaterial(TestDocument& t) {
    t.Add(ITEM_ROOT, 0, ITEM_KIND_NAMES[ITEM_ROOT]);
    t.doc.m_records.Of<RootRecord>()[0] = NewMaterialRootRecord();
    t.doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
}

/// Adds a node of kind at the end of t's tree and stores record as its record.
template <class R>
ItemPosition AddWithRecord(TestDocument& t, int level, std::string_view name, const R& record) {
    ItemPosition pos = t.Add(RecordKind<R>::kKind, level, name);
    t.doc.m_records.Of<R>()[static_cast<std::size_t>(pos->RecordIndex)] = record;
    return pos;
}

/// Records whose every field holds a value of its own (nothing left 0 or empty), derived from
/// seed, so that a field lost or swapped on the way through a file shows.
FontStyle FilledFont(int seed);
RootRecord FilledRootRecord(int seed);
UnitRecord FilledUnitRecord(int seed);
QuestionRecord FilledQuestionRecord(int seed);
CommentRecord FilledCommentRecord(int seed);
SentenceRecord FilledSentenceRecord(int seed);
AnswerRecord FilledAnswerRecord(int seed);
ImageRecord FilledImageRecord(int seed);
AnimationRecord FilledAnimationRecord(int seed);
SoundRecord FilledSoundRecord(int seed);
HintRecord FilledHintRecord(int seed);
LineRecord FilledLineRecord(int seed);
HorizonRecord FilledHorizonRecord(int seed);
HtmlRecord FilledHtmlRecord(int seed);
LinkRecord FilledLinkRecord(int seed);
ControlRecord FilledControlRecord(int seed);

/// Adds a Question at level 1 holding two Answers, their records filled from seed on; returns
/// the Question.
ItemPosition AddQuestionWithTwoAnswers(TestDocument& t, int seed);

/// Makes t a material with items of every kind, each record filled, the Root named by the
/// user and some nodes expanded: the Root, a Unit holding a Question with one item of every
/// other kind, then a second Question with an Answer.
void MakeEveryKindMaterial(TestDocument& t);

/// The bytes that Serialize stores for the document; filePath is the file the archive reports.
std::string SaveToBytes(CKXAuthorDoc& doc, const std::string& filePath = {});
/// Loads bytes into doc the way a file is opened.
DocumentFileResult LoadFromBytes(CKXAuthorDoc& doc, const std::string& bytes,
                                 const std::string& filePath = {});

/// Expects b to hold the same nodes (all but the tree handle) and the same records in every
/// store but KxaFile's, which document files do not carry.
void ExpectSameContent(const CKXAuthorDoc& a, const CKXAuthorDoc& b);
/// Expects that every node refers to a record in its kind's store and that every counter equals
/// its store's size (KxaFile aside): the state a finished or rolled back read must leave.
void ExpectConsistent(const CKXAuthorDoc& doc);

}  // namespace kx::testing
