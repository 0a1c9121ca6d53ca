/*
 * Checks which addresses count as openable, and that clipboard text survives a write and a read on
 * a headless display.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/display.h"
#include "engine/platform/open_url.h"

using namespace engine;

TEST(OpenUrlTest, OnlyWebAndMailAddressesWithoutBlanks) {
    // The scheme matches in upper or lower case, a web address needs its two slashes, mailto needs
    // something after the colon, and a space or line break refuses the whole string.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/a?b=1", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/ --flag", false},
        {"https://example.org/\n", false},
        {"http:example.org", false},
        {"mailto:", false},
        {"example.org", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
    // OpenUrl applies the same rule and reports a refusal as false.
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
}

TEST(ClipboardTest, TextRoundTripsWithoutAWindow) {
    Engine engine;
    auto display = Display::Open(engine, {.headless = true, .width = 10, .height = 10});
    ASSERT_TRUE(display);
    Clipboard::SetText("tower 3 \u4E2D");
    EXPECT_EQ(Clipboard::GetText(), "tower 3 \u4E2D");
    Clipboard::SetText("");
    EXPECT_EQ(Clipboard::GetText(), "");
}
