#include "pagegen/page_write_messages.h"

#include <cerrno>

#include "text/cp932.h"

namespace kx {
namespace {

// Each text goes around the page's path: before it, then after it.
const std::string PAGE_ERROR_START = Cp932Literal(u8"ページ '");
const std::string PAGE_ACCESS_DENIED = Cp932Literal(u8"' へのアクセスが拒否されました。");
const std::string PAGE_CREATE_FAILED = Cp932Literal(
    u8"' を作成できませんでした。\nフォルダがあること、ほかのプログラムがファイルを使っていないことを確かめてください。");
const std::string PAGE_WRITE_FAILED = Cp932Literal(
    u8"' の書き込み中にエラーが発生しました。\nディスクの空き容量を確かめてください。");
const std::string PAGE_GENERIC_ERROR =
    Cp932Literal(u8"' の書き込み中に予期しないエラーが発生しました。");
const std::string FOLDER_NAMES_UNREAD = Cp932Literal(u8"フォルダの内容を読み込めませんでした。");

}  // namespace

std::string PageFileErrorMessage(PageFileError::Cause cause, std::string_view pagePath, int systemError) {
    const std::string* tail = &PAGE_GENERIC_ERROR;
    // A folder or file the author may not write is told as such, not as a folder to look for.
    const bool refused = systemError == EACCES || systemError == EPERM;
    switch (cause) {
        case PageFileError::Cause::AccessDenied: tail = &PAGE_ACCESS_DENIED; break;
        case PageFileError::Cause::CreateFailed: tail = refused ? &PAGE_ACCESS_DENIED : &PAGE_CREATE_FAILED; break;
        case PageFileError::Cause::WriteFailed: tail = &PAGE_WRITE_FAILED; break;
        case PageFileError::Cause::Generic: break;
    }
    return PAGE_ERROR_START + std::string(pagePath) + *tail;
}

std::string FolderNamesUnreadMessage(std::string_view folder) { return FOLDER_NAMES_UNREAD + "\n\n" + std::string(folder); }

}  // namespace kx
