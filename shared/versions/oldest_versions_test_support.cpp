/*
 * Writes a document as a file of one of the oldest layouts, and changes a document to what such a
 * file can give back. OldestFile puts together the header, item list, Roots, sections and strings,
 * using the writers of version 310 where a layout has no form of its own. ApplyOldestDefaults is
 * its counterpart: a field the writers leave out has to be set there, so the two must be changed
 * together. The order of the writes is the file format itself.
 */
#include "versions/oldest_versions_test_support.h"

#include <array>

#include "docfile/container_layout.h"
#include "document/record_defaults.h"

namespace kx::testing {
namespace {

using enum OldestLayout;

/// The style without the font size (below 200) or with it last.
void WriteFont(FileBytes& b, const FontStyle& f, OldestLayout layout) {
    b.I(f.Heading).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color);
    if (layout != V107) b.I(f.FontSize);
}

/// Line break and style, and the alignment from 200 on.
template <class R>
void WriteStyle(FileBytes& b, const R& r, OldestLayout layout) {
    // Gives 7 integers (28 bytes) in the layout of 107 and 9 integers (36 bytes) later;
    // SmallMaterial in the tests counts on these sizes for the Unit body.
    b.I(r.LineBreakAfter);
    WriteFont(b, r.Font, layout);
    if (layout != V107) b.I(r.Align);
}

void WriteRoot(FileBytes& b, const RootRecord& r, OldestLayout layout) {
    WriteStyle(b, r, layout);
    b.I(r.BorderScore1).I(r.BorderScore2).I(r.UseBorderScore2);
    b.I(r.StatusAboveBorder1).I(r.StatusBetweenBorders).I(r.StatusBelowBorder2);
    b.I(r.TimeLimitEnabled).I(r.TimeLimitMinutes).I(r.TimeLimitSeconds);
    b.I(r.BackgroundColorEnabled).I(static_cast<std::int32_t>(r.BackgroundColor));
    b.I(r.BackgroundImageEnabled).S(r.BackgroundImage.str());
    b.I(r.PageEffectEnabled).I(r.PageEffectSeconds).I(r.PageEffectPattern);
    b.I(r.ShowResults).I(r.AutoScore).I(r.TotalScore).I(r.ScormEnabled);
    // The tail that 211 alone has. ApplyOldestDefaults clears the first three of these for the
    // other layouts, but leaves the material id to the caller, since a new one is given at
    // loading.
    if (layout == V211) b.I(r.NextMaterialEnabled).S(r.NextMaterial.str()).I(r.Reserved).S(r.MaterialId.str());
}

/// Comment and Sentence: text and style, from 200 on with the character effect.
template <ItemKind K>
void WriteText(FileBytes& b, const TextBodyRecord<K>& r, OldestLayout layout) {
    // The vertical writing fields of the record are not written in any of these layouts, which is
    // why Comment and Sentence never use the writers of version 310.
    b.S(r.Text);
    WriteStyle(b, r, layout);
    if (layout != V107) b.I(r.CharEffect);
}

/// No first match option; below 205 the first order alone, below 200 much less.
void WriteAnswer(FileBytes& b, const AnswerRecord& r, OldestLayout layout) {
    const bool oldest = layout == V107;
    b.I(r.AnswerKind).I(r.CandidateCount).I(r.MaxChars);
    if (!oldest) b.I(r.GroupCount).I(r.Columns).I(r.Rows);
    b.I(r.MatchContainsAll).I(r.MatchIgnoreCase);
    for (std::int32_t v : r.Correct) b.I(v);
    if (!oldest) {
        for (std::int32_t v : r.Points) b.I(v);
        for (double v : r.Factor) b.D(v);
    }
    // The group is the outer loop although it is the second array index: all candidate texts of
    // group 0 come first, then those of group 1, and so on.
    for (int g = 0; g < (oldest ? 1 : ANSWER_GROUP_SLOTS); ++g) {
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) b.S(r.CandidateText[i][g].str());
    }
    if (!oldest) {
        b.I(r.MatchComboCount);
        for (const auto& combo : r.MatchCombos) b.S(combo.str());
        // From 205 on the two option fields and every order slot are written; for 200 and 204 just
        // the first order, with no count before it.
        const bool allOrders = layout == V205 || layout == V211;
        if (allOrders) b.I(r.MatchAllCombos).I(r.OrderAnswerCount);
        for (int a = 0; a < (allOrders ? ORDER_ANSWER_SLOTS : 1); ++a) {
            for (std::int32_t v : r.OrderPositions[a]) b.I(v);
        }
        b.S(r.OrderConnective.str()).I(r.OrderVertical);
    }
    b.S(r.LinkName.str()).S(r.LinkUrl.str()).S(r.LinkOutputFile.str()).I(r.LinkOutputKind);
    if (!oldest) b.I(r.CommentsEnabled);
    // One HTML text per candidate; the separate comment elements of the record have no place in
    // these layouts.
    for (const std::string& comment : r.CommentHtml) b.S(comment);
    b.I(r.LineBreakAfter);
}

