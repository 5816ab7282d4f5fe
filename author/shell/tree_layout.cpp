/*
 * Turns the document's flat item list into rows for a tree: each node gets a name, a one-line
 * label, an image and the index of its parent. ComputeTreeLayout walks the list once in display
 * order and carries two running states, the counters in TreeNumbering and the table of containers
 * that later nodes can hang under. A node's name and number therefore depend on the nodes before
 * it, and a counter must be advanced before a name is generated from it. Text is handled as CP932
 * bytes throughout. The functions at the end work from kinds or names alone, without the document.
 */
#include "shell/tree_layout.h"

#include <charconv>
#include <optional>
#include <utility>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

// ComputeTreeLayout lets only these kinds become parents, and ComputeSelectionFlags uses the same
// test for moves, so a change here affects both.
bool IsContainerKind(int kind) { return kind == ITEM_ROOT || kind == ITEM_UNIT || kind == ITEM_QUESTION; }

/// The counters of levels first .. last joined by "-".
std::string JoinNumbers(const std::vector<int>& numbers, int first, int last) {
    std::string out;
    // A last below first gives an empty string, so a Unit at level 0 is named by its label alone.
    // Levels beyond the counters are skipped.
    for (int level = first; level <= last && level < static_cast<int>(numbers.size()); ++level) {
        if (!out.empty()) out += '-';
        out += std::to_string(numbers[level]);
    }
    return out;
}

/// One field of the record at index of a kind, read through the kind's getter.
template <class Record, class Field>
Field RecordField(const CKXAuthorDoc& doc, void (CKXAuthorDoc::*get)(int, Record&) const, int index,
                  Field Record::*field) {
    // The getter fills a whole record even though one field is wanted. Record is deduced from both
    // the getter and the field, so a mismatched pair does not compile.
    Record record;
    (doc.*get)(index, record);
    return record.*field;
}

std::string FileNameOf(const PathField& path) { return CKXAuthorApp::GetFileName(path.str(), false); }

/// The character of the reference that starts html at at ('&'), with its length; none for
/// anything else.
std::optional<std::pair<char, std::size_t>> CharacterReferenceAt(std::string_view html, std::size_t at) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&nbsp;", ' '}, {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}};
    const std::string_view rest = html.substr(at);
    for (const auto& [name, character] : kNamed) {
        if (rest.starts_with(name)) return std::pair(character, name.size());
    }
    if (!rest.starts_with("&#")) return std::nullopt;
    const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
    const char* digits = rest.data() + (hex ? 3 : 2);
    const char* end = rest.data() + rest.size();
    unsigned value = 0;
    // For "&#65;" the digits start at offset 2, value becomes 65 and after points at the ";",
    // which gives 'A' with length 5; "&#x41;" gives the same character with length 6. A number too
    // large for unsigned comes back as an error. The test for end must come before after is read.
    const auto [after, error] = std::from_chars(digits, end, value, hex ? 16 : 10);
    // Only ASCII characters: the others have no single byte of their own in the text.
    if (error != std::errc() || after == digits || after == end || *after != ';' || value < 0x20 || value > 0x7E) {
        return std::nullopt;
    }
    return std::pair(static_cast<char>(value), static_cast<std::size_t>(after + 1 - rest.data()));
}

}  // namespace

void TreeNumbering::Advance(int kind, int level) {
    if (level < 0) level = 0;
    // Cuts off the question counters of deeper levels and keeps those up to level. A question at
    // level 2 thus starts again at 1 after any node at level 1, while the count at level 1 goes
    // on.
    questions_.resize(static_cast<std::size_t>(level) + 1, 0);
    if (kind != ITEM_UNIT) return;
    const auto wanted = static_cast<std::size_t>(level) + 1;
    if (units_.size() < wanted) {
        // New levels start at 1 because this Unit is the first there. From {0}, Units at levels 1,
        // 2, 2, 1, 2 are numbered 1, 1-1, 1-2, 2, 2-1.
        units_.resize(wanted, 1);
    } else {
        ++units_[level];
    }
    // Deeper counters are set to 0, not removed, so the next Unit there takes the increment branch
    // and gets 1.
    for (std::size_t deeper = wanted; deeper < units_.size(); ++deeper) units_[deeper] = 0;
}

