/*
 * Builds three small materials in a document, writes the media files that two of them name, and
 * copies the support files a page needs into its folder. Items enter through Append, which adds a
 * default record and then the node; the builders fill that record and store it back under the
 * node's record index. The order of the Append calls is the order of the items, and the level
 * gives their depth. Folder texts are joined directly to file names, so they must end in a
 * separator.
 */
#include "pagegen/sample_material.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// Appends a node of kind at level with its record as a reader does: the kind's default record
/// (an empty one for the Root) at the next record index of the kind.
ItemPosition Append(CKXAuthorDoc& doc, int kind, int level, std::u8string_view name = u8"") {
    ItemNode node;
    node.Kind = kind;
    node.Level = level;
    node.Name = Cp932Literal(std::u8string(name).c_str());
    // The node takes the kind's next index and the counter moves on, so exactly one record of that
    // kind has to be appended below to keep the two in step.
    node.RecordIndex = doc.m_nNextRecordIndex[kind]++;
    if (kind == ITEM_ROOT) {
        (void)doc.AppendRootRecord(RootRecord{});
    } else {
        (void)(doc.*doc.m_pfnNewRecord[kind])(nullptr);
    }
    (void)doc.AppendItemNode(node, false);
    // The new node is the last of the list, so its position is read from there.
    return ItemPosition::Last(doc.m_items);
}

// One helper serves several record types: the getter and setter passed in decide R. The record is
// read first and written back whole, so fields other than the text keep their values.
template <class R>
void SetText(CKXAuthorDoc& doc, ItemPosition node, void (CKXAuthorDoc::*get)(int, R&) const,
             void (CKXAuthorDoc::*set)(int, R), std::u8string_view text, bool vertical = false) {
    R record;
    (doc.*get)(node->RecordIndex, record);
    record.Text = Cp932Literal(std::u8string(text).c_str());
    // Only record types with a VerticalWriting field compile this part; for a comment or a hint
    // the vertical argument has no effect.
    if constexpr (requires { record.VerticalWriting; }) {
        record.VerticalWriting = vertical ? 1 : 0;
        record.Vertical = {2, 40, 50};
    }
    (doc.*set)(node->RecordIndex, record);
}

}  // namespace

SampleDocument::SampleDocument(const std::string& programFolder, int browser)
    : app(profile, host), doc(app) {
    app.SetProgramFolder(programFolder);
    app.m_nTargetBrowser = browser;
    doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
}