void WriteSize(FileBytes& b, const MediaSize& s, OldestLayout layout) {
    b.I(s.SizeGiven).I(s.WidthPx).I(s.HeightPx);
    if (layout != V107) b.I(s.WidthPercent).I(s.HeightPercent).I(s.KeepAspect).I(s.SizeUnit);
}

/// Below 200 Image and Animation store neither alignment nor effect.
template <class R>
void WritePicture(FileBytes& b, const R& r, OldestLayout layout) {
    b.S(r.Path.str()).I(r.FileIsLocal);
    if (layout != V107) b.I(r.Align).I(r.ImageEffect);
    WriteSize(b, r.Size, layout);
}

void WriteImage(FileBytes& b, const ImageRecord& r, OldestLayout layout) {
    WritePicture(b, r, layout);
    b.I(r.ClickAnswer).I(r.LineBreakAfter);
}

void WriteAnimation(FileBytes& b, const AnimationRecord& r, OldestLayout layout) {
    WritePicture(b, r, layout);
    b.I(r.PlayForever).I(r.PlayCount);
    // The control panel field begins with 204, so both 107 and 200 leave it out.
    if (layout != V107 && layout != V200) b.I(r.ShowControlPanel);
    b.I(r.LineBreakAfter);
}

void WriteSound(FileBytes& b, const SoundRecord& r, OldestLayout layout) {
    b.S(r.Path.str()).I(r.FileIsLocal);
    if (layout != V107) b.I(r.Align);
    b.I(r.PlayForever).I(r.PlayCount).I(r.AutoPlay).I(r.Display).S(r.ImagePath.str());
    WriteSize(b, r.ImageSize, layout);
    b.I(r.LineBreakAfter);
}

void WriteLink(FileBytes& b, const LinkRecord& r) {
    b.S(r.Text.str()).S(r.Url.str()).I(r.LineBreakAfter).I(r.Align);
    const FontStyle& f = r.Font;
    // The font size stands second here, right after the heading, and not last as in WriteFont.
    // NewWindow is not written.
    b.I(f.Heading).I(f.FontSize).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color);
}

/// The records of kind R of the nodes of list, in list order, each by write.
template <class R, class Write>
void WriteSection(const CKXAuthorDoc& doc, const ItemNodeList& list, Write write) {
    // Goes by the list and not by the store, so the bodies come in the order of the nodes, and
    // records that no listed node refers to are left out.
    for (const ItemNode& node : list) {
        if (node.Kind == RecordKind<R>::kKind) {
            write(doc.m_records.Of<R>()[static_cast<std::size_t>(node.RecordIndex)]);
        }
    }
}

