// The document of the authoring program: one teaching material being edited.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "constants/kx_constants.h"
#include "document/answer_record.h"
#include "document/document_base.h"
#include "document/item_node.h"
#include "document/kx_author_app.h"
#include "document/media_records.h"
#include "document/output_file_names.h"
#include "document/page_output.h"
#include "document/record_stores.h"
#include "document/root_record.h"
#include "document/staged_output.h"
#include "document/structure_info.h"
#include "document/text_records.h"
#include "pagegen/media_size_probe.h"
#include "path/save_target.h"

namespace kx {

class Archive;
class CHtmlTemplateWriter;
struct ClickAreaEntry;
struct HtmlTextFormat;
struct VerticalTextLayout;

/// The one document of the program: the item tree, one record per item in sixteen record
/// stores, the undo and redo snapshots of the tree and the state of outputs and database
/// materials. Other code changes the tree only through the item operations below and records
/// only through the per-kind get, set and append operations (a full copy out, a change, a full
/// store back); nobody keeps a reference into a store. Messages to the user and the main window
/// go through the application's host. Failures are reported by return values as each
/// operation says; no operation throws.
class CKXAuthorDoc : public DocumentBase {
public:
    // Per-kind operation tables, indexed by ItemKind; an empty entry means nothing is done.
    using NewRecordFn = int (CKXAuthorDoc::*)(const ItemNode* source);
    using WriteItemFn = int (CKXAuthorDoc::*)(CHtmlTemplateWriter* writer, ItemPosition node);
    using CheckItemFn = void (CKXAuthorDoc::*)(ItemPosition node, int item, int bP2P, int bDb);
    using CheckBrowserFn = void (CKXAuthorDoc::*)(ItemPosition node, int item);
    using FindTextFn = void (CKXAuthorDoc::*)(ItemPosition node, int item);

    static constexpr int MATERIAL_STRING_COUNT = 6;
    static constexpr int UNDO_DEPTH = 16;

    explicit CKXAuthorDoc(CKXAuthorApp& app);
    ~CKXAuthorDoc() override;
    CKXAuthorDoc(const CKXAuthorDoc&) = delete;
    CKXAuthorDoc& operator=(const CKXAuthorDoc&) = delete;

    /// The material strings of a new material: the label prefixes of indents and questions and
    /// the captions of the end, abort, scoring and no-question end buttons.
    [[nodiscard]] static std::array<std::string, MATERIAL_STRING_COUNT> DefaultMaterialStrings();

    // ---- Clearing ------------------------------------------------------------------------

    /// Erases every node of the item tree (not of the parts list); records stay.
    void ClearItemList();
    /// Empties all sixteen record stores; the record counters stay.
    void ClearRecords();
    /// Empties the undo snapshots in use and sets the undo count to 0.
    void ClearUndo();
    /// Empties the redo snapshots in use and sets the redo count to 0.
    void ClearRedo();

    /// The enabled state of the menu commands whose state the document decides (search, expand,
    /// property jump, undo, redo); nothing for another command. Undo and redo also store their
    /// state in the application.
    [[nodiscard]] std::optional<bool> QueryCommandEnabled(int commandId);

    // ---- Item tree -------------------------------------------------------------------------

    void GetItemNode(ItemPosition pos, ItemNode& out) const;
    /// Replaces every field of the node at pos. While m_bMarkChanges is 1 the stored node is
    /// marked changed and the document modified.
    void SetItemNode(ItemPosition pos, ItemNode node);
    /// Inserts node before `before` and builds its record with the builder of its kind (the
    /// node carries its final RecordIndex). out: the new node; null on failure, after the
    /// out-of-memory message, with nothing left linked.
    void InsertItemNode(ItemPosition before, ItemNode node, ItemPosition& out);
    /// Marks first's question changed, then erases [first, last). out = last.
    void EraseItemNodes(ItemPosition first, ItemPosition last, ItemPosition& out);
    /// Marks pos's question changed, erases it. out = the node that followed it.
    void EraseItemNode(ItemPosition pos, ItemPosition& out);
    /// Marks first's question changed, then moves [first, last) before `before`.
    void MoveItemNodes(ItemPosition before, ItemPosition first, ItemPosition last);
    /// Marks node's question changed, then moves the one node before `before`.
    void MoveItemNode(ItemPosition before, ItemPosition node);

    /// The node and the following nodes with a greater level.
    [[nodiscard]] int CountSubtreeNodes(ItemPosition pos) const;
    /// The node and the following nodes with a level at least the node's.
    [[nodiscard]] int CountNodesToParentEnd(ItemPosition pos) const;
    /// 0-based index in the item tree; -1 when pos is no node of it.
    [[nodiscard]] int GetItemIndex(ItemPosition pos) const;
    /// Index of the first node with that kind and record index; -1 when none.
    [[nodiscard]] int FindItemIndex(int kind, int recordIndex) const;
    /// out = the first node with that kind and record index; the end position when none.
    void FindItemPosition(int kind, int recordIndex, ItemPosition& out);
    /// out = the first node of the kind at or after `from`; null when none.
    void FindNextItemOfKind(int kind, ItemPosition from, ItemPosition& out) const;
    /// out = the first node of the kind at or before `from`; null when none.
    void FindPrevItemOfKind(int kind, ItemPosition from, ItemPosition& out) const;
    /// Marks the question that pos is (or belongs to) changed; nothing for a Root or Unit, an
    /// item outside a question or null.
    void MarkQuestionChanged(ItemPosition pos);
    /// out = the nearest container node at or before pos in its list (pos itself for a
    /// container); null for the null position or the end.
    void FindOwnerContainer(ItemPosition pos, ItemPosition& out);
    /// 1 when pos is or lies in a Unit, 2 when in a Question, 0 otherwise.
    [[nodiscard]] int GetContainerKind(ItemPosition pos);
    /// out = the last Unit before pos with a smaller level; null when none.
    void FindParentUnit(ItemPosition pos, ItemPosition& out);
    /// out = the last Unit before pos with the same level; null when none.
    void FindSiblingUnit(ItemPosition pos, ItemPosition& out);
    /// The first node of the kind in the subtree of pos's owner container.
    bool FindItemOfKindInContainer(int kind, ItemPosition pos, ItemPosition& out);
    [[nodiscard]] int CountItemsOfKind(int kind) const;
    /// Appends copies of pos and its subtree (within the list that holds pos) to out. bAsNew
    /// first makes a Question pos new (no database id, changed). Returns out's size, -1 when
    /// memory ran out.
    int CopySubtree(ItemPosition pos, ItemNodeList& out, bool bAsNew);
    /// Appends copies of the direct child containers of pos. Returns out's size or -1.
    int CollectChildContainers(ItemPosition pos, ItemNodeList& out);
    /// Appends a copy of the one node. Returns out's size or -1.
    int AppendNodeCopy(ItemPosition pos, ItemNodeList& out);
    /// Appends a copy of the Root, then of pos and its subtree. Returns out's size or -1.
    int CopySubtreeWithRoot(ItemPosition pos, ItemNodeList& out);

    // ---- Record stores ---------------------------------------------------------------------
    // Get copies the record at index out (the zero record when there is none there) and, for
    // Root, Image, Animation, Sound and Control, resolves the stored relative paths against
    // the document's folder. Set marks the selected item's question changed (not for Root,
    // Unit and KxaFile) and replaces the record at index when there is one. Append adds a copy
    // at the end and returns 0, or 1 when memory ran out.

