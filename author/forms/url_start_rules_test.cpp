#include "forms/url_start_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "document/record_defaults.h"

namespace kx {
namespace {

TEST(UrlStart, FullAddressesAndOthers) {
    struct Row {
        const char* text;
        bool full;
    };
    const Row rows[] = {
        {"https://example.org/capital", true}, {"HTTP://EXAMPLE.ORG", true}, {"ftp://files.example.org", true},
        {"svn+ssh://host/repo", true},         {"mailto:someone@example.co.jp", true}, {"MailTo:x", true},
        {"example.org", false},                {"a.htm", false},  {"example.org:8080/x", false},
        {"https:/example.org", false},         {"1http://x", false}, {"://x", false},
        {"", false},                           {"h", false},      {"https:", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(BeginsWithFullUrl(row.text), row.full);
    }
}

TEST(UrlStart, AFullAddressInsideTheStartTakesItsPlace) {
    const std::string start = LINK_URL_PRESET;
    struct Row {
        const char* text;
        std::optional<std::string> url;
    };
    const Row rows[] = {
        // Typed where a click put the caret, at either end, and pasted over part of the start.
        {"http://whttps://example.org/capitalww.", "https://example.org/capital"},
        {"https://example.org/http://www.", "https://example.org/"},
        {"http://www.https://example.org/", "https://example.org/"},
        {"http://www.mailto:someone@example.co.jp", "mailto:someone@example.co.jp"},
        {"http://www.http://www.example.org/", "http://www.example.org/"},
        // Anything else stays as typed: the start completed, a name inside it, the start alone,
        // a part of the start, other text.
        {"http://www.example.org/", std::nullopt},
        {"http://wexample.orgww.", std::nullopt},
        {"http://www.", std::nullopt},
        {"http://ww", std::nullopt},
        {"https://example.org/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FullUrlInsideStart(row.text, start), row.url);
    }
}

}  // namespace
}  // namespace kx
