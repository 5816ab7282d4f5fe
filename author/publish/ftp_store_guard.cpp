#include "publish/ftp_store_guard.h"

#include <algorithm>
#include <optional>

#include "document/kx_author_app.h"
#include "publish/ftp_connection.h"
#include "publish/ftp_texts.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
const std::string& FtpNameTakenMeanwhileText() {
    static const std::string text =
        Cp932Literal(u8"フォルダの一覧に無かったこの名前のファイルがサーバーにあります"
                     u8" (保存している間に別のプログラムが保存したか、サーバーが一覧に示しませんでした)。"
                     u8"そのファイルは上書きしていません。");
    return text;
}

const std::string& FtpNameNotCheckedText() {
    static const std::string text =
        Cp932Literal(u8"サーバーのフォルダにこの名前のファイルがあるかどうか確かめられません。保存していません。");
    return text;
}

const std::string& FtpFileReplacedMeanwhileText() {
    static const std::string text =
        Cp932Literal(u8"サーバーのファイルが送った内容と一致しません (確かめられません)。"
                     u8"別のプログラムが同じ名前で保存したおそれがあり、保存したページにはそのファイルが表示されます。");
    return text;
}

bool CFtpStoreGuard::MayStore(std::string_view localPath, std::string_view name, bool& same, std::string& reason) {
    same = false;
    reason.clear();
    if (FolderHoldsName(m_held, name)) return true;
    // The name alone is asked about: a listing proves nothing where the server lists a folder
    // it cannot open as empty, and costs the whole folder where it can.
    const std::optional<bool> taken = m_folder.HoldsFile(name);
    if (!taken) {
        reason = m_folder.Cancelled() ? std::string() : FtpNameNotCheckedText();
        return false;
    }
    if (*taken && !m_folder.HoldsBytesOf(name, localPath)) {
        reason = m_folder.Cancelled() ? std::string() : FtpNameTakenMeanwhileText();
        return false;
    }
    // A file found with the very bytes belongs to the page that put it there: it is left alone.
    same = *taken;
    if (!same) m_held.emplace_back(name);  // stored by this save from now on
    return true;
}

std::string CFtpStoreGuard::FilesNotHeld(const std::vector<std::string>& localPaths,
                                         std::vector<std::string>& unchecked) {
    std::string entries;
    unchecked.clear();
    for (const std::string& path : localPaths) {
        const std::string name = CKXAuthorApp::GetFileName(path, false);
        if (!m_folder.Cancelled() && m_folder.HoldsBytesSent(name, path)) continue;
        if (m_folder.Cancelled()) {
            unchecked.push_back(name);
        } else {
            entries += FtpFailedFileLine(name, FTP_ERROR_EXTENDED, FtpFileReplacedMeanwhileText());
        }
    }
    return entries;
}

}  // namespace kx
