// The texts of the file overwrite question (CP932), built without any window.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kx {

/// "ファイルの上書き確認": the caption of the question.
[[nodiscard]] const std::string& FileOverwriteCaption();
/// "このフォルダには既に '%s' ファイルが存在します。" with the existing file's name.
[[nodiscard]] std::string FileOverwriteExistsText(std::string_view fileName);
/// The size of a file: "%u バイト" up to 1024 bytes, "%0.2f KB" up to 1024 KB, "%0.2f MB"
/// above (1025 bytes read "1.00 KB"). The whole size counts, 4 GB and more included.
[[nodiscard]] std::string FileOverwriteSizeText(std::uintmax_t bytes);
/// "更新日時: %04d/%02d/%02d、%02d:%02d:%02d" with the local time of the last change.
[[nodiscard]] std::string FileOverwriteTimeText(std::time_t time);

}  // namespace kx
