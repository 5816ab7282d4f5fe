// Every place where an author names a picture the page shows, in the running program: a picture
// beyond the bounds of our picture reader (a 526-byte progressive JPEG declaring 8192 x 8192,
// whose page claimed about 0.9 GB in the preview's web process; a WebP declaring 10000 x 10000
// named as a PNG, GIF or JPEG file) is refused with its message, whichever way it comes, and the
// field keeps the picture it had; a picture within the bounds is taken.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/comment_detail_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/control_form.h"
#include "forms/form_gui_test_support.h"
#include "forms/parameter_change_dlg.h"
#include "forms/question_anser_form.h"
#include "forms/question_image_form.h"
#include "forms/question_sound_form.h"
#include "forms/root_name_form.h"
#include "gui/command_wait.h"
#include "gui/event_pump.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/media_size_probe.h"
#include "path/path_codec.h"
#include "shell/main_frame.h"
#include "shell/notify_check_list_box.h"
#include "shell/number_edit.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::AnswerOk;
using testing::ObservedApp;
using testing::Press;
using testing::ProgramRun;
using testing::ShowItemForm;

/// A question with a figure, a sound showing its picture, a control and a choice answer whose
/// first comment is one picture; the material shows a background picture.
const std::vector<testing::NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_SOUND, 2, ""}, {ITEM_CONTROL, 2, ""}, {ITEM_ANSWER, 2, ""},
};
constexpr int ROOT = 0, FIGURE = 2, SOUND = 3, CONTROL = 4, ANSWER = 5;

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

fs::path WriteMaterial(const ProgramRun& run, const std::string& picture) {
    const fs::path document = run.documents / "pictures.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [&](CKXAuthorDoc& doc) {
        for (ItemNode& node : doc.m_items) node.Expanded = 1;
        RootRecord root;
        doc.GetRootRecord(0, root);
        root.BackgroundImageEnabled = 1;
        root.BackgroundImage = picture;
        doc.SetRootRecord(0, root);
        ImageRecord figure;
        doc.GetImageRecord(0, figure);
        figure.Path = picture;
        doc.SetImageRecord(0, figure);
        SoundRecord sound;
        doc.GetSoundRecord(0, sound);
        sound.Display = SOUND_DISPLAY_IMAGE;
        sound.ImagePath = picture;
        doc.SetSoundRecord(0, sound);
        ControlRecord control;
        doc.GetControlRecord(0, control);
        testing::MakePlayerControl(control);
        control.ParamValues[0] = picture;
        doc.SetControlRecord(0, control);
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        answer.AnswerKind = ANSWER_CHOICE;
        answer.CandidateCount = 2;
        answer.CandidateText[0][0] = "a";
        answer.CandidateText[1][0] = "b";
        answer.Correct[0] = 1;
        answer.CommentsEnabled = 1;
        answer.CommentElementCount[0] = 1;
        answer.CommentElementKinds[0][0] = COMMENT_ELEMENT_IMAGE;
        answer.CommentImages[0][0] = picture;
        doc.SetAnswerRecord(0, answer);
    });
    return document;
}

/// Answers every modal dialog: message boxes are noted and answered OK, a file dialog with OK
/// and the path set (whatever file its box showed at first), the comment and parameter dialogs
/// by the test's script.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<std::string> messages;  ///< CP932 texts of the message boxes
    fs::path filePath;
    std::function<int(CCommentDetailDlg&)> details;
    std::function<int(CParameterChangeDlg&)> parameter;
    /// When set, the next message box shows, and this runs while it shows (it answers the box).
    std::function<void(wxDialog&)> whileMessageShows;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            if (!whileMessageShows) return wxID_OK;
            std::function<void(wxDialog&)> run = std::move(whileMessageShows);
            whileMessageShows = nullptr;
            box->CallAfter([run, box] { run(*box); });
            return wxID_NONE;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            // The toolkit's chooser takes the path in once its folder is loaded.
            files->SetPath(wxString::FromUTF8(filePath.string()));
            testing::WaitUntil([files] { return !files->GetPath().empty(); });
            return wxID_OK;
        }
        if (auto* d = dynamic_cast<CCommentSettingDlg*>(dialog)) {
            Press(*d->DetailsButton(0));
            return wxID_OK;
        }
        if (auto* d = dynamic_cast<CCommentDetailDlg*>(dialog)) return details ? details(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CParameterChangeDlg*>(dialog)) return parameter ? parameter(*d) : wxID_CANCEL;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

