/*
 * Checks which texts are accepted as a URL, how an accepted one is split into components, and how
 * a file path becomes a file URL and back. Relative references are accepted as well, with empty
 * strings for the components they lack. The original text is kept apart from the components, some
 * of which are decoded.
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
    // A percent sign needs two hex digits after it in the path, query and fragment alike. A colon
    // in the first segment ends a scheme, so "a:b/c:d" is valid but "1a:b" is not, as a scheme
    // cannot start with a digit. In "./a:b" the slash comes first, so the colon is plain path.
    const Case cases[] = {
        {"https://example.com/stations.json", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"zemo://open/station", true},
        {"file:///tmp/logo.png", true},
        {"file:/tmp/logo.png", true},
        {"mailto:a@b.c", true},
        {"http://user:secret@[::1]:9/a?b#c", true},
        // An empty authority is well formed; fetching it is the session's error.
        {"http://", true},
        // Relative references.
        {"example.com/stations.json", true},
        {"/tmp/logo.png", true},
        {"logo.png", true},
        {"#frag", true},
        {"?q=1", true},
        {"a%20b", true},
        {"./a:b", true},
        {"", false},
        {"http://example.com/a b", false},
        {" http://example.com", false},
        {"http://example.com/\n", false},
        {"http://example.com/%zz", false},
        {"http://example.com/%2", false},
        {"/100%", false},
        {"%zz", false},
        {"?q=%g0", false},
        {"#%", false},
        {"#a#b", false},
        {"1http://example.com", false},
        {"a:b/c:d", true},
        {"1a:b", false},
        {"http://exa mple.com/", false},
        {"http://[::1/", false},
        {"http://[::1]x/", false},
        {"http://host:80a/", false},
        {"http://ex[ample.com/", false},
        {"http://example.com/<x>", false},
        {"http://example.com/caf\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URL::withString(c.text).has_value(), c.valid) << c.text;
}

TEST(URL, Components) {
    std::optional<URL> url = URL::withString("HTTPS://Example.com:8443/a%20dir/logo.png?size=2&x=%41#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "HTTPS://Example.com:8443/a%20dir/logo.png?size=2&x=%41#top");
    // The scheme is lowercased while the host keeps its case. The path is percent-decoded, but the
    // query keeps %41 as written.
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->path(), "/a dir/logo.png");
    EXPECT_EQ(url->query(), "size=2&x=%41");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_FALSE(url->isFileURL());
    EXPECT_TRUE(url->isWebAddress());

    struct Parts {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
        const char* query;
        const char* fragment;
        bool webAddress;
    };
    const Parts references[] = {
        {"/abs/a%2Fb?x=1#frag", "", "", "/abs/a/b", "x=1", "frag", false},
        {"#frag", "", "", "", "", "frag", false},
        {"logo.png", "", "", "logo.png", "", "", false},
        {"//cdn.example.com/logo.png", "", "cdn.example.com", "/logo.png", "", "", false},
        {"mailto:a@b.c", "mailto", "", "a@b.c", "", "", false},
        {"http://", "http", "", "", "", "", false},
        {"https://user@host:1/?#", "https", "host", "/", "", "", true},
    };
    for (const Parts& p : references) {
        SCOPED_TRACE(p.text);
        std::optional<URL> reference = URL::withString(p.text);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->absoluteString(), p.text);
        EXPECT_EQ(reference->scheme(), p.scheme);
        EXPECT_EQ(reference->host(), p.host);
        EXPECT_EQ(reference->path(), p.path);
        EXPECT_EQ(reference->query(), p.query);
        EXPECT_EQ(reference->fragment(), p.fragment);
        EXPECT_EQ(reference->isWebAddress(), p.webAddress);
    }

    std::optional<URL> loopback = URL::withString("http://[::1]:9/");
    ASSERT_TRUE(loopback);
    // The brackets around an IPv6 address belong to the URL syntax and are dropped from the host.
    EXPECT_EQ(loopback->host(), "::1");
    EXPECT_EQ(loopback->query(), "");

    std::optional<URL> file = URL::withString("file:///tmp/a.png");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFileURL());
    EXPECT_EQ(file->path(), "/tmp/a.png");
    EXPECT_EQ(file->host(), "");
}

TEST(URL, FileURLWithPath) {
    URL url = URL::fileURLWithPath("/tmp/Art work/caf\xC3\xA9 #1.png");
    // Each byte outside ASCII is encoded separately, so the two bytes of é become %C3%A9. The #
    // must become %23, or it would start a fragment and cut the path short.
    EXPECT_EQ(url.absoluteString(), "file:///tmp/Art%20work/caf%C3%A9%20%231.png");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.path(), "/tmp/Art work/caf\xC3\xA9 #1.png");
    std::optional<URL> parsed = URL::withString(url.absoluteString());
    ASSERT_TRUE(parsed);
    // Parsing the encoded text must give back the same path.
    EXPECT_EQ(parsed->path(), url.path());

    URL relative = URL::fileURLWithPath("logo.png");
    // A relative path is resolved against the current directory.
    EXPECT_EQ(relative.path(), (std::filesystem::current_path() / "logo.png").string());
}