std::string TreeNumbering::UnitNumber(int level) const { return JoinNumbers(units_, 1, level); }

int TreeNumbering::TakeQuestionNumber(int level) {
    if (level < 0) level = 0;
    // After Advance for the same level this changes nothing; it keeps the index valid when the
    // method is called without it.
    if (questions_.size() <= static_cast<std::size_t>(level)) questions_.resize(level + 1, 0);
    return ++questions_[level];
}

std::string GenerateItemName(const ItemNode& node, TreeNumbering& numbering,
                             const std::string& unitLabel, const std::string& questionLabel) {
    switch (node.Kind) {
        case ITEM_UNIT:
            return unitLabel + numbering.UnitNumber(node.Level);
        case ITEM_QUESTION: {
            const int number = numbering.TakeQuestionNumber(node.Level);
            if (node.Level <= 1) return questionLabel + std::to_string(number);
            // The path stops one level above the question: the third question at level 2 under
            // Unit 1 gets "1-3".
            return questionLabel + numbering.UnitNumber(node.Level - 1) + "-" + std::to_string(number);
        }
        default:
            break;
    }
    if (node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT) return ITEM_KIND_NAMES[node.Kind];
    return {};
}

std::string OneLineText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Neither byte is ever the second byte of a two-byte character.
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += text[i];
        }
    }
    return line;
}

std::string TextOfHtml(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        // '&' is never the second byte of a two-byte character.
        if (html[i] == '&') {
            if (const auto reference = CharacterReferenceAt(html, i)) {
                text += reference->first;
                // Moving past the whole reference means its result is not read again: "&amp;lt;"
                // becomes "&lt;" and not "<".
                i += reference->second;
                continue;
            }
        }
        text += html[i++];
    }
    return text;
}

std::string MakeItemLabel(std::string_view name, std::string_view content) {
    std::string label = OneLineText(name);
    if (content.empty()) return label;
    const std::string caption = OneLineText(content);
    label += " (";
    label += CutCp932(caption, TREE_CAPTION_BYTES);
    // The length is measured after line breaks became single spaces, so CR LF counts as one byte.
    // When a two-byte character straddles the limit of 32, the cut leaves 31 bytes before the
    // dots.
    if (caption.size() > TREE_CAPTION_BYTES) label += "...";
    label += ")";
    return label;
}

std::string GetItemContent(const CKXAuthorDoc& doc, const ItemNode& node) {
    const int i = node.RecordIndex;
    switch (node.Kind) {
        case ITEM_COMMENT: return TextOfHtml(RecordField(doc, &CKXAuthorDoc::GetCommentRecord, i, &CommentRecord::Text));
        case ITEM_SENTENCE:
            return TextOfHtml(RecordField(doc, &CKXAuthorDoc::GetSentenceRecord, i, &SentenceRecord::Text));
        case ITEM_HINT: return TextOfHtml(RecordField(doc, &CKXAuthorDoc::GetHintRecord, i, &HintRecord::Text));
        case ITEM_ANSWER: {
            const int form = RecordField(doc, &CKXAuthorDoc::GetAnswerRecord, i, &AnswerRecord::AnswerKind);
            // A form outside the table gives empty content, and the label then shows the name
            // alone.
            return form >= 0 && form < ANSWER_KIND_COUNT ? ANSWER_FORM_NAMES[form] : std::string();
        }
        case ITEM_IMAGE:
            return FileNameOf(RecordField(doc, &CKXAuthorDoc::GetImageRecord, i, &ImageRecord::Path));
        case ITEM_ANIMATION:
            return FileNameOf(RecordField(doc, &CKXAuthorDoc::GetAnimationRecord, i, &AnimationRecord::Path));
        case ITEM_SOUND:
            return FileNameOf(RecordField(doc, &CKXAuthorDoc::GetSoundRecord, i, &SoundRecord::Path));
        case ITEM_LINK: return RecordField(doc, &CKXAuthorDoc::GetLinkRecord, i, &LinkRecord::Url).str();
        default: return {};
    }
}

int GetItemImage(const CKXAuthorDoc& doc, const ItemNode& node) {
    if (node.Kind == ITEM_IMAGE && doc.IsClickAnswerImage(node.RecordIndex)) return TREE_IMAGE_CLICK_ANSWER;
    return node.Kind;
}

