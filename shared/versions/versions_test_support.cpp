/*
 * Builds byte images of older document files from a live document, damages them on purpose, and
 * rewrites a document's records into the values such a file reads back as. The file builder takes
 * the item list from the version 310 writer, then adds each section, either with the writers here
 * or with the version 310 ones. The two halves must agree: a value that a writer here leaves out
 * for a layout needs its default set in the function that applies the earlier defaults. The damage
 * tests patch single integers at fixed or computed offsets, so they also depend on the order in
 * which the header and item entries are written.
 */
#include "versions/versions_test_support.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "docfile/container_layout.h"
#include "document/doc_messages.h"

namespace kx::testing {
namespace {

bool Has(EarlierLayout layout, std::initializer_list<EarlierLayout> among) {
    for (EarlierLayout one : among) {
        if (one == layout) return true;
    }
    return false;
}

// The order is part of the file format: the size comes last here, whereas Link records store it
// second and so have their own writer.
void WriteFont(FileBytes& b, const FontStyle& f) {
    b.I(f.Heading).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color).I(f.FontSize);
}

/// The Root values of version 310 from the title style on, with the groups layout stores.
void WriteRoot(FileBytes& b, const RootRecord& r, EarlierLayout layout) {
    using enum EarlierLayout;
    b.I(r.LineBreakAfter);
    WriteFont(b, r.Font);
    b.I(r.Align).I(r.BorderScore1).I(r.BorderScore2).I(r.UseBorderScore2);
    b.I(r.StatusAboveBorder1).I(r.StatusBetweenBorders).I(r.StatusBelowBorder2);
    b.I(r.TimeLimitEnabled).I(r.TimeLimitMinutes).I(r.TimeLimitSeconds);
    b.I(r.BackgroundColorEnabled).I(static_cast<std::int32_t>(r.BackgroundColor));
    b.I(r.BackgroundImageEnabled).S(r.BackgroundImage.str());
    b.I(r.PageEffectEnabled).I(r.PageEffectSeconds).I(r.PageEffectPattern);
    b.I(r.ShowResults).I(r.AutoScore).I(r.TotalScore).I(r.ScormEnabled);
    // The optional groups sit in the middle of the record, so a wrong layout test here shifts
    // every value after it rather than just losing one.
    if (Has(layout, {V300, V302, V305})) b.I(r.ProjectType);
    b.I(r.NextMaterialEnabled).S(r.NextMaterial.str());
    b.I(r.Reserved).S(r.MaterialId.str()).I(r.CreationTime);
    if (Has(layout, {V302, V305})) b.I(r.AllowRerun);
    if (layout == V305) b.I(r.DisableAutoComplete).I(r.UseUserNamePrefix).S(r.UserNamePrefix.str());
    // Repeat control came in before the project type did: V252 stores it but neither the project
    // type nor the answer displays.
    if (layout != V212) b.I(r.RepeatControl);
    if (Has(layout, {V300, V302, V305})) {
        b.I(r.SaveAnswerDetails).I(r.ShowRightWrong).I(r.AllCheckBoxes).I(r.ClickAreaRectangles);
    }
}

/// Versions 212 to 251: text, style and character effect.
template <ItemKind K>
void WriteText212(FileBytes& b, const TextBodyRecord<K>& r) {
    // The vertical writing values are not stored in this layout, so ApplyEarlierDefaults resets
    // them for both record types that use this template.
    b.S(r.Text).I(r.LineBreakAfter);
    WriteFont(b, r.Font);
    b.I(r.Align).I(r.CharEffect);
}

/// Versions 212 to 252: no first match option; 212 to 251 one text per candidate.
void WriteAnswer(FileBytes& b, const AnswerRecord& r, EarlierLayout layout) {
    b.I(r.AnswerKind).I(r.CandidateCount).I(r.MaxChars).I(r.GroupCount).I(r.Columns).I(r.Rows);
    b.I(r.MatchContainsAll).I(r.MatchIgnoreCase);
    for (std::int32_t v : r.Correct) b.I(v);
    for (std::int32_t v : r.Points) b.I(v);
    for (double v : r.Factor) b.D(v);
    // The array is indexed by candidate and then group, but the file runs group by group: the
    // texts of group 0 for each candidate come first, then those of group 1. Swapping the loops
    // would keep the length and scramble the texts.
    for (int g = 0; g < ANSWER_GROUP_SLOTS; ++g) {
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) b.S(r.CandidateText[i][g].str());
    }
    b.I(r.MatchComboCount);
    for (const auto& combo : r.MatchCombos) b.S(combo.str());
    b.I(r.MatchAllCombos).I(r.OrderAnswerCount);
    for (const auto& order : r.OrderPositions) {
        for (std::int32_t v : order) b.I(v);
    }
    b.S(r.OrderConnective.str()).I(r.OrderVertical);
    b.S(r.LinkName.str()).S(r.LinkUrl.str()).S(r.LinkOutputFile.str());
    b.I(r.LinkOutputKind).I(r.CommentsEnabled);
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        b.S(r.CommentHtml[i]);
        // V212 stores just the composed comment per candidate. Later layouts follow it with the
        // element count and then the full set of element slots, whatever the count says, so the
        // record has a fixed number of values.
        if (layout == EarlierLayout::V212) continue;
        b.I(r.CommentElementCount[i]);
        for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
            b.I(r.CommentElementKinds[i][e]).S(r.CommentTexts[i][e]).S(r.CommentImages[i][e]);
            b.S(r.CommentLinkNames[i][e]).S(r.CommentLinkUrls[i][e]);
        }
    }
    if (layout != EarlierLayout::V212) b.I(r.CommentsFromFirstAnswer);
    b.I(r.LineBreakAfter);
}