/// One picture field and one way of naming its picture: enter names the file at path through
/// the program's controls and returns the field's edit text once the change has run its course
/// (empty where the field's dialog has closed); stored reads the field's record.
struct PictureField {
    const char* name;
    std::function<std::string(ObservedApp&, ScriptedDialogs&, const fs::path&)> enter;
    std::function<std::string(CKXAuthorDoc&)> stored;
};

/// The edit's text once the events of its change (and of a refusal's putting back) have run.
std::string TextAfterEvents(wxTextCtrl& edit) {
    RunEventsFor(100);
    return FromWx(edit.GetValue());
}

/// Types path into edit letter by letter as the author does, the keyboard focus in the edit and
/// its text selected first (the first letter replaces it); the edit's text once the events of
/// the last letter have run.
std::string TypeLetterByLetter(wxTextCtrl& edit, const fs::path& path) {
    edit.SetFocus();
    testing::WaitUntil([&] { return wxWindow::FindFocus() == &edit; });
    const wxString text = ToWx(PathText(path));
    edit.SetValue(text.Left(1));
    for (std::size_t i = 1; i < text.length(); ++i) edit.AppendText(text.Mid(i, 1));
    return TextAfterEvents(edit);
}

template <class Form>
std::string EnterInMediaForm(ObservedApp& app, int index, const fs::path& path) {
    auto* form = ShowItemForm<Form>(app, index);
    if (form == nullptr) return "(no form)";
    form->FileEdit()->SetValue(ToWx(PathText(path)));
    return TextAfterEvents(*form->FileEdit());
}

CRootNameForm* ShowRootForm(ObservedApp& app) {
    auto* form = ShowItemForm<CRootNameForm>(app, ROOT);
    if (form == nullptr || !testing::WaitUntil([&] { return form->IsFilled(); })) return nullptr;
    return form;
}

std::string RootBackground(CKXAuthorDoc& doc) {
    RootRecord root;
    doc.GetRootRecord(0, root);
    return root.BackgroundImage.str();
}

std::string ControlFile(CKXAuthorDoc& doc) {
    ControlRecord control;
    doc.GetControlRecord(0, control);
    return control.ParamValues[0];
}

/// The answer's first comment opened in its detail dialog, where name names its picture; the
/// dialog's picture box once the change has run its course.
std::string InCommentDetails(ObservedApp& app, ScriptedDialogs& dialogs,
                             const std::function<void(CCommentDetailDlg&)>& name) {
    auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
    if (form == nullptr) return "(no form)";
    std::string shown = "(no dialog)";
    dialogs.details = [&](CCommentDetailDlg& d) {
        name(d);
        shown = TextAfterEvents(*d.ImageEdit());
        return wxID_OK;
    };
    Press(*form->CommentsButton());
    dialogs.details = nullptr;
    return shown;
}

std::string CommentPicture(CKXAuthorDoc& doc) {
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    return answer.CommentImages[0][0];
}

/// The control's form with its first parameter (a source file) selected.
CControlForm* ShowControlWithFileSelected(ObservedApp& app) {
    auto* form = ShowItemForm<CControlForm>(app, CONTROL);
    if (form == nullptr) return nullptr;
    form->ParameterList()->DeselectAll();
    form->ParameterList()->SetSelection(0);
    wxCommandEvent select(wxEVT_LISTBOX, form->ParameterList()->GetId());
    select.SetEventObject(form->ParameterList());
    select.SetInt(0);
    form->ParameterList()->GetEventHandler()->ProcessEvent(select);
    return form;
}

