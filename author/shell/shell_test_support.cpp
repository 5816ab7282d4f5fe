/*
 * Sets up what shell tests run against and reads back what they leave behind. Temporary folders
 * and environment variables are tied to the lifetime of an object, so leaving the scope undoes
 * them. Document files are built in memory from a profile, a host, an app and a document, filled
 * node by node and then written out. Both folder fillers take real program files from the
 * directory named by KX_TEST_PROGRAM_DIR.
 */
#include "shell/shell_test_support.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"

namespace kx::testing {

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty string, the
// same as an empty file.
std::string FileContents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
namespace fs = std::filesystem;

RunFolder::RunFolder(std::string_view name) {
    // The process id keeps parallel test processes apart, the counter the folders within one
    // process: for process 412, "menu" may get kx_shell_menu_412_0 and the next folder ends in _1.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("kx_shell_" + std::string(name) + "_" + std::to_string(::getpid()) +
                                         "_" + std::to_string(counter++));
    // Process ids come round again, so a folder of an earlier run could have this very name; its
    // contents must not leak into the new test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

RunFolder::~RunFolder() {
    // A helper process of the program's web view (its renderer writing a cache below $HOME) may
    // still write there for a moment after the program ended: the removal is tried again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The overloads with an error code keep the destructor from throwing. Success is judged by
        // the path being gone; 50 attempts with 100 ms pauses give up after about five seconds.
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (!fs::exists(path_, ec) && !ec) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

// The name must be relative, since joining an absolute path would replace path_ and lead out of
// the run folder.
fs::path RunFolder::Sub(std::string_view name) const {
    const fs::path sub = path_ / name;
    fs::create_directories(sub);
    return sub;
}

fs::path RunFolder::PrivateSub(std::string_view name) const {
    const fs::path sub = Sub(name);
    // This replaces the whole mode, so group and others lose any access the umask had left them.
    fs::permissions(sub, fs::perms::owner_all);
    return sub;
}

// Leaves out the one listed file that equals skip, so a test can run with it absent. The ui and
// help folders are not subject to skip.
void MakeProgramFolder(const fs::path& folder, std::string_view skip) {
    const char* const names[] = {
        "KXAuthorIE.htm", "KXAuthorNN.htm", "KXAuthorIE31004.asp", "KXAuthorNN31004.asp",
        "KXASound.gif",   "KXAMaru.gif",    "KXABatu.gif",         "supecer1815.gif",
        "rogonhed1.gif",  "ige231.gif",     "supecer1818.gif",     "ige62.gif",
        "ige741.gif",     "Log11.gif",      "g871.jpg",            "close2.gif",
    };
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    fs::create_directories(folder);
    for (const char* name : names) {
        if (skip == name) continue;
        std::error_code ec;
        if (programDir && fs::is_regular_file(fs::path(programDir) / name, ec)) {
            fs::copy_file(fs::path(programDir) / name, folder / name, fs::copy_options::overwrite_existing);
        } else {
            std::ofstream(folder / name, std::ios::binary) << "placeholder";
        }
    }
    // The main window's menus, toolbars and pictures, and the help pages.
    for (const char* sub : {"ui", "help"}) {
        std::error_code ec;
        if (programDir && fs::is_directory(fs::path(programDir) / sub, ec)) {
            // These are links, not copies: a write below them changes the real program folder. An
            // error, such as a link already there, is ignored.
            fs::create_directory_symlink(fs::path(programDir) / sub, folder / sub, ec);
        }
    }
}

bool CopyAuthorFileLibrary(const fs::path& folder) {
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    if (programDir == nullptr) return false;
    std::error_code ec;
    // Without an overwrite option an existing target counts as an error, so a second call for the
    // same folder returns false.
    return fs::copy_file(fs::path(programDir) / "libKXAuthorFile.so", folder / "libKXAuthorFile.so", ec) && !ec;
}

void WriteDocumentWithItems(const fs::path& path, int itemCount) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    CKXAuthorDoc doc(app);
    if (doc.BuildEmptyMaterial() != 0) throw std::runtime_error("no empty material");
    // Questions of a unit each, with their explanation, text, answer and line break.
    const int pattern[] = {ITEM_UNIT, ITEM_QUESTION, ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_LINE};
    const int levels[] = {1, 2, 3, 3, 3, 3};
    for (int i = 0; i < itemCount; ++i) {
        // The six kinds repeat in order: item 7 has k = 1 and becomes a question at level 2. A
        // count of 8 therefore ends in a second unit holding just a question.
        const int k = i % 6;
        ItemNode node;
        node.Kind = pattern[k];
        node.Level = levels[k];
        node.Name = ITEM_KIND_NAMES[pattern[k]] + std::to_string(i);
        node.RecordIndex = doc.m_nNextRecordIndex[node.Kind]++;
        // The record is made first; if that fails, the node is not appended and nothing is
        // written.
        if ((doc.*doc.m_pfnNewRecord[node.Kind])(nullptr) != 0 || doc.AppendItemNode(node, false) != 0) {
            throw std::runtime_error("item not added");
        }
    }
    const DocumentFileResult result = WriteDocumentFile(doc, PathText(path));
    if (!result.Ok()) throw std::runtime_error("document not written: " + result.detail);
}

// Nodes are added in the given order, and each kind must be a valid index into the document's
// per-kind arrays. The edit callback runs after the last node and before writing, so its changes
// reach the file; an empty callback is skipped.
void WriteDocumentWithNodes(const fs::path& path, const std::vector<NodeSpec>& nodes,
                            const std::function<void(CKXAuthorDoc&)>& edit) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    CKXAuthorDoc doc(app);
    doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
    if (doc.BuildEmptyMaterial() != 0) throw std::runtime_error("no empty material");
    for (const NodeSpec& spec : nodes) {
        ItemNode node;
        node.Kind = spec.kind;
        node.Level = spec.level;
        node.Name = spec.userName;
        node.NamedByUser = spec.userName.empty() ? 0 : 1;
        node.RecordIndex = doc.m_nNextRecordIndex[node.Kind]++;
        if ((doc.*doc.m_pfnNewRecord[node.Kind])(nullptr) != 0 || doc.AppendItemNode(node, false) != 0) {
            throw std::runtime_error("item not added");
        }
    }
    if (edit) edit(doc);
    const DocumentFileResult result = WriteDocumentFile(doc, PathText(path));
    if (!result.Ok()) throw std::runtime_error("document not written: " + result.detail);
}