/// Writes the section of slot in layout; false when layout writes it as version 310 does.
bool WriteOwnSection(FileBytes& b, const CKXAuthorDoc& doc, const ItemNodeList& list, int kind,
                     OldestLayout layout) {
    // A false return must come before anything is written, because the caller then writes the
    // whole section with the writer of version 310.
    const bool oldest = layout == V107;
    switch (kind) {
        case ITEM_UNIT:
            if (!oldest) return false;
            WriteSection<UnitRecord>(doc, list, [&](const auto& r) { WriteStyle(b, r, layout); });
            return true;
        case ITEM_QUESTION:
            if (!oldest) return false;
            WriteSection<QuestionRecord>(doc, list, [&](const auto& r) {
                WriteStyle(b, r, layout);
                b.I(r.Score);
            });
            return true;
        case ITEM_COMMENT:
            WriteSection<CommentRecord>(doc, list, [&](const auto& r) { WriteText(b, r, layout); });
            return true;
        case ITEM_SENTENCE:
            WriteSection<SentenceRecord>(doc, list, [&](const auto& r) { WriteText(b, r, layout); });
            return true;
        case ITEM_ANSWER:
            WriteSection<AnswerRecord>(doc, list, [&](const auto& r) { WriteAnswer(b, r, layout); });
            return true;
        case ITEM_IMAGE:
            if (!oldest) return false;
            WriteSection<ImageRecord>(doc, list, [&](const auto& r) { WriteImage(b, r, layout); });
            return true;
        case ITEM_ANIMATION:
            WriteSection<AnimationRecord>(doc, list,
                                          [&](const auto& r) { WriteAnimation(b, r, layout); });
            return true;
        case ITEM_SOUND:
            if (!oldest) return false;
            WriteSection<SoundRecord>(doc, list, [&](const auto& r) { WriteSound(b, r, layout); });
            return true;
        case ITEM_HINT:
            if (!oldest) return false;
            WriteSection<HintRecord>(doc, list, [&](const auto& r) {
                b.S(r.Text).I(r.LineBreakAfter);
                WriteFont(b, r.Font, layout);
            });
            return true;
        // Not reached for the layout of 107, whose sections end before Html.
        case ITEM_LINK:
            WriteSection<LinkRecord>(doc, list, [&](const auto& r) { WriteLink(b, r); });
            return true;
        default:
            return false;
    }
}

}  // namespace

std::int32_t FirstVersionOf(OldestLayout layout) {
    switch (layout) {
        case V107: return 107;
        case V200: return 200;
        case V204: return 204;
        case V205: return 205;
        case V211: return 211;
    }
    // Reached only with a value that is none of the enumerators.
    return 0;
}

// Kinds from ITEM_COMMENT on are shifted by 3, so Hint, kind 8, has code 11 and Sound, kind 11,
// has code 14. The three codes from ITEM_COMMENT on are thus never produced.
std::int32_t OldItemCode(int kind) { return kind < ITEM_COMMENT ? kind : kind + 3; }

