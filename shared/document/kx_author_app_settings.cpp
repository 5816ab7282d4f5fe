// The application's settings: the profile functions, the typed accessors, the one-time updates
// at start-up, the composition of new questions and the recent-file list. Passwords go to the
// secret store.
#include "document/kx_author_app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "path/path_codec.h"
#include "profile/recent_file_merge.h"
#include "profile/setting_defaults.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The program under whose name the passwords are kept in the secret store.
constexpr std::string_view kSecretProgram = "KXAuthor";

// After this number the content id counter goes back to 1.
constexpr int kLargestContentId = 32767;
// 0xFFFFFF, the colour of a custom colour slot that has no stored value.
constexpr int kWhite = 16777215;
/// A damaged "Enable Control"/"Count" must not make start-up write values for ever.
constexpr int kEnabledControlLimit = 1000;
/// "name%d" formed with n.
std::string Numbered(std::string_view name, int n) { return std::string(name) + std::to_string(n); }

// Folds only A to Z, so the result does not depend on the locale. The sizes are compared first
// because std::equal reads as many characters from b as a has.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

/// The settings that hold a password, with the password a missing one stands for.
struct PasswordSetting {
    std::string_view section;
    std::string_view entry;
    // Returned when the secret store has no password, or an empty one.
    std::string_view defaultValue;
};
// A row here is all it takes to send a setting to the secret store: the string read and write
// functions below look it up before they touch the profile.
constexpr PasswordSetting kPasswordSettings[] = {
    {kP2pPasswordDefault.section, kP2pPasswordDefault.entry, kP2pPasswordDefault.value},
    {"FTP Information", "Password", ""},
    {"DB", "Password", ""},
};

/// The password setting of that section and entry (letter case ignored, as for every profile
/// name), with its names as the secret store keeps them; null for any other setting.
const PasswordSetting* FindPasswordSetting(std::string_view section, std::string_view entry) {
    // Iterates by reference, so the returned pointer leads into the constant table and stays valid
    // for the life of the program.
    for (const PasswordSetting& s : kPasswordSettings) {
        if (EqualNoCase(s.section, section) && EqualNoCase(s.entry, entry)) return &s;
    }
    return nullptr;
}

/// A setting that guards a connection, and the values the program writes for it (an empty entry:
/// every entry of the section).
struct GuardedSetting {
    std::string_view section;
    std::string_view entry;
    std::vector<std::string> written;
};

// Built on the first call and then shared; callers get a reference to the one list and must not
// change it.
const std::vector<GuardedSetting>& GuardedSettings() {
    static const std::vector<GuardedSetting> settings = {
        {"FTP Information", "Require TLS", {"0", "1"}},
        {"FTP Sites", "", {"TLS", "Plain"}},
    };
    return settings;
}

// An empty entry in the table matches every entry of its section: any name under "FTP Sites" is
// guarded, but under "FTP Information" only "Require TLS" is.
bool IsGuardedSetting(std::string_view section, std::string_view entry) {
    return std::any_of(GuardedSettings().begin(), GuardedSettings().end(), [&](const GuardedSetting& s) {
        return EqualNoCase(s.section, section) && (s.entry.empty() || EqualNoCase(s.entry, entry));
    });
}

}  // namespace

// ---- Profile functions -----------------------------------------------------------------------

void CKXAuthorApp::GuardConnectionSettings() {
    // A value typed by hand that the program never writes ("Require TLS=yes", a site's "tls")
    // counts as a line not read: no logon goes out without TLS then, and the author is told.
    for (const GuardedSetting& s : GuardedSettings()) m_profile.GuardSetting(s.section, s.entry, s.written);
}

