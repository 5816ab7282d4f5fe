// Another program of the test's display holding the clipboard (the program
// clipboard_owner_for_tests), as a browser or an editor holds what the author copied in it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kx::testing {

/// Another program holding the display's clipboard for the life of the object; see
/// clipboard_owner_for_tests.cpp for what its arguments mean ("text TEXT" offers TEXT as
/// UTF-8). Once the object is made, the program holds the clipboard (Owned) or has failed.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const std::vector<std::string>& arguments);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    /// Whether the program said, within half a minute of its start, that it holds the
    /// clipboard: a paste from now on gets what it offers.
    [[nodiscard]] bool Owned() const { return owned_; }

private:
    pid_t pid_ = -1;
    bool owned_ = false;
};

}  // namespace kx::testing
