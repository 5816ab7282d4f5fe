// The document's page writer: one page of the whole material (or, in the preview inside the
// program, of the current item's container), its head and foot, the walk over the items with
// their indentation, tag spans and view anchor, and the empty page.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/page_write_messages.h"
#include "pagegen/program_file.h"
#include "pagegen/program_folder.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr std::string_view VIEW_ANCHOR_NAME = "A_KXA_VIEW";
constexpr std::string_view LOAD_SCRIPT = "kxaLoad()";
constexpr std::string_view UNLOAD_SCRIPT = "kxaUnLoad()";
constexpr std::string_view EMPTY_PAGE_TITLE = "Dummy!!";
/// The preview inside the program shows at most this many items.
constexpr int PREVIEW_ITEM_LIMIT = 200;

int ValidBrowser(int browser) { return browser == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE; }

/// The folder of the page templates: the application's program folder, else the folder of the
/// running executable.
std::filesystem::path TemplateFolder(const CKXAuthorApp& app) {
    const std::string& folder = app.GetProgramFolder();
    return folder.empty() ? ProgramFolder() : NativePath(folder);
}

std::unique_ptr<CHtmlTemplateWriter> MakePageWriter(const CKXAuthorApp& app, std::string outputPath,
                                                    int browser) {
    auto writer = std::make_unique<CHtmlTemplateWriter>(
        std::move(outputPath), PAGE_TEMPLATES[browser], TemplateFolder(app));
    writer->SetBrowser(browser);
    return writer;
}

/// A page that could not be written: the unfinished page never replaces the last one, and the
/// author learns which file failed (page: its own path, not the name it is written under) and why.
void ReportPageFileError(DocumentHost& host, CHtmlTemplateWriter& writer, const PageFileError& error,
                         std::string_view page) {
    writer.AbandonPage();
    host.ShowMessage(PageFileErrorMessage(error.cause(), page, error.systemError()), MessageIcon::Exclamation);
}

/// Starts the names of a page's files afresh with the names of the files the save puts beside
/// the page itself: the page, its structure file and the program's support files. A media file
/// of the same name gets a name of its own; so does one whose name another material's page in
/// the folder uses for other bytes, unless the author agrees to replace that file: the pages
/// this program wrote into a local folder are read, and a batch names the pages it wrote before.
/// False, told to the author, when the names of the local folder cannot be read: no name there
/// is known to be free, so nothing is placed.
bool ReserveOutputNames(CKXAuthorDoc& doc, std::string_view outputPath, int browser) {
    // A preview places nothing: the names of a save in progress stay.
    if (doc.m_bOutPreview != 0 || doc.m_bOutNamesOnly != 0) return true;
    COutputFileNames& names = doc.m_outputNames;
    names.Clear();
    doc.m_agreedReplacements.clear();
    // An upload's page is written into a temporary folder of its own: the folder that counts is
    // the one on the server.
    const std::string pageName = CKXAuthorApp::GetFileName(outputPath, false);
    if (doc.m_bOutFtp == 0) {
        const std::string folder = CKXAuthorApp::GetFolderPart(outputPath);
        names.OtherPages().ReadFolder(folder, pageName);
        // An upload's folder was read before its save began.
        if (!names.OtherPages().FolderRead()) {
            names.Clear();
            doc.m_pApp->Host().ShowMessage(FolderNamesUnreadMessage(folder), MessageIcon::Exclamation);
            return false;
        }
    } else if (doc.m_uploadFolder) {
        names.OtherPages().UseFolder(doc.m_uploadFolder, pageName);
    }
    for (const WrittenPage& page : doc.m_earlierPages) names.OtherPages().Add(page);
    names.SetReplaceQuestion([&doc](const ContestedName& contested) { return doc.AskReplaceOtherPagesFile(contested); });
    names.Reserve(CKXAuthorApp::GetFileName(outputPath, false), outputPath);
    names.Reserve(CKXAuthorApp::GetFileName(CKXAuthorApp::ChangeExtension(outputPath, ".csv"), false), "");
    const CKXAuthorApp& app = *doc.m_pApp;
    auto support = [&](const std::string& name) { names.Reserve(name, ProgramFilePath(app, name)); };
    support(RUNTIME_ASP_PAGES[browser]);
    support(SOUND_ICON_FILE);
    for (const std::string* name : {&CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE, &SPACER_IMAGE}) support(*name);
    for (const std::string& name : SUPPORT_IMAGES) support(name);
    return true;
}

}  // namespace

void CKXAuthorDoc::RecreatePageWriter(int browser) {
    m_pPageWriter = MakePageWriter(*m_pApp, m_pApp->GetPreviewFilePath(), ValidBrowser(browser));
}