    void GetRootRecord(int index, RootRecord& out) const;
    void SetRootRecord(int index, RootRecord record);
    /// Also fills an empty MaterialId with the next content id and a zero CreationTime with
    /// the current time, and makes that time the application's management number.
    int AppendRootRecord(RootRecord record);
    void GetUnitRecord(int index, UnitRecord& out) const;
    void SetUnitRecord(int index, UnitRecord record);
    int AppendUnitRecord(UnitRecord record);
    void GetQuestionRecord(int index, QuestionRecord& out) const;
    void SetQuestionRecord(int index, QuestionRecord record);
    int AppendQuestionRecord(QuestionRecord record);
    void GetCommentRecord(int index, CommentRecord& out) const;
    void SetCommentRecord(int index, CommentRecord record);
    int AppendCommentRecord(CommentRecord record);
    void GetSentenceRecord(int index, SentenceRecord& out) const;
    void SetSentenceRecord(int index, SentenceRecord record);
    int AppendSentenceRecord(SentenceRecord record);
    void GetAnswerRecord(int index, AnswerRecord& out) const;
    void SetAnswerRecord(int index, AnswerRecord record);
    int AppendAnswerRecord(AnswerRecord record);
    void GetImageRecord(int index, ImageRecord& out) const;
    void SetImageRecord(int index, ImageRecord record);
    int AppendImageRecord(ImageRecord record);
    void GetAnimationRecord(int index, AnimationRecord& out) const;
    void SetAnimationRecord(int index, AnimationRecord record);
    int AppendAnimationRecord(AnimationRecord record);
    void GetSoundRecord(int index, SoundRecord& out) const;
    void SetSoundRecord(int index, SoundRecord record);
    int AppendSoundRecord(SoundRecord record);
    void GetHintRecord(int index, HintRecord& out) const;
    void SetHintRecord(int index, HintRecord record);
    int AppendHintRecord(HintRecord record);
    void GetLineRecord(int index, LineRecord& out) const;
    void SetLineRecord(int index, LineRecord record);
    int AppendLineRecord(LineRecord record);
    void GetHorizonRecord(int index, HorizonRecord& out) const;
    void SetHorizonRecord(int index, HorizonRecord record);
    int AppendHorizonRecord(HorizonRecord record);
    void GetHtmlRecord(int index, HtmlRecord& out) const;
    void SetHtmlRecord(int index, HtmlRecord record);
    int AppendHtmlRecord(HtmlRecord record);
    void GetLinkRecord(int index, LinkRecord& out) const;
    void SetLinkRecord(int index, LinkRecord record);
    int AppendLinkRecord(LinkRecord record);
    void GetControlRecord(int index, ControlRecord& out) const;
    void SetControlRecord(int index, ControlRecord record);
    int AppendControlRecord(ControlRecord record);
    void GetKxaFileRecord(int index, KxaFileRecord& out) const;
    void SetKxaFileRecord(int index, KxaFileRecord record);
    int AppendKxaFileRecord(KxaFileRecord record);

    /// Appends a copy of node to the item tree, or to the parts list when toPartsList is set.
    /// A KxaFile node also gets a zero record at its index, since document files carry none.
    /// Returns 0, or 1 when memory ran out (nothing is added then).
    int AppendItemNode(ItemNode node, bool toPartsList);

    // ---- New-record builders (the entries of m_pfnNewRecord) --------------------------------
    // Each appends one record of its kind: a copy of the source node's record, or the default
    // record built from the application's format state. Returns the append's result.

    int NewUnitRecord(const ItemNode* source);
    int NewQuestionRecord(const ItemNode* source);
    int NewCommentRecord(const ItemNode* source);
    int NewSentenceRecord(const ItemNode* source);
    int NewAnswerRecord(const ItemNode* source);
    int NewImageRecord(const ItemNode* source);
    int NewAnimationRecord(const ItemNode* source);
    int NewHintRecord(const ItemNode* source);
    int NewLineRecord(const ItemNode* source);
    int NewHorizonRecord(const ItemNode* source);
    int NewSoundRecord(const ItemNode* source);
    int NewHtmlRecord(const ItemNode* source);
    int NewLinkRecord(const ItemNode* source);
    int NewControlRecord(const ItemNode* source);
    int NewKxaFileRecord(const ItemNode* source);

    // ---- Queries over the tree and the records -------------------------------------------------
    // None keeps state. A null position stands for the selected item where noted.

    /// The perfect score of the material: the Root's TotalScore when it allocates scores
    /// automatically, else the sum of Score x Factor (each cut to an integer) over the
    /// questions; 0 without any Question either way.
    [[nodiscard]] int GetScoreTotal() const;
    /// With automatic allocation on, shares the Root's TotalScore out over the questions of the
    /// Answers in list order: the first Answers get one point of the remainder more, a question
    /// of an open-score answer gets 0 and takes no share, and what is left of the remainder goes
    /// to the last question scored. Each Answer sets its own question's score. Stops without a
    /// message when allocation is off, when no question takes a share, and at an Answer outside
    /// a Question (the scores written by then stay).
    void AllocateScoresEvenly();
    /// Answers whose points stay open on the page: answer sending, and hyperlink answers whose
    /// output file carries the score.
    [[nodiscard]] int CountOpenScoreAnswers() const;
    /// The same count, for the checks.
    [[nodiscard]] int CountOpenScoreAnswers2() const;
    /// Answers other than hyperlink and answer sending whose comments are on.
    [[nodiscard]] int CountFlaggedAnswers() const;
    /// Correct marks over all Answers, all ten slots whatever the candidate count.
    [[nodiscard]] int CountMarkedCandidates() const;
    /// LinkOutputKind of the first hyperlink Answer among the direct items of question (null:
    /// the selected item); 0 when there is none.
    [[nodiscard]] int GetLinkAnswerFlag(ItemPosition question) const;
    /// AnswerKind of the first Answer among the direct items of question (null: the selected
    /// item); -1 when there is none.
    [[nodiscard]] int GetQuestionAnswerKind(ItemPosition question) const;
    /// ScoreUnit of the Question that owns node; -1 when its owner is not a Question.
    [[nodiscard]] int GetQuestionScoreUnit(ItemPosition node);
    /// True for the answers that are judged by comparing one text: combo box, numeric range,
    /// and free input or hyperlink (with answer output) that do not need all words.
    [[nodiscard]] static bool IsTextMatchAnswer(const AnswerRecord& answer);
    /// True when the Image record at recordIndex is the picture of a click answer.
    [[nodiscard]] bool IsClickAnswerImage(int recordIndex) const;
    /// Looks in the whole subtree of node's owner container for an Image that is the picture of
    /// a click answer, passing over the selected item when bSkipCurrent is set. Found: copies
    /// its record to out and its position to outPos where given, and returns true. Not found:
    /// false, out and outPos untouched.
    bool FindClickAnswerImage(ItemPosition node, bool bSkipCurrent, ImageRecord* out,
                              ItemPosition* outPos);
    /// Sound items whose Display equals value.
    [[nodiscard]] int CountSoundItemsWithValue(int value) const;
    /// Width and height of a picture or movie file (CP932 path text); (-1, -1) when not found.
    [[nodiscard]] static PixelSize GetMediaFileSize(std::string_view path);
    /// out = the body of the HTML file at path (ExtractHtmlBody of its text, which ends at the
    /// file's first zero byte). A file that cannot be read leaves out unchanged, silently.
    static void ReadHtmlFileBody(std::string_view path, std::string& out);
    /// Cuts html down to the content of its body, from the first tag after the body tag to the
    /// end of the last tag before "</body>"; the tags are found in either letter case. Leaves
    /// html unchanged when the body tag, a tag inside it, "</body>" or a last ">" is missing.
    static void ExtractHtmlBody(std::string& html);
    /// The title of an exported part: the node's name; with bWithTitle the document's file
    /// title, "の" and the name without tags (the kind's name when nothing is left).
    void MakePartsTitle(std::string& out, const ItemNode& node, bool bWithTitle) const;