// Lays out a unit with two questions and their parts at levels 1 to 3, then a sentence back at
// level 1. The result holds the positions of the root, the first question and its sentence, so
// that a caller can reach them without searching.
SampleMaterial BuildSampleMaterial(CKXAuthorDoc& doc) {
    SampleMaterial m;
    m.root = Append(doc, ITEM_ROOT, 0, u8"小テスト");
    RootRecord root;
    root.LineBreakAfter = 1;
    root.Font.Heading = 1;
    root.Align = 2;
    root.BorderScore1 = 60;
    root.BorderScore2 = 40;
    root.StatusAboveBorder1 = LESSON_PASSED;
    root.StatusBetweenBorders = LESSON_COMPLETED;
    root.StatusBelowBorder2 = LESSON_FAILED;
    root.TimeLimitEnabled = 1;
    // More than an hour on purpose of the split in WriteRootItem: 90 minutes and 5 seconds come
    // out as 01:30:05.
    root.TimeLimitMinutes = 90;
    root.TimeLimitSeconds = 5;
    root.ShowResults = 1;
    root.ShowRightWrong = 1;
    root.MaterialId = "00001";
    root.CreationTime = 1234567890;
    doc.SetRootRecord(m.root->RecordIndex, root);

    ItemPosition unit = Append(doc, ITEM_UNIT, 1, u8"第1章 地理");
    UnitRecord unitRecord;
    unitRecord.LineBreakAfter = 1;
    unitRecord.Font.Bold = 1;
    doc.SetUnitRecord(unit->RecordIndex, unitRecord);

    m.question1 = Append(doc, ITEM_QUESTION, 2, u8"問1");
    QuestionRecord question;
    doc.GetQuestionRecord(m.question1->RecordIndex, question);
    question.Score = 10;
    question.Factor = 1.0;
    question.LineBreakAfter = 1;
    question.Font.ColorSpecified = 1;
    question.Font.Color = 0x0000CC;
    doc.SetQuestionRecord(m.question1->RecordIndex, question);

    ItemPosition comment = Append(doc, ITEM_COMMENT, 3);
    SetText(doc, comment, &CKXAuthorDoc::GetCommentRecord, &CKXAuthorDoc::SetCommentRecord,
            u8"次の問いに答えなさい。");
    CommentRecord commentRecord;
    // Read after SetText has stored the text; writing back a record read earlier would lose it.
    doc.GetCommentRecord(comment->RecordIndex, commentRecord);
    commentRecord.LineBreakAfter = 1;
    commentRecord.Font.Italic = 1;
    doc.SetCommentRecord(comment->RecordIndex, commentRecord);
    m.sentence1 = Append(doc, ITEM_SENTENCE, 3);
    SetText(doc, m.sentence1, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"日本の首都は\r\nどこですか。");
    ItemPosition hint = Append(doc, ITEM_HINT, 3);
    SetText(doc, hint, &CKXAuthorDoc::GetHintRecord, &CKXAuthorDoc::SetHintRecord,
            u8"東日本にあります。");
    ItemPosition lines = Append(doc, ITEM_LINE, 3);
    doc.SetLineRecord(lines->RecordIndex, LineRecord{2});

    ItemPosition question2 = Append(doc, ITEM_QUESTION, 2, u8"問2");
    // The variable still holds the first question's values. Reading the second question's record
    // into it keeps the colour and line break of the first from being copied along.
    doc.GetQuestionRecord(question2->RecordIndex, question);
    question.Score = 5;
    question.Factor = 1.5;
    doc.SetQuestionRecord(question2->RecordIndex, question);
    ItemPosition vertical = Append(doc, ITEM_SENTENCE, 3);
    // The final true sets VerticalWriting to 1; the other sentences are stored with 0.
    SetText(doc, vertical, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"縦書きの問題文", true);
    ItemPosition rule = Append(doc, ITEM_HORIZON, 3);
    doc.SetHorizonRecord(rule->RecordIndex, HorizonRecord{1});
    // Level 1 puts this sentence beside the unit, not inside the question before it.
    ItemPosition last = Append(doc, ITEM_SENTENCE, 1);
    SetText(doc, last, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"おわり");
    return m;
}

}  // namespace kx

