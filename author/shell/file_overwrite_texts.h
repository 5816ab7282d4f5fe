// The texts of the file overwrite question (CP932), built without any window.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "document/document_host.h"

namespace kx {

/// "ファイルの上書き確認": the caption of the question.
[[nodiscard]] const std::string& FileOverwriteCaption();
/// "このフォルダには既に '%s' ファイルが存在します。" with the existing file's name.
[[nodiscard]] std::string FileOverwriteExistsText(std::string_view fileName);
/// The lines shown when another material's page, or something else, uses or may use the
/// existing file. The first names who: the pages that use it, "別の教材のページ 'a.htm'、'b.htm'、
/// 'c.htm' ほか 2 個" (the first three), "このファイルは<pages> が使っています。", or after the
/// material's own earlier page when it used the file too, "このファイルはこの教材の前のページ '%s'
/// が使っていたものですが、<pages> も使っています。"; then the pages that may ("別の教材のページ
/// ('x.htm'、'y.htm')", and those too large to read, "大きすぎて読めなかった別の教材のページ
/// ('big.htm')", joined by " や"), "<pages>も使っている可能性があります。" after the pages that use
/// it, else "このファイルは<pages>が使っている可能性があります。" or "このファイルはこの教材の前のペー
/// ジ '%s' が使っていたものですが、<pages>も使っている可能性があります。"; where no page is known to
/// use it, "このファイルを使っているページは見つかりませんでしたが、ほかのプログラムやページが使って
/// いる可能性があります。". Then "上書きしない場合、このファイルは残り、新しいファイルは '%s' として保
/// 存されます。" with the name the new file gets instead.
[[nodiscard]] std::string FileOverwriteOtherPageText(const OverwriteQuestion& question);
/// The line shown when the existing name is a link: "このファイルは '%s' へのリンクです。上書きす
/// ると、リンクが新しいファイルに置き換わり、リンク先のファイルはそのまま残ります。" with where it
/// leads.
[[nodiscard]] std::string FileOverwriteLinkText(std::string_view link);
/// What stands in place of the size of an existing name that is a link: "リンク".
[[nodiscard]] const std::string& FileOverwriteLinkSizeText();
/// The size of a file: "%u バイト" up to 1024 bytes, "%0.2f KB" up to 1024 KB, "%0.2f MB"
/// above (1025 bytes read "1.00 KB"). The whole size counts, 4 GB and more included.
[[nodiscard]] std::string FileOverwriteSizeText(std::uintmax_t bytes);
/// "更新日時: %04d/%02d/%02d、%02d:%02d:%02d" with the local time of the last change.
[[nodiscard]] std::string FileOverwriteTimeText(std::time_t time);

}  // namespace kx
