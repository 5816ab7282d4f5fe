// What every document has without any window: the path it was opened from or saved to, and
// whether it changed since.
#pragma once

#include <string>
#include <utility>

namespace kx {

/// The path name and the modified flag of a document. The path name is the CP932 path text
/// under which the document was last opened or saved; empty for a document never saved.
class DocumentBase {
public:
    virtual ~DocumentBase() = default;

    [[nodiscard]] const std::string& GetPathName() const { return m_strPathName; }
    /// Records the path the document was opened from or saved to.
    virtual void SetPathName(std::string path) { m_strPathName = std::move(path); }

    [[nodiscard]] bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

private:
    std::string m_strPathName;
    bool m_bModified = false;
};

}  // namespace kx
