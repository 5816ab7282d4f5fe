// The figure, movie and sound forms in the running program: each form is shown by selecting its
// item in the tree, takes a file (set as the browse dialog would, which cannot be answered at a
// virtual display), keeps its size fields in proportion, tells the preview, and refuses a
// percentage that would pass 9999 pixels with its message. Each case runs the program once, in a
// process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_animation_form.h"
#include "forms/question_image_form.h"
#include "forms/question_sound_form.h"
#include "gui/event_pump.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/media_size_probe.h"
#include "path/path_codec.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/shell_utilities_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

// The program's texts are in code page 932, so expected messages are converted before they are
// compared.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// A figure directly under an indent, and a question with two figures, a movie, a sound and its
/// answer.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "Intro"},  {ITEM_IMAGE, 2, ""},     {ITEM_QUESTION, 2, ""}, {ITEM_IMAGE, 3, ""},
    {ITEM_IMAGE, 3, ""},      {ITEM_ANIMATION, 3, ""}, {ITEM_SOUND, 3, ""},    {ITEM_ANSWER, 3, ""},
};
// Each number is the entry's place in kMaterial counted from one: the movie is the sixth entry,
// hence 6. Inserting an entry moves all those after it.
constexpr int UNIT_FIGURE = 2, FIGURE = 4, SECOND_FIGURE = 5, MOVIE = 6, SOUND = 7;
/// The record of the figure at FIGURE (the figure under the indent has the first).
constexpr int FIGURE_RECORD = 1;

// Binary mode keeps the bytes as given. The temporary stream is closed at the end of the
// statement, so the file is complete on return.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Low byte first: 640 is 0x0280 and becomes 80 02.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The low half comes first, so all four bytes run from lowest to highest.
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

/// A GIF file's header of width x height.
void WriteGif(const fs::path& path, unsigned width, unsigned height) {
    // Six signature bytes, four bytes of sides and 16 zero bytes make 26 bytes. There is no image
    // data, as only the size is to be read.
    WriteBytes(path, "GIF89a" + Le16(width) + Le16(height) + std::string(16, '\0'));
}

/// An AVI file's header list with its main header of width x height.
void WriteAvi(const fs::path& path, unsigned width, unsigned height) {
    // The main header is 56 bytes long, with the width at offset 32 and the height at offset 36;
    // the rest stays zero.
    std::string avih(56, '\0');
    avih.replace(32, 4, Le32(width));
    avih.replace(36, 4, Le32(height));
    const std::string main = "avih" + Le32(56) + avih;
    // A chunk's size counts what follows the size field, including a list's four-letter type. The
    // header chunk has 8 + 56 = 64 bytes, so the list says 68.
    const std::string list = "LIST" + Le32(4 + main.size()) + "hdrl" + main;
    // The whole list is 76 bytes long, so the outer size is 4 + 76 = 80 and the file has 88 bytes.
    WriteBytes(path, "RIFF" + Le32(4 + list.size()) + "AVI " + list);
}

/// The material written, its answer a free-input answer.
fs::path WriteMaterial(const ProgramRun& run) {
    const fs::path document = run.documents / "media.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        // Neither a click answer nor a combo box, so both changes of kind made by the figure case
        // can be seen.
        answer.AnswerKind = ANSWER_FREE_INPUT;
        doc.SetAnswerRecord(0, answer);
        // Boxes cleared, so that a click ticks them.
        for (int index = 0; index < 3; ++index) {
            ImageRecord image;
            doc.GetImageRecord(index, image);
            image.Size.KeepAspect = 0;
            doc.SetImageRecord(index, image);
        }
        AnimationRecord movie;
        doc.GetAnimationRecord(0, movie);
        movie.Size.KeepAspect = 0;
        movie.PlayForever = 0;
        // Not 0, so that the 0 stored for an emptied count box shows as a change.
        movie.PlayCount = 1;
        doc.SetAnimationRecord(0, movie);
        SoundRecord sound;
        doc.GetSoundRecord(0, sound);
        sound.ImageSize.KeepAspect = 0;
        sound.AutoPlay = 0;
        // Above 1, so that the 1 put in for an emptied count box can be told from the starting
        // value.
        sound.PlayCount = 2;
        sound.Display = SOUND_DISPLAY_ICON;
        doc.SetSoundRecord(0, sound);
    });
    return document;
}