std::string OldestFile(CKXAuthorDoc& doc, OldestLayout layout, std::int32_t version, bool parts) {
    // Parts files hold no Root, so its node is filtered out before the size is written in the
    // header.
    ItemNodeList partsList;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind != ITEM_ROOT) partsList.push_back(node);
    }
    // Both choices are existing lists, so this refers to one of them without a copy.
    const ItemNodeList& list = parts ? partsList : doc.m_items;
    FileBytes b;
    b.S(parts ? PARTS_SIGNATURE : DOCUMENT_SIGNATURE).I(version).I(static_cast<std::int32_t>(list.size()));
    int currentIndex = 0;
    std::array<std::int32_t, ITEM_KIND_COUNT> counts{};
    {
        Archive ar = Archive::ToMemory();
        // Runs for the layout of 107 too, although its bytes are then thrown away: the call also
        // fills in the current index and the counts per kind, which are needed further down.
        doc.WriteItemList310(ar, list, currentIndex, counts);
        if (layout != V107) b.Raw(ar.MemoryBytes());
    }
    if (layout == V107) {
        // Numbers the records of each kind from 0 in list order, the order in which WriteSection
        // writes the bodies, so an entry's index finds its own body.
        std::array<std::int32_t, ITEM_KIND_COUNT> running{};
        for (const ItemNode& node : list) {
            b.I(OldItemCode(node.Kind)).I(node.Level).I(running[node.Kind]++);
            b.I(node.Expanded).I(node.NamedByUser).S(node.Name.str());
        }
    }
    if (!parts) {
        b.I(currentIndex).I(counts[ITEM_ROOT]);
        for (const RootRecord& r : doc.m_records.Of<RootRecord>()) WriteRoot(b, r, layout);
    }
    // In the layout of 107 the sections stop before Html, so neither a count nor bodies follow for
    // Html, Link and Control.
    const int sectionEnd = layout == V107 ? CONTAINER_SLOT_BY_KIND[ITEM_HTML] : kSectionEndSlot;
    for (int slot = kFirstSectionSlot; slot < sectionEnd; ++slot) {
        const int kind = KIND_BY_CONTAINER_SLOT[slot];
        b.I(counts[kind]);
        if (!WriteOwnSection(b, doc, list, kind, layout)) {
            // A fresh archive for each section, so that its bytes can be appended whole behind the
            // count just written.
            Archive ar = Archive::ToMemory();
            (doc.*Layout310().writers[slot])(ar, list, false);
            b.Raw(ar.MemoryBytes());
        }
    }
    if (!parts) {
        const std::size_t stored = layout == V107 ? 3 : layout == V200 ? 4 : 6;
        for (std::size_t i = 0; i < stored; ++i) b.S(doc.m_materialStrings[i]);
    }
    return b.str();
}

