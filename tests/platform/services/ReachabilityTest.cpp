/*
 * Feeds routing table text to the reachability code and checks the flags it derives and whether
 * they count as connected. The text follows the layout of Linux's IPv4 and IPv6 route tables, and
 * a callback supplies the link state, so the table-driven test needs no real network. The last
 * test asks the host itself and checks only that two ways of asking agree.
 */
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>
#include <set>

namespace {

const char* kIPv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char* kIPv4Default = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
// Its destination and mask are not zero, so it reaches one subnet and is no default route.
const char* kIPv4Subnet = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// Differs from kIPv4Default only in the flags column: 0002 lacks the lowest bit, which marks a
// route as up.
const char* kIPv4DefaultNotUp = "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
const char* kIPv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fe800000000000000000000000000001 "
                           "00000400 00000001 00000000 00000003     wlan0\n";
// Has the all-zero destination of a default route but sits on the loopback interface and leads
// nowhere, so it must not count as one.
const char* kIPv6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 "
                               "ffffffff 00000001 00000000 00200200       lo\n";

TEST(ReachabilityTest, FlagsFromTheRoutingTables) {
    struct Case {
        const char* name;
        // None stands for a table that could not be read, an empty string for one that was read
        // and held no routes.
        std::optional<std::string> ipv4;
        std::optional<std::string> ipv6;
        std::set<std::string> upInterfaces;
        // None means that reachability is unknown, which differs from 0, a known lack of any
        // route.
        std::optional<std::uint32_t> flags;
        bool connected;
    };
    const std::uint32_t reachable = services::ReachabilityFlagsReachable;
    // A default route over a link that is down gives both flags, and that combination does not
    // count as connected.
    const std::uint32_t needsConnection = reachable | services::ReachabilityFlagsConnectionRequired;
    // With two default routes, one working link is enough: eth0 is down and wlan0 up, and the
    // result is plainly reachable. Garbage gives 0 and not none, because the tables were there to
    // read even though no line was usable.
    const Case cases[] = {
        {"default route, link up",
         std::string(kIPv4Header) + kIPv4Subnet + kIPv4Default,
         std::nullopt,
         {"eth0"},
         reachable,
         true},
        {"default route, link down", std::string(kIPv4Header) + kIPv4Default, "", {}, needsConnection, false},
        {"route not marked up", std::string(kIPv4Header) + kIPv4DefaultNotUp, "", {"eth0"}, 0u, false},
        {"only a subnet route", std::string(kIPv4Header) + kIPv4Subnet, "", {"eth0"}, 0u, false},
        {"IPv6 default route only", std::nullopt, std::string(kIPv6Default), {"wlan0"}, reachable, true},
        {"IPv6 unreachable route on lo",
         std::string(kIPv4Header),
         std::string(kIPv6Unreachable),
         {"lo"},
         0u,
         false},
        {"one of two links up",
         std::string(kIPv4Header) + kIPv4Default,
         std::string(kIPv6Default),
         {"wlan0"},
         reachable,
         true},
        {"garbage",
         std::string("eth0 zz\n\n\t\t\nxx 00000000 0 GG 0 0 0 00000000\n"),
         std::string("1 2 3\n"),
         {"eth0"},
         0u,
         false},
        {"tables unreadable", std::nullopt, std::nullopt, {"eth0"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The view points into the case's own string, which outlives the call below.
        auto view = [](const std::optional<std::string>& text) -> std::optional<std::string_view> {
            if (!text)
                return std::nullopt;
            return std::string_view(*text);
        };
        auto flags =
            services::reachabilityFlagsFromRoutes(view(c.ipv4), view(c.ipv6), [&](const std::string& name) {
                return c.upInterfaces.count(name) > 0;
            });
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(services::isConnectedWithFlags(flags), c.connected) << c.name;
    }
}

TEST(ReachabilityTest, TheHostAnswersWithoutFailing) {
    // Whatever the machine's network, the question is answered from its tables.
    bool connected = services::isConnectedToNetwork();
    // Whether the machine is online is left open; the shortcut must only match the result of the
    // two separate steps.
    EXPECT_EQ(connected, services::isConnectedWithFlags(services::zeroAddressReachabilityFlags()));
}

} // namespace