// Reading also writes: a missing entry is stored with the default, so the profile fills up with
// the settings that have been asked for. Two calls with different defaults for one entry therefore
// agree after the first.
int CKXAuthorApp::GetProfileIntDefault(std::string_view section, std::string_view entry,
                                       int defaultValue) {
    // The marker value, passed as the default, tells a missing entry from one that really holds
    // the caller's default.
    const int value = m_profile.GetInt(section, entry, PROFILE_INT_MISSING);
    if (value != PROFILE_INT_MISSING) return value;
    // A guarded value typed by hand that is no number is kept as typed (it was told, and its
    // guard takes the safe side); the default written over it would be the weaker setting.
    if (IsGuardedSetting(section, entry) && m_profile.HasValue(section, entry)) return defaultValue;
    m_profile.WriteInt(section, entry, defaultValue);
    return defaultValue;
}

// An empty stored text counts as missing here, unlike a stored 0 in the integer version, so an
// empty value cannot override a default that has text.
std::string CKXAuthorApp::GetProfileStringDefault(std::string_view section, std::string_view entry,
                                                  std::string_view defaultValue) {
    // Passwords leave before the profile is read or written, so neither the password nor its
    // default ends up there. A failed read of the secret store has already been reported and comes
    // back as empty text.
    if (const PasswordSetting* password = FindPasswordSetting(section, entry)) {
        (void)defaultValue;  // a password's default is its setting's own
        return ReadPassword(password->section, password->entry).value_or(std::string());
    }
    std::string value = m_profile.GetString(section, entry, "");
    if (!value.empty()) return value;
    // The result of the write is not looked at; the caller gets the default even if it could not
    // be stored.
    m_profile.WriteString(section, entry, defaultValue);
    return std::string(defaultValue);
}

void CKXAuthorApp::WriteProfileIntValue(std::string_view section, std::string_view entry, int value) {
    m_profile.WriteInt(section, entry, value);
}

// Returns false when the value was not stored. For a password the user has been told by then; for
// a plain setting telling is left to the caller.
bool CKXAuthorApp::WriteProfileStringValue(std::string_view section, std::string_view entry,
                                           std::string_view value) {
    const PasswordSetting* password = FindPasswordSetting(section, entry);
    if (password == nullptr) return m_profile.WriteString(section, entry, value);
    // Uses the names from the table and not the caller's spelling, so that a password written as
    // "db" is found again under "DB".
    if (m_secrets.Store(kSecretProgram, password->section, password->entry, value)) return true;
    m_host.ShowMessage(m_secrets.LastError(), MessageIcon::Exclamation);  // never holds the secret
    return false;
}

bool CKXAuthorApp::IsPasswordSetting(std::string_view section, std::string_view entry) {
    return FindPasswordSetting(section, entry) != nullptr;
}

// No value means either that the setting holds no password or that the store failed. An absent
// password is no failure: it gives the default from the table.
std::optional<std::string> CKXAuthorApp::ReadPassword(std::string_view section, std::string_view entry) {
    const PasswordSetting* password = FindPasswordSetting(section, entry);
    if (password == nullptr) return std::nullopt;
    std::optional<std::string> stored = m_secrets.Lookup(kSecretProgram, password->section, password->entry);
    // A lookup without a result is ambiguous; the store's error text decides whether it failed or
    // merely has no such password.
    if (!stored && !m_secrets.LastError().empty()) {
        m_host.ShowMessage(m_secrets.LastError(), MessageIcon::Exclamation);  // never holds the secret
        return std::nullopt;
    }
    // An empty stored password is treated like an absent one, so storing empty text brings the
    // default back.
    if (!stored || stored->empty()) return std::string(password->defaultValue);
    return stored;
}

// ---- Start-up preferences ------------------------------------------------------------------------