void CKXAuthorDoc::InstallItemWriters() {
    if (m_pfnWriteItem[ITEM_ROOT]) return;  // filled before
    const std::pair<int, WriteItemFn> writers[] = {
        {ITEM_ROOT, &CKXAuthorDoc::WriteRootItem},
        {ITEM_UNIT, &CKXAuthorDoc::WriteUnitItem},
        {ITEM_QUESTION, &CKXAuthorDoc::WriteQuestionItem},
        {ITEM_COMMENT, &CKXAuthorDoc::WriteCommentItem},
        {ITEM_SENTENCE, &CKXAuthorDoc::WriteSentenceItem},
        {ITEM_ANSWER, &CKXAuthorDoc::WriteAnswerItem},
        {ITEM_IMAGE, &CKXAuthorDoc::WriteImageItem},
        {ITEM_ANIMATION, &CKXAuthorDoc::WriteAnimationItem},
        {ITEM_HINT, &CKXAuthorDoc::WriteHintItem},
        {ITEM_LINE, &CKXAuthorDoc::WriteLineItem},
        {ITEM_HORIZON, &CKXAuthorDoc::WriteHorizonItem},
        {ITEM_SOUND, &CKXAuthorDoc::WriteSoundItem},
        {ITEM_HTML, &CKXAuthorDoc::WriteHtmlItem},
        {ITEM_LINK, &CKXAuthorDoc::WriteLinkItem},
        {ITEM_CONTROL, &CKXAuthorDoc::WriteControlItem},
        {ITEM_KXAFILE, &CKXAuthorDoc::WriteKxaFileItem},
    };
    for (const auto& [kind, writer] : writers) m_pfnWriteItem[kind] = writer;
}

int CKXAuthorDoc::WriteCurrentItemAnchor(CHtmlTemplateWriter* writer) {
    return writer->WriteViewAnchor(VIEW_ANCHOR_NAME) ? 0 : 1;
}

int CKXAuthorDoc::GetBlockquoteDepth(ItemPosition node) {
    switch (node->Kind) {
        case ITEM_UNIT: return node->Level;
        case ITEM_QUESTION: return node->Level - 1;
        default: break;
    }
    switch (GetContainerKind(node)) {
        case 1: return node->Level - 1;  // inside a Unit
        case 2: return node->Level - 2;  // inside a Question
        default: return 0;
    }
}