    // ---- New materials ---------------------------------------------------------------------
    // Both expect an emptied document (no nodes, empty stores, record counters at 0) and append
    // nodes in display order, each with the next record index of its kind. They set the
    // application's target browser to its default browser. Return 0, or 1 when an append
    // failed (what was appended before stays).

    /// The Root item and the Root record of a new material.
    int BuildEmptyMaterial();
    /// The Root, then NewDocOutline::QuestionCount questions, each with the items of
    /// NewDocOutline::Kinds, from the application's wizard outline. Records take the format
    /// state's font and line break but no alignment or effect; the outline is not checked, but
    /// a kind the wizard never offers is passed over.
    int BuildMaterialFromWizard();

    // ---- Paths between memory and the document file -----------------------------------------

    /// storedPath resolved against the folder of documentPath when it is relative and that
    /// file exists; otherwise storedPath unchanged.
    [[nodiscard]] static std::string ToAbsolutePath(std::string_view documentPath,
                                                    std::string_view storedPath);
    /// path relative to the folder of documentPath (stored form, '\' separators) when it lies
    /// in that folder or below, else unchanged. forDatabase instead copies the file into the
    /// database material folder (asking about overwriting) under its name in m_outputNames
    /// (copied once per save), sets m_strDbCopyPath to the copy and returns that bare file
    /// name; without a database folder nothing is copied and
    /// m_strDbCopyPath is empty.
    std::string ToDocumentRelativePath(std::string_view documentPath, std::string_view path,
                                       bool forDatabase);
    /// Copies source over target according to m_nOverwriteMode and m_nRunMode, asking when the
    /// mode says so; returns the new overwrite mode. A missing source, or a copy that fails, is
    /// told to the author naming the file and sets *failed (a kept target is no failure). With
    /// newName (a name the folder did not hold when it was chosen) the copy only creates target:
    /// a file another program made there meanwhile stays, and the copy fails, told.
    int CopyFileAskOverwrite(std::string_view source, std::string_view target, bool* failed = nullptr,
                             bool newName = false);
    /// Whether the file at contested.source may replace the file of the output's folder that
    /// another page may use under contested.name. A batch, an upload and "すべていいえ" keep the
    /// other page's file; otherwise the overwrite question asks, naming that page and the name
    /// the new file gets instead, and its answer sets m_nOverwriteMode as for any file. The file
    /// agreed to is later copied without a second question. A save whose folder reading the
    /// author cancelled asks nothing (false).
    bool AskReplaceOtherPagesFile(const ContestedName& contested);

    // ---- Document file ---------------------------------------------------------------------
    // Defined in the docfile library; only code that links it calls these. The readers and
    // writers take the path of the archive's file as the document path of every path
    // conversion. Archive errors leave them as ArchiveError; a damaged body (an unknown item
    // kind, a misplaced or missing material entry, no material settings, a negative count)
    // throws ArchiveError with the cause BadFormat, and a failed append std::bad_alloc. A read
    // that throws leaves the document as it was before the read (a full load: emptied).

    /// Loading: checks the signature and the version, empties the document and hands the
    /// archive to the reader of the version; m_bLoadOk or m_bOldVersion cleared or set tell a
    /// refused file. Storing: writes version 310. Either sets the application's file version.
    void Serialize(Archive& ar);
    [[nodiscard]] static bool IsDocumentSignature(std::string_view signature);
    [[nodiscard]] static bool IsPartsSignature(std::string_view signature);
    [[nodiscard]] static bool IsPageFileSignature(std::string_view signature);

    void SaveVersion310(Archive& ar);
    /// A whole version 310 file of list: bParts alone a parts file, bParts with bForDB a
    /// database page file (paths copied into the database folder), neither a document file.
    void WriteDocument310(Archive& ar, const ItemNodeList& list, bool bParts, bool bForDB);
    /// The item entries; currentIndex = the position of m_posCurrentItem in list (unchanged when
    /// it is not there), counts[kind] = the entries of each kind.
    void WriteItemList310(Archive& ar, const ItemNodeList& list, int& currentIndex,
                          std::array<std::int32_t, ITEM_KIND_COUNT>& counts);
    /// Root records 0 to count - 1 of the store.
    void WriteRootRecords310(Archive& ar, const ItemNodeList& list, int count, bool bForDB);
    // Each writes, in list order, the record of every node of its kind.
    void WriteUnitRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteQuestionRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteCommentRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteSentenceRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteAnswerRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteImageRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteAnimationRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteSoundRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteHintRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteLineRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteHorizonRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteHtmlRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteLinkRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);
    void WriteControlRecords310(Archive& ar, const ItemNodeList& list, bool bForDB);

    void LoadVersion310(Archive& ar);
    /// Everything after the version: bParts reads a parts file into m_partsItems, bMerge a
    /// database page into the open material (its material entry, settings, current index and
    /// strings dropped, its Questions given nQuestionId), neither a whole document.
    void ReadDocument310(Archive& ar, bool bParts, bool bMerge, int nQuestionId);
    /// Reads the database page file at path (CP932 path text) into the open material, its
    /// questions given nQuestionId. A refused header shows 61209 or 61248; a file that cannot be
    /// opened, of a version without a reader or damaged shows nothing. True when the page was
    /// read; otherwise nothing was added.
    bool LoadDbPageFile(std::string_view path, int nQuestionId);
    void ReadItemList310(Archive& ar, int n, bool bParts, bool bMerge, int nQuestionId);
    /// count Root bodies, appended unless bDrop.
    void ReadRootRecords310(Archive& ar, unsigned count, bool bDrop);
    // Each reads count bodies of its kind and appends the records in file order.
    void ReadUnitRecords310(Archive& ar, unsigned count);
    void ReadQuestionRecords310(Archive& ar, unsigned count);
    void ReadCommentRecords310(Archive& ar, unsigned count);
    void ReadSentenceRecords310(Archive& ar, unsigned count);
    void ReadAnswerRecords310(Archive& ar, unsigned count);
    void ReadImageRecords310(Archive& ar, unsigned count);
    void ReadAnimationRecords310(Archive& ar, unsigned count);
    void ReadSoundRecords310(Archive& ar, unsigned count);
    void ReadHintRecords310(Archive& ar, unsigned count);
    void ReadLineRecords310(Archive& ar, unsigned count);
    void ReadHorizonRecords310(Archive& ar, unsigned count);
    void ReadHtmlRecords310(Archive& ar, unsigned count);
    void ReadLinkRecords310(Archive& ar, unsigned count);
    void ReadControlRecords310(Archive& ar, unsigned count);

    // ---- Members ---------------------------------------------------------------------------

