/*
 * Checks that header fields and request methods cannot carry text that would break the line
 * structure of an HTTP request, and that field names match without regard to case. Three tests use
 * the field container directly, for fields set by a caller and for lines received from a server.
 * The last goes through URLRequest, where a refused value must leave the earlier state as it was.
 */
#include "platform/net/HTTPHeaderFields.h"

#include "platform/net/URLRequest.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(HTTPHeaderFieldsTest, RefusesFieldsThatWouldSplitTheRequest) {
    struct Case {
        std::string_view name;
        std::string_view value;
        bool accepted;
    };
    // A line break in a value would start a new header line, as "Host: elsewhere" would here. A
    // colon would end the name early. An empty value is allowed, an empty name is not.
    const Case cases[] = {
        {"Accept", "application/json", true},
        {"X-Empty", "", true},
        {"", "value", false},
        {"Bad Name", "value", false},
        {"Bad:Name", "value", false},
        {"X-Injected", "a\r\nHost: elsewhere", false},
        {"X-Injected", "a\nb", false},
        {"X-Nul", std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        // A fresh container for each case, so empty() tells whether this one field was stored.
        HTTPHeaderFields fields;
        EXPECT_EQ(fields.set(c.name, c.value), c.accepted) << c.name << ": " << c.value;
        EXPECT_EQ(fields.empty(), !c.accepted) << c.name;
    }
}

TEST(HTTPHeaderFieldsTest, LooksNamesUpWithoutCaseAndReplacesOnSet) {
    HTTPHeaderFields fields;
    ASSERT_TRUE(fields.set("Content-Type", "text/plain"));
    // The spaces around the value are trimmed, and the other spelling of the name replaces the
    // first entry instead of adding a second.
    ASSERT_TRUE(fields.set("content-type", " application/json "));
    EXPECT_EQ(fields.fields().size(), 1u);
    EXPECT_EQ(fields.value("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(fields.value("Content-Length"), std::nullopt);
}

TEST(HTTPHeaderFieldsTest, ReadsReceivedLinesAndSkipsOthers) {
    HTTPHeaderFields fields;
    fields.appendReceivedLine("Content-Length: 12\r\n");
    fields.appendReceivedLine("X-Spaced:   a b  \r\n");
    // The blank line, the line without a colon and the one with an empty name add nothing, so two
    // fields remain.
    fields.appendReceivedLine("\r\n");
    fields.appendReceivedLine("no colon here\r\n");
    fields.appendReceivedLine(": no name\r\n");
    ASSERT_EQ(fields.fields().size(), 2u);
    EXPECT_EQ(fields.value("content-length"), "12");
    EXPECT_EQ(fields.value("x-spaced"), "a b");
}

TEST(URLRequestTest, KeepsMethodAndFieldsOnlyWhenValid) {
    auto url = foundation::URL::withString("https://127.0.0.1/path");
    ASSERT_TRUE(url);
    URLRequest request = URLRequest::requestWithURL(*url);
    EXPECT_EQ(request.HTTPMethod(), "GET");
    EXPECT_EQ(request.timeoutInterval(), 60);
    // Spaces and line breaks are no part of a method; the refusal keeps "GET".
    EXPECT_FALSE(request.setHTTPMethod("GET /other HTTP/1.1\r\n"));
    EXPECT_EQ(request.HTTPMethod(), "GET");
    EXPECT_TRUE(request.setHTTPMethod("HEAD"));
    EXPECT_EQ(request.HTTPMethod(), "HEAD");
    EXPECT_FALSE(request.setValueForHTTPHeaderField("x\r\nCookie: stolen", "X-Test"));
    EXPECT_TRUE(request.setValueForHTTPHeaderField("1", "X-Test"));
    EXPECT_EQ(request.valueForHTTPHeaderField("x-test"), "1");
}

} // namespace
} // namespace net
