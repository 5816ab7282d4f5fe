// What the teaching-material tree shows for the document's item list, computed without any
// window: the automatic names and their numbers, the labels with their content captions, the
// icons, the parent of every item, and the rules that follow from an item's place among its
// siblings. The tree view builds its control from these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/item_node.h"

namespace kx {

class CKXAuthorDoc;

/// The image of an Image item whose record is the picture of a click answer; images 0-15 are
/// the kinds' own.
inline constexpr int TREE_IMAGE_CLICK_ANSWER = 16;
/// Bytes of an item's content that its label shows before "...".
inline constexpr std::size_t TREE_CAPTION_BYTES = 32;

/// The counters of the automatic names while the list is walked in display order: the
/// hierarchical unit numbers and, per level, the questions named so far since the last node of
/// a smaller level.
class TreeNumbering {
public:
    /// Moves the counters on for the next node of the list (its kind and level).
    void Advance(int kind, int level);
    /// The number of the unit just advanced at level: the unit counters of levels 1 .. level
    /// joined by "-" ("2-1").
    [[nodiscard]] std::string UnitNumber(int level) const;
    /// Takes the next question number of level (1, 2, ...).
    int TakeQuestionNumber(int level);

private:
    std::vector<int> units_{0};
    std::vector<int> questions_;
};

/// The name of a node that the author did not name: for a Unit the unit label and its number,
/// for a Question the question label and its number (at level 2 or deeper with the unit path
/// and "-" between), for any other kind its kind name. Advance numbering for the node first;
/// a Question takes its number here. The labels are the material's strings 0 and 1.
[[nodiscard]] std::string GenerateItemName(const ItemNode& node, TreeNumbering& numbering,
                                           const std::string& unitLabel,
                                           const std::string& questionLabel);

/// text (CP932) on one line, as a tree row shows it: each line break (CR LF, CR or LF) becomes
/// one space.
[[nodiscard]] std::string OneLineText(std::string_view text);

/// The label of a node from its name and the content of its record: the name alone when the
/// content is empty, else name " (" content ")" with the content cut to TREE_CAPTION_BYTES
/// bytes (on a character boundary) and "..." when it was longer. A label is one line: the
/// line breaks of the name and the content show as spaces.
[[nodiscard]] std::string MakeItemLabel(std::string_view name, std::string_view content);

/// The text a page shows for html (CP932) as far as a one-line caption needs it: the character
/// references ("&nbsp;", "&quot;", "&amp;", "&lt;", "&gt;", "&apos;" and the numbered ones of
/// ASCII characters) become their characters; anything else, tags included, stays as it is.
[[nodiscard]] std::string TextOfHtml(std::string_view html);

/// The content a label shows for a node: the text of a Comment, Sentence or Hint as its page
/// reads it (TextOfHtml), the answer form's name of an Answer, the file name of an Image, Animation or Sound, the address of a
/// Link; empty for the other kinds.
[[nodiscard]] std::string GetItemContent(const CKXAuthorDoc& doc, const ItemNode& node);

/// The image of a node in the tree's image list: its kind, or TREE_IMAGE_CLICK_ANSWER.
[[nodiscard]] int GetItemImage(const CKXAuthorDoc& doc, const ItemNode& node);

/// One node of the item list as the tree shows it.
struct TreeEntry {
    int kind = 0;
    /// Index of the parent node in the list; -1 for the top of the tree.
    int parent = -1;
    /// The node's name: the author's, or the generated one (then nameGenerated). An author's
    /// empty name (the cloze wizard's questions after the first take no name, and no number, on
    /// the page) shows in the label as the kind's plain label ("問題"), without a number.
    std::string name;
    bool nameGenerated = false;
    std::string label;
    int image = 0;
};

/// The whole tree of the document's item list, one entry per node in list order. A container
/// (Root, Unit, Question) of level L hangs under the last container of level L - 1 before it
/// (the top of the tree for level 0); any other node under the last container before it.
[[nodiscard]] std::vector<TreeEntry> ComputeTreeLayout(const CKXAuthorDoc& doc);

/// What the move and level commands may do with the selected item, from its place among its
/// siblings.
struct SelectionFlags {
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canRaiseLevel = false;
    bool canLowerLevel = false;
};

/// The flags of an item of kind with the kinds of its previous and next sibling (none when it
/// has none): an item moves up past a previous sibling unless it is a container and that one a
/// plain item, down past a next sibling unless it is a plain item and that one a container;
/// only a Unit changes level, and it goes down only into a Unit before it.
[[nodiscard]] SelectionFlags ComputeSelectionFlags(int kind, std::optional<int> prevSiblingKind,
                                                   std::optional<int> nextSiblingKind);

/// 1 for a Unit, 2 for a Question; for any other kind 1 or 2 when its parent is a Unit or a
/// Question, else 0.
[[nodiscard]] int ContainerKindOf(int kind, std::optional<int> parentKind);

/// True when one of names equals text with ASCII letters compared without regard to case
/// (two-byte characters compared byte for byte).
[[nodiscard]] bool ContainsNameIgnoringCase(const std::vector<std::string>& names,
                                            std::string_view text);

}  // namespace kx