    CKXAuthorApp* m_pApp;
    std::int32_t m_bLoadOk = 1;
    std::int32_t m_bOldVersion = 0;
    std::int32_t m_bSkipModifiedOnce = 0;
    /// 1 while WriteDuePreview writes its page.
    std::int32_t m_bWritingDuePreview = 0;
    /// 1 ask for each existing file, 2 overwrite all, 0 keep all existing files.
    std::int32_t m_nOverwriteMode = 1;
    /// 1 interactive, 2 batch save.
    std::int32_t m_nRunMode = 1;
    ItemNodeList m_items;
    ItemNodeList m_partsItems;
    std::array<ItemNodeList, UNDO_DEPTH> m_undo;
    std::array<std::int32_t, UNDO_DEPTH> m_undoCurrent{};
    std::int32_t m_nUndoCount = 0;
    std::array<ItemNodeList, UNDO_DEPTH> m_redo;
    std::array<std::int32_t, UNDO_DEPTH> m_redoCurrent{};
    std::int32_t m_nRedoCount = 0;
    /// The item selected in the tree; every property form and record setter works on it.
    ItemPosition m_posCurrentItem;
    std::int32_t m_nSelectIndex = 0;
    std::string m_strOutputPath;
    std::vector<std::string> m_outputPaths;
    /// The names the files of the output being written get beside its page (or, in a database
    /// save, in the database folder): one name per file, never one name for two files.
    COutputFileNames m_outputNames;
    /// The pages an earlier output of the running batch wrote into the folder of this output.
    std::vector<WrittenPage> m_earlierPages;
    /// The folder on the server an FTP save uploads into, read for the pages of other materials
    /// there while the page is written; none outside an FTP save.
    std::shared_ptr<OutputFolder> m_uploadFolder;
    /// The FTP save asks the author before a file takes a name another material's page in its
    /// folder uses (a single save does, a batch does not).
    bool m_bAskAboutUploadFolder = false;
    /// The files of the output's folder the author agreed to replace though another page uses
    /// them (CP932 path texts).
    std::vector<std::string> m_agreedReplacements;
    /// The save into a local folder in progress: the files of the page are written under names
    /// of the save's own until all are there; none outside such a save.
    CStagedOutput* m_pStagedOutput = nullptr;
    std::int32_t m_bOutPreview = 0;
    std::int32_t m_bOutBrowser = 0;
    std::int32_t m_bOutFtp = 0;
    std::int32_t m_bOutP2P = 0;
    std::int32_t m_bAddToMru = 1;
    std::int32_t m_bMarkChanges = 0;
    std::int32_t m_bPagesWritten = 0;
    /// The record index the next new item of each kind receives, by ItemKind.
    std::array<std::int32_t, ITEM_KIND_COUNT> m_nNextRecordIndex{};
    RecordStores m_records;
    std::array<std::string, MATERIAL_STRING_COUNT> m_materialStrings;
    /// A database material: its category code, and per page (the header page first) its index
    /// number and its page file name (no folder).
    std::string m_strDbCategoryCode;
    std::vector<std::string> m_dbPageIndexNos;
    std::vector<std::string> m_dbPageFiles;
    /// The state of the material's category when this program opened it or last saved it, which
    /// the next save into it expects to find (CDbMaterialTables::ReadMaterialPages).
    std::string m_strDbMaterialState;
    /// The author's file as this program last read it or wrote it: its path text, the
    /// FileContentDigest of its bytes then (kFileContentNotKnown when they could not be read), and
    /// the file the path led to then (the file system's own path, made absolute, never through
    /// CP932 text, which cannot hold every name a link may lead to; where a link of that name
    /// led), which a save of that path writes (empty: not known, the save looks where it leads). A save
    /// over that file that finds other bytes there asks first, and one whose path has become a
    /// link to another file asks before it replaces the link. The folders that held that file and
    /// the name then (FileIdentity; none when not known): a save writes into no other folder that
    /// has taken their place since. Empty: no file read or written.
    struct FileAsKnown {
        std::string path;
        std::string digest;
        std::filesystem::path target;
        FileIdentity folder;
        FileIdentity nameFolder;
    } m_fileAsKnown;
    static constexpr std::string_view kFileContentNotKnown = "?";
    /// Set by a save that found its file another account's, which it may not replace, when the
    /// author chose to save the material under another name: DoSave then asks for one.
    bool m_bSaveUnderAnotherName = false;
    /// Set to 1 as the last step of a successful database save.
    std::int32_t m_bDbSaveDone = 0;
    std::string m_strDbCopyPath;
    std::int32_t m_bScormOutput = 0;

    /// Per-kind tables by ItemKind, filled by the constructor. A walk over a table skips an
    /// empty entry; the builder table has every entry but the Root's.
    std::array<CheckItemFn, ITEM_KIND_COUNT> m_pfnCheckItem{};
    std::array<CheckBrowserFn, ITEM_KIND_COUNT> m_pfnCheckBrowser{};
    std::array<FindTextFn, ITEM_KIND_COUNT> m_pfnFindText{};
    std::array<NewRecordFn, ITEM_KIND_COUNT> m_pfnNewRecord{};
    std::array<WriteItemFn, ITEM_KIND_COUNT> m_pfnWriteItem{};

    // ==== Page writing ======================================================================
    // Defined with page generation (library kx_pagewriter in shared/pagegen); only code that
    // links it calls these. Item writers (the entries of m_pfnWriteItem) write one item's block
    // into the open page of writer and return 0, or 1 when a block could not be written; a
    // failed write of the page file reaches WriteMaterialPage as PageFileError.

    /// Writes the material's page to outputPath in the mode the output flags (m_bOutPreview,
    /// m_bOutBrowser, m_bOutFtp, m_bOutP2P, m_bScormOutput) give: with bUseDocumentWriter the
    /// preview inside the program through the document's own writer (its output is the
    /// application's preview page, outputPath is not used), else a writer of its own for this
    /// page. Returns 0 when the page was written, 1 when it was not (a file error is shown).
    int WriteMaterialPage(std::string_view outputPath, bool bUseDocumentWriter, bool bBrowser);
    /// Writes the empty page "Dummy!!" to the document writer's output (path is not used).
    /// Returns 0; a file error leaves as PageFileError.
    int WriteEmptyPage(std::string_view path);
    /// Makes the document's own page writer anew for browser: the preview page as output, the
    /// template of browser from the program's folder.
    void RecreatePageWriter(int browser);
    /// Fills the item writers of m_pfnWriteItem, once: when the Root's entry is set, the table
    /// is left as it is. The page writers call it before they walk the items.
    void InstallItemWriters();

    int WriteRootItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteUnitItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteQuestionItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteCommentItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteSentenceItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteHintItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteLineItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteHorizonItem(CHtmlTemplateWriter* writer, ItemPosition node);
    /// An inserted document writes nothing.
    int WriteKxaFileItem(CHtmlTemplateWriter* writer, ItemPosition node);

    // ---- Media, HTML, link, control and answer items --------------------------------------
    // Defined with page generation as the writers above. Every file an item refers to is
    // placed for the page being written (m_strOutputPath): queued for upload on an FTP save,
    // copied beside the page (asking before it overwrites) on other saves, left in place in a
    // preview; the page then names it by its bare file name, or by its path in a preview.

