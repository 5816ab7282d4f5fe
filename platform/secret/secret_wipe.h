// Wiping a password from memory once it has done its work.
#pragma once

#include <algorithm>
#include <string>

namespace kx {

/// Overwrites text (a password) in place, then empties it.
inline void WipeSecret(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

/// Wipes the text it names when its scope is left, whichever way.
class SecretWipedAtScopeEnd {
public:
    explicit SecretWipedAtScopeEnd(std::string& text) : m_text(text) {}
    ~SecretWipedAtScopeEnd() { WipeSecret(m_text); }
    SecretWipedAtScopeEnd(const SecretWipedAtScopeEnd&) = delete;
    SecretWipedAtScopeEnd& operator=(const SecretWipedAtScopeEnd&) = delete;

private:
    std::string& m_text;
};

}  // namespace kx
