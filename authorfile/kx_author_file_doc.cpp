// The library's document: its defaults, the reading of page files and the choice of output.
#include "kx_author_file_doc.h"

#include <deque>

#include "file_version_classes.h"
#include "kx_author_file_app.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/page_write_messages.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// The root settings that the output options stand in for during one output: show right or
/// wrong, all choices as check boxes, click areas as rectangles and, in a preview, no saving of
/// answer details. The record is as it was afterwards.
class OutputSettingsScope {
public:
    // saved_ copies the record in the initialiser list, before the body overwrites any setting.
    OutputSettingsScope(RootRecord& root, const CKXAuthorFileApp& app)
        : root_(root), saved_(root) {
        root.ShowRightWrong = app.m_bShowRightWrong;
        root.AllCheckBoxes = app.m_bChoicesAsCheckBoxes;
        root.ClickAreaRectangles = app.m_bClickAreasAsRectangles;
        // Outside a preview the record's own setting stays in force.
        if (app.m_bPreview != 0) root.SaveAnswerDetails = 0;
    }
    // Puts back just the four replaced fields, so other changes made to the record during the
    // output survive. As a destructor it also runs when a writer throws.
    ~OutputSettingsScope() {
        root_.ShowRightWrong = saved_.ShowRightWrong;
        root_.AllCheckBoxes = saved_.AllCheckBoxes;
        root_.ClickAreaRectangles = saved_.ClickAreaRectangles;
        root_.SaveAnswerDetails = saved_.SaveAnswerDetails;
    }
    OutputSettingsScope(const OutputSettingsScope&) = delete;
    OutputSettingsScope& operator=(const OutputSettingsScope&) = delete;

private:
    RootRecord& root_;
    const RootRecord saved_;
};

}  // namespace

CKXAuthorFileDoc::CKXAuthorFileDoc(CKXAuthorFileApp& fileApp,
                                   const KxaFileVersionClass& versionClass)
    : CKXAuthorDoc(fileApp.AppState()), m_fileApp(fileApp), m_versionClass(versionClass) {
    // Every output names its files by their bare names; nothing is previewed or uploaded.
    m_bOutNamesOnly = 1;
    m_bExactMatchKeys = versionClass.exactMatchKeys ? 1 : 0;
    InstallItemWriters();
}

// Does not touch m_bUseStoredPoints, which ReadDocument sets anew with each first file.
void CKXAuthorFileDoc::InitDefaults() {
    m_nSelectIndex = 0;
    m_nDbPageNumber = 0;
    m_materialStrings = DefaultMaterialStrings();
    m_nNextRecordIndex.fill(0);
    ClearRecords();
    ClearItemList();
}

