/*
 * Words the refusal of a save in CP932, joining a fixed reason to a sentence that names the file's
 * owner.
 */
#include "document/others_file.h"

#include <pwd.h>

#include <vector>

#include "text/cp932.h"

namespace kx {

const std::string& NoRightToWriteReason() {
    static const std::string reason = Cp932Literal(u8"保存先のフォルダまたはファイルに書き込む許可がありません。");
    return reason;
}

std::string OthersFileReason(uid_t owner) {
    std::string name = std::to_string(owner);
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the id has no entry, leaving found null, so both are tested
    // before pw_name is read.
    if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        name = Cp932FromUtf8OrCp932(found->pw_name);
    }
    return NoRightToWriteReason() + Cp932Literal(u8"このファイルは ") + name + Cp932Literal(u8" のファイルです。");
}

}  // namespace kx
