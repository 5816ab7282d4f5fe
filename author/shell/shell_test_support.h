// Test helpers for the application shell: a program folder with the support files, a
// document file of a given size, private config and temporary folders, and the settings file
// read back as text.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {
class CKXAuthorDoc;
}

namespace kx::testing {

/// The bytes of file; empty when it cannot be read.
[[nodiscard]] std::string FileContents(const std::filesystem::path& file);

/// The settings file as [section] -> name -> value (UTF-8, as written).
using IniValues = std::map<std::string, std::map<std::string, std::string>>;

/// A folder of its own for one test run, removed with the object.
class RunFolder {
public:
    explicit RunFolder(std::string_view name);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// Creates and returns the sub-folder.
    std::filesystem::path Sub(std::string_view name) const;
    /// Creates and returns the sub-folder, which only this user may enter (a runtime folder).
    std::filesystem::path PrivateSub(std::string_view name) const;

private:
    std::filesystem::path path_;
};

/// Fills folder with the sixteen support files: the copies found in $KX_TEST_PROGRAM_DIR,
/// placeholders for the others; skip names one to leave out. The folders "ui" of the main window
/// and "help" link to the ones in $KX_TEST_PROGRAM_DIR.
void MakeProgramFolder(const std::filesystem::path& folder, std::string_view skip = {});

/// Copies the page writer of DB materials (libKXAuthorFile.so) from $KX_TEST_PROGRAM_DIR into
/// folder; false when it cannot.
[[nodiscard]] bool CopyAuthorFileLibrary(const std::filesystem::path& folder);

/// Writes a document file at path (UTF-8 path) holding the Root and itemCount items more.
void WriteDocumentWithItems(const std::filesystem::path& path, int itemCount);

/// One node of a document to write: its kind and level, and the author's name when it has one.
struct NodeSpec {
    int kind;
    int level;
    std::string userName;  ///< empty: named automatically
};

/// Writes a document file at path (UTF-8 path) holding the Root and the nodes, each with the
/// default record of its kind; edit(doc) may change the records before the file is written.
void WriteDocumentWithNodes(const std::filesystem::path& path, const std::vector<NodeSpec>& nodes,
                            const std::function<void(CKXAuthorDoc&)>& edit = {});

/// Makes the material of a document of one question and its answer (the first two nodes) pass
/// the output checks: the material "Quiz", a question of 10 points, a combo-box answer whose one
/// candidate "a" is correct.
void MakePassingQuiz(CKXAuthorDoc& doc);

/// Reads an INI file written by the settings profile.
[[nodiscard]] IniValues ReadIni(const std::filesystem::path& file);

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace kx::testing
