// The application state that the document reads and writes, without any window.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/document_host.h"
#include "document/new_doc_outline.h"
#include "profile/profile.h"
#include "document/app_state_types.h"
#include "document/control_catalogue.h"
#include "document/private_temp_folder.h"
#include "secret/secret_store.h"

namespace kx {

/// The program-wide state of the authoring program that the document model uses: the target
/// browser, the file version, the current format state, the preview and undo switches, the
/// paths handed between windows, and the settings and utilities it reads from the profile.
/// The application shell owns one and loads its settings; the document keeps a reference.
/// Members start with the values the program has at start-up. Nothing here fails: profile
/// reads fall back to their defaults, and messages go through the host. Passwords are kept in
/// a secret store, never in the profile.
class CKXAuthorApp {
public:
    /// Passwords are kept in memory for the life of the object.
    CKXAuthorApp(Profile& profile, DocumentHost& host);
    /// Passwords are kept in secrets (the desktop's Secret Service in the program).
    CKXAuthorApp(Profile& profile, DocumentHost& host, SecretStore& secrets);
    /// Removes the private folder of temporary files with whatever is left in it.
    ~CKXAuthorApp();
    CKXAuthorApp(const CKXAuthorApp&) = delete;
    CKXAuthorApp& operator=(const CKXAuthorApp&) = delete;

    [[nodiscard]] Profile& GetProfile() const { return m_profile; }
    [[nodiscard]] DocumentHost& Host() const { return m_host; }
    /// Where the passwords of the settings are kept.
    [[nodiscard]] SecretStore& Secrets() const { return m_secrets; }

    // ---- Utilities ----------------------------------------------------------------------

    /// True when the path names an existing file or folder; false for an empty path.
    [[nodiscard]] static bool FileExists(std::string_view path);
    /// The next sequential content id from the profile ("Content ID"/"Sequential", 1 when
    /// missing); the stored counter moves on by one and wraps from 32767 to 1.
    int GetNextContentId();
    /// GetNextContentId as five decimal digits with leading zeros ("00042").
    std::string FormatNextContentId();
    /// The current time in seconds since 1970-01-01 00:00 UTC.
    [[nodiscard]] static std::int32_t GetCurrentTimeValue();
    /// The score of a new question ("Default Item"/"Initial Point", 0 written when missing).
    int GetDefaultInitialPoint();
    /// The candidate count of a new answer ("Default Item"/"Initial Count", 3 written when
    /// missing), as stored: the caller brings it into range.
    int GetDefaultInitialCount();
    /// The database material folder ("DB"/"Path"); empty when it is not set.
    void GetDBPath(std::string& out);
    /// The user's documents folder, without a trailing separator: the folder given to
    /// SetMyDocumentsFolder, else the XDG documents folder (~/Documents, else the home folder).
    void GetMyDocumentsFolder(std::string& out) const;
    /// Drive and folder of path, ending with its separator.
    [[nodiscard]] static std::string GetFolderPart(std::string_view path);
    /// The file-name part of path, without its extension when titleOnly is set.
    [[nodiscard]] static std::string GetFileName(std::string_view path, bool titleOnly);
    /// True when name holds one of \ / : * ? < > | or the double quote (the trail bytes of
    /// two-byte characters do not count).
    [[nodiscard]] static bool HasInvalidFileNameChars(std::string_view name);
    /// A message box with the information icon.
    void MessageBoxText(std::string_view text) const;
    /// Pane 0 of the status bar shows the idle prompt (idle) or nothing.
    void ResetStatusText(bool idle) const;

    // ---- Paths handed between windows ------------------------------------------------------

    [[nodiscard]] std::string GetPreviewFilePath() const { return m_strPreviewFile; }
    void SetPreviewFilePath(std::string path) { m_strPreviewFile = std::move(path); }
    [[nodiscard]] std::string GetInsertFilePath() const { return m_strInsertFile; }
    void SetInsertFilePath(std::string path) { m_strInsertFile = std::move(path); }
    [[nodiscard]] std::string GetPasteHtml() const { return m_strPasteHtml; }
    void SetPasteHtml(std::string html) { m_strPasteHtml = std::move(html); }

    // ---- State (flags are 0 or 1) -----------------------------------------------------------

