#include "profile/profile.h"

#include "text/cp932.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace kx {
namespace {

wxString FromCp932(std::string_view text) { return wxString::FromUTF8(ToUtf8(text)); }

/// The bytes of the file as it stands: empty when there is no file, nothing when a file is
/// there but cannot be read.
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

/// Profile values in an INI file through wxFileConfig (wxBase only). Section and value names
/// are kept byte for byte and, as in the registry, compared without regard to case; a '/' in a
/// name would open a sub-group, so it is escaped.
///
/// As with profile files, the file on disk is the settings: each read sees the file as it
/// stands (an author may edit it while the program runs), and each store reads it again and
/// changes only the values written since the last store, keeping every other line.
class IniProfile final : public Profile {
public:
    IniProfile(std::filesystem::path file, std::function<void()> notStored)
        : file_(std::move(file)), notStored_(std::move(notStored)) {}

    bool HasValue(std::string_view section, std::string_view entry) const override {
        return Current().HasEntry(Key(section, entry));
    }

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const override {
        long value = defaultValue;
        if (!Current().Read(Key(section, entry), &value)) return defaultValue;
        return static_cast<int>(value);
    }

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        wxString value;
        if (!Current().Read(Key(section, entry), &value)) return std::string(defaultValue);
        const wxScopedCharBuffer utf8 = value.utf8_str();
        return ToCp932(std::string_view(utf8.data(), utf8.length()));
    }

    bool WriteInt(std::string_view section, std::string_view entry, int value) override {
        return Written(Key(section, entry), wxString::Format("%d", value));
    }

    bool WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        return Written(Key(section, entry), FromCp932(value));
    }

    void HoldWrites() override { ++holds_; }

    bool ReleaseWrites() override {
        if (holds_ == 0 || --holds_ > 0 || unstored_.empty()) return true;
        // The owner of the hold tells the author in words of its own.
        const bool stored = Store();
        told_ = !stored;
        return stored;
    }

private:
    static wxString Escape(std::string_view name) {
        wxString text = FromCp932(name);
        text.Replace("/", "%2F");
        return text;
    }
    static wxString Key(std::string_view section, std::string_view entry) {
        return "/" + Escape(section) + "/" + Escape(entry);
    }

    /// The settings as the file on disk holds them, with the values not yet stored over them.
    /// The file is parsed again only when its bytes changed.
    wxFileConfig& Current() const {
        std::optional<std::string> bytes = ReadWholeFile(file_);
        // A file that cannot be read, or is not UTF-8, reads as empty (and is never written over).
        wxString text = bytes ? wxString::FromUTF8(*bytes) : wxString();
        readable_ = bytes && (bytes->empty() || !text.empty());
        if (config_ && bytes == diskBytes_) return *config_;
        diskBytes_ = std::move(bytes);
        wxStringInputStream in(readable_ ? text : wxString());
        config_ = std::make_unique<wxFileConfig>(in, wxConvUTF8);
        config_->SetExpandEnvVars(false);
        for (const auto& [key, value] : unstored_) config_->Write(key, value);
        return *config_;
    }

    /// A value written: stored at once, or when the hold ends.
    bool Written(const wxString& key, const wxString& value) {
        unstored_.emplace_back(key, value);
        Current().Write(key, value);
        if (holds_ > 0) return true;
        const bool stored = Store();
        // Told once for each run of writes that fail, not once for each value.
        if (!stored && !told_ && notStored_) notStored_();
        told_ = !stored;
        return stored;
    }

    /// Writes the values not yet stored into the file as it stands now, through a temporary
    /// file renamed over the old one. What it could not store stays unstored, so that the next
    /// write or the end of the next hold tries again.
    bool Store() {
        const wxLogNull noToolkitMessage;
        wxFileConfig& config = Current();
        if (!readable_) return false;
        wxStringOutputStream text;
        if (!config.Save(text, wxConvUTF8)) return false;
        const wxScopedCharBuffer utf8 = text.GetString().utf8_str();
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        wxTempFileOutputStream out(wxString::FromUTF8(file_.string()));
        if (!out.IsOk() || !out.WriteAll(utf8.data(), utf8.length()) || !out.Commit()) return false;
        unstored_.clear();
        diskBytes_ = std::string(utf8.data(), utf8.length());
        return true;
    }

    std::filesystem::path file_;
    std::function<void()> notStored_;
    /// The values written and not yet stored, in the order written.
    std::vector<std::pair<wxString, wxString>> unstored_;
    /// The file's bytes when last read (nothing: missing or unreadable) and what they parse to.
    mutable std::optional<std::string> diskBytes_;
    mutable std::unique_ptr<wxFileConfig> config_;
    mutable bool readable_ = true;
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

std::unique_ptr<Profile> OpenUserProfile(std::string_view program, std::function<void()> notStored) {
    return std::make_unique<IniProfile>(UserProfilePath(program), std::move(notStored));
}

}  // namespace kx