const std::vector<PictureField>& Fields() {
    static const std::vector<PictureField> fields = {
        {"figure's picture typed",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             return EnterInMediaForm<CQuestionImageForm>(app, FIGURE, path);
         },
         [](CKXAuthorDoc& doc) {
             ImageRecord figure;
             doc.GetImageRecord(0, figure);
             return figure.Path.str();
         }},
        {"figure's picture typed letter by letter",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             auto* form = ShowItemForm<CQuestionImageForm>(app, FIGURE);
             if (form == nullptr) return std::string("(no form)");
             return TypeLetterByLetter(*form->FileEdit(), path);
         },
         [](CKXAuthorDoc& doc) {
             ImageRecord figure;
             doc.GetImageRecord(0, figure);
             return figure.Path.str();
         }},
        {"figure's picture chosen in its file dialog",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             auto* form = ShowItemForm<CQuestionImageForm>(app, FIGURE);
             if (form == nullptr) return std::string("(no form)");
             dialogs.filePath = path;
             Press(*form->BrowseButton());
             return TextAfterEvents(*form->FileEdit());
         },
         [](CKXAuthorDoc& doc) {
             ImageRecord figure;
             doc.GetImageRecord(0, figure);
             return figure.Path.str();
         }},
        {"sound's picture typed",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             return EnterInMediaForm<CQuestionSoundForm>(app, SOUND, path);
         },
         [](CKXAuthorDoc& doc) {
             SoundRecord sound;
             doc.GetSoundRecord(0, sound);
             return sound.ImagePath.str();
         }},
        {"background picture typed",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             CRootNameForm* form = ShowRootForm(app);
             if (form == nullptr) return std::string("(no form)");
             wxTextCtrl& edit = *form->Edit(CRootNameForm::IDC_BACKGROUND_IMAGE_PATH);
             edit.SetValue(ToWx(PathText(path)));
             return TextAfterEvents(edit);
         },
         RootBackground},
        {"background picture typed letter by letter",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             CRootNameForm* form = ShowRootForm(app);
             if (form == nullptr) return std::string("(no form)");
             return TypeLetterByLetter(*form->Edit(CRootNameForm::IDC_BACKGROUND_IMAGE_PATH), path);
         },
         RootBackground},
        {"background picture chosen in its file dialog",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             CRootNameForm* form = ShowRootForm(app);
             if (form == nullptr) return std::string("(no form)");
             dialogs.filePath = path;
             Press(*dynamic_cast<wxButton*>(form->FindWindow(CRootNameForm::IDC_BROWSE_IMAGE)));
             return TextAfterEvents(*form->Edit(CRootNameForm::IDC_BACKGROUND_IMAGE_PATH));
         },
         RootBackground},
        {"background picture dropped on the form",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             CRootNameForm* form = ShowRootForm(app);
             if (form == nullptr) return std::string("(no form)");
             testing::DropOn(*app.GetMainFrame(), *form, path);
             return TextAfterEvents(*form->Edit(CRootNameForm::IDC_BACKGROUND_IMAGE_PATH));
         },
         RootBackground},
        {"answer comment's picture typed",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             return InCommentDetails(app, dialogs, [&](CCommentDetailDlg& d) { d.ImageEdit()->SetValue(ToWx(PathText(path))); });
         },
         CommentPicture},
        {"answer comment's picture typed letter by letter",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             // The detail dialog shows, so that its picture box can take the keyboard focus.
             auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
             if (form == nullptr) return std::string("(no form)");
             std::string shown = "(no dialog)";
             dialogs.details = [&](CCommentDetailDlg& d) {
                 d.CallAfter([&] {
                     shown = TypeLetterByLetter(*d.ImageEdit(), path);
                     d.EndModal(wxID_OK);
                 });
                 return wxID_NONE;
             };
             Press(*form->CommentsButton());
             dialogs.details = nullptr;
             return shown;
         },
         CommentPicture},
        {"answer comment's picture chosen in its file dialog",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             dialogs.filePath = path;
             return InCommentDetails(app, dialogs, [](CCommentDetailDlg& d) { Press(*d.BrowseButton()); });
         },
         CommentPicture},
        {"control's file parameter typed",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             CControlForm* form = ShowControlWithFileSelected(app);
             if (form == nullptr) return std::string("(no form)");
             dialogs.parameter = [&](CParameterChangeDlg& d) {
                 d.ValueEdit()->SetValue(ToWx(PathText(path)));
                 return wxID_OK;
             };
             Press(*form->ChangeParameterButton());
             dialogs.parameter = nullptr;
             return std::string();
         },
         ControlFile},
        {"control's file parameter chosen in its file dialog",
         [](ObservedApp& app, ScriptedDialogs& dialogs, const fs::path& path) {
             CControlForm* form = ShowControlWithFileSelected(app);
             if (form == nullptr) return std::string("(no form)");
             dialogs.filePath = path;
             dialogs.parameter = [&](CParameterChangeDlg& d) {
                 Press(*d.BrowseButton());
                 return wxID_OK;
             };
             Press(*form->ChangeParameterButton());
             dialogs.parameter = nullptr;
             return std::string();
         },
         ControlFile},
        {"control's file parameter dropped on the form",
         [](ObservedApp& app, ScriptedDialogs&, const fs::path& path) {
             CControlForm* form = ShowControlWithFileSelected(app);
             if (form == nullptr) return std::string("(no form)");
             testing::DropOn(*app.GetMainFrame(), *form, path);
             return std::string();
         },
         ControlFile},
    };
    return fields;
}