    std::int32_t m_nDefaultBrowser = BROWSER_IE;  ///< the browser new materials get
    std::int32_t m_nTargetBrowser = BROWSER_IE;   ///< the open material's browser
    std::int32_t m_nDocVersion = DOC_VERSION_CURRENT;
    /// Defaults of the four answer-display fields of new Root records.
    std::int32_t m_bAnswerDetailsSave = 0;
    std::int32_t m_bSeigoDisp = 0;
    std::int32_t m_bAllCheckBox = 0;
    std::int32_t m_bClickAnswerRect = 0;

    /// The current format state, as command ids; new records take their style from it.
    std::int32_t m_nHeadingCmd = HEADING_COMMANDS[0];
    std::int32_t m_nFontSizeCmd = FONT_SIZE_COMMANDS[0];
    std::int32_t m_bBold = 0;
    std::int32_t m_bItalic = 0;
    std::int32_t m_bUnderline = 0;
    std::int32_t m_bColorSpecified = 0;
    std::int32_t m_crColor = 0;
    std::int32_t m_nAlignCmd = ALIGN_COMMANDS[1];  // left
    std::int32_t m_nCharEffectCmd = CHAR_EFFECT_COMMANDS[0];
    std::int32_t m_nImageEffectCmd = IMAGE_EFFECT_COMMANDS[0];
    std::int32_t m_bLineBreak = 1;

    std::int32_t m_bAutoPreview = 0;
    std::int32_t m_bMatchTree = 0;
    std::int32_t m_bSkipNextOutput = 0;
    std::int32_t m_bPreviewBusy = 0;
    std::int32_t m_bDbMaterial = 0;
    /// The folder of the template the open material was started from (its media lie there
    /// until a save takes them beside the material); empty for every other material.
    std::string m_strMaterialTemplateFolder;
    /// The creation time of the Root record appended last; 0 before the first.
    std::int32_t m_tDocCreated = 0;

    std::string m_strPreviewFile;
    std::string m_strInsertFile;
    std::string m_strPasteHtml;

    /// The new-document wizard's outline, kept until the next new document is built from it.
    NewDocOutline m_newDocOutline;

    // ==== Application shell: settings, start-up and exit, utilities ========================

    /// The integer value "missing" stands for in the profile functions.
    static constexpr int PROFILE_INT_MISSING = 2147483647;
    /// Kinds a new question can be composed of.
    static constexpr int DEFAULT_ITEM_LIMIT = 16;
    /// Custom colours of the colour dialogs.
    static constexpr int CUSTOM_COLOR_COUNT = 16;
    /// Entries of the recent-file list.
    static constexpr int RECENT_FILE_COUNT = 4;
    /// "Update Flag" value of the script-update flag (the page script revision 31004).
    static constexpr const char* SCRIPT_UPDATE_ENTRY = "Script 31004";

    // ---- Profile functions: every setting is read with its default, written back when missing

    /// The integer, or defaultValue written back and returned when the value is missing or
    /// stored as 2147483647.
    int GetProfileIntDefault(std::string_view section, std::string_view entry, int defaultValue);
    /// The text, or defaultValue written back and returned when it is missing or empty. A
    /// password setting is read from the secret store instead and its default is not stored.
    std::string GetProfileStringDefault(std::string_view section, std::string_view entry,
                                        std::string_view defaultValue);
    void WriteProfileIntValue(std::string_view section, std::string_view entry, int value);
    /// A password setting goes to the secret store, never into the profile; false when the
    /// store refused it (after a message with the reason) or the profile could not store the
    /// value (the profile's owner tells the author).
    bool WriteProfileStringValue(std::string_view section, std::string_view entry,
                                 std::string_view value);
    /// True for the settings that hold a password ("P2P"/"Password", "FTP Information"/
    /// "Password", "DB"/"Password"), which live in the secret store.
    [[nodiscard]] static bool IsPasswordSetting(std::string_view section, std::string_view entry);
    /// The password of a password setting from the secret store (its default when none is
    /// stored). Nullopt, after a message with the reason, when the store could not be read (a
    /// locked keyring, a service that does not answer): the password is then unknown, which is
    /// neither the default nor empty, and must not be shown, stored back or sent.
    [[nodiscard]] std::optional<std::string> ReadPassword(std::string_view section, std::string_view entry);

    // ---- Typed accessors ---------------------------------------------------------------------