bool CKXAuthorFileDoc::LoadBody(Archive& ar, const KxaFileVersionClass& fileVersion, bool bFirst,
                                std::uint32_t nValue) {
    try {
        return ReadDocument(ar, fileVersion, bFirst, nValue);
    } catch (const ArchiveError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CKXAuthorFileDoc::ReadDocument(Archive& ar, const KxaFileVersionClass& fileVersion,
                                    bool bFirst, std::uint32_t nValue) {
    // The first file alone decides this. With values 0 and then 6 it stays 1, although the second
    // file's questions all get 6 points.
    if (bFirst) m_bUseStoredPoints = nValue == 0 ? 1 : 0;
    std::deque<QuestionRecord>& questions = m_records.Of<QuestionRecord>();
    // Marks where this file's questions begin, so its points value leaves earlier ones alone: a
    // first file with 10 points and a second with two questions and the value 6 give 10, 6, 6.
    const std::size_t questionsBefore = questions.size();
    // A record that cannot be appended ends the read with an exception: the body is never
    // read on out of step.
    fileVersion.readBody(*this, ar, !bFirst);

    bool withoutPoints = false;
    for (std::size_t i = questionsBefore; i < questions.size(); ++i) {
        if (nValue != 0) {
            questions[i].Score = static_cast<std::int32_t>(nValue);
        } else if (questions[i].Score == 0) {
            withoutPoints = true;
        }
    }
    // The root is the first file's, so a merged file's own AutoScore has no say. The check runs
    // after the body has been read, and returning false does not take the new items out again.
    if (withoutPoints && FirstRoot().AutoScore != 1) {
        m_fileApp.m_strLastError = KXA_ERROR_POINT_ZERO;
        return false;
    }
    return true;
}

// Needs at least one root record, since front() on an empty container is undefined. WriteHtml
// checks this before any output starts.
const RootRecord& CKXAuthorFileDoc::FirstRoot() const {
    return m_records.Of<RootRecord>().front();
}

bool CKXAuthorFileDoc::WriteHtml(std::string_view outName, std::string_view documentPath) {
    // Without the material's settings there is nothing to write from.
    if (m_items.empty() || m_records.Of<RootRecord>().empty()) return false;
    // Built before the name is checked because the refusal message shows it too.
    const std::string outputPath = CKXAuthorApp::GetFolderPart(documentPath) + std::string(outName);
    // A name given for an output is one inside the folder of the first file.
    if (!IsPlainFileNameText(outName)) {
        m_fileApp.Host().ShowMessage(
            PageFileErrorMessage(PageFileError::Cause::CreateFailed, outputPath),
            MessageIcon::Exclamation);
        return false;
    }
    return WriteOutput(outputPath) == 0;
}

// The allocation changes the question records themselves and outlasts the output, unlike the
// settings replaced in DispatchOutput. With a total of 30, stored points of 0, 10, 0 become 10
// each; after a load with the value 5 they stay 5.
int CKXAuthorFileDoc::WriteOutput(const std::string& outputPath) {
    if (m_bUseStoredPoints == 1 && FirstRoot().AutoScore == 1) AllocateScoresEvenly();
    return DispatchOutput(outputPath);
}

int CKXAuthorFileDoc::DispatchOutput(const std::string& outputPath) {
    m_strOutputPath = outputPath;
    // Lives until the function returns, so whichever writer runs below sees the replaced settings.
    OutputSettingsScope settings(m_records.Of<RootRecord>().front(), m_fileApp);
    if (m_fileApp.m_bForDb == 0) return WriteMaterialPage(outputPath);
    // A header output sets both flags, so this test has to come before the DB page is taken as the
    // remaining case.
    if (m_fileApp.m_bHeaderOnly == 1) return WriteDbHeaderPage(outputPath);
    m_nDbPageNumber = m_fileApp.m_nDbPageNumber;
    return WriteDbPage(outputPath);
}

// One loaded document can be written several times, so each page has to start from fresh counters.
// Callers run this before they set anything of their own for the page.
void CKXAuthorFileDoc::BeginOutput() {
    m_pApp->m_nTargetBrowser = m_fileApp.OutputBrowser();
    m_nPageQuestionCount = CountItemsOfKind(ITEM_QUESTION);
    m_bShowResults = 0;
    m_nAnswerValueCount = 0;
    m_nSoundCount = 0;
    m_nFirstHiddenValue = -1;
    m_nQuestionPoints = 0;
    // WriteDbPage sets this again after the call. Left over from DB page 3, it would hide all
    // values of a later complete page at position 2 instead of at 1, 2, 3.
    m_fixedValuePosition.reset();
}

std::unique_ptr<CHtmlTemplateWriter> CKXAuthorFileDoc::MakeWriter(const std::string& outputPath) const {
    const int browser = m_fileApp.OutputBrowser();
    auto writer = std::make_unique<CHtmlTemplateWriter>(outputPath, PAGE_TEMPLATES[browser],
                                                        NativePath(m_fileApp.GetProgramFolder()));
    writer->SetBrowser(browser);
    return writer;
}

void CKXAuthorFileDoc::ReportFileError(CHtmlTemplateWriter& writer, PageFileError::Cause cause) {
    writer.AbandonPage();
    m_fileApp.Host().ShowMessage(PageFileErrorMessage(cause, writer.GetOutputPath()),
                                 MessageIcon::Exclamation);
}

PageHeadInfo CKXAuthorFileDoc::MaterialPageHead() const {
    const RootRecord& root = FirstRoot();
    PageHeadInfo head;
    // The first item is the material's root entry, and its name serves as the page title. The list
    // must not be empty here.
    head.Title = m_items.front().Name.str();
    head.LoadScript = "kxaLoad()";
    head.UnloadScript = "kxaUnLoad()";
    head.Scripted = 1;
    // Any value other than 1 counts as off, and the host's window colour is used instead.
    const std::uint32_t color = root.BackgroundColorEnabled == 1
                                    ? root.BackgroundColor
                                    : m_pApp->Host().GetSystemWindowColor();
    head.BackgroundColor = static_cast<std::int32_t>(color);
    if (root.BackgroundImageEnabled == 1) {
        head.BackgroundImage = CKXAuthorApp::GetFileName(root.BackgroundImage.str(), false);
    }
    // A time of -1 stands for no transition, so the kind set below can be filled in regardless.
    head.TransitionTime = root.PageEffectEnabled == 1 ? root.PageEffectSeconds : -1;
    head.TransitionKind = root.PageEffectPattern;
    return head;
}

int CKXAuthorFileDoc::WriteOutputFile(const std::string& outputPath,
                                      const std::function<int(CHtmlTemplateWriter&)>& write) {
    // Created outside the try because the handler still needs the writer to abandon the page and
    // name its path.
    const std::unique_ptr<CHtmlTemplateWriter> writer = MakeWriter(outputPath);
    try {
        writer->CreateOutputFile();
        // A non-zero result drops the file without a message; a PageFileError from creating,
        // filling or closing it is reported below. Both end in 1.
        if (write(*writer) != 0) {
            writer->AbandonPage();
            return 1;
        }
        writer->CloseOutputFile();
    } catch (const PageFileError& e) {
        ReportFileError(*writer, e.cause());
        return 1;
    }
    return 0;
}

}  // namespace kx
