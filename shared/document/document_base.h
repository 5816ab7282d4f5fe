// What every document has without any window: the path it was opened from or saved to, its
// title, whether it changed since, and the steps that the class library's document gives every
// document it derives (the new step, the question before changes are discarded, the hand-off
// of paths to the recent-file list).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "document/document_host.h"

namespace kx {

/// The document behaviour of the class library, without windows. The path name is the CP932
/// path text under which the document was last opened or saved (empty for a document never
/// saved); the title is its file name, or "無題" without a file. The user is asked and the
/// recent-file list is told through the host; nothing here fails.
class DocumentBase {
public:
    explicit DocumentBase(DocumentHost& host) : m_baseHost(host) {}
    virtual ~DocumentBase() = default;
    DocumentBase(const DocumentBase&) = delete;
    DocumentBase& operator=(const DocumentBase&) = delete;

    [[nodiscard]] const std::string& GetPathName() const { return m_strPathName; }
    /// Records the path the document was opened from or saved to and makes its file name the
    /// title (an empty path gives "無題"). With bAddToMru a path that is not empty goes to the
    /// head of the recent-file list.
    virtual void SetPathName(std::string path, bool bAddToMru = true);

    [[nodiscard]] const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }

    [[nodiscard]] bool IsModified() const { return m_bModified; }
    /// Marks the document changed (every change marks it, also when it was marked already) or
    /// unchanged (saved, given up).
    void SetModifiedFlag(bool modified = true) {
        if (modified) m_nChanges.fetch_add(1, std::memory_order_relaxed);
        m_bModified = modified;
    }
    /// Puts the mark back as it was before a step that set it without changing the material (a
    /// save of a copy elsewhere): not counted as a change.
    void RestoreModifiedFlag(bool modified) { m_bModified = modified; }
    /// How many times the document was marked changed since it was made; never goes back. A save
    /// tells by it whether the material changed after it made its bytes (a change a question of
    /// the save let in). Read on any thread.
    [[nodiscard]] std::uint64_t ChangeCount() const { return m_nChanges.load(std::memory_order_relaxed); }

    /// The title of a document that has no file yet: "無題".
    [[nodiscard]] static const std::string& UntitledTitle();
    /// The question before unsaved changes are discarded: the title and " への変更を保存しますか?".
    [[nodiscard]] std::string SaveChangesQuestion() const;

protected:
    /// The class library's step that begins a new document: no path, the title "無題", not
    /// modified. The contents are the derived document's to clear.
    void BeginNewDocument();
    /// The class library's question before unsaved changes are discarded, with Yes, No and
    /// Cancel. Not asked (Yes is not given) for a document that is not modified: then No.
    [[nodiscard]] AskAnswer AskSaveChanges();

private:
    DocumentHost& m_baseHost;
    std::string m_strPathName;
    std::string m_strTitle = UntitledTitle();
    bool m_bModified = false;
    std::atomic<std::uint64_t> m_nChanges{0};
};

}  // namespace kx
