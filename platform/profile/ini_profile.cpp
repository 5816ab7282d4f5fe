#include "profile/profile.h"

#include "text/cp932.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <filesystem>

namespace kx {
namespace {

wxString FromCp932(std::string_view text) { return wxString::FromUTF8(ToUtf8(text)); }

/// Profile values in an INI file through wxFileConfig (wxBase only). Section and value names
/// are kept byte for byte and, as in the registry, compared without regard to case; a '/' in a
/// name would open a sub-group, so it is escaped.
class IniProfile final : public Profile {
public:
    IniProfile(std::filesystem::path file, std::function<void()> notStored)
        : file_(std::move(file)), notStored_(std::move(notStored)) {
        // Read through a stream: the file-name constructor would ask for an application object.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file_, ec)) {
            wxFileInputStream in(wxString::FromUTF8(file_.string()));
            if (in.IsOk()) config_ = std::make_unique<wxFileConfig>(in, wxConvUTF8);
        }
        if (!config_) {
            wxStringInputStream empty(wxEmptyString);
            config_ = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
        }
        config_->SetExpandEnvVars(false);
    }

    bool HasValue(std::string_view section, std::string_view entry) const override {
        return config_->HasEntry(Key(section, entry));
    }

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const override {
        long value = defaultValue;
        if (!config_->Read(Key(section, entry), &value)) return defaultValue;
        return static_cast<int>(value);
    }

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        wxString value;
        if (!config_->Read(Key(section, entry), &value)) return std::string(defaultValue);
        const wxScopedCharBuffer utf8 = value.utf8_str();
        return ToCp932(std::string_view(utf8.data(), utf8.length()));
    }

    bool WriteInt(std::string_view section, std::string_view entry, int value) override {
        return config_->Write(Key(section, entry), static_cast<long>(value)) && Stored();
    }

    bool WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        return config_->Write(Key(section, entry), FromCp932(value)) && Stored();
    }

    void HoldWrites() override { ++holds_; }

    bool ReleaseWrites() override {
        if (holds_ == 0 || --holds_ > 0 || !unstored_) return true;
        // The owner of the hold tells the author in words of its own.
        const wxLogNull noToolkitMessage;
        const bool stored = Flush();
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
    /// A value written: stored at once, or when the hold ends.
    bool Stored() {
        if (holds_ > 0) {
            unstored_ = true;
            return true;
        }
        const wxLogNull noToolkitMessage;
        const bool stored = Flush();
        // Told once for each run of writes that fail, not once for each value.
        if (!stored && !told_ && notStored_) notStored_();
        told_ = !stored;
        return stored;
    }
    /// Writes the whole file through a temporary file renamed over the old one. What it could
    /// not store stays unstored, so that the next write or the end of the next hold tries again.
    bool Flush() {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        wxTempFileOutputStream out(wxString::FromUTF8(file_.string()));
        const bool stored = out.IsOk() && config_->Save(out, wxConvUTF8) && out.Commit();
        unstored_ = !stored;
        return stored;
    }

    std::filesystem::path file_;
    std::unique_ptr<wxFileConfig> config_;
    std::function<void()> notStored_;
    int holds_ = 0;
    bool unstored_ = false;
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
