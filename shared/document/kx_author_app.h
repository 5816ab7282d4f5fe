// The application state that the document reads and writes, without any window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/document_host.h"
#include "document/new_doc_outline.h"
#include "profile/profile.h"

namespace kx {

/// The program-wide state of the authoring program that the document model uses: the target
/// browser, the file version, the current format state, the preview and undo switches, the
/// paths handed between windows, and the settings and utilities it reads from the profile.
/// The application shell owns one and loads its settings; the document keeps a reference.
/// Members start with the values the program has at start-up. Nothing here fails: profile
/// reads fall back to their defaults, and messages go through the host.
class CKXAuthorApp {
public:
    CKXAuthorApp(Profile& profile, DocumentHost& host) : m_profile(profile), m_host(host) {}
    CKXAuthorApp(const CKXAuthorApp&) = delete;
    CKXAuthorApp& operator=(const CKXAuthorApp&) = delete;

    [[nodiscard]] Profile& GetProfile() const { return m_profile; }
    [[nodiscard]] DocumentHost& Host() const { return m_host; }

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
    void GetDBPath(std::string& out) const;
    /// The user's documents folder, without a trailing separator.
    static void GetMyDocumentsFolder(std::string& out);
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
    std::int32_t m_bCanUndo = 0;
    std::int32_t m_bCanRedo = 0;
    std::int32_t m_bDbMaterial = 0;
    /// The lines of the error report; empty when the checks found nothing.
    std::vector<std::string> m_errorList;
    /// The creation time of the Root record appended last; 0 before the first.
    std::int32_t m_tDocCreated = 0;

    std::string m_strPreviewFile;
    std::string m_strInsertFile;
    std::string m_strPasteHtml;

    /// The new-document wizard's outline, kept until the next new document is built from it.
    NewDocOutline m_newDocOutline;

private:
    Profile& m_profile;
    DocumentHost& m_host;
};

}  // namespace kx