using testing::Click;

bool PreviewHolds(ObservedApp& app, const std::string& text) { return testing::PreviewPageHolds(app, text); }

// SetValue selects the button without raising an event, so the event is made and processed here.
// The handler has run when this returns, and the record can be read at once.
void Click(wxRadioButton& radio) {
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    radio.GetEventHandler()->ProcessEvent(event);
}

std::string Text(wxTextCtrl* edit) { return FromWx(edit->GetValue()); }

using testing::DropOn;

TEST(MediaForms, FigureTakesAFileKeepsItsAspectAndRefusesTooLargeAPercentage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path picture = run.documents / "pic.gif";
    const fs::path wide = run.documents / "wide.gif";
    const fs::path text = run.documents / "notes.txt";
    WriteGif(picture, 640, 480);
    WriteGif(wide, 5000, 100);
    WriteBytes(text, "not a picture");
    MessageRecorder messages;

    // Each flag starts with the opposite of what is expected. A failed ASSERT leaves only the
    // lambda, and the checks after the run then fail as well instead of passing on values never
    // set.
    bool unitBoxEnabled = true, sizeBoxBeforeFile = true, sizeBoxAfterFile = false, percentRowInPixels = true;
    bool previewSized = false, secondBoxEnabled = true, firstBoxStillEnabled = false, percentRowInPercent = false;
    bool sizeBoxForText = true;
    ImageRecord afterFile, afterWidth, afterPercent, afterRefusal, afterText;
    AnswerRecord answerTicked, answerCleared;
    std::string percentShownAfterRefusal, folderAfterChoice;
    std::vector<std::string> messagesSeen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* unitFigure = testing::ShowItemForm<CQuestionImageForm>(app, UNIT_FIGURE);
        ASSERT_NE(unitFigure, nullptr);
        // This figure stands under the indent and not in a question, so there is no answer it
        // could serve.
        unitBoxEnabled = unitFigure->ClickAnswerCheck()->IsEnabled();

        auto* form = testing::ShowItemForm<CQuestionImageForm>(app, FIGURE);
        ASSERT_NE(form, nullptr);
        sizeBoxBeforeFile = form->SizeGivenCheck()->IsEnabled();
        // The change handler runs inside this call, so path, size and folder can be read on the
        // next lines without waiting.
        form->TakeChosenFile(PathText(picture));
        folderAfterChoice = CQuestionImageForm::s_strBrowseFolder;
        doc.GetImageRecord(FIGURE_RECORD, afterFile);
        sizeBoxAfterFile = form->SizeGivenCheck()->IsEnabled() && form->SizeGivenCheck()->GetValue();
        // Pixels are the unit at this point, so the percent row must stay closed though the size
        // box is ticked.
        percentRowInPixels = form->WidthPercentEdit()->IsEnabled();

        Click(*form->KeepAspectCheck());
        // Half of 640, so both percentages must become 50 and the height 240.
        form->WidthPxEdit()->SetValue("320");
        doc.GetImageRecord(FIGURE_RECORD, afterWidth);
        // The preview is only scheduled by a text change, so its page has to be waited for.
        previewSized = WaitUntil([&] { return PreviewHolds(app, "width=\"320\" height=\"240\""); });

        // In percent, 300 % of 640 pixels is allowed; the wide picture's 300 % is not.
        Click(*form->PercentRadio());
        percentRowInPercent = form->WidthPercentEdit()->IsEnabled() && !form->WidthPxEdit()->IsEnabled();
        // 150 % of 640 x 480 is 960 x 720; the height follows because the aspect is still kept.
        form->WidthPercentEdit()->SetValue("150");
        doc.GetImageRecord(FIGURE_RECORD, afterPercent);
        form->FileEdit()->SetValue(ToWx(PathText(wide)));
        // Taking the wide picture has ticked the box, so the first click clears it and the second
        // ticks it again.
        Click(*form->SizeGivenCheck());
        Click(*form->SizeGivenCheck());
        Click(*form->PercentRadio());
        // 300 % of 5000 would be 15000 pixels, over the limit of 9999.
        form->WidthPercentEdit()->SetValue("300");
        // The old percentage comes back through a posted call, after SetValue has returned.
        WaitUntil([&] { return form->WidthPercentEdit()->GetValue() == "100"; });
        percentShownAfterRefusal = Text(form->WidthPercentEdit());
        doc.GetImageRecord(FIGURE_RECORD, afterRefusal);

        // The click answer turns the free-input answer into a click answer, and back into a
        // combo box; the other figure of the question cannot take it meanwhile.
        Click(*form->ClickAnswerCheck());
        doc.GetAnswerRecord(0, answerTicked);
        auto* second = testing::ShowItemForm<CQuestionImageForm>(app, SECOND_FIGURE);
        ASSERT_NE(second, nullptr);
        secondBoxEnabled = second->ClickAnswerCheck()->IsEnabled();
        // Another item has been shown in between, so the form is fetched again instead of using
        // the earlier pointer.
        form = testing::ShowItemForm<CQuestionImageForm>(app, FIGURE);
        ASSERT_NE(form, nullptr);
        firstBoxStillEnabled = form->ClickAnswerCheck()->IsEnabled();
        Click(*form->ClickAnswerCheck());
        doc.GetAnswerRecord(0, answerCleared);

        // A file whose size cannot be read clears and greys the size box.
        form->FileEdit()->SetValue(ToWx(PathText(text)));
        doc.GetImageRecord(FIGURE_RECORD, afterText);
        sizeBoxForText = form->SizeGivenCheck()->IsEnabled();
        messagesSeen = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(unitBoxEnabled);
    EXPECT_FALSE(sizeBoxBeforeFile);
    EXPECT_EQ(afterFile.Path.str(), PathText(picture));
    EXPECT_EQ(folderAfterChoice, PathText(run.documents) + "/");
    EXPECT_EQ(afterFile.Size.SizeGiven, 1);
    EXPECT_EQ(afterFile.Size.WidthPx, 640);
    EXPECT_EQ(afterFile.Size.HeightPx, 480);
    EXPECT_EQ(afterFile.Size.WidthPercent, 100);
    EXPECT_TRUE(sizeBoxAfterFile);
    EXPECT_FALSE(percentRowInPixels);
    EXPECT_EQ(afterWidth.Size.KeepAspect, 1);
    EXPECT_EQ(afterWidth.Size.WidthPx, 320);
    EXPECT_EQ(afterWidth.Size.HeightPx, 240);
    EXPECT_EQ(afterWidth.Size.WidthPercent, 50);
    EXPECT_EQ(afterWidth.Size.HeightPercent, 50);
    EXPECT_TRUE(previewSized);
    EXPECT_TRUE(percentRowInPercent);
    EXPECT_EQ(afterPercent.Size.WidthPx, 960);
    EXPECT_EQ(afterPercent.Size.HeightPx, 720);
    EXPECT_EQ(afterPercent.Size.HeightPercent, 150);
    EXPECT_EQ(percentShownAfterRefusal, "100");
    EXPECT_EQ(afterRefusal.Size.WidthPercent, 100);
    // The width shows that the restored 100 % was also recomputed into pixels: 5000 and not 15000.
    EXPECT_EQ(afterRefusal.Size.WidthPx, 5000);
    EXPECT_EQ(answerTicked.AnswerKind, ANSWER_CLICK);
    EXPECT_FALSE(secondBoxEnabled);
    EXPECT_TRUE(firstBoxStillEnabled);
    EXPECT_EQ(answerCleared.AnswerKind, ANSWER_COMBOBOX);
    EXPECT_EQ(afterText.Size.SizeGiven, 0);
    // An unreadable file leaves 0 pixels but 100 %.
    EXPECT_EQ(afterText.Size.WidthPx, 0);
    EXPECT_EQ(afterText.Size.HeightPercent, 100);
    EXPECT_FALSE(sizeBoxForText);
    // Exactly one message: the allowed percentages and the unreadable text file must not produce
    // any.
    EXPECT_EQ(messagesSeen, std::vector<std::string>{J(u8"イメージ サイズの最大値は9999です。")});
}