std::vector<TreeEntry> ComputeTreeLayout(const CKXAuthorDoc& doc) {
    std::vector<TreeEntry> entries;
    entries.reserve(doc.m_items.size());
    TreeNumbering numbering;
    // parents[L]: the container that the next container of level L hangs under (-1: the top).
    std::vector<int> parents{-1};
    int lastContainer = -1;
    for (const ItemNode& node : doc.m_items) {
        TreeEntry entry;
        entry.kind = node.Kind;
        // Runs for named nodes too, so a Unit the author named still uses up its number and the
        // next one at that level gets 2. A named Question takes none, since only GenerateItemName
        // draws question numbers.
        numbering.Advance(node.Kind, node.Level);
        if (node.NamedByUser != 0) {
            entry.name = node.Name.str();
        } else {
            entry.name = GenerateItemName(node, numbering, doc.m_materialStrings[0], doc.m_materialStrings[1]);
            entry.nameGenerated = true;
        }
        // An empty name of the author's shows the kind's plain label, without a number.
        std::string shown = entry.name;
        // Only the label gets this substitute; entry.name stays empty and nameGenerated stays
        // false.
        if (shown.empty() && node.NamedByUser != 0) {
            shown = node.Kind == ITEM_UNIT       ? doc.m_materialStrings[0]
                    : node.Kind == ITEM_QUESTION ? doc.m_materialStrings[1]
                    : node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT ? std::string(ITEM_KIND_NAMES[node.Kind])
                                                                     : std::string();
        }
        entry.label = MakeItemLabel(shown, GetItemContent(doc, node));
        entry.image = GetItemImage(doc, node);

        const int index = static_cast<int>(entries.size());
        if (IsContainerKind(node.Kind)) {
            const auto level = static_cast<std::size_t>(node.Level < 0 ? 0 : node.Level);
            // A container deeper than any before it hangs under the last container.
            while (parents.size() <= level) parents.push_back(lastContainer);
            // The parent is -1 or the index of an earlier entry, so rows can be created in list
            // order. If a Unit of level 3 directly follows the Root at index 0, the loop above
            // fills the skipped levels with 0 and the Unit hangs under the Root.
            entry.parent = parents[level];
            if (parents.size() <= level + 1) parents.resize(level + 2, lastContainer);
            // Must come after the parent is read. The entry replaces the previous container of its
            // level as the parent for level + 1; slots for deeper levels keep their older
            // containers.
            parents[level + 1] = index;
            lastContainer = index;
        } else {
            entry.parent = lastContainer;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

SelectionFlags ComputeSelectionFlags(int kind, std::optional<int> prevSiblingKind,
                                     std::optional<int> nextSiblingKind) {
    const bool container = IsContainerKind(kind);
    SelectionFlags flags;
    // This and the next rule both stop a swap that would put a container ahead of a plain sibling.
    // In the flat list a plain item hangs under the last container before it, so after such a swap
    // it would land inside that container.
    flags.canMoveUp = prevSiblingKind.has_value() && !(container && !IsContainerKind(*prevSiblingKind));
    flags.canMoveDown = nextSiblingKind.has_value() && !(!container && IsContainerKind(*nextSiblingKind));
    flags.canRaiseLevel = kind == ITEM_UNIT;
    // An empty optional is unequal to any kind, so a first sibling cannot go down a level.
    flags.canLowerLevel = kind == ITEM_UNIT && prevSiblingKind == ITEM_UNIT;
    return flags;
}

int ContainerKindOf(int kind, std::optional<int> parentKind) {
    // The item's own kind is tested before its parent's: a Question inside a Unit gives 2, not 1.
    if (kind == ITEM_UNIT) return 1;
    if (kind == ITEM_QUESTION) return 2;
    if (parentKind == ITEM_UNIT) return 1;
    if (parentKind == ITEM_QUESTION) return 2;
    return 0;
}

bool ContainsNameIgnoringCase(const std::vector<std::string>& names, std::string_view text) {
    for (const std::string& name : names) {
        // The second byte of a two-byte CP932 character can equal an ASCII letter, so folding case
        // byte by byte could make two different characters match.
        if (EqualIgnoringCaseCp932(name, text)) return true;
    }
    return false;
}

}  // namespace kx