void WriteLink(FileBytes& b, const LinkRecord& r) {
    b.S(r.Text.str()).S(r.Url.str()).I(r.LineBreakAfter).I(r.Align);
    const FontStyle& f = r.Font;
    b.I(f.Heading).I(f.FontSize).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color);
}

/// The records of kind K of the nodes of list, in list order, each by write.
template <class R, class Write>
void WriteSection(const CKXAuthorDoc& doc, const ItemNodeList& list, Write write) {
    // Records go out in the order of the nodes, not in storage order, because RecordIndex may
    // point anywhere in the record table. The table is the document's even when the list is a
    // filtered copy.
    for (const ItemNode& node : list) {
        if (node.Kind == RecordKind<R>::kKind) {
            write(doc.m_records.Of<R>()[static_cast<std::size_t>(node.RecordIndex)]);
        }
    }
}

}  // namespace

std::int32_t FirstVersionOf(EarlierLayout layout) {
    switch (layout) {
        case EarlierLayout::V212: return 212;
        case EarlierLayout::V252: return 252;
        case EarlierLayout::V300: return 300;
        case EarlierLayout::V302: return 302;
        case EarlierLayout::V305: return 305;
    }
    return 0;
}

std::string EarlierFile(CKXAuthorDoc& doc, EarlierLayout layout, std::int32_t version, bool parts) {
    // The copied nodes keep their RecordIndex, so they still refer to the records of doc.
    ItemNodeList partsList;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind != ITEM_ROOT) partsList.push_back(node);
    }
    // The document's own list, so that the writer finds the current item in it.
    const ItemNodeList& list = parts ? partsList : doc.m_items;
    FileBytes b;
    b.S(parts ? PARTS_SIGNATURE : DOCUMENT_SIGNATURE).I(version).I(static_cast<std::int32_t>(list.size()));
    int currentIndex = 0;
    std::array<std::int32_t, ITEM_KIND_COUNT> counts{};
    {
        Archive ar = Archive::ToMemory();
        // This call must come before the sections: it supplies the current index and the per-kind
        // counts that are written below.
        doc.WriteItemList310(ar, list, currentIndex, counts);
        b.Raw(ar.MemoryBytes());
    }
    if (!parts) {
        b.I(currentIndex).I(counts[ITEM_ROOT]);
        for (const RootRecord& r : doc.m_records.Of<RootRecord>()) WriteRoot(b, r, layout);
    }
    // Sections follow container slot order, not the numeric order of the kinds, and each starts
    // with its count even when that is zero.
    for (int slot = kFirstSectionSlot; slot < kSectionEndSlot; ++slot) {
        const int kind = KIND_BY_CONTAINER_SLOT[slot];
        b.I(counts[kind]);
        if (kind == ITEM_LINK) {
            WriteSection<LinkRecord>(doc, list, [&](const LinkRecord& r) { WriteLink(b, r); });
        } else if (kind == ITEM_ANSWER && layout <= EarlierLayout::V252) {
            // The comparison relies on EarlierLayout being declared from oldest to newest; a new
            // layout must be inserted in its place.
            WriteSection<AnswerRecord>(doc, list,
                                       [&](const AnswerRecord& r) { WriteAnswer(b, r, layout); });
        } else if (kind == ITEM_COMMENT && layout == EarlierLayout::V212) {
            WriteSection<CommentRecord>(doc, list, [&](const CommentRecord& r) { WriteText212(b, r); });
        } else if (kind == ITEM_SENTENCE && layout == EarlierLayout::V212) {
            WriteSection<SentenceRecord>(doc, list,
                                         [&](const SentenceRecord& r) { WriteText212(b, r); });
        } else {
            Archive ar = Archive::ToMemory();
            (doc.*Layout310().writers[slot])(ar, list, false);
            b.Raw(ar.MemoryBytes());
        }
    }
    if (!parts) {
        for (const std::string& text : doc.m_materialStrings) b.S(text);
    }
    return b.str();
}

std::size_t RootCountOffset(const CKXAuthorDoc& doc) {
    // The two fours are the version and the item count, and the last four added on return skips
    // the current index. With a 9-byte stored signature the entries start at 17; two entries whose
    // names take 5 bytes each give 17 + 2 * 25 + 4 = 71.
    std::size_t offset = FileBytes().S(DOCUMENT_SIGNATURE).size() + 4 + 4;
    for (const ItemNode& node : doc.m_items) offset += 5 * 4 + FileBytes().S(node.Name.str()).size();
    return offset + 4;
}