// A picture beyond the bounds of our picture reader (a 526-byte progressive JPEG declaring
// 8192 x 8192) is refused with its message, however it comes: chosen in the figure form's file
// dialog, dropped on the form, dropped on the tree. The figure keeps its picture, no item is
// made and the material stays unmodified; a picture within the bounds is taken as before.
TEST(MediaForms, APictureThePreviewCannotAffordIsRefusedWithItsMessage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path picture = run.documents / "pic.gif";
    WriteGif(picture, 640, 480);
    const fs::path hostile = run.documents / "progressive_8192.jpg";
    // The image data is that of a 16 x 16 picture; only the declared sides are raised.
    WriteBytes(hostile, test::DeclaringSides(test::OneColourJpeg(16, 16, {200, 100, 50}, true), 8192, 8192));
    const fs::path fine = run.documents / "progressive.jpg";
    WriteBytes(fine, test::OneColourJpeg(64, 48, {200, 100, 50}, true));
    // Supplies the path for the file dialog and records the dialog together with the messages, so
    // their order can be checked too.
    testing::FileDialogAnswers dialogs;
    dialogs.path = hostile;

    ImageRecord afterBrowse, afterFormDrop, afterFine;
    std::string shownAfterBrowse, shownAfterDrop;
    // Starts as true, so a run that stops early cannot pass for an unmodified document.
    bool modified = true;
    std::size_t itemsBefore = 0, itemsAfterTreeDrop = 0;
    std::vector<std::string> seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CMainFrame& frame = *app.GetMainFrame();
        auto* form = testing::ShowItemForm<CQuestionImageForm>(app, FIGURE);
        ASSERT_NE(form, nullptr);
        testing::Settle(frame);
        // Cleared only after the form has settled, so that events left over from showing it are
        // not taken for a change by the refused file.
        doc.SetModifiedFlag(false);
        testing::Press(*form->BrowseButton());
        // A refusal restores the file box in a posted call, so events must run before the box is
        // read.
        RunEventsFor(200);
        shownAfterBrowse = FromWx(form->FileEdit()->GetValue());
        doc.GetImageRecord(FIGURE_RECORD, afterBrowse);
        modified = doc.IsModified();

        // An accepted picture gives the drop something to keep: path and size must both survive
        // the refusal.
        form->TakeChosenFile(PathText(picture));
        testing::Settle(frame);
        doc.SetModifiedFlag(false);
        DropOn(frame, *form, hostile);
        RunEventsFor(200);
        doc.GetImageRecord(FIGURE_RECORD, afterFormDrop);
        shownAfterDrop = FromWx(form->FileEdit()->GetValue());
        // Keeps a change noticed after the browse, so one check at the end covers both refusals.
        modified = modified || doc.IsModified();

        itemsBefore = doc.m_items.size();
        DropOn(frame, *frame.GetLeftView(), hostile);
        // A refused file must not become a new item, so the count has to stay the same.
        itemsAfterTreeDrop = doc.m_items.size();

        form = testing::ShowItemForm<CQuestionImageForm>(app, FIGURE);
        ASSERT_NE(form, nullptr);
        // The counterpart: a progressive picture of 64 x 48 must be taken, so it is the declared
        // size and not the format that leads to the refusal.
        DropOn(frame, *form, fine);
        doc.GetImageRecord(FIGURE_RECORD, afterFine);
        seen = dialogs.messages;
    });
    EXPECT_EQ(status, 0);
    // Makes sure the file itself is small although it declares 8192 x 8192, that is 67108864
    // pixels.
    ASSERT_LT(fs::file_size(hostile), 1000u);
    const std::string refusal = CMediaSizeProbe::PictureTooLargeMessage(PathText(hostile));
    // One refusal each for the browse dialog, the drop on the form and the drop on the tree, and
    // none for the picture that fits.
    EXPECT_EQ(seen, (std::vector<std::string>{"(file dialog)", refusal, refusal, refusal}));
    // The figure had no file before the browse, so keeping its file means an empty path.
    EXPECT_EQ(afterBrowse.Path.str(), "");
    EXPECT_EQ(shownAfterBrowse, "");
    EXPECT_EQ(afterFormDrop.Path.str(), PathText(picture));
    EXPECT_EQ(afterFormDrop.Size.WidthPx, 640);
    EXPECT_EQ(shownAfterDrop, PathText(picture));
    EXPECT_FALSE(modified);
    EXPECT_EQ(itemsAfterTreeDrop, itemsBefore);
    EXPECT_EQ(afterFine.Path.str(), PathText(fine));
    EXPECT_EQ(afterFine.Size.WidthPx, 64);
}

