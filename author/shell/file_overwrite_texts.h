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
/// The lines shown when another material's page uses the existing file: "このファイルは別の教材の
/// ページ '%s' が使っています。" with that page's name, then "上書きしない場合、新しいファイルは
/// '%s' として保存されます。" with the name the new file gets instead. For a page not known by name
/// (empty page) the first line is "このファイルは別の教材のページが使っている可能性があります。".
[[nodiscard]] std::string FileOverwriteOtherPageText(std::string_view page, std::string_view alternative);
/// The size of a file: "%u バイト" up to 1024 bytes, "%0.2f KB" up to 1024 KB, "%0.2f MB"
/// above (1025 bytes read "1.00 KB"). The whole size counts, 4 GB and more included.
[[nodiscard]] std::string FileOverwriteSizeText(std::uintmax_t bytes);
/// "更新日時: %04d/%02d/%02d、%02d:%02d:%02d" with the local time of the last change.
[[nodiscard]] std::string FileOverwriteTimeText(std::time_t time);

}  // namespace kx