    /// Reads the preview switches, the output options and the one-time updates at start-up.
    void LoadPreferences();
    /// Start-up steps on the settings alone: the recent-file list, the preferences, the four
    /// answer-option flags and the default browser.
    void LoadStartupSettings();
    /// "Answer Details Save"/"Enable" and its sisters: Get reads the integer, Set writes it and
    /// sets the flag to (value == 1).
    int GetAnswerDetailsSave();
    void SetAnswerDetailsSave(int value);
    int GetSeigoDisp();
    void SetSeigoDisp(int value);
    int GetAllCheckBox();
    void SetAllCheckBox(int value);
    int GetClickAnswerRect();
    void SetClickAnswerRect(int value);
    /// "Project"/"Type": the TargetBrowser of new documents; Set also sets m_nDefaultBrowser.
    int GetDefaultBrowser();
    void SetDefaultBrowser(int value);
    void SetDefaultInitialPoint(int value);
    void SetDefaultInitialCount(int value);
    std::string GetScormFrameAlias();
    void SetScormFrameAlias(std::string_view alias);
    /// Appends the five P2P settings: [0] "Computer", [1] "User", [2] the password (from the
    /// secret store; a page that carries it must encode it), [3] "Default Folder", [4] "DB
    /// Engine" as "%d". Without withPassword, [2] stays empty and the secret store, which may
    /// keep its caller waiting, is not asked; with it, a password that cannot be read is told
    /// and left empty (a caller that must tell it from an empty one uses ReadPassword).
    void GetP2PSettings(std::vector<std::string>& out, bool withPassword = true);
    std::string GetP2PDefaultFolder();
    int GetP2PDBEngine();
    /// "//computer/KXA$/", the management computer's share as SMB names it here; empty when
    /// no computer is set.
    std::string GetP2PShareFolder();
    /// Appends the three DB settings: [0] "Connection", [1] "Path", [2] "Transaction".
    void GetDBSettings(std::vector<std::string>& out);
    std::string GetDBConnectionString();
    std::string GetDBTransaction();
    /// Appends [0] "Site", [1] "User", [2] the password; true when the site or the user is set.
    /// Without withPassword, [2] stays empty and the secret store is not asked; with it, see
    /// GetP2PSettings.
    bool GetFtpSettings(std::vector<std::string>& out, bool withPassword = true);
    /// Reads the P2P values (all but the password) and the DB settings once, so that every
    /// missing one is written back with its default.
    void LoadServerSettingDefaults();
    /// "Custom Colors"/"C0".."C15" (white when missing).
    void LoadCustomColors(std::array<std::uint32_t, CUSTOM_COLOR_COUNT>& out);
    void SaveCustomColors(const std::array<std::uint32_t, CUSTOM_COLOR_COUNT>& colors);
    /// "Window Position"/"Position": 1 normal, 2 minimised, 3 maximised.
    int GetWindowShowState();
    /// The recent-file list ("Recent File List"/"File1".."File4", newest first).
    void LoadStdProfileSettings(int count);
    /// Puts path first in the recent-file list (once: file names differing in case are different files here).
    void AddToRecentFileList(std::string_view path);
    /// Takes path out of the recent-file list (a recent file that did not open).
    void RemoveFromRecentFileList(std::string_view path);
    /// Writes the recent-file list back; entries beyond it are removed.
    void SaveStdProfileSettings();

    // ---- Controls and the composition of new questions --------------------------------------