TEST(MediaForms, MovieTakesTheFrameSizeOfAnAviAndPlaysAsSet) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path avi = run.documents / "clip.avi";
    const fs::path mpeg = run.documents / "clip.mpg";
    WriteAvi(avi, 320, 240);
    // The length is passed because the literal begins with a zero byte, at which a plain
    // conversion would stop.
    WriteBytes(mpeg, std::string("\0\0\1\xBA", 4) + std::string(32, '\0'));
    MessageRecorder messages;

    AnimationRecord afterAvi, afterHeight, afterForever, afterCount, afterMpeg, afterLongPath;
    bool countGreyed = false, previewSized = false, sizeBoxForMpeg = true;
    std::vector<std::string> messagesSeen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = testing::ShowItemForm<CQuestionAnimationForm>(app, MOVIE);
        ASSERT_NE(form, nullptr);
        form->TakeChosenFile(PathText(avi));
        doc.GetAnimationRecord(0, afterAvi);
        Click(*form->KeepAspectCheck());
        // The height is edited this time: 120 is half of 240, so the width must follow to 160.
        form->HeightPxEdit()->SetValue("120");
        doc.GetAnimationRecord(0, afterHeight);
        previewSized = WaitUntil([&] { return PreviewHolds(app, "width=\"160\" height=\"120\""); });

        Click(*form->PlayForeverCheck());
        doc.GetAnimationRecord(0, afterForever);
        countGreyed = !form->PlayCountEdit()->IsEnabled() && !form->PlayCountSpin()->IsEnabled();
        // The first click ticked the box and greyed the count; this one clears it, so that the
        // count can be edited.
        Click(*form->PlayForeverCheck());
        // A movie takes an empty count as 0, unlike the sound form, which puts 1 in its place.
        form->PlayCountEdit()->SetValue("");
        doc.GetAnimationRecord(0, afterCount);

        form->FileEdit()->SetValue(ToWx(PathText(mpeg)));
        doc.GetAnimationRecord(0, afterMpeg);
        sizeBoxForMpeg = form->SizeGivenCheck()->IsEnabled();
        // Longer than the record's path can hold: the first 259 of the 300 letters are kept and
        // the author is told.
        form->FileEdit()->SetValue(wxString('m', 300));
        doc.GetAnimationRecord(0, afterLongPath);
        WaitUntil([&] { return !messages.messages.empty(); });  // told once the toolkit's change has returned
        messagesSeen = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterAvi.Size.SizeGiven, 1);
    EXPECT_EQ(afterAvi.Size.WidthPx, 320);
    EXPECT_EQ(afterAvi.Size.HeightPx, 240);
    EXPECT_EQ(afterHeight.Size.WidthPx, 160);
    EXPECT_EQ(afterHeight.Size.HeightPercent, 50);
    EXPECT_EQ(afterHeight.Size.WidthPercent, 50);
    EXPECT_TRUE(previewSized);
    EXPECT_EQ(afterForever.PlayForever, 1);
    EXPECT_TRUE(countGreyed);
    EXPECT_EQ(afterCount.PlayForever, 0);
    EXPECT_EQ(afterCount.PlayCount, 0);
    // The path is stored even though no size can be read from the file; only the size fields are
    // reset.
    EXPECT_EQ(afterMpeg.Path.str(), PathText(mpeg));
    EXPECT_EQ(afterMpeg.Size.SizeGiven, 0);
    EXPECT_EQ(afterMpeg.Size.WidthPx, 0);
    EXPECT_FALSE(sizeBoxForMpeg);
    EXPECT_EQ(afterLongPath.Path.str(), std::string(259, 'm'));
    // One message only, for the long path; a movie of unknown size is taken without a word.
    EXPECT_EQ(messagesSeen, std::vector<std::string>{J(u8"文字列が長過ぎます。(260 以下)")});
}