// Changes the records in place to what opening a file of this layout must give. Values that depend
// on the program's settings, the clock or the id counter are not set here; the test fills those in
// itself.
void ApplyOldestDefaults(CKXAuthorDoc& doc, OldestLayout layout) {
    const bool oldest = layout == V107;
    const bool before205 = oldest || layout == V200 || layout == V204;
    const auto defaults = CKXAuthorDoc::DefaultMaterialStrings();
    // Starts at the number of stored strings: 3 for the layout of 107, 4 for that of 200, and 6
    // otherwise, where the loop changes nothing.
    for (std::size_t i = oldest ? 3 : layout == V200 ? 4 : 6; i < defaults.size(); ++i) {
        doc.m_materialStrings[i] = defaults[i];
    }
    // Does nothing from 200 on, where font size and alignment are stored, so it can be called for
    // each kind without a test of the layout.
    auto plainStyle = [oldest](auto& r) {
        if (!oldest) return;
        r.Font.FontSize = 0;
        r.Align = 0;
    };
    for (RootRecord& r : doc.m_records.Of<RootRecord>()) {
        plainStyle(r);
        r.TargetBrowser = BROWSER_IE;
        r.ProjectType = 0;
        if (layout != V211) {
            r.NextMaterialEnabled = 0;
            r.NextMaterial = "";
            r.Reserved = 0;
        }
        // From here on the Root fields are reset for every layout, as not even 211 stores them.
        r.AllowRerun = 0;
        r.DisableAutoComplete = 0;
        r.UseUserNamePrefix = 0;
        r.UserNamePrefix = "";
        r.RepeatControl = REPEAT_NONE;
    }
    for (UnitRecord& r : doc.m_records.Of<UnitRecord>()) plainStyle(r);
    for (QuestionRecord& r : doc.m_records.Of<QuestionRecord>()) {
        plainStyle(r);
        if (oldest) {
            r.Factor = 1.0;
            r.ScoreUnit = 0;
        }
    }
    auto horizontal = [&](auto& r) {
        plainStyle(r);
        if (oldest) r.CharEffect = 0;
        r.VerticalWriting = 0;
        r.Vertical = VerticalFormat{.Spacing = 0, .Width = 0, .Height = 50};
    };
    for (CommentRecord& r : doc.m_records.Of<CommentRecord>()) horizontal(r);
    for (SentenceRecord& r : doc.m_records.Of<SentenceRecord>()) horizontal(r);
    for (HintRecord& r : doc.m_records.Of<HintRecord>()) {
        if (oldest) r.Font.FontSize = 0;
    }
    for (AnswerRecord& r : doc.m_records.Of<AnswerRecord>()) {
        AnswerRecord fresh{};
        r.MatchExact = 1;
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
            // The HTML text itself stays; it is also to become comment element 0. The element
            // arrays are first reset to those of a fresh record, and the text is put in
            // afterwards, or the reset would wipe it out.
            const std::string text = r.CommentHtml[i];
            r.CommentElementCount[i] = text.empty() ? 0 : 1;
            r.CommentElementKinds[i] = fresh.CommentElementKinds[i];
            r.CommentTexts[i] = fresh.CommentTexts[i];
            r.CommentImages[i] = fresh.CommentImages[i];
            r.CommentLinkNames[i] = fresh.CommentLinkNames[i];
            r.CommentLinkUrls[i] = fresh.CommentLinkUrls[i];
            r.CommentTexts[i][0] = text;
        }
        r.CommentsFromFirstAnswer = 1;
        // The layouts of 205 and 211 are done here, as they store everything that follows.
        if (!before205) continue;
        r.MatchAllCombos = 1;
        r.OrderAnswerCount = 1;
        for (int a = 1; a < ORDER_ANSWER_SLOTS; ++a) r.OrderPositions[a] = fresh.OrderPositions[a];
        if (!oldest) continue;
        r.GroupCount = 2;
        r.Columns = 30;
        r.Rows = 5;
        r.Points = fresh.Points;
        r.Factor.fill(1.0);
        // Only the texts of group 0 are stored in the layout of 107, so those of groups 1 and 2
        // become empty.
        for (auto& text : r.CandidateText) {
            text[1] = "";
            text[2] = "";
        }
        r.MatchComboCount = 0;
        r.MatchCombos = fresh.MatchCombos;
        // Resets the first order as well, which the loop above had kept because 200 and 204 store
        // it.
        r.OrderPositions = fresh.OrderPositions;
        r.OrderConnective = "";
        r.OrderVertical = 0;
        r.CommentsEnabled = 0;
    }
    auto pixelsOnly = [](MediaSize& s) {
        s.WidthPercent = 100;
        s.HeightPercent = 100;
        s.KeepAspect = 1;
        s.SizeUnit = 0;
    };
    for (AnimationRecord& r : doc.m_records.Of<AnimationRecord>()) {
        if (layout == V200 || oldest) r.ShowControlPanel = 0;
    }
    // No layout here stores this field, so links open in a new window. For the layout of 107 the
    // whole record is replaced further down.
    for (LinkRecord& r : doc.m_records.Of<LinkRecord>()) r.NewWindow = 1;
    // What follows concerns the layout of 107 alone: media without alignment, effect and relative
    // size, and three kinds without a section.
    if (!oldest) return;
    for (ImageRecord& r : doc.m_records.Of<ImageRecord>()) {
        r.Align = 0;
        r.ImageEffect = 0;
        pixelsOnly(r.Size);
    }
    for (AnimationRecord& r : doc.m_records.Of<AnimationRecord>()) {
        r.Align = 0;
        r.ImageEffect = 0;
        pixelsOnly(r.Size);
    }
    for (SoundRecord& r : doc.m_records.Of<SoundRecord>()) {
        r.Align = 0;
        pixelsOnly(r.ImageSize);
    }
    // Nothing of these three kinds is stored but their nodes, so each record is replaced as a
    // whole by that of a new item.
    for (HtmlRecord& r : doc.m_records.Of<HtmlRecord>()) r = MakeNewHtmlRecord(NewRecordStyle{});
    for (LinkRecord& r : doc.m_records.Of<LinkRecord>()) r = MakeNewLinkRecord(NewRecordStyle{});
    for (ControlRecord& r : doc.m_records.Of<ControlRecord>()) r = MakeNewControlRecord(NewRecordStyle{});
}

}  // namespace kx::testing