    int WriteImageItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteAnimationItem(CHtmlTemplateWriter* writer, ItemPosition node);
    /// Sounds are numbered on the page from 0 (m_nSoundCount).
    int WriteSoundItem(CHtmlTemplateWriter* writer, ItemPosition node);
    /// The fragment as stored; on a save its image references name the copies beside the page.
    int WriteHtmlItem(CHtmlTemplateWriter* writer, ItemPosition node);
    int WriteLinkItem(CHtmlTemplateWriter* writer, ItemPosition node);
    /// A control never created writes nothing; Netscape pages get no control.
    int WriteControlItem(CHtmlTemplateWriter* writer, ItemPosition node);
    /// The answer form, the score fields and the comments of an Answer item.
    int WriteAnswerItem(CHtmlTemplateWriter* writer, ItemPosition node);

    /// Places file for the page being written (see above) and sets pageName to the name the page
    /// uses: its name in m_outputNames, the same for every place the page shows the file. A
    /// file is copied (or listed) once per page; on an FTP save a file whose name was taken
    /// by another is copied under its own name beside the page in the temporary folder and
    /// listed from there. A file whose name is no plain file name (empty, "." or "..") is
    /// never copied.
    /// False when the upload list could not grow, or when the file is missing or its copy
    /// failed (the author was told which file).
    bool PlaceOutputFile(std::string_view file, std::string& pageName);
    /// On a save, points the image references of html at their copies beside the page and
    /// places the referenced files that are regular files; html stays as it is when none is (and
    /// in a preview). False only when memory ran out.
    bool PlaceHtmlFileLinks(std::string& html);

    // The answer-form writers: each makes the answer's element ids (firstId: the first of them,
    // cut to "ID_KXA_S_" and the answer number for the forms with one element), writes its
    // controls and its answer key. 0, or 1 when memory ran out.
    using WriteAnswerFormFn = int (CKXAuthorDoc::*)(CHtmlTemplateWriter* writer,
                                                    const AnswerRecord& record,
                                                    std::string& firstId);
    int WriteAnswerComboBox(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                            std::string& firstId);
    /// Radio buttons for exactly one correct candidate (unless every choice is to be check
    /// boxes), else check boxes.
    int WriteAnswerChoice(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                          std::string& firstId);
    int WriteAnswerFreeInput(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                             std::string& firstId);
    int WriteAnswerHyperlink(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                             std::string& firstId);
    int WriteAnswerNumericRange(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                std::string& firstId);
    int WriteAnswerSubmit(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                          std::string& firstId);
    /// The areas of a click answer on its figure (the question's click figure, or a figure
    /// without file), one per candidate; firstId is the whole first id.
    int WriteAnswerClick(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                         std::string& firstId, const ImageRecord& image);
    /// One selection list per candidate, together giving an order.
    int WriteAnswerOrderChoice(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                               std::string& firstId);
    /// One selection list per group, in one row or in one row per correct combination.
    int WriteAnswerMatching(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                            std::string& firstId);

    /// Appends count ids "ID_KXA_S_" + the next answer number (4 digits) + 01..count, then moves
    /// the answer number on (after 9999 it starts again at 1). False only when memory ran out.
    bool MakeAnswerElementIds(int count, std::vector<std::string>& ids);
    /// Appends, for each id, "ID_KXA_M_" (bClick) or "ID_KXA_L_" followed by the id without its
    /// first 9 characters.
    static bool ConvertElementIds(const std::vector<std::string>& ids,
                                  std::vector<std::string>& out, bool bClick);
    /// Appends "ID_KXA_C_" + the answer number of id + 01..count.
    static bool MakeCandidateIds(std::string_view id, int count, std::vector<std::string>& ids);
    // Another prefix followed by the answer number of id (its characters 10 to 13).
    [[nodiscard]] static std::string ToElementName(std::string_view id);
    [[nodiscard]] static std::string ToElementIdA(std::string_view id);
    [[nodiscard]] static std::string ToElementIdQ(std::string_view id);
    [[nodiscard]] static std::string ToPointElementId(std::string_view id);
    [[nodiscard]] static std::string ToElementIdI(std::string_view id);
    /// The comments of the candidates in use, or only the first for the forms with one comment.
    static bool CollectAnswerComments(const AnswerRecord& record, std::vector<std::string>& out);
    /// Appends the candidate texts (part group of each slot): all of them, or with bCorrectOnly
    /// the key values of the correct ones: their character codes for the text forms, else their
    /// hidden 1-based numbers at the page's next value positions (the first position goes to
    /// m_nFirstHiddenValue). Answer sending gives the one value "dummy". Every key value counts
    /// in m_nAnswerValueCount. False only when memory ran out.
    bool CollectAnswerValues(const AnswerRecord& record, std::vector<std::string>& out,
                             bool bCorrectOnly, int group);
    /// The character codes of each correct combination of a matching answer.
    bool CollectMatchingValues(const AnswerRecord& record, std::vector<std::string>& out);
    /// The character codes of each correct order ("%02d" per position) of an order answer.
    bool CollectOrderValues(const AnswerRecord& record, std::vector<std::string>& out);

    /// The view anchor "A_KXA_VIEW" before the current item; 0 when written, 1 otherwise.
    int WriteCurrentItemAnchor(CHtmlTemplateWriter* writer);
    /// The blockquotes a node is indented by: a Unit its level, a Question its level - 1, any
    /// other node its level - 1 inside a Unit, - 2 inside a Question, 0 under the Root.
    [[nodiscard]] int GetBlockquoteDepth(ItemPosition node);
    /// The page format of a stored text style; the colour is snapped to the Web-safe colours
    /// when the application asks for them.
    void MakeHtmlTextFormat(int headingIndex, int fontSize, int bold, int italic, int underline,
                            int colorOn, std::uint32_t color, HtmlTextFormat* out) const;
    /// Each of red, green and blue moved to the nearest of 0, 51, 102, 153, 204, 255.
    [[nodiscard]] static std::uint32_t ToWebSafeColor(std::uint32_t color);
    static void MakeVerticalTextLayout(int spacing, int width, int height, VerticalTextLayout* out);
    /// id = "ID_KXA_H_" and the next hint number of the program's run, in four digits.
    static void MakeHintElementId(std::string& id);

    /// Points every image source of html at the file's bare name (or at the name that nameOf
    /// gives for the file's path) and appends the referenced files (as paths) to files. Stops at
    /// the first image tag whose source is not a double-quoted, non-empty value.
    void ConvertHtmlFileLinks(std::string& html, std::vector<std::string>& files,
                              const std::function<std::optional<std::string>(const std::string&)>& nameOf = {});
    /// A "file:///" URL as a path (only "%20" decoded); any other text unchanged.
    [[nodiscard]] static std::string FileUrlToPath(std::string_view url);
    /// Image items whose file lies in the application's image folder (captured or pasted
    /// pictures); with bLocalOnly only those that refer to their file in place.
    int CountTempImageFiles(bool bLocalOnly);
    /// Copies every existing captured or pasted picture of an Image item into the folder of
    /// documentPath under a free name and points the item at the copy; *pCopied (when given)
    /// grows by one per copy. False at the first failed copy (no message).
    bool CopyTempImageFiles(std::string_view documentPath, int* pCopied);
    /// Scales count click areas from the natural size of the figure at imagePath to width x
    /// height (rounded); the areas stay as they are when the figure's size cannot be read.
    void ScaleClickAreas(std::string_view imagePath, int width, int height, int count,
                         ClickAreaEntry* areas);