std::string WithInt(std::string bytes, std::size_t offset, std::int32_t value) {
    // Four bytes replace four, so offsets computed for the original bytes stay valid. An offset
    // beyond the end throws std::out_of_range.
    return bytes.replace(offset, 4, FileBytes().I(value).str());
}

void ExpectFuzzSeed(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(KX_VERSIONS_SEEDS) / name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // they are read back. A seed that is missing reads as an empty string and fails the
    // comparison.
    if (std::getenv("KX_WRITE_SEEDS") != nullptr) std::ofstream(path, std::ios::binary) << bytes;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
}

void ExpectDamagedVariantsRefused(const std::string& bytes, std::size_t rootCountAt,
                                  std::size_t unitCountAt) {
    // Each case changes one integer of an otherwise good file. Offset 13 is the item count, right
    // after the signature and version, and 17 is the kind of the first entry.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no item entries", WithInt(bytes, 13, 0)},
        {"unknown item kind", WithInt(bytes, 17, 99)},
        {"negative item kind", WithInt(bytes, 17, -1)},
        {"material entry not first", WithInt(bytes, 17, ITEM_UNIT)},
        {"no Root record", WithInt(bytes, rootCountAt, 0)},
        {"negative section count", WithInt(bytes, unitCountAt, -1)},
        {"fewer Unit records than Unit items", WithInt(bytes, unitCountAt, 0)},
        {"more Unit records than the file holds", WithInt(bytes, unitCountAt, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        // The document is filled first so that the empty checks below prove that a refused load
        // also drops what was there before.
        MakeEveryKindMaterial(t);
        const DocumentFileResult result = LoadFromBytes(t.doc, c.bytes);
        EXPECT_EQ(result.status, DocumentFileResult::Status::Damaged);
        EXPECT_EQ(result.message, MSG_FILE_DAMAGED);
        EXPECT_TRUE(t.doc.m_items.empty());
        EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_ROOT), 0u);
        EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_UNIT), 0u);
        ExpectConsistent(t.doc);
    }
    // Cut anywhere after the header, the file is damaged and nothing of it stays.
    for (std::size_t size = 13; size < bytes.size(); ++size) {
        TestDocument t;
        const DocumentFileResult result = LoadFromBytes(t.doc, bytes.substr(0, size));
        ASSERT_EQ(result.status, DocumentFileResult::Status::Damaged) << "cut at " << size;
        ASSERT_TRUE(t.doc.m_items.empty()) << "cut at " << size;
        ExpectConsistent(t.doc);
    }
}

void ApplyEarlierDefaults(CKXAuthorDoc& doc, EarlierLayout layout) {
    using enum EarlierLayout;
    for (RootRecord& r : doc.m_records.Of<RootRecord>()) {
        // None of the layouts stores the browser, so this default applies to all of them, as does
        // the new window flag of links below.
        r.TargetBrowser = BROWSER_IE;
        if (!Has(layout, {V300, V302, V305})) r.ProjectType = 0;
        if (!Has(layout, {V302, V305})) r.AllowRerun = 0;
        if (layout != V305) {
            r.DisableAutoComplete = 0;
            r.UseUserNamePrefix = 0;
            r.UserNamePrefix = "";
        }
        if (layout == V212) r.RepeatControl = REPEAT_NONE;
    }
    for (LinkRecord& r : doc.m_records.Of<LinkRecord>()) r.NewWindow = 1;
    // Later layouts write Answer, Comment and Sentence records with the version 310 writers, so
    // those values come back unchanged.
    if (layout > V252) return;
    for (AnswerRecord& r : doc.m_records.Of<AnswerRecord>()) {
        r.MatchExact = 1;
        if (layout != V212) continue;
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
            const std::string text = r.CommentHtml[i];
            // The single stored comment becomes one text element: "Well done" gives a count of 1
            // with that text in slot 0, and an empty comment gives a count of 0. The kinds are set
            // in unused slots too, since whole records are compared.
            r.CommentElementCount[i] = text.empty() ? 0 : 1;
            r.CommentElementKinds[i].fill(COMMENT_ELEMENT_TEXT);
            for (auto* parts : {&r.CommentTexts, &r.CommentImages, &r.CommentLinkNames,
                                &r.CommentLinkUrls}) {
                (*parts)[i].fill("");
            }
            // This has to follow the fill above, which would otherwise erase the text.
            r.CommentTexts[i][0] = text;
        }
        r.CommentsFromFirstAnswer = 1;
    }
    if (layout != V212) return;
    // A generic lambda serves both record types, which share these fields but not a type. The
    // height is 50 rather than zero, unlike the other two measures.
    auto horizontal = [](auto& r) {
        r.VerticalWriting = 0;
        r.Vertical = VerticalFormat{.Spacing = 0, .Width = 0, .Height = 50};
    };
    for (CommentRecord& r : doc.m_records.Of<CommentRecord>()) horizontal(r);
    for (SentenceRecord& r : doc.m_records.Of<SentenceRecord>()) horizontal(r);
}

}  // namespace kx::testing
