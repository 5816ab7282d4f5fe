/*
 * Turns the CP932 calls of SecretStore into UTF-8 calls on the virtual functions a concrete store
 * supplies, and their failures into text for the user. Store, Lookup and Clear first pass their
 * names through MakeKey, which refuses names that do not convert and otherwise empties lastError_.
 * The virtual call follows, and a failure goes through Fail, which joins the operation's leading
 * text and the cause. The UTF-8 copies of a password made on the way are wiped before the call
 * returns.
 */
#include "secret/secret_store.h"

#include "text/cp932.h"

#include <string.h>  // explicit_bzero

namespace kx {
namespace {

// Built on first use rather than at program start, so it does not depend on the order in which
// static objects of other source files are initialised. The other texts here work the same way.
const std::string& BadCharactersText() {
    static const std::string text = Cp932Literal(u8"使えない文字が含まれています。");
    return text;
}

const std::string& StoredSecretNotCp932Text() {
    static const std::string text = Cp932Literal(u8"保管されているパスワードに、扱えない文字が含まれています。");
    return text;
}

}  // namespace

void WipeSecret(std::string& text) {
    // explicit_bzero is not optimised away, whereas a plain memset just before clear() could be
    // dropped as a dead store.
    if (!text.empty()) explicit_bzero(text.data(), text.size());
    text.clear();
}

const std::string& SecretLookupFailedText() {
    static const std::string text = Cp932Literal(u8"パスワードを読み出せませんでした。");
    return text;
}

const std::string& SecretStoreFailedText() {
    static const std::string text = Cp932Literal(u8"パスワードを保管できませんでした。");
    return text;
}

const std::string& SecretClearFailedText() {
    static const std::string text = Cp932Literal(u8"パスワードを削除できませんでした。");
    return text;
}

const std::string& SecretServiceUnavailableText() {
    static const std::string text = Cp932Literal(u8"パスワードの保管サービス (Secret Service) に接続できません。");
    return text;
}

// Always returns false, so that callers can write "done || Fail(...)". With a cause the result is
// two lines, what + '\n' + why; with an empty cause it is what alone, without a trailing newline.
bool SecretStore::Fail(const std::string& what, std::string_view why) {
    lastError_ = what;
    if (!why.empty()) {
        lastError_ += '\n';
        lastError_ += why;
    }
    return false;
}

std::optional<SecretStore::Key> SecretStore::MakeKey(std::string_view program, std::string_view section,
                                                     std::string_view entry, const std::string& what) {
    const ConvertedText p = Utf8FromCp932(program);
    const ConvertedText s = Utf8FromCp932(section);
    const ConvertedText e = Utf8FromCp932(entry);
    // A lossy name is refused because '?' replaces what did not convert: two different names could
    // become the same key and reach each other's secret.
    if (p.lossy || s.lossy || e.lossy) {
        Fail(what, BadCharactersText());
        return std::nullopt;
    }
    // Clearing here is what leaves LastError() empty after a success and after a lookup that finds
    // nothing.
    lastError_.clear();
    return Key{p.text, s.text, e.text};
}

std::optional<std::string> SecretStore::Lookup(std::string_view program, std::string_view section,
                                               std::string_view entry) {
    const auto key = MakeKey(program, section, entry, SecretLookupFailedText());
    if (!key) return std::nullopt;
    std::optional<std::string> utf8;
    std::string why;
    if (!LookupUtf8(*key, utf8, why)) {
        Fail(SecretLookupFailedText(), why);
        return std::nullopt;
    }
    // Nothing stored: lastError_ stays empty from MakeKey, which is how a caller tells this from a
    // failure.
    if (!utf8) return std::nullopt;
    ConvertedText secret = Cp932FromUtf8(*utf8);
    WipeSecret(*utf8);
    if (secret.lossy) {
        // A secret with '?' in place of a character would be a wrong password, not a near one.
        WipeSecret(secret.text);
        Fail(SecretLookupFailedText(), StoredSecretNotCp932Text());
        return std::nullopt;
    }
    // A member of a local object is not moved implicitly; without std::move the password would be
    // copied once more.
    return std::move(secret.text);
}

bool SecretStore::Store(std::string_view program, std::string_view section, std::string_view entry,
                        std::string_view secret) {
    const auto key = MakeKey(program, section, entry, SecretStoreFailedText());
    if (!key) return false;
    ConvertedText utf8 = Utf8FromCp932(secret);
    if (utf8.lossy) {
        WipeSecret(utf8.text);
        return Fail(SecretStoreFailedText(), BadCharactersText());
    }
    std::string why;
    const bool stored = StoreUtf8(*key, utf8.text, why);
    // Wiped before the result is looked at, so that success and failure both pass through it.
    WipeSecret(utf8.text);
    return stored || Fail(SecretStoreFailedText(), why);
}

bool SecretStore::Clear(std::string_view program, std::string_view section, std::string_view entry) {
    const auto key = MakeKey(program, section, entry, SecretClearFailedText());
    if (!key) return false;
    std::string why;
    return ClearUtf8(*key, why) || Fail(SecretClearFailedText(), why);
}

bool SecretStore::IsAvailable() {
    // No key is made here, so the reason left by an earlier call has to be cleared separately.
    lastError_.clear();
    std::string why;
    return Probe(why) || Fail(SecretServiceUnavailableText(), why);
}

std::string LookupOrDefault(SecretStore& store, std::string_view program, const SettingDefault& setting) {
    std::optional<std::string> secret = store.Lookup(program, setting.section, setting.entry);
    // Tests whether there is a secret, not whether it is empty: a stored empty password is
    // returned as it is and does not bring back the default.
    return secret ? std::move(*secret) : std::string(setting.value);
}

}  // namespace kx