    /// The document's own page writer, for the preview inside the program; made when first
    /// needed and by RecreatePageWriter.
    std::shared_ptr<CHtmlTemplateWriter> m_pPageWriter;
    /// What the structure file of a page with SCORM output tells the package builder.
    CStructureInfo m_structureInfo;
    /// The page state of one page write (reset at its start).
    std::int32_t m_nPageQuestionCount = 0;  ///< the Question items of the material
    std::int32_t m_bShowResults = 0;
    std::int32_t m_nSoundCount = 0;
    std::int32_t m_nAnswerValueCount = 0;
    std::int32_t m_nFirstHiddenValue = -1;
    std::int32_t m_nQuestionPoints = 0;
    // How the database output library (libKXAuthorFile) writes where it differs from the
    // program's own outputs; the program leaves them as they start.
    /// 1: every file a page refers to is named by its bare name and placed nowhere (no copy, no
    /// upload); image references inside HTML text are rewritten as on a save when one of their
    /// files exists.
    std::int32_t m_bOutNamesOnly = 0;
    /// The position every hidden answer value of a database page takes; none: each value takes
    /// the page's next position.
    std::optional<std::int32_t> m_fixedValuePosition;
    /// 0: the keys of free-input and hyperlink answers never carry the exact-match class.
    std::int32_t m_bExactMatchKeys = 1;
    /// Answer element numbers given so far in the page being written; 0 at the start of each.
    std::int32_t m_nAnswerNumber = 0;
    /// Hints numbered so far in the page being written (shared by every document); 0 at the
    /// start of each.
    static inline std::int32_t s_nHintNumber = 0;

    // ==== Lifecycle, change and output, tree edits, undo and redo, version 253 ==============

    // ---- Lifecycle of a material ------------------------------------------------------------
    // Defined in the docfile library (the open and save steps read and write document files);
    // only code that links it calls these. Each answers true when the caller may go on. A
    // refused or failed open ends in a new empty material, with or without a main window.

    /// Begins a new material: the wizard's outline when one is pending (then modified), else
    /// the empty material (not modified); no path, empty undo and redo, file version 310.
    /// False when the material could not be built.
    bool OnNewDocument();
    /// Reads the document file at path (CP932 path text). A refused file (61209, 61248) or one
    /// that could not be read (the reader's words) is reported and replaced by a new empty
    /// material, and the answer is false. The path name is left to the caller.
    bool OnOpenDocument(std::string_view path);
    /// Saves to the document file at path, unless path lies in the database material folder or
    /// the temporary image folder, or the captured pictures could not be copied beside it.
    bool OnSaveDocument(std::string_view path);
    /// Asks before the material is discarded: a database material whether to save it to the
    /// database (command 32948), a file document whether to save it to its file and, when the
    /// program is quitting (bQuitting) with pages written from the material and it is still
    /// unsaved, whether to quit without saving. A new, an open or a close asks one question.
    bool SaveModified(bool bQuitting = false);
    /// Command 57604: save as. A database material saves a backup document file of itself in
    /// the documents folder and stays bound to the database.
    bool OnFileSaveAs();
    /// Command 57602: closing is the new command (the question first, then a new empty material).
    bool OnFileClose();
    /// Command 57600: SaveModified, then a new material.
    bool OnFileNew();
    /// Command 57603: saves to the document's file, or asks for one when it has none.
    bool OnFileSave();
    /// The open command for a path (the open dialog, the recent-file list, the command line, a
    /// dropped file): SaveModified, OnOpenDocument, then the path name with the recent-file
    /// list.
    bool OpenDocumentFile(std::string_view path);
    /// Saves to path, or to a path chosen in the save dialog when path is empty (Cancel: false).
    /// bReplace makes the path the document's path name.
    bool DoSave(std::string_view path, bool bReplace = true);
    /// Saves to the document's own file, or through the save dialog when it has none.
    bool DoFileSave();

    // Defined in the document library.

    /// The path is handed to the recent-file list only while m_bAddToMru is 1.
    void SetPathName(std::string path, bool bAddToMru = true) override;
    /// False, after a message, when path lies in the application's image folder (where captured
    /// and pasted pictures wait).
    bool CheckNotTempFolder(std::string_view path);

    // ---- Change and output ------------------------------------------------------------------

    /// The one routine of every page output. A deferred preview (bPreview and bDeferred without
    /// bBrowser) marks the document modified (unless m_bSkipModifiedOnce) and only restarts the
    /// preview timer. Otherwise a pending skip of the application
    /// swallows the call; else the tree relabels the selected item, the output switches are
    /// stored and the page is written: a preview (bPreview without bBrowser) to the preview
    /// page, marking the document modified unless its first preview after new or open is due
    /// (m_bSkipModifiedOnce), the empty page when the automatic preview is off, then the views
    /// reload it; any other output to path. 0 when done or nothing was to be done, the page
    /// writer's positive code, 1 without a page writer, -1 when memory ran out.
    int UpdateOutput(std::string_view path, bool bPreview, bool bBrowser, bool bFtp,
                     bool bDeferred, bool bP2P);
    /// A property form's edit: the material is changed now, and the preview follows when the
    /// user has paused for 500 ms.
    int SchedulePreviewUpdate();
    /// The preview that SchedulePreviewUpdate put off, written when its time has come: the page
    /// of the edits made before, which marked the material themselves, so that it leaves the
    /// material as it is (unchanged after a save that came between, and not counted as a change).
    /// Also the page of a looking step (a selection in the tree, a view option).
    int WriteDuePreview();
    /// The page writer that UpdateOutput and the save write through (not owned; null: none).
    void SetPageOutput(PageOutput* output) { m_pPageOutput = output; }
    PageOutput* m_pPageOutput = nullptr;

    // ---- Tree edits ---------------------------------------------------------------------------

    /// Flags of MoveOrCopySubtree: copy with new records instead of moving; put a Unit or
    /// Question placed on a Unit inside it instead of after it.
    static constexpr int PLACE_COPY = 1;
    static constexpr int PLACE_INTO = 2;

    /// Places the subtree of source (or, with a null source, a copy of *list with new records)
    /// at target by the placement rules, every placed level changed by the rules and
    /// levelDelta. bTestOnly: the placement offset (0 refused), nothing placed. Otherwise the
    /// index of the first placed node; a refused placement gives the source's index (-1 for a
    /// list), and so do a move onto the source itself and a move or copy into its own subtree;
    /// -1 when the copy could not be made (nothing placed). Marks the questions of source and target
    /// changed, and a Question source (and its copy) new to the database.
    int MoveOrCopySubtree(ItemPosition source, ItemPosition target, bool bTestOnly, int flags,
                          int levelDelta, const ItemNodeList* list);
    /// The number of nodes after target (in its subtree) before which the nodes led by source
    /// are placed; 0 when they may not go there.
    int CheckPlacement(ItemPosition source, ItemPosition target, int flags);
    /// Changes the level of every node of nodes (led by source) for a placement at target.
    void ShiftSubtreeLevels(ItemNodeList& nodes, ItemPosition source, ItemPosition target,
                            int levelDelta, int flags);
    /// Gives every node a copy of its record and the next record index of its kind. 0, or 1
    /// when a record could not be made (after message 61239): the nodes are then of no use.
    int DuplicateSubtreeRecords(ItemNodeList& nodes);
    /// Removes a Unit that stands directly under the Root: its child containers stay in place
    /// one level higher, its own items join the Root's items. out = the first container that
    /// was inside it, or the Root. The selection moves there when it was on the Unit.
    void PromoteSubtree(ItemPosition unit, ItemPosition& out);

