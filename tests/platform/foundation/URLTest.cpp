/*
 * Checks which texts parse as a URL, how a parsed one splits into parts, and how a file path turns
 * into a URL and back. Parsing yields an optional, so each test asserts it before reading parts.
 */
#include "platform/foundation/URL.h"

#include <filesystem>
#include <gtest/gtest.h>

using foundation::URL;

TEST(URL, Validity) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"https://example.com/stations.json", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"zemo://open/station", true},
        {"file:///tmp/logo.png", true},
        {"file:/tmp/logo.png", true},
        {"", false},
        {"http://example.com/a b", false},
        {" http://example.com", false},
        {"http://example.com/\n", false},
        {"example.com/stations.json", false},
        {"/tmp/logo.png", false},
        {"http://", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URL::withString(c.text).has_value(), c.valid) << c.text;
}

TEST(URL, Components) {
    std::optional<URL> url = URL::withString("HTTPS://Example.com:8443/a%20dir/logo.png?size=2&x=%41#top");
    ASSERT_TRUE(url);
    // The text is kept as given. Of the parts, the scheme is lowercased and the path decoded,
    // while the host keeps its case and the query its %41.
    EXPECT_EQ(url->absoluteString(), "HTTPS://Example.com:8443/a%20dir/logo.png?size=2&x=%41#top");
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->path(), "/a dir/logo.png");
    EXPECT_EQ(url->query(), "size=2&x=%41");
    EXPECT_FALSE(url->isFileURL());

    std::optional<URL> loopback = URL::withString("http://[::1]:9/");
    ASSERT_TRUE(loopback);
    EXPECT_EQ(loopback->host(), "::1");
    EXPECT_EQ(loopback->query(), "");

    std::optional<URL> file = URL::withString("file:///tmp/a.png");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFileURL());
    EXPECT_EQ(file->path(), "/tmp/a.png");
    EXPECT_EQ(file->host(), "");
}

TEST(URL, FileURLWithPath) {
    // The # has to become %23, or parsing the result again would cut the path there and take the
    // rest as a fragment.
    URL url = URL::fileURLWithPath("/tmp/Art work/caf\xC3\xA9 #1.png");
    EXPECT_EQ(url.absoluteString(), "file:///tmp/Art%20work/caf%C3%A9%20%231.png");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.path(), "/tmp/Art work/caf\xC3\xA9 #1.png");
    std::optional<URL> parsed = URL::withString(url.absoluteString());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->path(), url.path());

    URL relative = URL::fileURLWithPath("logo.png");
    EXPECT_EQ(relative.path(), (std::filesystem::current_path() / "logo.png").string());
}
