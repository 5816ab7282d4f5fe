// The checks that compare items with each other or count over the whole material: names of
// sibling indents and questions, media files of one name in different folders, hyperlink
// answers writing one answer file, and the number of correct marks.
#include <string>
#include <utility>
#include <vector>

#include "checks/check_texts.h"
#include "checks/report_line.h"
#include "document/kx_author_doc.h"
#include "pagegen/page_text.h"

namespace kx {
namespace {

/// A file of the material and the item it belongs to (one item may give two).
struct ItemFile {
    std::string path;
    ItemNode node;
};

/// Equal without regard to the case of single-byte letters (two-byte characters compared as
/// they are).
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperCaseAscii(a) == UpperCaseAscii(b);
}

/// A "+" line about node: its kind's name, its position in the tree, the number of items, then
/// message and, for the file variants, the file.
void AddFoundItemLine(CKXAuthorDoc& doc, const ItemNode& node, const std::string& format,
                      std::string_view message, std::string_view file = {}) {
    const std::string_view kindName = node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT
                                          ? std::string_view(ITEM_KIND_NAMES[node.Kind])
                                          : std::string_view();
    const std::string number = std::to_string(doc.FindItemIndex(node.Kind, node.RecordIndex) + 1);
    const std::string count = std::to_string(doc.m_items.size());
    AddReportLine(doc.m_pApp->m_errorReport, node.Kind, node.RecordIndex,
                  FormatReportText(format, {kindName, number, count, message, file}));
}

}  // namespace

void CKXAuthorDoc::CheckDuplicateNames() {
    for (ItemPosition parent = ItemPosition::Begin(m_items); parent.IsNode();
         parent = parent.Next()) {
        ItemNodeList children;
        if (CollectChildContainers(parent, children) < 2) continue;
        const std::vector<ItemNode> siblings(children.begin(), children.end());
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            const std::string_view name = TrimTrailingSpace(siblings[i].Name);
            if (name.empty()) continue;
            for (std::size_t j = i + 1; j < siblings.size(); ++j) {
                const std::string_view other = TrimTrailingSpace(siblings[j].Name);
                if (other.empty() || other != name || siblings[j].Kind != siblings[i].Kind) {
                    continue;
                }
                AddFoundItemLine(*this, siblings[j], CHECK_LINE_FOUND_ITEM,
                                 MSG_CHECK_DUPLICATE_NAME);
                break;
            }
        }
    }
}

void CKXAuthorDoc::CheckSameFileNames() {
    // Files that go out with the page: those marked as present on the learner's computer stay.
    std::vector<ItemFile> files;
    for (const ItemNode& node : m_items) {
        switch (node.Kind) {
            case ITEM_ROOT: {
                RootRecord root;
                GetRootRecord(node.RecordIndex, root);
                if (root.BackgroundImageEnabled == 1) {
                    files.push_back({root.BackgroundImage.str(), node});
                }
                break;
            }
            case ITEM_IMAGE: {
                ImageRecord image;
                GetImageRecord(node.RecordIndex, image);
                if (image.FileIsLocal == 0) files.push_back({image.Path.str(), node});
                break;
            }
            case ITEM_ANIMATION: {
                AnimationRecord movie;
                GetAnimationRecord(node.RecordIndex, movie);
                if (movie.FileIsLocal == 0) files.push_back({movie.Path.str(), node});
                break;
            }
            case ITEM_SOUND: {
                SoundRecord sound;
                GetSoundRecord(node.RecordIndex, sound);
                if (sound.FileIsLocal == 0) {
                    files.push_back({sound.Path.str(), node});
                    if (sound.Display == SOUND_DISPLAY_IMAGE) {
                        files.push_back({sound.ImagePath.str(), node});
                    }
                }
                break;
            }
            default:
                break;
        }
    }

    // Each later file of the same name from another folder is reported once per earlier one.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = CKXAuthorApp::GetFileName(files[i].path, false);
        const std::string folder = CKXAuthorApp::GetFolderPart(files[i].path);
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const std::string otherName = CKXAuthorApp::GetFileName(files[j].path, false);
            if (!EqualIgnoringCase(otherName, name)) continue;
            if (EqualIgnoringCase(CKXAuthorApp::GetFolderPart(files[j].path), folder)) continue;
            AddFoundItemLine(*this, files[j].node, CHECK_LINE_FOUND_FILE, MSG_CHECK_SAME_FILE_NAME,
                             otherName);
        }
    }
}

void CKXAuthorDoc::CheckLinkAnswerFiles() {
    std::vector<ItemFile> files;
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_ANSWER) continue;
        AnswerRecord answer;
        GetAnswerRecord(node.RecordIndex, answer);
        if (answer.AnswerKind == ANSWER_HYPERLINK) {
            files.push_back({answer.LinkOutputFile.str(), node});
        }
    }
    // The stored texts are compared whole; two empty output files count as the same.
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (!EqualIgnoringCase(files[i].path, files[j].path)) continue;
            AddFoundItemLine(*this, files[j].node, CHECK_LINE_FOUND_ANSWER_FILE,
                             MSG_CHECK_SAME_ANSWER_FILE, files[j].path);
        }
    }
}

void CKXAuthorDoc::CheckCorrectAnswerCount() {
    constexpr int kCorrectMarkLimit = 900;
    if (CountMarkedCandidates() <= kCorrectMarkLimit) return;
    AddReportLine(m_pApp->m_errorReport, ITEM_ROOT, 0,
                  FormatReportText(CHECK_LINE_TOO_MANY_CORRECT,
                                   {ITEM_KIND_NAMES[ITEM_ROOT], std::to_string(m_items.size()),
                                    std::to_string(kCorrectMarkLimit)}));
}

}  // namespace kx