void CKXAuthorApp::LoadPreferences() {
    // The switches here are on only for exactly 1; any other stored number, such as 2, means off.
    m_bAutoPreview = GetProfileIntDefault("Auto Preview", "Switch", 1) == 1;
    m_bAutoPreviewBefore = m_bAutoPreview;
    m_bPlaySound = GetProfileIntDefault("Auto Preview", "Sound", 0) == 1;
    m_bMatchTree = GetProfileIntDefault("Auto Preview", "Match", 1) == 1;
    m_bWebSafeColors = GetProfileIntDefault("Web Safe Colors", "Enable", 0) == 1;
    m_bLocalFileCheck = GetProfileIntDefault("Local File Check", "Enable", 1) == 1;
    // Once per profile: sounds off and the preview following the tree.
    if (GetProfileIntDefault("Update Flag", "V252R06", 0) == 0) {
        // A new profile has no flag, reads as 0 and passes through here too. With the flag at 1,
        // later choices by the user are kept at the next start.
        WriteProfileIntValue("Update Flag", "V252R06", 1);
        WriteProfileIntValue("Auto Preview", "Sound", 0);
        // The members were filled from the profile above, before this update, so they have to be
        // changed along with it.
        m_bPlaySound = 0;
        WriteProfileIntValue("Auto Preview", "Match", 1);
        m_bMatchTree = 1;
    }
    m_bScriptUpdate = GetProfileIntDefault("Update Flag", SCRIPT_UPDATE_ENTRY, 1) == 1;
}

// Fills the members that mirror the profile. It reads through the accessors, so the first start
// also stores the defaults of these settings.
void CKXAuthorApp::LoadStartupSettings() {
    LoadStdProfileSettings(RECENT_FILE_COUNT);
    LoadPreferences();
    m_bAnswerDetailsSave = GetAnswerDetailsSave() == 1;
    m_bSeigoDisp = GetSeigoDisp() == 1;
    m_bAllCheckBox = GetAllCheckBox() == 1;
    m_bClickAnswerRect = GetClickAnswerRect() == 1;
    m_nDefaultBrowser = GetDefaultBrowser();
}

// ---- Typed accessors -----------------------------------------------------------------------------

int CKXAuthorApp::GetAnswerDetailsSave() { return GetProfileIntDefault("Answer Details Save", "Enable", 0); }
void CKXAuthorApp::SetAnswerDetailsSave(int value) {
    WriteProfileIntValue("Answer Details Save", "Enable", value);
    // Applies the same test as start-up: a value of 2 is stored as 2 but is off both now and after
    // a restart.
    m_bAnswerDetailsSave = value == 1;
}
int CKXAuthorApp::GetSeigoDisp() { return GetProfileIntDefault("Seigo Disp", "Enable", 0); }
void CKXAuthorApp::SetSeigoDisp(int value) {
    WriteProfileIntValue("Seigo Disp", "Enable", value);
    m_bSeigoDisp = value == 1;
}
int CKXAuthorApp::GetAllCheckBox() { return GetProfileIntDefault("All Check Box", "Enable", 0); }
void CKXAuthorApp::SetAllCheckBox(int value) {
    WriteProfileIntValue("All Check Box", "Enable", value);
    m_bAllCheckBox = value == 1;
}
int CKXAuthorApp::GetClickAnswerRect() { return GetProfileIntDefault("Click Answer Rect", "Enable", 0); }
void CKXAuthorApp::SetClickAnswerRect(int value) {
    WriteProfileIntValue("Click Answer Rect", "Enable", value);
    m_bClickAnswerRect = value == 1;
}

// Kept as a number, not reduced to on or off as the switches above are.
int CKXAuthorApp::GetDefaultBrowser() { return GetProfileIntDefault("Project", "Type", 0); }
void CKXAuthorApp::SetDefaultBrowser(int value) {
    WriteProfileIntValue("Project", "Type", value);
    m_nDefaultBrowser = value;
}

// The initial point and count have no member behind them; each call reads the profile, so a change
// takes effect at the next read.
int CKXAuthorApp::GetDefaultInitialPoint() { return GetProfileIntDefault("Default Item", "Initial Point", 0); }
void CKXAuthorApp::SetDefaultInitialPoint(int value) { WriteProfileIntValue("Default Item", "Initial Point", value); }
int CKXAuthorApp::GetDefaultInitialCount() { return GetProfileIntDefault("Default Item", "Initial Count", 3); }
void CKXAuthorApp::SetDefaultInitialCount(int value) { WriteProfileIntValue("Default Item", "Initial Count", value); }