    // ---- Undo and redo of the tree ------------------------------------------------------------

    /// Snapshot of the tree and the selected index onto the undo stack (the oldest of 16 is
    /// dropped); without bKeepRedo the redo stack is emptied first.
    void PushUndo(bool bKeepRedo);
    /// Restores the newest undo snapshot, taking the present tree onto the redo stack, repairs
    /// click answers whose figure went, and selects the snapshot's item. Returns its index
    /// (-1 with nothing to undo).
    int Undo();
    /// Snapshot of the tree and the selected index onto the redo stack.
    void PushRedo();
    /// Restores the newest redo snapshot, taking the present tree onto the undo stack, clears
    /// the click-answer mark of figures whose answer is no click answer any more, and selects
    /// the snapshot's item. Returns its index (-1 with nothing to redo).
    int Redo();

    // ---- Version 253 (defined in the docfile library) -------------------------------------------
    // The older layout: the Root body lacks ten values and the Link body its last one; every
    // other part of the file is that of version 310.

    void SaveVersion253(Archive& ar);
    /// A whole document file of list in version 253 (no parts or database page files).
    void WriteDocument253(Archive& ar, const ItemNodeList& list, bool bParts, bool bForDB);
    void WriteRootRecords253(Archive& ar, const ItemNodeList& list, int count, bool bForDB);
    void WriteLinkRecords253(Archive& ar, const ItemNodeList& list, bool bForDB);
    void LoadVersion253(Archive& ar);
    /// Everything after the version of a file of versions 253 to 299, as ReadDocument310.
    void ReadDocument253(Archive& ar, bool bParts, bool bMerge, int nQuestionId);
    /// The missing values get the browser Internet Explorer, the first project type, no rerun,
    /// auto completion, no user name prefix; the four answer displays stay for Serialize.
    void ReadRootRecords253(Archive& ar, unsigned count, bool bDrop);
    /// Every Link opens in a new window.
    void ReadLinkRecords253(Archive& ar, unsigned count);

    /// Brings the score of every question scored per answer in line with its Answer (defined
    /// in the document library): the correct candidates' points x factor, each cut to an
    /// integer, the largest for combo box, numeric range and exact free input, else the sum.
    /// Stops at an Answer outside a Question.
    void RecalcQuestionScores();

    // ==== Output checks =========================================================================
    // Defined with the checks (library kx_checks in author/checks); only code that links it
    // calls these. Every check appends its lines to the application's error list
    // (CKXAuthorApp::m_errorReport) and never changes the material, never asks and never stops
    // at the first problem; the caller decides by the size of the list.

    /// Empties the error list, runs the item check of every node in tree order (item numbers
    /// are tree positions), then the four whole-material checks, and has the main window show
    /// the list (WM_KX_SHOW_ERROR_REPORT, sent). An output goes on only when the list is empty.
    void CheckAllItems(bool bP2P, bool bDb);
    /// CheckAllItems without the showing: the error list holds what the checks found.
    void CollectItemErrors(bool bP2P, bool bDb);
    /// Empties the error list, runs the browser check of every node of a kind that has one
    /// against the application's target browser, and has the main window show the list.
    void CheckTargetBrowser();
    /// CheckTargetBrowser; true when the list is empty afterwards.
    bool IsTargetBrowserOk();
    /// Fills the check entries of m_pfnCheckItem (every kind) and m_pfnCheckBrowser (Answer and
    /// Control), once: when the Root's item check is set the tables are left as they are.
    void InstallItemChecks();

    // The entries of m_pfnCheckItem: node, its 0-based tree position, the two output flags.
    void CheckRootItem(ItemPosition node, int item, int bP2P, int bDb);
    void CheckQuestionItem(ItemPosition node, int item, int bP2P, int bDb);
    void CheckAnswerItem(ItemPosition node, int item, int bP2P, int bDb);
    void CheckImageItem(ItemPosition node, int item, int bP2P, int bDb);
    void CheckAnimationItem(ItemPosition node, int item, int bP2P, int bDb);
    void CheckSoundItem(ItemPosition node, int item, int bP2P, int bDb);
    /// The kinds without input checks.
    void CheckNoItem(ItemPosition node, int item, int bP2P, int bDb);

    // The whole-material checks, in the order the driver runs them.
    void CheckDuplicateNames();
    void CheckSameFileNames();
    void CheckLinkAnswerFiles();
    void CheckCorrectAnswerCount();

    // The entries of m_pfnCheckBrowser.
    void CheckAnswerForBrowser(ItemPosition node, int item);
    void CheckControlForBrowser(ItemPosition node, int item);

    // ==== Text search ===========================================================================
    // Defined with the checks (library kx_checks in author/checks); only code that links it
    // calls these. The search reads the application's find text, refills the application's find
    // list (CKXAuthorApp::m_findReport) and never changes the material.

    /// Empties the find list, runs the search entry of every node of a kind that has one (the
    /// positions count every node) and has the main window show the list or the not-found box
    /// (WM_KX_SHOW_FIND_REPORT, sent).
    void FindTextInItems();
    /// Fills the entries of m_pfnFindText, once: when the Root's entry is set the table is left
    /// as it is. The kinds without searched texts keep an empty entry.
    void InstallFindEntries();

    // The entries of m_pfnFindText: node, its 0-based tree position. Each adds one line for
    // every one of the item's texts that holds the find text.
    void FindTextInRootItem(ItemPosition node, int item);
    void FindTextInUnitItem(ItemPosition node, int item);
    void FindTextInQuestionItem(ItemPosition node, int item);
    void FindTextInCommentItem(ItemPosition node, int item);
    void FindTextInSentenceItem(ItemPosition node, int item);
    /// The candidate texts, then the further group texts of a matching answer (group by group),
    /// then the candidate comments.
    void FindTextInAnswerItem(ItemPosition node, int item);
    void FindTextInHintItem(ItemPosition node, int item);
    void FindTextInHtmlItem(ItemPosition node, int item);
    void FindTextInLinkItem(ItemPosition node, int item);

    // ==== Web page and P2P material output =====================================================
    // Defined with publishing (library kx_publish in author/publish); only code that links it
    // calls these. A check answers true when its caller may go on; a false has told the author
    // why first (or the author chose to stop). Where the author is asked for a file or has to
    // confirm the summary, the output dialogs are used; without them every such step cancels.

