/*
 * Turns stored or typed text and pointer positions into plain answers for the material form,
 * touching no window and keeping no state between calls. Both number rules read their text through
 * one digit parser. Drops are decided in two stages: the extension is matched first, and the
 * distance comparison is meant for paths that matching leaves as NearerEdit.
 */
#include "forms/root_form_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "document/kx_author_app.h"

namespace kx {
namespace {

/// The value of a typed decimal text, its leading digits, without the overflow of a 32-bit int.
long long TypedValue(std::string_view text) {
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // Capping after each digit keeps the next product near ten times 2^40, so text of any
        // length cannot overflow, and the cap still lies above every 32-bit limit.
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    return value;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // The casts are needed because tolower is undefined for negative char values, which bytes
        // above 0x7F give where char is signed.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

struct DropEntry {
    std::string_view extension;
    DropTarget target;
};
constexpr std::array<DropEntry, 7> DROP_TARGET_EXTENSIONS = {{
    {".jpg", DropTarget::BackgroundImage},
    {".jpeg", DropTarget::BackgroundImage},
    {".gif", DropTarget::BackgroundImage},
    {".bmp", DropTarget::BackgroundImage},
    {".dib", DropTarget::BackgroundImage},
    {".htm", DropTarget::NextMaterial},
    {".html", DropTarget::NextMaterial},
}};

}  // namespace

std::string MaterialIdShown(std::string_view stored) {
    const long long value = TypedValue(stored);
    // Text without a leading digit parses as 0, so "abc" and "000" both end here.
    if (value <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%05lld", value);
    return text;
}

std::optional<std::string> NumberAboveLimit(std::string_view typed, std::int32_t max) {
    if (TypedValue(typed) <= max) return std::nullopt;
    return std::to_string(max);
}

DropTarget DropTargetOf(std::string_view path) {
    const std::string extension = CKXAuthorApp::GetExtension(path);
    if (extension.empty()) return DropTarget::NearerEdit;
    for (const DropEntry& entry : DROP_TARGET_EXTENSIONS) {
        if (StartsWithIgnoringCase(extension, entry.extension)) return entry.target;
    }
    return DropTarget::NearerEdit;
}

bool DropGoesToImageEdit(int pointerY, int imageEditTop, int nextMaterialEditTop) {
    return std::abs(pointerY - imageEditTop) < std::abs(pointerY - nextMaterialEditTop);
}

BorderEnabling BorderEnablingOf(bool scorm, bool useBorderScore2) { return {scorm, scorm && useBorderScore2}; }

}  // namespace kx

#include "text/cp932.h"

namespace kx {

std::string NextMaterialPrompt() {
    return Cp932Literal(u8"この位置に次に表示する HTML 教材を入力してください。（例. \\\\Server\\P2P\\test02.htm）");
}

}  // namespace kx