    /// Reads the names of the enabled controls ("Enable Control"/"Count", "C%d").
    void LoadEnabledControls();
    /// True when name is one of the enabled controls (exact comparison).
    [[nodiscard]] bool IsEnabledControl(std::string_view name) const;
    /// Fills out with the controls of the control catalogues (only the enabled ones when
    /// bOnlyEnabled), in catalogue order: the program folder's catalogue, then the user's under
    /// the settings folder, whose entries replace those with the same class id. The catalogue is
    /// kept for FindCatalogueControl. Damaged lines are skipped; they become the error list and
    /// the main window is told to show it. A missing catalogue offers nothing. Always true.
    bool LoadControlList(std::deque<ControlListEntry>& out, bool bOnlyEnabled);
    /// The catalogue entry of clsid as LoadControlList read it last; null when there is none.
    [[nodiscard]] const CatalogueControl* FindCatalogueControl(const ControlClassId& clsid) const;
    /// The user's control catalogue beside the profile ($XDG_CONFIG_HOME/TAVRIN).
    [[nodiscard]] static std::filesystem::path UserControlCataloguePath();
    /// The enabled controls become names (in order): "Enable Control" is rewritten with them and
    /// the control list reloaded with the enabled controls.
    void SetEnabledControls(const std::vector<std::string>& names);
    /// Reads the composition of a new question ("Default Item"/"Count", "N%d"); an empty one
    /// becomes Comment, Sentence, Answer, Line and is written. A "Count" above 16 reads as 16.
    void LoadDefaultItems();
    /// Writes the composition restricted to the kinds browser allows, then reads it back.
    void SaveDefaultItems(int browser);
    /// The ItemKind of a question-child kind name for browser; -1 when there is none.
    [[nodiscard]] static int GetQuestionChildKind(int browser, std::string_view kindName);
    /// True when kind may stand inside a question of a browser material.
    [[nodiscard]] static bool IsQuestionChildKind(int browser, int kind);

    // ---- Start-up checks, temporary files -----------------------------------------------------

    /// The folder the program's support files lie in, ending with '/'.
    [[nodiscard]] const std::string& GetProgramFolder() const { return m_strProgramFolder; }
    void SetProgramFolder(std::string folder);
    /// True when the sixteen support files lie in the program folder; otherwise shows the list
    /// of them, each marked " ...OK..." or " ...NG...", and answers false.
    bool CheckSupportFiles();
    /// Makes a new empty placeholder file in the private temporary folder; out = its name with
    /// ".htm". Both are deleted at exit. False when no file could be made.
    bool CreateTempHtmlFile(std::string& out);
    /// The last name recorded for deletion becomes path.
    void ReplaceLastTempFile(std::string path);
    /// A new empty ".jpg" file in the image folder, deleted at exit; false when none was made.
    bool MakeImageFilePath(std::string& out);
    /// A new ".bmp" name in the private temporary folder for the scanner; false on failure.
    bool CreateTempScanFile(std::string& out);
    [[nodiscard]] std::string GetScanFile() const { return m_strScanFile; }
    /// Deletes the scanner's file (failures ignored) and forgets its name.
    void DeleteScanFile();
    /// The exit steps of the state: the custom colours and the recent-file list are saved,
    /// the temporary files deleted (failures ignored), the reports and control list emptied.
    void ExitInstance();

    // ---- Folders and file names (paths are CP932 path texts with '/') -------------------------

