// The seven pages of the LOM dialog without data: their elements, controls and vocabularies.
#include "lom_pages.h"

namespace kx::lomform {
namespace {

/// The five levels of interactivity and semantic density.
std::vector<const char8_t*> Levels() {
    // Returned by value, so the lists of 5.3 and 5.4 get a vector each. 5.8 also has five steps
    // but words them from easy to difficult, so it keeps a list of its own.
    return {u8"大変低い(very low)", u8"低い(low)", u8"普通(medium)", u8"高い(high)", u8"大変高い(very high)"};
}

}  // namespace

// Section 3.3 numbers its controls as the Life Cycle page does: 4006 to 4010 are contribution
// index, role, vCard, date and entity index on both. Outside that group the numbers part: 4004 is
// the catalog here and the version there.
CLomPage* NewMetaMetadataPage(wxWindow* parent) {
    // The page is made with plain new, and no pointer to it is kept here. The order of a group's
    // controls is the order of its list, not of the identifiers: in 3.3, 4010 stands between 4007
    // and 4008.
    return new CLomPage(parent, {
        {u8"3.2. カタログ エントリ", {Index(4003, 10), Edit(4004, u8"3.2.1. カタログ"), Edit(4005, u8"3.2.2. エントリ")}},
        {u8"3.3. コントリビュート",
         {Index(4006, 10), Choice(4007, {u8"作成者(Creator)", u8"検証者(Validator)"}, u8"3.3.1. 役割"),
          Index(4010, 10, false, u8"3.3.2. 情報"), Edit(4008), Edit(4009, u8"3.3.3. 日付")}},
        {u8"3.4. メタデータスキーム", {Index(4011, 10, true), Edit(4012)}},
        {u8"3.5. 言語", {Edit(4013)}},
    });
}

// An identifier is unique only within its page. 4009 is the format text here, the date on the
// Meta-metadata page and the description on the Rights page, so a lookup by number has to start
// from the right page.
CLomPage* NewTechnicalPage(wxWindow* parent) {
    // The label of 4.4.2 belongs to three controls: the list 4015 of operating systems carries it,
    // and the list 4016 of browsers and the edit 4017 follow without a label of their own.
    return new CLomPage(parent, {
        {u8"4.1. フォーマット", {Index(4008, 40, true), Edit(4009)}},
        {u8"4.2. サイズ(バイト)", {Edit(4010)}},
        {u8"4.3. 格納場所", {Index(4011, 10, true), Edit(4012)}},
        {u8"4.4. IT 要件",
         {Index(4013, 40), Choice(4014, {u8"OS(Operating System)", u8"ブラウザ(Browser)", u8"その他"}, u8"4.4.1. タイプ"),
          Choice(4015, {u8"PC-DOS", u8"MS-Windows", u8"MacOS", u8"Unix", u8"Multi-OS", u8"Other", u8"None"},
                 u8"4.4.2. 名前"),
          Choice(4016, {u8"Any", u8"Netscape Communicator", u8"Microsoft Internet Explorer", u8"Opera"}), Edit(4017),
          Edit(4018, u8"4.4.3. 最低バージョン"), Edit(4019, u8"4.4.4. 最高バージョン")}},
        {u8"4.5. 導入方法", {Edit(4020)}},
        {u8"4.6. その他のシステム要件", {Edit(4021)}},
        {u8"4.7. 継続時間", {Edit(4022)}},
    });
}

CLomPage* NewEducationalPage(wxWindow* parent) {
    // In 5.2 the index 4018 stands before its list 4017, the reverse of their numbers. Sorting the
    // entries by identifier would put the list first.
    return new CLomPage(parent, {
        {u8"5.1. 情報交換タイプ",
         {Choice(4016, {u8"対話型(Active)", u8"提示型(Expositive)", u8"対話/提示混合型(Mixed)", u8"定義無し(Undefined)"})}},
        {u8"5.2. 学習資源タイプ",
         {Index(4018, 10),
          Choice(4017, {u8"ドリル(Exercise)", u8"シミュレーション(Simulation)", u8"問題集(Questionnaire)", u8"図形(Diagram)",
                        u8"画像(Figure)", u8"グラフ(Graph)", u8"インデックス(Index)", u8"スライド(Slide)", u8"表(Table)",
                        u8"説明文(Narrative Text)", u8"試験(Exam)", u8"実験(Experiment)",
                        u8"問題記述(Problem Statement)", u8"自己評価(Self Assessment)"})}},
        {u8"5.3. 対話性", {Choice(4019, Levels())}},
        {u8"5.4. 学習効率", {Choice(4020, Levels())}},
        {u8"5.5. 利用者の種別",
         {Index(4021, 10), Choice(4022, {u8"教師(Teacher)", u8"製作者(Author)", u8"学習者(Learner)", u8"管理者(Manager)"})}},
        {u8"5.6. 利用環境",
         {Index(4023, 10),
          Choice(4026, {u8"小学校教(Primary Education)", u8"中学校(Secondary Education)", u8"高校教育(Higher Education)",
                        u8"大学教養課程(University First Cycle)", u8"大学専攻過程(University Second Cycle)",
                        u8"大学院(University Postgrade)", u8"専門学校1年(Technical School First Cycle)",
                        u8"専門学校2年(Technical School Second Cycle)", u8"専門技術職基礎過程(Professional Formation)",
                        u8"専門技術職発展過程(Continuous Formation)", u8"職業訓練(Vocational Training)"})}},
        {u8"5.7. 主な年齢層", {Index(4027, 5), Edit(4029)}},
        {u8"5.8. 難易度",
         {Choice(4030, {u8"大変易しい(very easy)", u8"易しい(easy)", u8"標準レベル(medium)", u8"難しい(difficult)",
                        u8"大変難しい(very difficult)"})}},
        {u8"5.9. 学習時間", {Edit(4031)}},
        {u8"5.10. 記述", {Edit(4009)}},
        {u8"5.11. 言語", {Index(4006, 5), Edit(4007)}},
    });
}

// The only one of the seven pages without an Index control. 4021 and 4022 are yes/no lists here,
// while 4022 is an edit on the Technical page and an index on the three pages that follow.
CLomPage* NewRightsPage(wxWindow* parent) {
    return new CLomPage(parent, {
        {u8"6.1. 費用*", {Choice(4021, {u8"yes", u8"no"})}},
        {u8"6.2. 著作権及び制約*", {Choice(4022, {u8"yes", u8"no"})}},
        {u8"6.3. 記述", {Edit(4009)}},
    });
}

// The index 4022 has group 7 to itself, apart from 7.1 and 7.2, which hold the elements of a
// relation.
CLomPage* NewRelationPage(wxWindow* parent) {
    // The twelve kinds of 7.1 form six pairs of opposite directions, such as IsPartOf and HasPart;
    // a new kind normally needs its partner beside it. The deeper numbers of 7.2 are control
    // labels and not groups.
    return new CLomPage(parent, {
        {u8"7. 他のオプジェクトとの関連", {Index(4022, 100)}},
        {u8"7.1. 種別",
         {Choice(4023, {u8"包含元(IsPartOf)", u8"包含(HasPart)", u8"バージョン元(IsVersionOf)", u8"一つのバージョン(HasVersion)",
                        u8"形式元(IsFormatOf)", u8"一つの形式(HasFormat)", u8"参照先(References)",
                        u8"参照元(IsReferencedBy)", u8"基礎(IsBasedOn)", u8"応用(IsBasisFor)", u8"必須(Requires)",
                        u8"要求元(IsRequiredBy)"})}},
        {u8"7.2. 資源",
         {Edit(4009, u8"7.2.2. 記述"), Index(4003, 10, false, u8"7.2.3. カタログエントリ"),
          Edit(4004, u8"7.2.3.1. カタログ"), Edit(4005, u8"7.2.3.2. エントリ")}},
    });
}

// 4009 is the date and 4010 the description here, whereas 4009 is the description on the Relation
// and Classification pages.
CLomPage* NewAnnotationPage(wxWindow* parent) {
    return new CLomPage(parent, {
        {u8"8. 注釈", {Index(4022, 30)}},
        {u8"8.1. 作成者", {Edit(4024)}},
        {u8"8.2. 日付", {Edit(4009)}},
        {u8"8.3. 記述", {Edit(4010)}},
    });
}

// Description 4009, keyword 4010 and keyword index 4013 have the same numbers as on the General
// page.
CLomPage* NewClassificationPage(wxWindow* parent) {
    // 9.2 holds two index levels: 4024 for the path and, inside it, 4026 for the items of that
    // path, whose identifier and entry follow it.
    return new CLomPage(parent, {
        {u8"9. 分類体系", {Index(4022, 40)}},
        {u8"9.1. 目的",
         {Choice(4023, {u8"教科(Discipline)", u8"アイデア(Idea)", u8"必要条件(Prerequisite)",
                        u8"学習目的(Educational Objective)", u8"アクセス可能性の制限(Accessibility Restrictions)",
                        u8"教育的レベル(Educational Level)", u8"スキルレベル(Skill Level)", u8"セキュリティレベル(Security Level)"})}},
        {u8"9.2. 分類体系へのパス",
         {Index(4024, 15), Edit(4025, u8"9.2.1. 分類体系の名前"), Index(4026, 15, false, u8"9.2.2. 各分類項目"),
          Edit(4027, u8"9.2.2.1. 識別子"), Edit(4005, u8"9.2.2.2. エントリ")}},
        {u8"9.3. 記述", {Edit(4009)}},
        {u8"9.4. キーワード", {Index(4013, 40), Edit(4010)}},
    });
}

}  // namespace kx::lomform