std::string CKXAuthorApp::GetScormFrameAlias() {
    return GetProfileStringDefault("SCORM Frame File", "Alias", "/kxwbt");
}
// Storing an empty alias does not clear it: the next read finds empty text and puts "/kxwbt" back.
void CKXAuthorApp::SetScormFrameAlias(std::string_view alias) {
    WriteProfileStringValue("SCORM Frame File", "Alias", alias);
}

// Appends four values in a fixed order: computer, user, default folder, database engine. The
// callers below pick them by position, so they pass an empty vector, and a change of order must be
// made in all of them.
void CKXAuthorApp::ReadP2PProfileValues(std::vector<std::string>& out) {
    out.push_back(GetProfileStringDefault("P2P", "Computer", ""));
    out.push_back(GetProfileStringDefault("P2P", "User", DEFAULT_DB_USER));
    // "/srv/p2p\" becomes "/srv/p2p/". The last byte alone proves nothing, because the second byte
    // of a CP932 character can equal a backslash; EndsWithSeparator is asked as well, before that
    // byte is overwritten.
    std::string folder = GetProfileStringDefault("P2P", "Default Folder", "");
    // A folder here ends with '/'; one stored with a backslash after it ("/srv/p2p\") is read
    // as the folder it names.
    if (folder.starts_with('/') && folder.ends_with('\\') && EndsWithSeparator(folder)) folder.back() = '/';
    out.push_back(std::move(folder));
    // Turned into text to fit the list; GetP2PDBEngine turns it back into a number.
    out.push_back(std::to_string(GetProfileIntDefault("P2P", "DB Engine", 0)));
}

// Appends five values, with the password third, between the user and the folder. Without the
// password its place holds empty text, so the later positions do not shift, and the secret store
// is not opened.
void CKXAuthorApp::GetP2PSettings(std::vector<std::string>& out, bool withPassword) {
    std::vector<std::string> values;
    ReadP2PProfileValues(values);
    out.push_back(values[0]);
    out.push_back(values[1]);
    out.push_back(withPassword ? GetProfileStringDefault(kP2pPasswordDefault.section, kP2pPasswordDefault.entry,
                                                         kP2pPasswordDefault.value)
                               : std::string());
    out.push_back(values[2]);
    out.push_back(values[3]);
}

std::string CKXAuthorApp::GetP2PDefaultFolder() {
    std::vector<std::string> values;
    ReadP2PProfileValues(values);
    return values[2];
}

// The text was made from an integer just before, so atoi has no malformed input to deal with.
int CKXAuthorApp::GetP2PDBEngine() {
    std::vector<std::string> values;
    ReadP2PProfileValues(values);
    return std::atoi(values[3].c_str());
}

// A computer named "pc1" gives "//pc1/KXA$/". With no computer set the result is empty, not a path
// with a gap in it.
std::string CKXAuthorApp::GetP2PShareFolder() {
    const std::string computer = GetProfileStringDefault("P2P", "Computer", "");
    if (computer.empty()) return {};
    return "//" + computer + "/KXA$/";
}

// Appends connection, path and transaction in that order; the three accessors below rely on these
// positions. The database password is not among them.
void CKXAuthorApp::GetDBSettings(std::vector<std::string>& out) {
    out.push_back(GetProfileStringDefault("DB", "Connection", ""));
    out.push_back(GetProfileStringDefault("DB", "Path", ""));
    out.push_back(GetProfileStringDefault("DB", "Transaction", "1"));
}

std::string CKXAuthorApp::GetDBConnectionString() {
    std::vector<std::string> values;
    GetDBSettings(values);
    return values[0];
}

// Replaces the caller's text, unlike GetDBSettings, which appends to its list.
void CKXAuthorApp::GetDBPath(std::string& out) {
    std::vector<std::string> values;
    GetDBSettings(values);
    out = values[1];
}

std::string CKXAuthorApp::GetDBTransaction() {
    std::vector<std::string> values;
    GetDBSettings(values);
    return values[2];
}

// Returns whether a site or a user is set; one of them is enough, and the password has no say. The
// three values are appended in either case.
bool CKXAuthorApp::GetFtpSettings(std::vector<std::string>& out, bool withPassword) {
    const std::string site = GetProfileStringDefault("FTP Information", "Site", "");
    const std::string user = GetProfileStringDefault("FTP Information", "User", "");
    out.push_back(site);
    out.push_back(user);
    out.push_back(withPassword ? GetProfileStringDefault("FTP Information", "Password", "") : std::string());
    return !site.empty() || !user.empty();
}

