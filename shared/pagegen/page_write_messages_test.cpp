/*
 * Compares PageFileErrorMessage's text for each cause, and for create failures with a system
 * error, against literals encoded by the same Cp932Literal.
 */
#include "pagegen/page_write_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/cp932.h"

namespace kx {
namespace {

TEST(PageWriteMessages, NameThePageAndTheCause) {
    struct Case {
        PageFileError::Cause cause;
        const char8_t* text;
    };
    const Case cases[] = {
        {PageFileError::Cause::AccessDenied, u8"ページ '/p/a.htm' へのアクセスが拒否されました。"},
        {PageFileError::Cause::CreateFailed,
         u8"ページ '/p/a.htm' を作成できませんでした。\nフォルダがあること、ほかのプログラムがファイルを使っていないことを確かめてください。"},
        {PageFileError::Cause::WriteFailed,
         u8"ページ '/p/a.htm' の書き込み中にエラーが発生しました。\nディスクの空き容量を確かめてください。"},
        {PageFileError::Cause::Generic, u8"ページ '/p/a.htm' の書き込み中に予期しないエラーが発生しました。"},
    };
    // No system error is passed, so the default 0 applies and CreateFailed keeps its own text.
    for (const Case& c : cases) {
        EXPECT_EQ(PageFileErrorMessage(c.cause, "/p/a.htm"), Cp932Literal(c.text));
    }
    // A page the system refused to make because the author may not write there is told so.
    for (const int refused : {EACCES, EPERM}) {
        EXPECT_EQ(PageFileErrorMessage(PageFileError::Cause::CreateFailed, "/p/a.htm", refused),
                  Cp932Literal(u8"ページ '/p/a.htm' へのアクセスが拒否されました。"));
    }
    // ENOENT is no refusal, so it must give the same text as no system error.
    EXPECT_EQ(PageFileErrorMessage(PageFileError::Cause::CreateFailed, "/p/a.htm", ENOENT),
              PageFileErrorMessage(PageFileError::Cause::CreateFailed, "/p/a.htm"));
    // The CP932 bytes of the start, pinned.
    EXPECT_EQ(PageFileErrorMessage(PageFileError::Cause::Generic, "").substr(0, 8),
              "\x83\x79\x81\x5B\x83\x57 '");
}

}  // namespace
}  // namespace kx