    /// Command 32771: the SCORM questions, then SaveAsWebPages as a Web page.
    void OnSaveAsWebPage();
    /// Command 32826: the P2P settings check, then SaveAsWebPages as P2P material.
    void OnSaveAsP2PMaterial();
    /// Writes the material as a page with its support files into a folder the author chooses,
    /// after the pre-checks, the output checks and the summary; successId names the message of
    /// a complete run (61243 or 61254). Every stop ends with nothing further written.
    void SaveAsWebPages(std::string_view title, int successId, bool bP2P);
    /// A batch's page: the page at outputPath with its support files, without the checks, the
    /// summary and the dialogs of SaveAsWebPages (the batch has run them for every document);
    /// statusText is shown while the page is written. 0 when written; -1 on a failure, whose
    /// text (the page's path and the reason) goes to errorText for the batch to show, or is shown
    /// here when errorText is null; kPageSaveGivenUp where the author gave up a wait of the write
    /// (another program's lock), which nothing more is said about. The file name and
    /// folder-changed flag of the batch's engines are not used here.
    static constexpr int kPageSaveGivenUp = -2;
    int SaveAsWebPagesBatch(std::string_view outputPath, std::string_view fileName, std::string_view statusText,
                            std::string* errorText, bool bFolderChanged, bool bP2P);
    /// False when path lies in the database material folder and the author does not go on.
    bool ConfirmSaveInDbFolder(std::string_view path);
    /// False, after a warning, while Image items still show captured or pasted pictures.
    bool CheckTempImageFiles();
    /// False while the document file is older than the current version; warns when bShow.
    bool CheckOldDocument(bool bShow);
    /// False when the score total exceeds 100 and the author stops (bAsk) or is not asked.
    bool CheckScormScoreTotal(bool bAsk);
    /// False for a standard-type SCORM material that saves answer details, unless the author
    /// goes on when asked (bAsk).
    bool CheckScormAnswerDetails(bool bAsk);
    /// False, after one warning listing what is missing, while the P2P settings are incomplete.
    bool CheckP2PSettings();
    /// Copies the right, wrong and spacer images from the folder of modulePath beside the page;
    /// false at the first copy that fails.
    bool CopyAnswerMarkImages(std::string_view pagePath, std::string_view modulePath);
    /// The summary of the material before an output of kind 1 (Web, FTP), 2 (P2P) or 3 (DB);
    /// true only when the author confirmed it.
    bool ShowMaterialSummary(int kind);
    /// The summary of a batch of mode 0 (FTP), 1 (local Web) or 2 (P2P) listing its outputs;
    /// true only when the author confirmed it.
    bool ShowBatchSettingsSummary(int mode, const std::vector<std::string>& sources,
                                  const std::vector<std::string>& outputs);
    /// Clears the application's one-time script-update flag, in the profile too.
    void ClearScriptUpdateFlag();
    /// The file choice and the summary dialog of the outputs (not owned; null: none).
    void SetOutputDialogs(class OutputDialogs* dialogs) { m_pOutputDialogs = dialogs; }
    class OutputDialogs* m_pOutputDialogs = nullptr;
    /// The folder the next output file dialog opens in: the last one chosen in this run.
    std::string m_strWebSaveFolder;

    // ==== Database teaching material ===========================================================
    // Defined with the database store (library kx_db_material in author/database); only code
    // that links it calls these. The author chooses the category in the dialogs of
    // m_pDbDialogs; without them every such step cancels.

    /// Command 32948: the material cut into its header page and one page per question, the
    /// rows of the database registered in the save dialog, each page written as a page file
    /// into the database folder with its HTML page beside it. Sets m_bDbSaveDone on success.
    void OnSaveAsDbMaterial();
    /// Command 32949: a material chosen in the open dialog read back from its page files.
    void OnOpenDbMaterial();
    /// Appends one entry per page (the Root, then each Question, in tree order): the proposed
    /// page file, the name, the state ("0" unchanged, "1" rewrite, "2" new) and the index number
    /// ("" for a new page).
    void BuildDbPageList(std::string_view baseName, std::vector<std::string>& files,
                         std::vector<std::string>& names, std::vector<std::string>& states,
                         std::vector<std::string>& indexNos);
    /// False for "0" and for the index number of a Question of the tree; true otherwise.
    [[nodiscard]] bool IsDbPageRemoved(std::string_view indexNo) const;
    /// The entry of files at the first position whose entry of indexNos is indexNo; "" if none.
    [[nodiscard]] static std::string FindDbPageFile(int indexNo, const std::vector<std::string>& indexNos,
                                                    const std::vector<std::string>& files);
    /// "[DB教材: #code, name]", the title of a database material.
    [[nodiscard]] static std::string FormatDbTitle(std::string_view code, std::string_view name);
    /// True when no item but the Root precedes the first Question.
    [[nodiscard]] bool HasNoLooseRootItems() const;
    /// True when the file of path with the extension ".htm" exists.
    [[nodiscard]] static bool HtmlPageExists(std::string_view path);
    /// Writes the HTML page of one page file through the database output library; false when
    /// the library could not be loaded or one of its steps failed.
    bool WriteDbPageHtml(std::string_view pageFilePath, bool bHeader, int questionScore,
                         int pageNumber, int projectType, int targetBrowser);
    /// The dialogs of the database save and open (not owned; null: none).
    void SetDbMaterialDialogs(class DbMaterialDialogs* dialogs) { m_pDbDialogs = dialogs; }
    class DbMaterialDialogs* m_pDbDialogs = nullptr;

    // ==== Options, the default browser and the external preview ===============================
    // Defined with publishing (library kx_publish in author/publish). Each option is a flag of
    // the application, written to the profile at once; switching one never marks the document
    // modified.

    /// Commands 32959 and 32960: the browser of new materials (ChangeDefaultBrowser 0 or 1).
    void OnOptionsBrowserIe();
    void OnOptionsBrowserNn();
    /// Only while the open document is an untouched new one (else the refusal box): the
    /// profile's browser, the composition of new questions for it, then a new material.
    void ChangeDefaultBrowser(int browser);
    /// Command 32961: the check of local media files; nothing is rewritten.
    void OnOptionsCheckLocalFiles();
    /// Commands 32926, 32845, 32899: the flag switched and the preview rewritten under it.
    void OnOptionsWebSafeColors();
    void OnViewPlaySound();
    void OnViewFitToTree();
    /// Command 32790: the automatic preview switched at once, also while a page loads (a newer
    /// load stops the older one); the preview shows the empty page once when it goes off.
    void OnViewAutoPreview();
    /// The automatic preview set on or off (nothing when it is so already), the preview
    /// rewritten under it; store writes it to the profile as the author's own setting. A command
    /// that needs the preview off for a while (the DB open, a batch) sets it without storing and
    /// sets back what it found, so that an end meanwhile leaves the author's setting as it was.
    void SetAutoPreview(bool on, bool store);
    /// Command 32789: the whole material written to a new page in the preview folder beside its
    /// run-time page (and mark images) and opened in the desktop's browser; with Shift held, by
    /// the file type's default application. Every failure is told and stops the command.
    void OnViewPreview();


private:
    template <class R>
    void GetRecord(int index, R& out) const;
    template <class R>
    void SetRecord(int index, R&& record);
    template <class R>
    int AppendRecord(R&& record);
    /// A builder step that changes nothing.
    struct NoPendingValue {
        template <class R>
        void operator()(R&) const {}
    };
    /// The builders' common steps: the source's record through its getter, or the default;
    /// then the pending inserted file or fragment; then the append.
    template <class R, class MakeDefault, class ApplyPending = NoPendingValue>
    int NewRecord(const ItemNode* source, void (CKXAuthorDoc::*get)(int, R&) const,
                  int (CKXAuthorDoc::*append)(R), MakeDefault makeDefault,
                  ApplyPending applyPending = {});

    /// The document's own file exists, so stored relative paths can be resolved against it.
    [[nodiscard]] bool CanResolvePaths() const;
    /// The field resolved against the document's folder when it is longer than three bytes.
    [[nodiscard]] std::string ResolvedPath(std::string_view stored) const;
    template <std::size_t N>
    void ResolvePathField(FixedText<N>& field) const;
};

}  // namespace kx
