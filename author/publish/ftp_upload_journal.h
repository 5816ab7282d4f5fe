// The temporary names an FTP upload makes on its server, noted on this computer while it runs, so
// that the files a program killed in the middle left there can be told for sure and removed.
#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "path/owner_lock.h"

namespace kx {

/// The folder of the journals: "ftp-uploads" in the user's state folder ($XDG_STATE_HOME when
/// it names an absolute path, else ~/.local/state) under "TAVRIN".
[[nodiscard]] std::filesystem::path FtpUploadJournalFolder();

/// The journal of one running upload into a server folder, known by place (the server, port,
/// logon user and folder as the upload addresses it). A file of the user's own, made private
/// and held locked (flock) from before it takes its name until the upload ends, however the
/// program ends: a journal no program holds is one an upload left. Each temporary name is noted
/// before the upload makes it on the server. The journal goes when the object does, unless
/// names were left to it by Keep, or the upload broke off with an exception (every name noted
/// stays then).
class CFtpUploadJournal {
public:
    explicit CFtpUploadJournal(std::string_view place);
    ~CFtpUploadJournal();
    CFtpUploadJournal(const CFtpUploadJournal&) = delete;
    CFtpUploadJournal& operator=(const CFtpUploadJournal&) = delete;

    /// Whether the journal could be made (else nothing is noted and no later save can remove
    /// what a kill of this one leaves; the upload goes on as before).
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    /// Notes name, on the disk before it returns; false when it could not be.
    bool Note(std::string_view name);
    /// Leaves the journal with the names given alone once the object goes (the temporary files
    /// the upload could not remove itself), for a later save to remove; none: it goes.
    void Keep(std::vector<std::string> names) { m_kept = std::move(names); }

private:
    std::string m_place;
    std::filesystem::path m_file;
    int m_fd = -1;
    std::vector<std::string> m_kept;
    /// The exceptions on their way when the journal was made: one more when it goes means the
    /// upload broke off.
    int m_uncaught = std::uncaught_exceptions();
};

/// A journal an upload into the place asked about left: no program holds it; this one does
/// while the object lives.
struct FtpLeftJournal {
    std::filesystem::path file;
    std::string place;
    OwnerLock lock;
    std::vector<std::string> names;
};

/// The journals of uploads into place that no running program holds, each locked here. A
/// journal another program holds (its upload runs) is never among them, nor one of another
/// place, nor one that does not read as a journal.
[[nodiscard]] std::vector<FtpLeftJournal> FindLeftFtpUploadJournals(std::string_view place);

/// Rewrites the journal with the names given (what could not be removed from the server yet),
/// or removes it when there is none.
void SettleFtpUploadJournal(FtpLeftJournal& journal, const std::vector<std::string>& left);

}  // namespace kx