TEST(PictureFields, EveryPictureFieldRefusesAPictureThePreviewCannotAffordAndTakesOneItCan) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::WritePlayerCatalogueOfThreeParameters(run.program);
    const fs::path before = run.documents / "before.gif";
    WriteBytes(before, "GIF89a" + std::string("\x40\x00\x30\x00", 4) + std::string(16, '\0'));
    // A small progressive JPEG declaring 8192 x 8192, and a 3.9 KB lossless WebP declaring
    // 10000 x 10000 (about 1 GB in the preview) under the names of the pictures that are
    // measured: the browser decodes it by its contents.
    std::vector<fs::path> hostiles = {run.documents / "progressive_8192.jpg"};
    WriteBytes(hostiles[0], test::DeclaringSides(test::OneColourJpeg(16, 16, {200, 100, 50}, true), 8192, 8192));
    for (const char* name : {"fig.png", "fig.gif", "fig.jpg"}) {
        hostiles.push_back(run.documents / name);
        WriteBytes(hostiles.back(), test::LosslessWebPDeclaring(10000, 10000));
    }
    // A PNG file cut right after the width of 40000 it declares (one still being copied): its
    // sides cannot be read whole.
    const fs::path cut = run.documents / "cut_40000.png";
    WriteBytes(cut, std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x9C\x40", 20));
    hostiles.push_back(cut);
    const fs::path fine = run.documents / "progressive.jpg";
    WriteBytes(fine, test::OneColourJpeg(64, 48, {200, 100, 50}, true));
    const fs::path document = WriteMaterial(run, PathText(before));
    ScriptedDialogs dialogs;

    struct Seen {
        std::vector<std::string> messages;
        std::string storedAfterRefusal, shownAfterRefusal;
    };
    // For each field, what each hostile picture left, then the fine picture stored.
    std::vector<std::vector<Seen>> seen(Fields().size(), std::vector<Seen>(hostiles.size()));
    std::vector<std::string> storedAfterFine(Fields().size());
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        testing::Settle(*app.GetMainFrame());
        for (std::size_t i = 0; i < Fields().size(); ++i) {
            const PictureField& field = Fields()[i];
            for (std::size_t h = 0; h < hostiles.size(); ++h) {
                dialogs.messages.clear();
                seen[i][h].shownAfterRefusal = field.enter(app, dialogs, hostiles[h]);
                seen[i][h].storedAfterRefusal = field.stored(doc);
                seen[i][h].messages = dialogs.messages;
            }
            field.enter(app, dialogs, fine);
            storedAfterFine[i] = field.stored(doc);
            // Back to the first picture for the next way into the same field.
            field.enter(app, dialogs, before);
        }
    });
    EXPECT_EQ(status, 0);

    ASSERT_LT(fs::file_size(hostiles[0]), 1000u);
    ASSERT_LT(fs::file_size(hostiles[1]), 4000u);
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        SCOPED_TRACE(Fields()[i].name);
        for (std::size_t h = 0; h < hostiles.size(); ++h) {
            SCOPED_TRACE(hostiles[h].filename().string());
            const std::string told = hostiles[h] == cut ? CMediaSizeProbe::PictureSidesNotReadMessage(PathText(cut))
                                                        : CMediaSizeProbe::PictureTooLargeMessage(PathText(hostiles[h]));
            EXPECT_EQ(seen[i][h].messages, std::vector<std::string>{told});
            EXPECT_EQ(seen[i][h].storedAfterRefusal, PathText(before));
            if (!seen[i][h].shownAfterRefusal.empty()) {
                EXPECT_EQ(seen[i][h].shownAfterRefusal, PathText(before));
            }
        }
        EXPECT_EQ(storedAfterFine[i], PathText(fine));
    }
}