namespace kx {
namespace {

/// An Answer of kind under the question just appended, with its candidates (all of them in use)
/// and the correct ones marked (1-based numbers).
AnswerRecord MakeAnswer(CKXAuthorDoc& doc, ItemPosition node, int kind,
                        std::initializer_list<const char8_t*> candidates,
                        std::initializer_list<int> correct) {
    // Starts from the node's stored record, so fields not named here keep their values. The result
    // is not stored: the caller may change it further and must then pass it to SetAnswerRecord.
    AnswerRecord record;
    doc.GetAnswerRecord(node->RecordIndex, record);
    record.AnswerKind = kind;
    record.CandidateCount = static_cast<int>(candidates.size());
    int k = 0;
    // The second index is the group. Only group 0 is filled here; the matching question adds group
    // 1 itself.
    for (const char8_t* text : candidates) record.CandidateText[k++][0] = Cp932Literal(text);
    // The numbers count from 1 and the array from 0: {2, 4} marks Correct[1] and Correct[3]. A 0
    // in the list would index before the array.
    for (const int number : correct) record.Correct[number - 1] = 1;
    record.LineBreakAfter = 1;
    return record;
}

/// Turns the comments of an answer on, with one comment per candidate in candidate order.
void SetComments(AnswerRecord& record, std::initializer_list<const char8_t*> comments) {
    record.CommentsEnabled = 1;
    // Texts are matched to candidates by place alone, so the list has to follow the order given to
    // MakeAnswer.
    int k = 0;
    for (const char8_t* comment : comments) record.CommentHtml[k++] = Cp932Literal(comment);
}

/// A question of 10 points with its question text, followed by its Answer item.
ItemPosition AppendQuestion(CKXAuthorDoc& doc, std::u8string_view name, std::u8string_view text) {
    // The question goes in at level 1 and its parts at level 2. What comes back is the position of
    // the Answer, not of the question; a caller that needs the question must look up the owner.
    ItemPosition question = Append(doc, ITEM_QUESTION, 1, name);
    QuestionRecord record;
    doc.GetQuestionRecord(question->RecordIndex, record);
    record.Score = 10;
    record.Factor = 1.0;
    record.LineBreakAfter = 1;
    doc.SetQuestionRecord(question->RecordIndex, record);
    ItemPosition sentence = Append(doc, ITEM_SENTENCE, 2);
    SetText(doc, sentence, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord, text);
    return Append(doc, ITEM_ANSWER, 2);
}

bool WriteBytes(const std::string& path, std::string_view bytes) {
    // If the file cannot be opened, the stream is already in a failed state, the write does
    // nothing and the result is false.
    std::ofstream out(NativePath(path), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Ten questions cover nine answer kinds, with ANSWER_CHOICE used twice: once with one correct
// candidate and once with several. The click question names areas.bmp in the folder, which
// WriteSampleMediaFiles creates.
void BuildAnswerMaterial(CKXAuthorDoc& doc, const std::string& folder) {
    ItemPosition root = Append(doc, ITEM_ROOT, 0, u8"解答の形式");
    RootRecord rootRecord;
    rootRecord.LineBreakAfter = 1;
    rootRecord.ShowResults = 1;
    rootRecord.ShowRightWrong = 1;
    rootRecord.MaterialId = "00002";
    rootRecord.CreationTime = 1234567890;
    doc.SetRootRecord(root->RecordIndex, rootRecord);

    ItemPosition answer = AppendQuestion(doc, u8"問1", u8"日本の首都は");
    AnswerRecord record =
        MakeAnswer(doc, answer, ANSWER_COMBOBOX, {u8"大阪", u8"東京", u8"京都"}, {2});
    SetComments(record, {u8"大阪は西日本の中心です。", u8"<b>正解です。</b>", u8"京都は昔の都です。"});
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問2", u8"一番大きい惑星は");
    doc.SetAnswerRecord(answer->RecordIndex,
                        MakeAnswer(doc, answer, ANSWER_CHOICE, {u8"火星", u8"木星", u8"金星"}, {2}));

    answer = AppendQuestion(doc, u8"問3", u8"偶数をすべて選びなさい。");
    QuestionRecord question;
    ItemPosition owner;
    // AppendQuestion returned only the Answer, so its question is found through the owner before
    // the scoring is changed.
    doc.FindOwnerContainer(answer, owner);
    doc.GetQuestionRecord(owner->RecordIndex, question);
    question.ScoreUnit = 1;  // its points are those of its correct candidates
    doc.SetQuestionRecord(owner->RecordIndex, question);
    record = MakeAnswer(doc, answer, ANSWER_CHOICE, {u8"1", u8"2", u8"3", u8"4"}, {2, 4});
    // Candidates 2 and 4 lie at indexes 1 and 3. Their 5 + 5 points equal the 10 that
    // AppendQuestion gave the question.
    record.Points[1] = 5;
    record.Points[3] = 5;
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問4", u8"日本で一番高い山は");
    record = MakeAnswer(doc, answer, ANSWER_FREE_INPUT, {u8"富士山"}, {1});
    record.MaxChars = 10;
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問5", u8"3以上5以下の数を入れなさい。");
    // The whole range is one candidate text, which is why number 1 alone is marked correct.
    record = MakeAnswer(doc, answer, ANSWER_NUMERIC_RANGE, {u8"3-5"}, {1});
    record.MaxChars = 5;
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問6", u8"リンク先のページで答えなさい。");
    record = MakeAnswer(doc, answer, ANSWER_HYPERLINK, {u8"東京"}, {1});
    record.LinkName = Cp932Literal(u8"答えのページを開く");
    record.LinkUrl = "link_answer.htm";
    record.LinkOutputFile = "answer.txt";
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問7", u8"感想を書きなさい。");
    // One empty candidate and no correct number: a free opinion has no right answer to compare
    // with.
    record = MakeAnswer(doc, answer, ANSWER_SUBMIT, {u8""}, {});
    record.Rows = 3;
    record.Columns = 40;
    doc.SetAnswerRecord(answer->RecordIndex, record);

    // The areas lie on the three squares of the figure, which is shown at twice its size.
    answer = AppendQuestion(doc, u8"問8", u8"赤い四角をすべてクリックしなさい。");
    // The figure follows the Answer at the same level, so it belongs to the same question;
    // ClickAnswer ties it to the clicking.
    ItemPosition figure = Append(doc, ITEM_IMAGE, 2);
    ImageRecord image;
    doc.GetImageRecord(figure->RecordIndex, image);
    image.Path = folder + "areas.bmp";
    image.ClickAnswer = 1;
    image.Size.SizeGiven = 1;
    image.Size.WidthPx = 240;
    image.Size.HeightPx = 120;
    image.LineBreakAfter = 1;
    doc.SetImageRecord(figure->RecordIndex, image);
    // Each text is left, top, right, bottom in the bitmap's own pixels, not in the doubled size:
    // the first square starts at (10, 15) and is 30 wide and high, giving 10,15,40,45. Candidates
    // 1 and 3 are the red ones.
    record = MakeAnswer(doc, answer, ANSWER_CLICK,
                        {u8"10,15,40,45", u8"45,15,75,45", u8"80,15,110,45"}, {1, 3});
    SetComments(record, {u8"左の赤い四角です。", u8"青い四角です。", u8"右の赤い四角です。"});
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問9", u8"小さい順に並べなさい。");
    record = MakeAnswer(doc, answer, ANSWER_ORDER_CHOICE, {u8"3", u8"1", u8"2"}, {});
    record.OrderAnswerCount = 1;
    // Lists candidate numbers, from 1, in the right order: candidate 2 is "1", candidate 3 is "2"
    // and candidate 1 is "3".
    record.OrderPositions[0] = {2, 3, 1};
    record.OrderConnective = Cp932Literal(u8"→");
    doc.SetAnswerRecord(answer->RecordIndex, record);

    answer = AppendQuestion(doc, u8"問10", u8"国と首都をすべて組み合わせなさい。");
    record = MakeAnswer(doc, answer, ANSWER_MATCHING,
                        {u8"日本", u8"フランス", u8"イタリア"}, {});
    record.GroupCount = 2;
    record.CandidateText[0][1] = Cp932Literal(u8"東京");
    record.CandidateText[1][1] = Cp932Literal(u8"パリ");
    record.CandidateText[2][1] = Cp932Literal(u8"ローマ");
    record.MatchComboCount = 3;
    // The right pairs stand here and not in Correct, which stays unmarked by the empty list above.
    // Each text joins a two-digit index from 0 for either group: 0101 pairs フランス with パリ.
    record.MatchCombos[0] = "0000";
    record.MatchCombos[1] = "0101";
    record.MatchCombos[2] = "0202";
    record.MatchAllCombos = 1;
    doc.SetAnswerRecord(answer->RecordIndex, record);
}

namespace {

/// A 24-bit BMP of 120 x 60 pixels: white, with a red, a blue and a red square of 30 pixels
/// whose top left corners are (10, 15), (45, 15) and (80, 15).
std::string SquaresBitmap() {
    constexpr int kWidth = 120;
    constexpr int kHeight = 60;
    constexpr int kRowBytes = kWidth * 3;  // a multiple of 4: no row padding
    constexpr int kDataOffset = 54;
    // 54 + 360 * 60 = 21654 bytes.
    constexpr int kFileSize = kDataOffset + kRowBytes * kHeight;
    // Header fields not set below stay 0, which for the compression field means plain uncompressed
    // pixels.
    std::string bmp(kFileSize, '\0');
    // BMP numbers are stored lowest byte first: the file size 21654, or 0x5496, becomes 96 54 00
    // 00.
    const auto put32 = [&bmp](int at, int value) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, kFileSize);
    put32(10, kDataOffset);
    put32(14, 40);  // the size of the info header
    put32(18, kWidth);
    // A positive height declares rows stored from the bottom up, so it has to agree with the row
    // order used in the loop.
    put32(22, kHeight);
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    put32(34, kRowBytes * kHeight);
    // The top row, y = 0, lands at 54 + 59 * 360 = 21294, and the bottom row, y = 59, directly
    // after the header at 54.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char blue = 0xFF, green = 0xFF, red = 0xFF;
            if (y >= 15 && y < 45) {
                // The upper bounds are left out, so x runs from 10 to 39, exactly 30 pixels. These
                // squares must match the areas of the click question in BuildAnswerMaterial.
                if ((x >= 10 && x < 40) || (x >= 80 && x < 110)) blue = green = 0x00;
                if (x >= 45 && x < 75) red = green = 0x00;
            }
            // Rows are stored from the bottom up, each pixel as blue, green, red.
            const int at = kDataOffset + (kHeight - 1 - y) * kRowBytes + x * 3;
            bmp[at] = static_cast<char>(blue);
            bmp[at + 1] = static_cast<char>(green);
            bmp[at + 2] = static_cast<char>(red);
        }
    }
    return bmp;
}

}  // namespace

// Writes the files the answer and media materials refer to. The first failed write ends the chain,
// so later files are then not written.
bool WriteSampleMediaFiles(const std::string& folder) {
    // A GIF of one blue pixel.
    static constexpr unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x33, 0x66, 0xCC, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    // A WAV of 8 silent samples, 8 kHz mono 8-bit.
    static constexpr unsigned char kWav[] = {
        'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
        1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0,
        0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    // The RIFF size of 4 covers only the form type, so this is a bare header without any stream.
    static constexpr unsigned char kAvi[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
    std::error_code ec;
    // The error code is not examined: an existing folder is no error, and a folder that could not
    // be made shows up as a failed write below.
    std::filesystem::create_directories(NativePath(folder), ec);
    // Taking the array by reference keeps its type, so sizeof gives the full byte count; a pointer
    // parameter would give the size of a pointer.
    const auto bytes = [](const auto& data) {
        return std::string_view(reinterpret_cast<const char*>(data), sizeof data);
    };
    return WriteBytes(folder + "figure.gif", bytes(kGif)) &&
           WriteBytes(folder + "sound.wav", bytes(kWav)) &&
           WriteBytes(folder + "movie.avi", bytes(kAvi)) &&
           WriteBytes(folder + "areas.bmp", SquaresBitmap());
}

// Holds media, HTML, link and control items but no question, so it also exercises the no-question
// values of WriteRootItem. Building it stores the paths as text only; WriteSampleMediaFiles makes
// the files.
void BuildMediaMaterial(CKXAuthorDoc& doc, const std::string& folder) {
    const std::string figure = folder + "figure.gif";
    const std::string sound = folder + "sound.wav";
    const std::string movie = folder + "movie.avi";
    ItemPosition root = Append(doc, ITEM_ROOT, 0, u8"素材");
    RootRecord rootRecord;
    rootRecord.MaterialId = "00003";
    rootRecord.CreationTime = 1234567890;
    doc.SetRootRecord(root->RecordIndex, rootRecord);

    ItemPosition node = Append(doc, ITEM_IMAGE, 1);
    ImageRecord image;
    doc.GetImageRecord(node->RecordIndex, image);
    image.Path = figure;
    image.Align = 2;
    image.ImageEffect = 1;
    // The GIF is a single pixel, so the sizes given here differ clearly from the file's own.
    image.Size.SizeGiven = 1;
    image.Size.WidthPx = 40;
    image.Size.HeightPx = 20;
    image.LineBreakAfter = 1;
    doc.SetImageRecord(node->RecordIndex, image);

    node = Append(doc, ITEM_ANIMATION, 1);
    AnimationRecord animation;
    doc.GetAnimationRecord(node->RecordIndex, animation);
    animation.Path = movie;
    animation.Align = 0;
    animation.PlayForever = 0;
    animation.PlayCount = 3;
    doc.SetAnimationRecord(node->RecordIndex, animation);
    node = Append(doc, ITEM_ANIMATION, 1);
    // The second animation reuses the variable without reading its own record, so the movie path,
    // the alignment and the count of 3 carry over, now with endless play.
    animation.PlayForever = 1;
    animation.ShowControlPanel = 1;
    animation.LineBreakAfter = 1;
    doc.SetAnimationRecord(node->RecordIndex, animation);

    // One sound for each display, with the options spread over them: the panel alone plays by
    // itself, the hidden one alone repeats forever and the image alone has alignment 3. All four
    // carry the image path and size, whether or not the display is the image.
    for (const int display : {SOUND_DISPLAY_PANEL, SOUND_DISPLAY_ICON, SOUND_DISPLAY_NONE,
                              SOUND_DISPLAY_IMAGE}) {
        node = Append(doc, ITEM_SOUND, 1);
        SoundRecord record;
        doc.GetSoundRecord(node->RecordIndex, record);
        record.Path = sound;
        record.Align = display == SOUND_DISPLAY_IMAGE ? 3 : 0;
        record.Display = display;
        record.AutoPlay = display == SOUND_DISPLAY_PANEL ? 1 : 0;
        record.PlayForever = display == SOUND_DISPLAY_NONE ? 1 : 0;
        record.PlayCount = 2;
        record.ImagePath = figure;
        record.ImageSize.SizeGiven = 1;
        record.ImageSize.WidthPx = 32;
        record.ImageSize.HeightPx = 16;
        record.LineBreakAfter = 1;
        doc.SetSoundRecord(node->RecordIndex, record);
    }

    node = Append(doc, ITEM_HTML, 1);
    HtmlRecord html;
    doc.GetHtmlRecord(node->RecordIndex, html);
    // Only the literals are converted to CP932; the path between them is joined as it stands.
    html.Text = Cp932Literal(u8"<p>図:<img src=\"") + figure + "\" alt=\"fig\">\r\n" +
                Cp932Literal(u8"おわり</p>");
    html.Align = 0;
    doc.SetHtmlRecord(node->RecordIndex, html);

    node = Append(doc, ITEM_LINK, 1);
    LinkRecord link;
    doc.GetLinkRecord(node->RecordIndex, link);
    link.Text = Cp932Literal(u8"参考ページ");
    link.Url = "http://www.example.com/";
    link.Align = 0;
    link.LineBreakAfter = 1;
    doc.SetLinkRecord(node->RecordIndex, link);

    node = Append(doc, ITEM_CONTROL, 1);
    ControlRecord control;
    doc.GetControlRecord(node->RecordIndex, control);
    control.Created = 1;
    control.ClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    control.Size.WidthPx = 200;
    control.Size.HeightPx = 100;
    control.ParamNames[0] = "Movie";
    control.ParamValues[0] = figure;
    control.ParamIsFile[0] = 1;
    control.ParamNames[1] = "Quality";
    control.ParamValues[1] = "high";
    control.ParamNames[3] = "Hidden";  // after the empty third name: not written
    control.LineBreakAfter = 1;
    doc.SetControlRecord(node->RecordIndex, control);

    (void)Append(doc, ITEM_KXAFILE, 1);
}

// Stops at the first file that cannot be copied and names it in error; files copied before it stay
// in place. On success error is left untouched.
bool CopyPageSupportFiles(const std::filesystem::path& programFolder,
                          const std::filesystem::path& folder, int browser, std::string& error) {
    // The browser number is used directly as an index, so it must be a valid one for
    // RUNTIME_ASP_PAGES.
    const std::string support[] = {RUNTIME_ASP_PAGES[browser], SOUND_ICON_FILE,
                                   CORRECT_MARK_IMAGE, WRONG_MARK_IMAGE, SPACER_IMAGE};
    for (const std::string& name : support) {
        std::error_code ec;
        // Overwriting lets the same folder be filled again; without it a second run would fail on
        // the files already there.
        std::filesystem::copy_file(programFolder / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + name + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace kx
