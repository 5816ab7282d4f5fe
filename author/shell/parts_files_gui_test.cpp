// The parts-file commands in the running program: a subtree exported from one material through
// the File menu's command and imported into another, the dialogs opening where the last file of
// their kind was chosen, the commands in the tree's context menus, and a parts file dropped on
// the main window (the tree or the preview) pasted at the selected item. The file choice is
// scripted (a native file dialog cannot be answered at a virtual display). Each case runs the
// program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/menu.h>


#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_image_form.h"
#include "path/path_codec.h"
#include "publish/parts_files.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/ui_resources.h"
#include "shell/under_view.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// The file dialogs answered from a queue of paths, keeping what each was asked with.
class ScriptedPartsDialogs : public PartsFileDialogs {
public:
    std::optional<std::string> ChooseOpenFile(const OutputFileRequest& request) override { return Next(request); }
    std::optional<std::string> ChooseSaveFile(const OutputFileRequest& request) override { return Next(request); }
    std::deque<std::string> answers;
    std::vector<OutputFileRequest> requests;

private:
    std::optional<std::string> Next(const OutputFileRequest& request) {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::string path = answers.front();
        answers.pop_front();
        return path;
    }
};

/// Root; unit "A" holding a question with an explanation and an answer; unit "B".
const std::vector<NodeSpec> kSource = {
    {ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""}, {ITEM_ANSWER, 3, ""}, {ITEM_UNIT, 1, "B"},
};
/// Root; unit "Z".
const std::vector<NodeSpec> kTarget = {{ITEM_UNIT, 1, "Z"}};

std::vector<std::string> Names(const CKXAuthorDoc& doc) {
    std::vector<std::string> names;
    for (const ItemNode& node : doc.m_items) names.emplace_back(std::string_view(node.Name));
    return names;
}

struct Window {
    ObservedApp& app;
    CMainFrame& frame;
    CLeftView& tree;
    CKXAuthorDoc& doc;
    explicit Window(ObservedApp& a)
        : app(a), frame(*a.GetMainFrame()), tree(*frame.GetLeftView()), doc(*a.GetDocument()) {}
    void Select(int index) {
        tree.ExpandAll();
        tree.SelectItem(tree.TreeItemFromIndex(index));
    }
    [[nodiscard]] bool Enabled(int id) { return testing::IsCommandEnabled(frame, id); }
    void Command(int id) { testing::RunCommand(frame, id); }
    /// Drops files on the middle of the tree pane.
    void DropOnTree(const std::vector<fs::path>& files) { DropOn(tree, files); }
    /// Drops files on the middle of pane, a window of the main window.
    void DropOn(wxWindow& pane, const std::vector<fs::path>& files) {
        auto* names = new wxString[files.size()];  // the event deletes the array
        for (std::size_t i = 0; i < files.size(); ++i) names[i] = ToWx(PathText(files[i]));
        const wxRect rect = pane.GetScreenRect();
        const wxPoint at = frame.ScreenToClient(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
        drop.m_pos = at;
        drop.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(drop);
    }
};

struct Materials {
    fs::path source, target, parts;
    explicit Materials(ProgramRun& run) {
        testing::MakeProgramFolder(run.program);
        source = run.documents / "source.kxa";
        target = run.documents / "target.kxa";
        parts = run.root.Sub("parts") / "unitA.kxb";
        testing::WriteDocumentWithNodes(source, kSource);
        testing::WriteDocumentWithNodes(target, kTarget);
    }
};

TEST(PartsFilesGui, ExportedSubtreeIsImportedIntoAnotherMaterialThroughTheMenus) {
    ProgramRun run;
    Materials m(run);
    MessageRecorder messages;
    ScriptedPartsDialogs dialogs;
    dialogs.answers = {PathText(m.parts), PathText(m.parts)};

    bool exportEnabled = false, importEnabled = false, written = false, pasted = false, modified = false;
    bool modifiedBefore = true, modifiedByExport = true;
    std::vector<std::string> before, after;
    const int status = run.Start({m.source.string()}, [&](ObservedApp& app) {
        Window w(app);
        app.SetPartsFileDialogs(&dialogs);
        w.Select(1);  // unit A with its question, explanation and answer
        exportEnabled = w.Enabled(ID_FILE_PARTS_EXPORT);
        modifiedBefore = w.doc.IsModified();
        w.Command(ID_FILE_PARTS_EXPORT);
        written = WaitUntil([&] { return fs::exists(m.parts); });
        modifiedByExport = w.doc.IsModified();

        w.doc.SetModifiedFlag(false);  // no question before the other material opens
        ASSERT_TRUE(app.OpenDocumentFile(PathText(m.target)));
        Window t(app);
        t.Select(1);  // unit Z
        before = Names(t.doc);
        importEnabled = t.Enabled(ID_FILE_PARTS_IMPORT);
        t.Command(ID_FILE_PARTS_IMPORT);
        pasted = WaitUntil([&] { return t.doc.m_items.size() == before.size() + 4; });
        after = Names(t.doc);
        modified = t.doc.IsModified();

        // The next export opens where the last parts file was written.
        t.Command(ID_FILE_PARTS_EXPORT);
        app.SetPartsFileDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty()) << ToUtf8(messages.messages.front());
    EXPECT_TRUE(exportEnabled);
    EXPECT_EQ(modifiedByExport, modifiedBefore);  // the export leaves the material as it was
    EXPECT_TRUE(importEnabled);
    EXPECT_TRUE(written);
    EXPECT_TRUE(pasted);
    EXPECT_TRUE(modified);
    EXPECT_NE(std::find(after.begin(), after.end(), "A"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "Z"), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), "B"), after.end());  // only the selected subtree