int CKXAuthorDoc::WriteMaterialPage(std::string_view outputPath, bool bUseDocumentWriter,
                                    bool bBrowser) {
    InstallItemWriters();
    m_bShowResults = 0;
    m_nOverwriteMode = 1;
    // The same material gives the same page, whatever was written before: the numbers of the
    // answers and hints and the digits that hide the answers' values start afresh with each
    // page, as in a program that just started (ids need to differ within a page only).
    m_nAnswerNumber = 0;
    s_nHintNumber = 0;
    std::srand(1);
    const bool altHeld = m_pApp->Host().IsAltDown();
    const bool inProgram = m_bOutPreview != 0 && !bBrowser;
    const int browser = ValidBrowser(m_pApp->m_nTargetBrowser);
    const std::string title = m_items.empty() ? std::string() : m_items.front().Name.str();

    RootRecord root;
    GetRootRecord(0, root);
    m_nPageQuestionCount = CountItemsOfKind(ITEM_QUESTION);
    const bool hasQuestions = m_nPageQuestionCount > 0;
    // The buttons do not depend on the walk; they are settled while the items are at hand.
    const bool abortButton = root.ScormEnabled == 1 && hasQuestions;
    const bool endButton = CountFlaggedAnswers() > 0 || (root.ShowRightWrong == 1 && hasQuestions);

    if (m_bScormOutput == 1) {
        m_structureInfo.Clear();
        m_structureInfo.SetPageFileName(CKXAuthorApp::GetFileName(outputPath, false));
        m_structureInfo.SetReserved("");
        m_structureInfo.SetTitle(title);
    }

    std::unique_ptr<CHtmlTemplateWriter> ownWriter;
    CHtmlTemplateWriter* writer;
    if (bUseDocumentWriter) {
        if (!m_pPageWriter) RecreatePageWriter(browser);
        writer = m_pPageWriter.get();
    } else {
        // A save into a local folder writes its page under a name of its own, which takes the
        // page's name last of all its files.
        // The page goes straight into that file: a temporary name of the writer's own inside it
        // would pass the longest name a folder holds for a long page name.
        const bool staged = m_pStagedOutput != nullptr && m_bOutFtp == 0 && m_pStagedOutput->Holds(outputPath);
        ownWriter = MakePageWriter(*m_pApp, staged ? m_pStagedOutput->PathFor(outputPath) : std::string(outputPath),
                                   browser);
        if (staged) ownWriter->SetSink(std::make_unique<FilePageSink>(ownWriter->GetOutputPath(), true));
        writer = ownWriter.get();
    }

    writer->SetPreviewPictures(inProgram);

    // The files the page shows are placed beside this page.
    m_strOutputPath = outputPath;
    if (!ReserveOutputNames(*this, outputPath, browser)) return 1;
    // The background image: queued for upload, copied beside the page, or left in place.
    const std::string imageFile = root.BackgroundImage.str();
    std::string image = imageFile;
    if (!imageFile.empty() && root.BackgroundImageEnabled == 1 && !PlaceOutputFile(imageFile, image)) {
        return 1;  // told to the author; the page is not written without it
    }

    PageHeadInfo head;
    head.Title = title;
    if (m_bOutPreview == 0 || bBrowser) {
        head.Scripted = 1;
        head.LoadScript = LOAD_SCRIPT;
        if (m_bOutPreview != 0 && altHeld) {
            head.LoadScript += ";location='#" + std::string(VIEW_ANCHOR_NAME) + "'";
        }
        head.UnloadScript = UNLOAD_SCRIPT;
    }
    std::uint32_t color = root.BackgroundColorEnabled == 1 ? root.BackgroundColor
                                                           : m_pApp->Host().GetSystemWindowColor();
    if (root.BackgroundImageEnabled == 1) head.BackgroundImage = image;
    head.TransitionTime = root.PageEffectEnabled == 1 ? root.PageEffectSeconds : -1;
    head.TransitionKind = root.PageEffectPattern;
    const bool hideForm = m_bOutP2P != 0 && m_bOutFtp == 0 && m_bOutPreview == 0;
    if (hideForm) {
        color = 0xFFFFFF;
        head.BackgroundImage.clear();
    }
    if (m_pApp->m_bWebSafeColors != 0) color = ToWebSafeColor(color);
    head.BackgroundColor = static_cast<std::int32_t>(color);

    try {
        writer->BeginPage(head, hideForm, RUNTIME_ASP_PAGES[browser]);

        m_nAnswerValueCount = 0;
        m_nSoundCount = 0;
        ItemPosition start = ItemPosition::Begin(m_items);
        const int currentKind = m_posCurrentItem.IsNode() ? m_posCurrentItem->Kind : ITEM_ROOT;
        if (inProgram) {
            ItemPosition owner;
            FindOwnerContainer(m_posCurrentItem, owner);
            if (owner.IsNode()) start = owner;
        }

        int visited = 0;
        int openQuotes = 0;
        for (ItemPosition pos = start; pos.IsNode(); pos = pos.Next()) {
            if (inProgram) {
                if (pos != start && pos->Level <= start->Level) break;
                if (pos == m_posCurrentItem && m_pApp->m_bMatchTree != 0) {
                    (void)WriteCurrentItemAnchor(writer);
                }
                if (++visited > PREVIEW_ITEM_LIMIT) break;
            }
            if (bBrowser && altHeld && pos == m_posCurrentItem) (void)WriteCurrentItemAnchor(writer);

            const int kind = pos->Kind;
            const WriteItemFn write =
                kind >= 0 && kind < ITEM_KIND_COUNT ? m_pfnWriteItem[kind] : nullptr;
            if (!write) continue;

            const bool resetsIndent =
                kind == ITEM_UNIT || (inProgram && kind == ITEM_QUESTION &&
                                      currentKind != ITEM_ROOT && currentKind != ITEM_UNIT);
            if (resetsIndent) {
                if (openQuotes > 0) writer->EndBlockquotes(openQuotes);
                openQuotes = 0;
                const int depth = GetBlockquoteDepth(pos);
                if (depth > 0) {
                    writer->WriteTextLines(depth, "<blockquote>");
                    openQuotes = depth;
                }
            }
            if (inProgram) writer->BeginTagSpan(GetItemIndex(pos));
            m_nFirstHiddenValue = -1;
            if ((this->*write)(writer, pos) != 0) {
                writer->AbandonPage();  // the unfinished page never replaces the last one
                return 1;
            }
            if (inProgram) writer->EndTagSpan();
        }
        if (openQuotes >= 1) writer->EndBlockquotes(openQuotes);

        const std::string& sendCaption = m_materialStrings[hasQuestions ? 2 : 5];
        const bool autoCompleteOff = m_bOutP2P != 0 && root.DisableAutoComplete == 1;
        writer->EndPage(sendCaption, m_materialStrings[3], m_materialStrings[4], true, abortButton,
                        endButton, m_bShowResults != 0, m_bOutP2P != 0, autoCompleteOff);
    } catch (const PageFileError& e) {
        ReportPageFileError(m_pApp->Host(), *writer, e, outputPath);
        return 1;
    }
    return 0;
}

int CKXAuthorDoc::WriteEmptyPage(std::string_view /*path*/) {
    if (!m_pPageWriter) RecreatePageWriter(m_pApp->m_nTargetBrowser);
    PageHeadInfo head;
    head.Title = EMPTY_PAGE_TITLE;
    head.BackgroundColor = static_cast<std::int32_t>(m_pApp->Host().GetSystemWindowColor());
    try {
        m_pPageWriter->BeginPage(head, false, "");
        m_pPageWriter->EndPage("", "", "", true, true, false, false, false, false);
    } catch (const PageFileError& e) {
        ReportPageFileError(m_pApp->Host(), *m_pPageWriter, e, m_pPageWriter->GetOutputPath());
        return 1;
    }
    return 0;
}

}  // namespace kx
