// A text field of fixed size, as the records and the document file know it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace kx {

/// A CP932 text of at most N - 1 bytes: the contents of a zero-terminated char[N] field.
/// Every assignment cuts the text at its first zero byte and then to N - 1 bytes on a
/// character boundary, so a field can never hold more than its size allows, whoever fills it
/// (a form, a reader of a damaged file, a path conversion). The empty text is the zero field.
template <std::size_t N>
class FixedText {
    static_assert(N >= 2, "a fixed text field holds at least one byte of text");

public:
    /// The size of the field, terminating zero included.
    static constexpr std::size_t kFieldSize = N;
    /// The most bytes of text the field holds.
    static constexpr std::size_t kMaxBytes = N - 1;

    FixedText() = default;
    FixedText(std::string_view text) : text_(Fit(text)) {}  // NOLINT: converting on purpose
    FixedText(const char* text) : FixedText(std::string_view(text ? text : "")) {}

    FixedText& operator=(std::string_view text) {
        // A text shorter than the field with no zero in it stays whole: it keeps the storage
        // of the field (the document file's readers assign every field this way).
        if (text.size() < kMaxBytes && text.find('\0') == std::string_view::npos) {
            text_.assign(text.data(), text.size());
        } else {
            text_ = Fit(text);
        }
        return *this;
    }
    FixedText& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
    FixedText& operator=(const std::string& text) { return *this = std::string_view(text); }

    /// True when the whole text fits the field, that is assigning it would not cut it.
    [[nodiscard]] static bool Fits(std::string_view text) {
        return text.size() <= kMaxBytes && text.find('\0') == std::string_view::npos;
    }

    [[nodiscard]] const std::string& str() const noexcept { return text_; }
    [[nodiscard]] const char* c_str() const noexcept { return text_.c_str(); }
    [[nodiscard]] bool empty() const noexcept { return text_.empty(); }
    [[nodiscard]] std::size_t size() const noexcept { return text_.size(); }
    operator std::string_view() const noexcept { return text_; }  // NOLINT

    void clear() noexcept { text_.clear(); }

    friend bool operator==(const FixedText&, const FixedText&) = default;
    friend bool operator==(const FixedText& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const FixedText& a, const char* b) {
        return a.text_ == std::string_view(b ? b : "");
    }
    friend std::ostream& operator<<(std::ostream& os, const FixedText& t) { return os << t.text_; }

private:
    static std::string Fit(std::string_view text) {
        const std::size_t zero = text.find('\0');
        if (zero != std::string_view::npos) text = text.substr(0, zero);
        return CutCp932(text, kMaxBytes);
    }

    std::string text_;
};

}  // namespace kx