// Called for its side effect: reading stores a default for each value that is missing or empty.
// The values themselves are dropped, and no password is read.
void CKXAuthorApp::LoadServerSettingDefaults() {
    std::vector<std::string> scratch;
    ReadP2PProfileValues(scratch);
    GetDBSettings(scratch);
}

// The slots are the entries C0, C1 and so on. A missing one is returned as white and also stored
// as white.
void CKXAuthorApp::LoadCustomColors(std::array<std::uint32_t, CUSTOM_COLOR_COUNT>& out) {
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(GetProfileIntDefault("Custom Colors", Numbered("C", i), kWhite));
    }
    m_bCustomColorsLoaded = 1;
}

void CKXAuthorApp::SaveCustomColors(const std::array<std::uint32_t, CUSTOM_COLOR_COUNT>& colors) {
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
        WriteProfileIntValue("Custom Colors", Numbered("C", i),
                             static_cast<int>(colors[static_cast<std::size_t>(i)]));
    }
}

int CKXAuthorApp::GetWindowShowState() { return GetProfileIntDefault("Window Position", "Position", 1); }

// The following number is stored before this one is returned, so each call uses up an id even if
// the caller discards it. From 32766 the stored value becomes 32767; from 32767 it goes back to 1,
// after which ids repeat.
int CKXAuthorApp::GetNextContentId() {
    const int id = GetProfileIntDefault("Content ID", "Sequential", 1);
    WriteProfileIntValue("Content ID", "Sequential", id + 1 > kLargestContentId ? 1 : id + 1);
    return id;
}

// Pads to five digits, enough for the largest id: 7 becomes "00007". It takes a new id each time,
// so call it once per content and keep the text.
std::string CKXAuthorApp::FormatNextContentId() {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", GetNextContentId());
    return text;
}

// ---- Recent-file list (kept by the class library in the profile, without defaults) ------------

void CKXAuthorApp::LoadStdProfileSettings(int count) {
    // A negative count is raised to 0 first; converted to an unsigned size as it is, it would
    // become a huge limit.
    m_recentFiles = StoredRecentFiles(m_profile, static_cast<std::size_t>(std::max(count, 0)));
    // Remembers the list as read, which saving needs to tell this program's changes from those of
    // another one.
    m_recentFilesRead = m_recentFiles;
}

// Changes the list in memory only; SaveStdProfileSettings stores it. Removing the path before
// putting it in front moves a known file up and keeps it from appearing twice.
void CKXAuthorApp::AddToRecentFileList(std::string_view path) {
    if (path.empty()) return;
    std::erase(m_recentFiles, std::string(path));
    m_recentFiles.insert(m_recentFiles.begin(), std::string(path));
    // The newest file is at the front, so cutting the end drops the one opened longest ago.
    if (m_recentFiles.size() > static_cast<std::size_t>(RECENT_FILE_COUNT)) {
        m_recentFiles.resize(RECENT_FILE_COUNT);
    }
}

// Also waits for the next save. Because the list as first read is handed over there as well, a
// file removed here can be told from one that another program added.
void CKXAuthorApp::RemoveFromRecentFileList(std::string_view path) {
    std::erase(m_recentFiles, std::string(path));
}

void CKXAuthorApp::SaveStdProfileSettings() {
    // Another program may have stored its list since this one read it, or store it at the same
    // moment: its files stay, after the ones this program opened.
    StoreRecentFiles(m_profile, m_recentFilesRead, m_recentFiles, static_cast<std::size_t>(RECENT_FILE_COUNT),
                     &m_recentFiles);
    // The merged list becomes the new starting point. Without this a second save would compare
    // against a list that is no longer the stored one.
    m_recentFilesRead = m_recentFiles;
}

// ---- Controls and the composition of new questions -------------------------------------------