// The figure's form takes a picture's sides as the browser shows the picture, which the page
// gives as its width and height: a JPEG turned a quarter by its EXIF orientation, an old-style
// (OS/2) bitmap of 16-bit sides (once read as 5243000 x 1572865 and refused as too large).
TEST(PictureFields, TheFiguresFormTakesThePicturesSidesAsTheBrowserShowsThem) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::WritePlayerCatalogueOfThreeParameters(run.program);
    const fs::path before = run.documents / "before.gif";
    WriteBytes(before, "GIF89a" + std::string("\x40\x00\x30\x00", 4) + std::string(16, '\0'));
    const fs::path turned = run.documents / "turned.jpg";
    WriteBytes(turned, test::WithExifOrientation(test::OneColourJpeg(120, 80, {200, 100, 50}), 6));
    const fs::path os2 = run.documents / "os2.bmp";
    std::string bitmap = "BM" + std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x1A\x00\x00\x00", 12) +
                         std::string("\x0C\x00\x00\x00\x78\x00\x50\x00\x01\x00\x18\x00", 12);
    bitmap += std::string(std::size_t{120} * 3 * 80, '\x40');
    WriteBytes(os2, bitmap);
    const fs::path document = WriteMaterial(run, PathText(before));
    ScriptedDialogs dialogs;

    struct Seen {
        std::vector<std::string> messages;
        std::string stored;
        std::int32_t width = 0, height = 0;
        std::string widthShown, heightShown;
    };
    std::vector<Seen> seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        testing::Settle(*app.GetMainFrame());
        for (const fs::path& picture : {turned, os2}) {
            dialogs.messages.clear();
            EnterInMediaForm<CQuestionImageForm>(app, FIGURE, picture);
            Seen s;
            s.messages = dialogs.messages;
            ImageRecord figure;
            app.GetDocument()->GetImageRecord(0, figure);
            s.stored = figure.Path.str();
            s.width = figure.Size.WidthPx;
            s.height = figure.Size.HeightPx;
            if (auto* form = ShowItemForm<CQuestionImageForm>(app, FIGURE)) {
                s.widthShown = FromWx(form->WidthPxEdit()->GetValue());
                s.heightShown = FromWx(form->HeightPxEdit()->GetValue());
            }
            seen.push_back(s);
        }
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(seen.size(), 2u);
    const struct {
        fs::path picture;
        std::int32_t width, height;
    } expected[] = {{turned, 80, 120}, {os2, 120, 80}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].picture.filename().string());
        EXPECT_TRUE(seen[i].messages.empty());
        EXPECT_EQ(seen[i].stored, PathText(expected[i].picture));
        EXPECT_EQ(seen[i].width, expected[i].width);
        EXPECT_EQ(seen[i].height, expected[i].height);
        EXPECT_EQ(seen[i].widthShown, std::to_string(expected[i].width));
        EXPECT_EQ(seen[i].heightShown, std::to_string(expected[i].height));
    }
}