    /// Sets the user's documents folder (the desktop's, as the shell finds it).
    void SetMyDocumentsFolder(std::string folder) { m_strMyDocuments = std::move(folder); }
    /// Sets the user's pictures folder (in tests; the desktop's XDG folder otherwise).
    void SetMyPicturesFolder(std::string folder) { m_strMyPictures = std::move(folder); }
    /// The user's pictures folder: the one set, else the desktop's (XDG_PICTURES_DIR, else
    /// ~/Pictures, else the home folder), without a trailing separator. Nothing is made.
    void GetMyPicturesFolder(std::string& out) const;
    /// The folder for captured, scanned and pasted pictures: "KXAuthor/" in the pictures
    /// folder. Asking for it makes nothing; the first picture made there makes it.
    void GetImageFolder(std::string& out) const;
    /// The user's document template folder, "KXAuthor/Templates/" in the user's data folder
    /// ($XDG_DATA_HOME, else ~/.local/share); made when missing.
    void GetKxaTemplateFolder(std::string& out) const;
    /// The document templates that come with the program ("Templates/kxa/" in the program
    /// folder); empty when there is no such folder. Nothing is made: the program folder may be
    /// read-only.
    void GetProgramKxaTemplateFolder(std::string& out) const;
    /// The HTML template folder under the program folder. Nothing is made: the program folder
    /// may be read-only.
    void GetHtmlTemplateFolder(std::string& out) const;
    /// The parts folder under My Documents (made when missing).
    void GetPartsFolder(std::string& out) const;
    /// The batch-save folder of mode 0, 1 or 2 (made when missing); any other mode gives the
    /// "KXAuthor" folder under My Documents itself.
    void GetBatchFolder(std::string& out, int mode) const;
    /// A free "無題.kxa" (or "無題2.kxa" .. "無題101.kxa") in the template folder that is not current.
    void MakeTemplateDocumentName(std::string& out, std::string_view current) const;
    /// A free "無題.kxa" (or "無題2.kxa" .. "無題101.kxa") in My Documents.
    void MakeUntitledDocumentPath(std::string& out) const;
    /// path becomes the first of path, title2.ext, title3.ext, ... that does not exist.
    static void MakeUniqueFileName(std::string& path);
    /// folder + title + ext: the extension of path replaced by ext (given with its dot).
    [[nodiscard]] static std::string ChangeExtension(std::string_view path, std::string_view ext);
    /// The extension of the file-name part with its dot; empty when there is none.
    [[nodiscard]] static std::string GetExtension(std::string_view path);
    /// The drive ("C:") of a Windows path; empty for any other.
    [[nodiscard]] static std::string GetDrivePart(std::string_view path);
    /// True when the file can be opened for writing by this user.
    [[nodiscard]] static bool IsFileWritable(std::string_view path);
    /// True when the folder holds a file "target.lnk".
    [[nodiscard]] static bool IsFolderShortcut(std::string_view folder);
    /// fallback when path is empty or names no existing file, else its name with extension.
    [[nodiscard]] static std::string GetExistingFileName(std::string_view path,
                                                         std::string_view fallback);
    /// True for a path on another computer (a UNC path, a network file system); with
    /// bAllowOwnComputer also when this computer is the P2P computer (letter case ignored).
    bool IsSharedPath(std::string_view path, bool bAllowOwnComputer);
    /// out[i] = the rectangle of lines[i] "left,top,right,bottom" for i < count (empty fields
    /// skipped; fewer than four fields give the empty rectangle).
    static void ParseRectList(int count, const std::vector<std::string>& lines,
                              std::vector<AreaRect>& out);
    /// Copies a file (source, target, whether target may be replaced): 0 or the errno.
    using FileCopier = std::function<int(const std::filesystem::path&, const std::filesystem::path&, bool)>;
    /// Copies src to dst, asking before it replaces a read-only dst; false after a message
    /// when the copy failed. The old dst is only replaced by a complete copy. copier, when
    /// given, makes the copy in place of CopyFileThroughNewFile.
    bool CopyFileConfirm(std::string_view src, std::string_view dst, bool bFailIfExists,
                         const FileCopier& copier = {});
    /// Asks "現在のファイル '%s' は読み取り専用のファイルです。\n上書きしますか?" with the name of
    /// dst (question icon, Yes and No, No the default, as the other questions before a file is
    /// replaced); true for Yes.
    bool AskReplaceReadOnly(std::string_view dst);
    /// Before a save replaces dst (CP932 path text) by a new file at file (where dst led when the
    /// save was settled): when file is a read-only file (nobody may write it) in a folder that
    /// takes new files, asks AskReplaceReadOnly, and Yes gives the new file the rights of the old
    /// one with its owner's write (rights), as the old one made writable; the old file itself keeps
    /// its rights until the new one takes its name, however the save ends. True to go on with the
    /// save; false when the author answered No (error 0). Another account's file that the author
    /// may not write, read-only or not, is never replaced (HowReplaced): nothing is asked, and
    /// the answer is false with error EACCES and its owner in othersFile, for the caller to tell.
    /// Another account's file that the author may write is written into in place, asking nothing.
    bool ConfirmReplaceReadOnly(std::string_view dst, const std::filesystem::path& file, int& error,
                                std::optional<std::filesystem::perms>& rights, std::optional<uid_t>& othersFile);
    /// Tells the author that the copy of src to dst failed with error, as CopyFileConfirm does.
    void TellCopyFailed(std::string_view src, std::string_view dst, bool bFailIfExists, int error);
    /// Raises the status-bar alert: the main window shows text highlighted over pane 0 after
    /// delayMs, beeping first when bBeep; a second call before then replaces the first.
    void ShowStatusAlert(std::string_view text, bool bBeep, unsigned delayMs);

    // ---- Values handed between windows ----------------------------------------------------------