TEST(MediaForms, SoundShowsItsPictureOnlyWhenChosenAndPlaysAtLeastOnce) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path wave = run.documents / "tune.WAV";
    const fs::path picture = run.documents / "cover.gif";
    // Four bytes are enough, since the drop is sorted by the file name's extension.
    WriteBytes(wave, "RIFF");
    WriteGif(picture, 200, 100);
    MessageRecorder messages;

    SoundRecord afterSound, afterDroppedPicture, afterCount, afterImageKind, afterWidth, afterAutoPlay;
    bool pictureEditWithIcon = true, sizeBoxWithIcon = true, pictureEditWithImage = false, sizeBoxWithImage = false;
    bool previewSized = false;
    std::string countShown;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        auto* form = testing::ShowItemForm<CQuestionSoundForm>(app, SOUND);
        ASSERT_NE(form, nullptr);
        // Dropped files go by their extension: the capital WAVE to the sound, the GIF to the
        // picture, which is stored and sized though the icon is shown.
        state.SetInsertFilePath(PathText(wave));
        // The command carries no path; the form takes the one set in the application state just
        // before, so that order matters.
        testing::SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        doc.GetSoundRecord(0, afterSound);
        state.SetInsertFilePath(PathText(picture));
        testing::SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        doc.GetSoundRecord(0, afterDroppedPicture);
        // With the icon shown, the picture's edit and size box must be closed, although the drop
        // has just filled the record behind them.
        pictureEditWithIcon = form->FileEdit()->IsEnabled();
        sizeBoxWithIcon = form->SizeGivenCheck()->IsEnabled();

        // The sound form replaces the empty text by 1 in the edit as well as in the record, which
        // held 2.
        form->PlayCountEdit()->SetValue("");
        countShown = Text(form->PlayCountEdit());
        doc.GetSoundRecord(0, afterCount);

        // Choosing the picture as the display must open both the file controls and the size box
        // for the picture dropped earlier.
        Click(*form->DisplayRadio(SOUND_DISPLAY_IMAGE));
        doc.GetSoundRecord(0, afterImageKind);
        pictureEditWithImage = form->FileEdit()->IsEnabled() && form->BrowseButton()->IsEnabled();
        sizeBoxWithImage = form->SizeGivenCheck()->IsEnabled();
        Click(*form->KeepAspectCheck());
        // Half of the picture's 200 pixels, so the height must become 50 of 100 and its percentage
        // 50.
        form->WidthPxEdit()->SetValue("100");
        doc.GetSoundRecord(0, afterWidth);
        previewSized = WaitUntil([&] { return PreviewHolds(app, "width=\"100\" height=\"50\""); });
        Click(*form->AutoPlayCheck());
        doc.GetSoundRecord(0, afterAutoPlay);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterSound.Path.str(), PathText(wave));
    // The sound file must not end up in the picture's path, which is what the form's file box
    // stands for.
    EXPECT_EQ(afterSound.ImagePath.str(), "");
    EXPECT_EQ(afterDroppedPicture.ImagePath.str(), PathText(picture));
    EXPECT_EQ(afterDroppedPicture.ImageSize.SizeGiven, 1);
    EXPECT_EQ(afterDroppedPicture.ImageSize.WidthPx, 200);
    EXPECT_FALSE(pictureEditWithIcon);
    EXPECT_FALSE(sizeBoxWithIcon);
    EXPECT_EQ(countShown, "1");
    EXPECT_EQ(afterCount.PlayCount, 1);
    EXPECT_EQ(afterImageKind.Display, SOUND_DISPLAY_IMAGE);
    EXPECT_TRUE(pictureEditWithImage);
    EXPECT_TRUE(sizeBoxWithImage);
    EXPECT_EQ(afterWidth.ImageSize.HeightPx, 50);
    EXPECT_EQ(afterWidth.ImageSize.HeightPercent, 50);
    EXPECT_TRUE(previewSized);
    EXPECT_EQ(afterAutoPlay.AutoPlay, 1);
    // The emptied play count is corrected silently, and neither dropped file gives rise to a
    // message.
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
