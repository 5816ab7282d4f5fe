#include "profile/profile.h"

#include "archive/archive.h"
#include "path/file_lock.h"
#include "profile/ini_text.h"
#include "text/cp932.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace kx {
namespace {

/// The bytes of the file as it stands: empty when there is no file, nothing when a file is
/// there but cannot be read whole.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return ec ? std::nullopt : std::optional<std::string>(std::string());
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

/// Profile values in an INI file (UTF-8, as its lines are written; see IniText). Section and
/// value names are kept byte for byte and, as in the registry, compared without regard to
/// case; a '/' in a name is written as "%2F", as the files have always had it.
///
/// As with profile files, the file on disk is the settings: each read sees the file as it
/// stands (an author may edit it while the program runs, another program may store into it),
/// and each store takes the file's lock, reads it again and changes only the values written
/// since the last store, keeping every other line byte for byte.
class IniProfile final : public Profile {
public:
    IniProfile(std::filesystem::path file, std::function<void()> notStored,
               std::function<void(const ProfileReadProblems&)> notRead)
        : file_(std::move(file)), notStored_(std::move(notStored)), notRead_(std::move(notRead)) {}

    bool HasValue(std::string_view section, std::string_view entry) const override {
        return Current().Find(Name(section), Name(entry)).has_value();
    }

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const override {
        const std::optional<std::string> text = Current().Find(Name(section), Name(entry));
        if (!text || text->empty()) return defaultValue;
        // A whole decimal number, as the toolkit's files have always read one: blanks after it
        // (an editor keeps them) are no part of it.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text->c_str(), &end, 10);
        if (end == text->c_str()) return defaultValue;
        while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;
        if (errno != 0 || *end != '\0') return defaultValue;
        return static_cast<int>(value);
    }

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        const std::optional<std::string> text = Current().Find(Name(section), Name(entry));
        return text ? ToCp932(*text) : std::string(defaultValue);
    }

    bool WriteInt(std::string_view section, std::string_view entry, int value) override {
        return Written(Name(section), Name(entry), std::to_string(value));
    }

    bool WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        return Written(Name(section), Name(entry), ToUtf8(value));
    }

    void HoldWrites() override { ++holds_; }

    bool ReleaseWrites() override {
        if (holds_ == 0 || --holds_ > 0 || unstored_.empty()) return true;
        // The owner of the hold tells the author in words of its own.
        const bool stored = Store();
        told_ = !stored;
        return stored;
    }

    bool ReadWhole() const override {
        Current();
        return problems_.Whole();
    }

private:
    using Value = std::tuple<std::string, std::string, std::string>;

    /// A name in UTF-8 as the file keeps it.
    static std::string Name(std::string_view cp932) {
        std::string name = ToUtf8(cp932);
        for (std::size_t at = 0; (at = name.find('/', at)) != std::string::npos; at += 3) name.replace(at, 1, "%2F");
        return name;
    }

    /// The settings as the file on disk holds them, with the values not yet stored over them.
    /// The file is parsed again only when its bytes changed.
    const IniText& Current() const {
        std::optional<std::string> bytes = ReadWholeFile(file_);
        if (text_ && bytes == diskBytes_) return *text_;
        diskBytes_ = std::move(bytes);
        // A file that cannot be read gives no value (and is never written over).
        text_.emplace(diskBytes_ ? std::string_view(*diskBytes_) : std::string_view());
        for (const auto& [section, entry, value] : unstored_) text_->Set(section, entry, value);
        ProfileReadProblems problems;
        problems.fileUnread = !diskBytes_;
        problems.unreadLines = text_->UnreadLines();
        problems.cp932Lines = text_->Cp932Lines();
        problems_ = std::move(problems);
        // Told once for each new finding, not at each read, nor when a store moved the same
        // lines to other line numbers.
        std::set<std::string> finding;
        if (problems_.fileUnread) finding.insert(std::string());
        for (const std::vector<int>* lines : {&problems_.unreadLines, &problems_.cp932Lines})
            for (const int line : *lines) finding.insert("\n" + text_->LineBytes(line));
        if (finding != toldFinding_) {
            toldFinding_ = std::move(finding);
            if (problems_.Any() && notRead_) notRead_(problems_);
        }
        return *text_;
    }

    /// A value written: stored at once, or when the hold ends.
    bool Written(std::string section, std::string entry, std::string value) {
        Current();
        text_->Set(section, entry, value);
        unstored_.emplace_back(std::move(section), std::move(entry), std::move(value));
        if (holds_ > 0) return true;
        const bool stored = Store();
        // Told once for each run of writes that fail, not once for each value.
        if (!stored && !told_ && notStored_) notStored_();
        told_ = !stored;
        return stored;
    }

    /// Writes the values not yet stored into the file as it stands now, under the file's lock,
    /// through a temporary file renamed over the old one. What it could not store stays
    /// unstored, so that the next write or the end of the next hold tries again.
    bool Store() {
        const std::optional<FileLock> lock = FileLock::Take(file_);
        if (!lock) return false;
        const std::optional<std::string> bytes = ReadWholeFile(file_);
        if (!bytes) return false;
        IniText text(*bytes);
        for (const auto& [section, entry, value] : unstored_) text.Set(section, entry, value);
        std::string stored = text.Bytes();
        if (stored != *bytes) {
            try {
                Archive file = Archive::CreateForWriting(StoredFile());
                file.WriteBytes(stored.data(), stored.size());
                file.Close();
            } catch (const ArchiveError&) {
                return false;
            }
        }
        unstored_.clear();
        diskBytes_ = std::move(stored);
        text_.emplace(*diskBytes_);
        return true;
    }

    /// Where a store puts the new file: the file a link in the settings folder leads to (one
    /// kept with the author's other settings files), so that the link stays.
    std::filesystem::path StoredFile() const {
        std::error_code ec;
        if (!std::filesystem::is_symlink(file_, ec)) return file_;
        const std::filesystem::path target = std::filesystem::canonical(file_, ec);
        return ec ? file_ : target;
    }

    std::filesystem::path file_;
    std::function<void()> notStored_;
    std::function<void(const ProfileReadProblems&)> notRead_;
    /// The values written and not yet stored (section, entry, value in UTF-8), in the order written.
    std::vector<Value> unstored_;
    /// The file's bytes when last read (nothing: unreadable) and what they parse to.
    mutable std::optional<std::string> diskBytes_;
    mutable std::optional<IniText> text_;
    /// What the last read could not read, and the lines last told (their bytes).
    mutable ProfileReadProblems problems_;
    mutable std::set<std::string> toldFinding_;
    int holds_ = 0;
    /// Whether the last store failed (and was told).
    bool told_ = false;
};

}  // namespace

std::string UserProfilePath(std::string_view program) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "TAVRIN" / (std::string(program) + ".ini")).string();
}

std::unique_ptr<Profile> OpenUserProfile(std::string_view program, std::function<void()> notStored,
                                         std::function<void(const ProfileReadProblems&)> notRead) {
    return std::make_unique<IniProfile>(UserProfilePath(program), std::move(notStored), std::move(notRead));
}

}  // namespace kx