    [[nodiscard]] int GetTargetBrowser() const { return m_nTargetBrowser; }
    [[nodiscard]] std::string GetDroppedPartsPath() const { return m_strDroppedParts; }
    void SetDroppedPartsPath(std::string path) { m_strDroppedParts = std::move(path); }
    [[nodiscard]] std::string GetFindText() const { return m_strFindText; }
    void SetFindText(std::string text) { m_strFindText = std::move(text); }
    /// Entry i (0-9) of the copied answer candidates; empty for any other i.
    [[nodiscard]] std::string GetCopiedCandidate(int i) const;
    void SetCopiedCandidate(int i, std::string text);

    // ---- State ----------------------------------------------------------------------------------

    /// The selected tree item, written by the tree view and read by the command enabling.
    std::int32_t m_nCurrentKind = 0;
    std::int32_t m_bCanMoveUp = 0;
    std::int32_t m_bCanMoveDown = 0;
    std::int32_t m_bCanRaiseLevel = 0;
    std::int32_t m_bCanLowerLevel = 0;
    std::int32_t m_bCurrentNamedByUser = 0;
    std::int32_t m_nPrevItemNo = 0;
    std::int32_t m_nCurrentItemNo = 0;
    std::int32_t m_nHelpKind = 0;
    std::int32_t m_bTreeClipboardFull = 0;

    /// Preview and output options mirrored from the profile.
    std::int32_t m_bAutoPreviewBefore = 0;
    std::int32_t m_bPlaySound = 0;
    std::int32_t m_bWebSafeColors = 0;
    std::int32_t m_bLocalFileCheck = 0;
    /// 1 until the author confirms an output summary with the current page script.
    std::int32_t m_bScriptUpdate = 1;
    std::array<std::uint32_t, CUSTOM_COLOR_COUNT> m_customColors{};

    /// The cloze wizard's text, blanks and answer form (1 free input, 0 combo boxes).
    std::string m_strClozeText;
    std::int32_t m_nClozeItemCount = 0;
    std::int32_t m_bClozeFreeInput = 0;
    std::deque<ClozeItem> m_clozeItems;

    std::string m_strDroppedParts;
    std::string m_strScanFile;
    std::string m_strFindText;

    /// Files deleted at exit: placeholders and pages of CreateTempHtmlFile, in order.
    std::vector<std::string> m_tempFiles;
    /// Pictures made by MakeImageFilePath, deleted at exit.
    std::vector<std::string> m_tempImageFiles;

    /// The lines of the last check and of the last text search.
    std::deque<ReportEntry> m_errorReport;
    std::deque<ReportEntry> m_findReport;
    std::deque<ControlListEntry> m_controlList;
    std::vector<std::string> m_enabledControls;
    /// The control catalogue LoadControlList read last.
    std::vector<CatalogueControl> m_controlCatalogue;
    /// The item kinds of a new question, in order.
    std::int32_t m_nDefaultItemCount = 0;
    std::array<std::int32_t, DEFAULT_ITEM_LIMIT> m_defaultItemKinds{};

    /// The answer editor's clipboard of candidates and comments.
    std::array<std::string, ANSWER_CANDIDATE_SLOTS> m_copiedCandidates;
    CopiedAnswerComments m_copiedComments;
    PerCandidate<std::int32_t> m_copiedCommentCounts{};

    /// The pending status-bar alert.
    std::string m_strAlertText;
    std::int32_t m_bAlertBeep = 0;
    /// 1 once the main window started to be destroyed.
    std::int32_t m_bFrameClosing = 0;
    /// The recent-file list, newest first.
    std::vector<std::string> m_recentFiles;

private:
    /// Marks the settings that guard a connection in the profile (see Profile::GuardSetting).
    void GuardConnectionSettings();
    /// The recent-file list as the settings held it when it was read (see SaveStdProfileSettings).
    std::vector<std::string> m_recentFilesRead;

    Profile& m_profile;
    DocumentHost& m_host;

    /// The five P2P values without the password, each written back when missing.
    void ReadP2PProfileValues(std::vector<std::string>& out);

    std::unique_ptr<SecretStore> m_ownSecrets;
    SecretStore& m_secrets;
    std::string m_strProgramFolder;
    std::string m_strMyDocuments;
    std::string m_strMyPictures;
    PrivateTempFolder m_tempFolder{"KXAuthor-"};
    std::int32_t m_bCustomColorsLoaded = 0;
};

}  // namespace kx
