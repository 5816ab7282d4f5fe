// The presses of keys and mouse buttons the author gives one window of the program.
#pragma once

#include <wx/eventfilter.h>

class wxWindow;

namespace kx {

/// Counts, for its life, every key and mouse button pressed in window (a top-level window) or any
/// control in it, so that what the program does later on its own can tell whether the author has
/// done something there meanwhile.
class CAuthorInputCount : public wxEventFilter {
public:
    explicit CAuthorInputCount(wxWindow& window);
    ~CAuthorInputCount() override;
    CAuthorInputCount(const CAuthorInputCount&) = delete;
    CAuthorInputCount& operator=(const CAuthorInputCount&) = delete;

    [[nodiscard]] unsigned long Count() const { return m_count; }

    int FilterEvent(wxEvent& event) override;

private:
    wxWindow& m_window;
    unsigned long m_count = 0;
};

}  // namespace kx