// Fits as the edit callback above. The document needs at least one item, and records 0 of question
// and answer are the ones changed.
void MakePassingQuiz(CKXAuthorDoc& doc) {
    doc.m_items.front().Name = "Quiz";
    doc.m_items.front().NamedByUser = 1;
    QuestionRecord question;
    doc.GetQuestionRecord(0, question);
    question.Score = 10;
    doc.SetQuestionRecord(0, question);
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    answer.AnswerKind = ANSWER_COMBOBOX;
    answer.CandidateCount = 1;
    answer.CandidateText[0][0] = "a";
    answer.Correct[0] = 1;
    // The single correct candidate earns 10, equal to the question's score, so choosing it gives
    // full marks.
    answer.Points[0] = 10;
    doc.SetAnswerRecord(0, answer);
}

namespace {

/// A section or value name as the profile wrote it, without the backslashes before its special
/// characters (blanks among them).
std::string Unescaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size()) ++i;
        out += name[i];
    }
    return out;
}

}  // namespace

IniValues ReadIni(const fs::path& file) {
    IniValues values;
    std::ifstream in(file);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Unescaped(line.substr(1, line.size() - 2));
            // Merely naming the section creates its entry, so a section without keys still shows
            // up in the result.
            values[section];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Only names are unescaped; the value is kept raw, including further equals signs. A
        // repeated key keeps its last value.
        values[section][Unescaped(line.substr(0, equals))] = line.substr(equals + 1);
    }
    return values;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        // The old value is copied because setenv may invalidate the pointer from getenv. The flag
        // tells a variable that was empty from one that was not set.
        old_ = old;
        had_ = true;
    }
    setenv(name, value.c_str(), 1);
}

// Scopes for the same variable must end in reverse order, or an outer value is restored too early.
ScopedEnv::~ScopedEnv() {
    if (had_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace kx::testing