void CKXAuthorApp::LoadEnabledControls() {
    // Only the upper end needs a limit: a negative count simply leaves the loop unused and the
    // list empty.
    const int count = std::min(GetProfileIntDefault("Enable Control", "Count", 0), kEnabledControlLimit);
    m_enabledControls.clear();
    for (int i = 0; i < count; ++i) {
        // A missing entry is read as empty text and written back, so the count decides how many
        // entries this loop may create.
        m_enabledControls.push_back(GetProfileStringDefault("Enable Control", Numbered("C", i), ""));
    }
}

// Letter case counts here, although it is ignored in the names of the settings.
bool CKXAuthorApp::IsEnabledControl(std::string_view name) const {
    return std::find(m_enabledControls.begin(), m_enabledControls.end(), name) != m_enabledControls.end();
}

void CKXAuthorApp::LoadDefaultItems() {
    const int count = GetProfileIntDefault("Default Item", "Count", 0);
    // No usable count means no composition has been saved, so the standard items are written to
    // the profile and to memory together.
    if (count < 1) {
        const int defaults = static_cast<int>(std::size(DEFAULT_QUESTION_ITEMS));
        WriteProfileIntValue("Default Item", "Count", defaults);
        m_nDefaultItemCount = defaults;
        for (int j = 0; j < defaults; ++j) {
            WriteProfileIntValue("Default Item", Numbered("N", j), DEFAULT_QUESTION_ITEMS[j]);
            m_defaultItemKinds[static_cast<std::size_t>(j)] = DEFAULT_QUESTION_ITEMS[j];
        }
        return;
    }
    // Holds a larger stored count to the limit, so the loop fills no more slots than that.
    m_nDefaultItemCount = std::min(count, DEFAULT_ITEM_LIMIT);
    for (int i = 0; i < m_nDefaultItemCount; ++i) {
        // A missing kind is written back as "missing" and skipped by whoever composes.
        m_defaultItemKinds[static_cast<std::size_t>(i)] =
            GetProfileIntDefault("Default Item", Numbered("N", i), PROFILE_INT_MISSING);
    }
}

// Stores the items that the given browser allows and closes the gaps. If the second of three kinds
// is not allowed, the first becomes N0, the third N1 and the count 2.
void CKXAuthorApp::SaveDefaultItems(int browser) {
    int count = 0;
    for (int i = 0; i < m_nDefaultItemCount && i < DEFAULT_ITEM_LIMIT; ++i) {
        const int kind = m_defaultItemKinds[static_cast<std::size_t>(i)];
        if (!IsQuestionChildKind(browser, kind)) continue;
        // Numbered by the items kept, not by the loop index, because loading expects entries from
        // N0 on without holes.
        WriteProfileIntValue("Default Item", Numbered("N", count), kind);
        ++count;
    }
    WriteProfileIntValue("Default Item", "Count", count);
    // Reloads so that memory matches the shortened list. If nothing was kept the stored count is
    // 0, and loading then restores the standard items. Old entries beyond the count may stay in
    // the profile but are not read.
    LoadDefaultItems();
}

// The position of a name in the name list is also its column in the kind table, which has one row
// per browser, so the two must keep the same order. An unknown browser or name gives -1.
int CKXAuthorApp::GetQuestionChildKind(int browser, std::string_view kindName) {
    if (browser < 0 || browser >= BROWSER_COUNT) return -1;
    const int position = FindIndexString(QUESTION_CHILD_KIND_NAMES, QUESTION_CHILD_COUNT, kindName);
    return position < 0 ? -1 : QUESTION_CHILD_KINDS[browser][position];
}

// Negative kinds are refused before the search, so the -1 that GetQuestionChildKind returns for an
// unknown name can be passed in and is not taken for a kind.
bool CKXAuthorApp::IsQuestionChildKind(int browser, int kind) {
    if (browser < 0 || browser >= BROWSER_COUNT || kind < 0) return false;
    return FindIndexInt(QUESTION_CHILD_KINDS[browser], QUESTION_CHILD_COUNT, kind) >= 0;
}

}  // namespace kx