// The comment's detail dialog waits while its picture message shows: files dragged over it then
// are refused to the drag source and name no picture; once the message is answered, a dropped
// file is the element's picture again.
TEST(PictureFields, TheCommentDetailDialogRefusesFilesDroppedWhileItsMessageShows) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::WritePlayerCatalogueOfThreeParameters(run.program);
    const fs::path before = run.documents / "before.gif";
    WriteBytes(before, "GIF89a" + std::string("\x40\x00\x30\x00", 4) + std::string(16, '\0'));
    const fs::path hostile = run.documents / "fig.png";
    WriteBytes(hostile, test::LosslessWebPDeclaring(10000, 10000));
    const fs::path fine = run.documents / "progressive.jpg";
    WriteBytes(fine, test::OneColourJpeg(64, 48, {200, 100, 50}, true));
    const fs::path document = WriteMaterial(run, PathText(before));
    ScriptedDialogs dialogs;

    bool heldDuring = false, droppedDuring = true, filesTakenDuring = true, filesTakenAfter = false;
    bool unwritableTaken = true;
    wxDragResult during = wxDragError;
    std::string shownDuring = "(no message)", shownAfterRefusal, shownAfterDrop;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        testing::Settle(*app.GetMainFrame());
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        ASSERT_NE(form, nullptr);
        dialogs.details = [&](CCommentDetailDlg& d) {
            d.CallAfter([&] {
                auto* target = dynamic_cast<wxFileDropTarget*>(d.GetDropTarget());
                if (target == nullptr) {
                    d.EndModal(wxID_CANCEL);
                    return;
                }
                const wxArrayString files(1, ToWx(PathText(fine)));
                dialogs.whileMessageShows = [&](wxDialog& box) {
                    heldDuring = HeldWindows::IsHeld(d);
                    during = target->OnEnter(20, 20, wxDragCopy);
                    during = std::max(during, target->OnDragOver(20, 20, wxDragCopy));
                    droppedDuring = target->OnDrop(20, 20);
                    filesTakenDuring = target->OnDropFiles(20, 20, files);
                    shownDuring = TextAfterEvents(*d.ImageEdit());
                    AnswerOk(box);
                };
                d.ImageEdit()->SetValue(ToWx(PathText(hostile)));
                shownAfterRefusal = TextAfterEvents(*d.ImageEdit());
                filesTakenAfter = target->OnDropFiles(20, 20, files);
                shownAfterDrop = TextAfterEvents(*d.ImageEdit());
                // A name code page 932 cannot hold is told and refused to the drag source too.
                unwritableTaken = target->OnDropFiles(20, 20, wxArrayString(1, wxString::FromUTF8("/tmp/\xF0\x9F\x98\x80.png")));
                d.EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        Press(*form->CommentsButton());
        dialogs.details = nullptr;
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], CMediaSizeProbe::PictureTooLargeMessage(PathText(hostile)));
    EXPECT_TRUE(heldDuring);
    EXPECT_EQ(during, wxDragNone);
    EXPECT_FALSE(droppedDuring);
    EXPECT_FALSE(filesTakenDuring);
    EXPECT_NE(shownDuring, PathText(fine));
    EXPECT_EQ(shownAfterRefusal, PathText(before));
    EXPECT_TRUE(filesTakenAfter);
    EXPECT_EQ(shownAfterDrop, PathText(fine));
    EXPECT_FALSE(unwritableTaken);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
