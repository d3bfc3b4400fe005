#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

/// How the host could reach an address.
enum ReachabilityFlags : std::uint32_t {
    ReachabilityFlagsReachable = 2,
    /// A route exists but its link is not up: a connection must be set up first.
    ReachabilityFlagsConnectionRequired = 4,
};

/// True when the interface named carries traffic.
using InterfaceIsUp = std::function<bool(const std::string& interfaceName)>;

/// The flags of the zero address (any destination) from the kernel's routing tables, given as the texts of
/// /proc/net/route and /proc/net/ipv6_route (either may be none): reachable when a default route exists,
/// connection-required as well when no such route's interface is up. None when neither table was readable.
std::optional<std::uint32_t> reachabilityFlagsFromRoutes(std::optional<std::string_view> ipv4Routes,
                                                         std::optional<std::string_view> ipv6Routes,
                                                         const InterfaceIsUp& interfaceIsUp);

/// The host's flags for the zero address: the kernel's tables and the interfaces' states.
std::optional<std::uint32_t> zeroAddressReachabilityFlags();

/// Reachable and no connection required; false when the flags cannot be read.
bool isConnectedWithFlags(std::optional<std::uint32_t> flags);

/// Whether the host has a working route to the network.
bool isConnectedToNetwork();

} // namespace services
