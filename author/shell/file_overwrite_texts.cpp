#include "shell/file_overwrite_texts.h"

#include <cstdio>

#include "text/cp932.h"

namespace kx {

const std::string& FileOverwriteCaption() {
    static const std::string text = Cp932Literal(u8"ファイルの上書き確認");
    return text;
}

std::string FileOverwriteExistsText(std::string_view fileName) {
    return Cp932Literal(u8"このフォルダには既に '") + std::string(fileName) +
           Cp932Literal(u8"' ファイルが存在します。");
}

std::string FileOverwriteOtherPageText(std::string_view page, std::string_view alternative) {
    const std::string user = page.empty()
                                 ? Cp932Literal(u8"このファイルは別の教材のページが使っている可能性があります。")
                                 : Cp932Literal(u8"このファイルは別の教材のページ '") + std::string(page) +
                                       Cp932Literal(u8"' が使っています。");
    return user + Cp932Literal(u8"\n上書きしない場合、新しいファイルは '") + std::string(alternative) +
           Cp932Literal(u8"' として保存されます。");
}

std::string FileOverwriteSizeText(std::uintmax_t bytes) {
    char number[64];
    if (bytes <= 1024) {
        std::snprintf(number, sizeof number, "%ju", bytes);
        return number + Cp932Literal(u8" バイト");
    }
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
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
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return Cp932Literal(u8"更新日時: ") + stamp + Cp932Literal(u8"、") + clock;
}

}  // namespace kx
