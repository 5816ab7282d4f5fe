/*
 * Builds the wording of the overwrite question as CP932 strings, with no window and no file
 * access; the only state kept is two cached constants. Literals are converted from UTF-8 piece by
 * piece, while names and paths are joined in as they come, so callers must pass them in CP932
 * already. The longest text is put together from sentence parts whose particles depend on which
 * page lists are empty.
 */
#include "shell/file_overwrite_texts.h"

#include <cstdio>
#include <string>
#include <vector>

#include "text/cp932.h"

namespace kx {

const std::string& FileOverwriteCaption() {
    // Converted on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string text = Cp932Literal(u8"ファイルの上書き確認");
    return text;
}

std::string FileOverwriteExistsText(std::string_view fileName) {
    return Cp932Literal(u8"このフォルダには既に '") + std::string(fileName) +
           Cp932Literal(u8"' ファイルが存在します。");
}

namespace {

/// The first few of pages, each in quotes, and how many more: "'a.htm'、'b.htm'、'c.htm' ほか 2 個".
std::string FirstPages(const std::vector<std::string>& pages) {
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < pages.size() && i < kNamed; ++i) {
        if (i > 0) text += Cp932Literal(u8"、");
        text += "'" + pages[i] + "'";
    }
    // With five pages the loop names three and this adds 5 - 3 = 2; with exactly three nothing is
    // added. An empty list gives an empty text, so the callers test for that first.
    if (pages.size() > kNamed) {
        text += Cp932Literal(u8" ほか ") + std::to_string(pages.size() - kNamed) + Cp932Literal(u8" 個");
    }
    return text;
}

}  // namespace

std::string FileOverwriteOtherPageText(const OverwriteQuestion& question) {
    const std::string otherPages = Cp932Literal(u8"別の教材のページ");
    // The pages that may use it (not read): by name in brackets, those too large to read apart.
    std::string mayUse;
    // mayUse stays a bare noun phrase: the branches below add が or も and the verb.
    if (!question.folderPages.empty()) mayUse = otherPages + " (" + FirstPages(question.folderPages) + ")";
    if (!question.largePages.empty()) {
        if (!mayUse.empty()) mayUse += Cp932Literal(u8" や");
        mayUse += Cp932Literal(u8"大きすぎて読めなかった") + otherPages + " (" + FirstPages(question.largePages) + ")";
    }
    // A half sentence ending in a comma, so each branch below must finish it; after it the others
    // use the file too, hence も instead of が.
    const std::string ownPage = question.ownPage.empty()
                                    ? std::string()
                                    : Cp932Literal(u8"このファイルはこの教材の前のページ '") + question.ownPage +
                                          Cp932Literal(u8"' が使っていたものですが、");
    std::string user;
    if (!question.otherPages.empty()) {
        const std::string users = otherPages + " " + FirstPages(question.otherPages);
        user = ownPage.empty() ? Cp932Literal(u8"このファイルは") + users + Cp932Literal(u8" が使っています。")
                               : ownPage + users + Cp932Literal(u8" も使っています。");
        // user is already a full sentence here, so this starts a second one.
        if (!mayUse.empty()) user += mayUse + Cp932Literal(u8"も使っている可能性があります。");
    } else if (!mayUse.empty()) {
        user = ownPage.empty() ? Cp932Literal(u8"このファイルは") + mayUse + Cp932Literal(u8"が使っている可能性があります。")
                               : ownPage + mayUse + Cp932Literal(u8"も使っている可能性があります。");
    } else {
        // No page is known to use it, and yet it is no file of this material's: something that
        // is no page of this program's may.
        user = ownPage.empty() ? Cp932Literal(u8"このファイルを使っているページは見つかりませんでしたが、"
                                              u8"ほかのプログラムやページが使っている可能性があります。")
                               : ownPage + Cp932Literal(u8"ほかのプログラムやページも使っている可能性があります。");
    }
    // alternative is shown whichever branch ran, so it must be set for every question.
    return user + Cp932Literal(u8"\n上書きしない場合、このファイルは残り、新しいファイルは '") +
           question.alternative + Cp932Literal(u8"' として保存されます。");
}

std::string FileOverwriteLinkText(std::string_view link) {
    return Cp932Literal(u8"このファイルは '") + std::string(link) +
           Cp932Literal(u8"' へのリンクです。上書きすると、リンクが新しいファイルに置き換わり、"
                        u8"リンク先のファイルはそのまま残ります。");
}

const std::string& FileOverwriteLinkSizeText() {
    static const std::string text = Cp932Literal(u8"リンク");
    return text;
}

std::string FileOverwriteSizeText(std::uintmax_t bytes) {
    char number[64];
    if (bytes <= 1024) {
        std::snprintf(number, sizeof number, "%ju", bytes);
        return number + Cp932Literal(u8" バイト");
    }
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    // Compared before rounding: 1048577 bytes are about 1024.001 KB, just over the limit, and read
    // 1.00 MB.
    if (kilobytes <= 1024.0) {
        std::snprintf(number, sizeof number, "%0.2f KB", kilobytes);
    } else {
        std::snprintf(number, sizeof number, "%0.2f MB", kilobytes / 1024.0);
    }
    return number;
}

std::string FileOverwriteTimeText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[64];
    // tm counts years from 1900 and months from 0, so 101 and 1 become 2001/02.
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return Cp932Literal(u8"更新日時: ") + stamp + Cp932Literal(u8"、") + clock;
}

}  // namespace kx