    ASSERT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(dialogs.requests[0].fileName, Cp932Literal(u8"sourceのA.kxb"));
    EXPECT_EQ(dialogs.requests[0].title, Cp932Literal(u8"部品ファイルの書き出し"));
    EXPECT_EQ(dialogs.requests[1].title, Cp932Literal(u8"部品ファイルの取り込み"));
    EXPECT_NE(dialogs.requests[1].initialFolder, dialogs.requests[2].initialFolder);
    EXPECT_EQ(dialogs.requests[2].initialFolder, PathText(m.parts.parent_path()) + "/");
}

TEST(PartsFilesGui, ContextMenusOfTheTreeOfferExportAndImport) {
    ProgramRun run;
    MessageRecorder messages;
    testing::MakeProgramFolder(run.program);
    std::vector<std::string> missing;
    const int status = run.Start({}, [&](ObservedApp&) {
        for (const char* name : {"TREE_ROOT", "TREE_UNIT", "TREE_QUESTION", "TREE_ITEM"}) {
            std::unique_ptr<wxMenu> menu(LoadContextMenu(name));
            if (!menu || menu->FindItem(ID_FILE_PARTS_EXPORT) == nullptr ||
                menu->FindItem(ID_FILE_PARTS_IMPORT) == nullptr) {
                missing.emplace_back(name);
            }
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(PartsFilesGui, PartsFileDroppedOnTheMainWindowIsPastedAtTheSelection) {
    ProgramRun run;
    Materials m(run);
    MessageRecorder messages;
    ScriptedPartsDialogs dialogs;
    dialogs.answers = {PathText(m.parts)};
    const fs::path other = run.documents / "notes.txt";
    std::ofstream(other) << "text";

    bool pasted = false, otherIgnored = false, pastedFromPreview = false;
    std::size_t importRequests = 0;
    std::string importFolderAfter;
    const int status = run.Start({m.source.string()}, [&](ObservedApp& app) {
        Window w(app);
        app.SetPartsFileDialogs(&dialogs);
        w.Select(1);
        w.Command(ID_FILE_PARTS_EXPORT);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(m.parts); }));

        w.doc.SetModifiedFlag(false);  // no question before the other material opens
        ASSERT_TRUE(app.OpenDocumentFile(PathText(m.target)));
        Window t(app);
        t.Select(1);
        const std::size_t count = t.doc.m_items.size();
        t.DropOnTree({other});
        otherIgnored = t.doc.m_items.size() == count;
        t.DropOnTree({m.parts});
        pasted = WaitUntil([&] { return t.doc.m_items.size() == count + 4; });
        // The preview pane is the main window too: the parts go to the tree's selection.
        t.Select(1);
        t.DropOn(*t.frame.GetUnderView(), {other, m.parts});
        pastedFromPreview = WaitUntil([&] { return t.doc.m_items.size() == count + 8; });
        importRequests = dialogs.requests.size() - 1;
        importFolderAfter = app.GetPartsFileCommands().ImportFolder();
        app.SetPartsFileDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty()) << ToUtf8(messages.messages.front());
    EXPECT_TRUE(otherIgnored);
    EXPECT_TRUE(pasted);
    EXPECT_TRUE(pastedFromPreview);
    EXPECT_EQ(importRequests, 0u);       // no file dialog for a drop
    EXPECT_TRUE(importFolderAfter.empty());  // and the import folder is left as it was
}

TEST(PartsFilesGui, TemplateCommandOpensTheTemplateAsAnUntitledMaterial) {
    ProgramRun run;
    Materials m(run);
    testing::ScopedEnv dataHome("XDG_DATA_HOME", run.root.Sub("data").string());
    MessageRecorder messages;
    ScriptedPartsDialogs dialogs;

    bool enabled = false;
    std::vector<std::string> names;
    std::string path, expectedPath, title;
    std::vector<std::string> leftInTemplates;
    const int status = run.Start({}, [&](ObservedApp& app) {
        Window w(app);
        CKXAuthorApp& state = *app.GetAppState();
        std::string templates;
        state.GetKxaTemplateFolder(templates);
        const fs::path templatePath = NativePath(templates + "quiz.kxa");
        fs::copy_file(m.source, templatePath);
        dialogs.answers = {PathText(templatePath)};
        app.SetPartsFileDialogs(&dialogs);
        state.MakeUntitledDocumentPath(expectedPath);

        enabled = w.Enabled(ID_FILE_OPEN_TEMPLATE);
        w.Command(ID_FILE_OPEN_TEMPLATE);
        names = Names(w.doc);
        path = w.doc.GetPathName();
        title = FromWx(w.frame.GetTitle());
        for (const auto& entry : fs::directory_iterator(templatePath.parent_path())) {
            leftInTemplates.push_back(entry.path().filename().string());
        }
        app.SetPartsFileDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty()) << ToUtf8(messages.messages.front());
    EXPECT_TRUE(enabled);
    EXPECT_EQ(names.size(), kSource.size() + 1);
    EXPECT_NE(std::find(names.begin(), names.end(), "A"), names.end());
    EXPECT_EQ(path, expectedPath);  // in the documents folder, not the template itself
    EXPECT_EQ(title.rfind(Cp932Literal(u8"無題"), 0), 0u) << ToUtf8(title);
    EXPECT_EQ(leftInTemplates, (std::vector<std::string>{"quiz.kxa"}));  // nothing written beside it
}

/// The folders the toolkit's file chooser offers in its side pane besides the usual places.
std::vector<std::string> ChooserShortcutFolders(wxFileDialog& dialog) {
    std::vector<std::string> folders;
    GSList* shortcuts = gtk_file_chooser_list_shortcut_folders(GTK_FILE_CHOOSER(dialog.GetHandle()));
    for (GSList* cell = shortcuts; cell != nullptr; cell = cell->next) folders.emplace_back(static_cast<const char*>(cell->data));
    g_slist_free_full(shortcuts, g_free);
    return folders;
}

/// Answers each file dialog with the next path (none left: Cancel), keeping the folder it
/// opened in and the folders it offered; other dialogs are recorded.
class ChooserAnswers : public MessageRecorder {
public:
    std::deque<fs::path> paths;
    std::vector<std::string> openedIn;
    std::vector<std::vector<std::string>> offered;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return MessageRecorder::Enter(dialog);
        openedIn.push_back(files->GetDirectory().utf8_string());
        offered.push_back(ChooserShortcutFolders(*files));
        if (paths.empty()) return wxID_CANCEL;
        // The toolkit's chooser takes the path in once its folder is loaded.
        files->SetPath(wxString::FromUTF8(paths.front().string()));
        paths.pop_front();
        WaitUntil([files] { return !files->GetPath().empty(); });
        return wxID_OK;
    }
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A template of one figure item whose picture lies beside it: folder/quiz.kxa naming
/// folder/fig.jpg (a copy of the program's picture g871.jpg); the figure's path.
fs::path WriteTemplateWithFigure(const ProgramRun& run, const fs::path& folder) {
    const fs::path figure = folder / "fig.jpg";
    fs::copy_file(run.program / "g871.jpg", figure);
    testing::WriteDocumentWithNodes(folder / "quiz.kxa", {{ITEM_IMAGE, 1, "picture"}}, [&](CKXAuthorDoc& doc) {
        ImageRecord image;
        doc.GetImageRecord(0, image);
        image.Path = PathText(figure);
        doc.SetImageRecord(0, image);
    });
    return figure;
}

TEST(PartsFilesGui, TemplatesComeFromTheAuthorsFolderAndTheirFiguresGoWithTheSavedMaterial) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::ScopedEnv dataHome("XDG_DATA_HOME", run.root.Sub("data").string());
    // The author's template with its figure beside it (stored by its bare name).
    const fs::path own = run.root.Sub("data/KXAuthor/Templates");
    const fs::path figure = WriteTemplateWithFigure(run, own);
    ASSERT_NE(Bytes(own / "quiz.kxa").find("\x07" "fig.jpg"), std::string::npos);  // its bare name
    // The folder the material is saved into already holds a file of that name of its own.
    const fs::path course = run.documents / "course";
    fs::create_directories(course);
    std::ofstream(course / "fig.jpg") << "the author's own";
    const fs::path shipped = run.program / "Templates" / "kxa";

    ChooserAnswers answers;
    answers.paths = {own / "quiz.kxa", course / "mine.kxa"};
    bool programFolderMade = true, shown = false;
    std::string figureInMaterial, figureAfterSave, shippedFigure, formBeforeSave, formAfterSave;
    bool modifiedAfterSave = true;
    std::vector<std::string> besideShipped;
    const int status = run.Start({}, [&](ObservedApp& app) {
        Window w(app);
        w.Command(ID_FILE_OPEN_TEMPLATE);
        programFolderMade = fs::exists(run.program / "Templates");
        ImageRecord image;
        w.doc.GetImageRecord(0, image);
        figureInMaterial = image.Path.str();
        // The preview shows the figure from beside the template.
        shown = WaitUntil([&] { return testing::PreviewPage(app).find(figure.string()) != std::string::npos; });

        // The figure's form is open at the save, and follows the record to the copy.
        auto* form = testing::ShowItemForm<CQuestionImageForm>(app, 1);
        ASSERT_NE(form, nullptr);
        formBeforeSave = FromWx(form->FileEdit()->GetValue());
        w.Command(ID_FILE_SAVE_AS);
        w.doc.GetImageRecord(0, image);
        figureAfterSave = image.Path.str();
        WaitUntil([&] {
            auto* shownForm = dynamic_cast<CQuestionImageForm*>(w.frame.GetFormView());
            formAfterSave = shownForm != nullptr ? FromWx(shownForm->FileEdit()->GetValue()) : "";
            return formAfterSave == figureAfterSave;
        });
        modifiedAfterSave = w.doc.IsModified();

        // The program's own templates are offered once there are any, and one of them is read
        // where it lies, its figure with it, without anything written beside it.
        fs::create_directories(shipped);
        fs::copy_file(run.program / "g871.jpg", shipped / "logo.jpg");
        testing::WriteDocumentWithNodes(shipped / "shipped.kxa", {{ITEM_IMAGE, 1, "logo"}}, [&](CKXAuthorDoc& doc) {
            ImageRecord logo;
            doc.GetImageRecord(0, logo);
            logo.Path = PathText(shipped / "logo.jpg");
            doc.SetImageRecord(0, logo);
        });
        answers.paths = {shipped / "shipped.kxa"};
        w.Command(ID_FILE_OPEN_TEMPLATE);
        w.doc.GetImageRecord(0, image);
        shippedFigure = image.Path.str();
        for (const auto& entry : fs::directory_iterator(shipped)) besideShipped.push_back(entry.path().filename().string());
        std::sort(besideShipped.begin(), besideShipped.end());
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(answers.messages.empty()) << ToUtf8(answers.messages.front());
    EXPECT_FALSE(programFolderMade);  // nothing is made in the program folder
    ASSERT_EQ(answers.openedIn.size(), 3u);
    EXPECT_EQ(answers.openedIn[0], (own / "").string());  // the author's own templates
    EXPECT_TRUE(answers.offered[0].empty());
    EXPECT_EQ(figureInMaterial, PathText(figure));
    EXPECT_TRUE(shown);

    // The figure went beside the saved material under a name of its own, and the material names it.
    EXPECT_EQ(Bytes(course / "fig.jpg"), "the author's own");
    EXPECT_EQ(Bytes(course / "fig2.jpg"), Bytes(figure));
    EXPECT_EQ(figureAfterSave, PathText(course / "fig2.jpg"));
    EXPECT_EQ(formBeforeSave, PathText(figure));
    EXPECT_EQ(formAfterSave, figureAfterSave);  // the form shows the copy, not the template's figure
    EXPECT_FALSE(modifiedAfterSave);
    const std::string saved = Bytes(course / "mine.kxa");
    EXPECT_NE(saved.find("\x08" "fig2.jpg"), std::string::npos);
    EXPECT_EQ(saved.find(own.string()), std::string::npos);

    EXPECT_EQ(answers.offered[2], std::vector<std::string>{shipped.string()});
    EXPECT_EQ(shippedFigure, PathText(shipped / "logo.jpg"));
    EXPECT_EQ(besideShipped, (std::vector<std::string>{"logo.jpg", "shipped.kxa"}));
}

TEST(PartsFilesGui, PartsExportedFromAMaterialMadeFromATemplateLeaveItsMediaToTheSave) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::ScopedEnv dataHome("XDG_DATA_HOME", run.root.Sub("data").string());
    const fs::path own = run.root.Sub("data/KXAuthor/Templates");
    const fs::path figure = WriteTemplateWithFigure(run, own);
    const fs::path parts = run.root.Sub("parts");
    const fs::path course = run.root.Sub("course");

    ChooserAnswers answers;
    answers.paths = {own / "quiz.kxa", parts / "picture.kxb", course / "mine.kxa"};
    std::string afterExport, afterSave;
    bool exported = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        Window w(app);
        w.Command(ID_FILE_OPEN_TEMPLATE);
        w.Select(1);
        w.Command(ID_FILE_PARTS_EXPORT);
        exported = fs::exists(parts / "picture.kxb");
        ImageRecord image;
        w.doc.GetImageRecord(0, image);
        afterExport = image.Path.str();
        w.Command(ID_FILE_SAVE_AS);
        w.doc.GetImageRecord(0, image);
        afterSave = image.Path.str();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(answers.messages.empty()) << ToUtf8(answers.messages.front());
    EXPECT_TRUE(exported);
    // The export copied nothing and left the material naming the template's figure ...
    EXPECT_FALSE(fs::exists(parts / "fig.jpg"));
    EXPECT_EQ(afterExport, PathText(figure));
    // ... so the save took it beside the material.
    EXPECT_EQ(Bytes(course / "fig.jpg"), Bytes(figure));
    EXPECT_EQ(afterSave, PathText(course / "fig.jpg"));
    EXPECT_NE(Bytes(course / "mine.kxa").find("\x07" "fig.jpg"), std::string::npos);
}

}  // namespace
}  // namespace kx


int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
