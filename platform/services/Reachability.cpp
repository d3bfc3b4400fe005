/*
 * Decides whether the host has a network by finding default routes and asking whether one of their
 * interfaces is up. isConnectedToNetwork() runs the chain: the kernel's two tables are read as
 * text, reachabilityFlagsFromRoutes() turns them into flags, and isConnectedWithFlags() reduces
 * those to yes or no. The parsing step takes the tables and the interface test as arguments, so it
 * does not touch the host itself. A missing value means the tables were unreadable and differs
 * from flags of 0, which mean no usable default route.
 */
#include "platform/services/Reachability.h"

#include "platform/services/LocalFiles.h"

#include <cstring>
#include <net/if.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace services {

namespace {

constexpr unsigned long kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned long kRouteReject = 0x0200; // RTF_REJECT: an "unreachable" route

std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> fields;
    std::istringstream stream{std::string(line)};
    std::string field;
    while (stream >> field)
        fields.push_back(field);
    return fields;
}

// The cap of 16 digits fits a 64-bit unsigned long exactly, so the value cannot overflow there.
// "0003" gives 3; a heading such as "Flags" gives no value.
std::optional<unsigned long> hexNumber(const std::string& text) {
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
    return value;
}

bool isAllZeros(const std::string& text) {
    return !text.empty() && text.find_first_not_of('0') == std::string::npos;
}

/// Calls `found` with the interface of every usable default route in the table.
template <typename Found> void forEachDefaultRoute(std::string_view table, bool ipv6, const Found& found) {
    while (!table.empty()) {
        auto newline = table.find('\n');
        std::string_view line = table.substr(0, newline);
        // A last line without a newline leaves the table empty, which ends the loop.
        table = newline == std::string_view::npos ? std::string_view() : table.substr(newline + 1);
        auto fields = fieldsOf(line);
        // IPv4: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        // IPv6: destination prefix-length source source-length next-hop metric refcount use flags iface
        std::size_t needed = ipv6 ? 10 : 8;
        // Blank or cut-off lines stop here, before any field is indexed.
        if (fields.size() < needed)
            continue;
        const std::string& interfaceName = ipv6 ? fields[9] : fields[0];
        bool isDefault = ipv6 ? isAllZeros(fields[0]) && fields[1] == "00"
                              : isAllZeros(fields[1]) && isAllZeros(fields[7]);
        auto flags = hexNumber(ipv6 ? fields[8] : fields[3]);
        // An IPv4 line "eth0 00000000 0100A8C0 0003 0 0 100 00000000" passes: flags 3 contain the
        // up bit and not the reject bit. Loopback is excluded because it leads nowhere outside the
        // host.
        if (!isDefault || !flags || !(*flags & kRouteUp) || (*flags & kRouteReject) || interfaceName == "lo")
            continue;
        found(interfaceName);
    }
}

std::optional<std::string> readTable(const char* path) {
    std::string text;
    if (!readFile(path, text))
        return std::nullopt;
    return text;
}

bool hostInterfaceIsUp(const std::string& interfaceName) {
    // The name becomes part of a path and is copied into ifr_name. These checks keep the path
    // inside /sys/class/net and leave room for the terminating null.
    if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ ||
        interfaceName.find('/') != std::string::npos || interfaceName == "." || interfaceName == "..")
        return false;
    std::string state;
    if (readFile("/sys/class/net/" + interfaceName + "/operstate", state)) {
        // The kernel ends the state with a newline, so "up\n" must be cut to "up" before
        // comparing.
        state = state.substr(0, state.find('\n'));
        if (state == "up")
            return true;
        // States such as "down" are final; "unknown" or an unreadable file goes on to the flags
        // query.
        if (state != "unknown")
            return false;
    }
    // Tunnels and other virtual links report "unknown": ask the interface's flags instead.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    // The terminator is not copied; the zero-initialized request supplies it.
    std::memcpy(request.ifr_name, interfaceName.c_str(), interfaceName.size());
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) &&
              (request.ifr_flags & IFF_RUNNING);
    ::close(fd);
    return up;
}

} // namespace

std::optional<std::uint32_t> reachabilityFlagsFromRoutes(std::optional<std::string_view> ipv4Routes,
                                                         std::optional<std::string_view> ipv6Routes,
                                                         const InterfaceIsUp& interfaceIsUp) {
    if (!ipv4Routes && !ipv6Routes)
        return std::nullopt;
    bool anyRoute = false;
    bool anyUp = false;
    auto consider = [&](const std::string& interfaceName) {
        anyRoute = true;
        // Once one interface is up, the short circuit skips the remaining queries.
        anyUp = anyUp || interfaceIsUp(interfaceName);
    };
    if (ipv4Routes)
        forEachDefaultRoute(*ipv4Routes, false, consider);
    if (ipv6Routes)
        forEachDefaultRoute(*ipv6Routes, true, consider);
    // No usable route gives 0, a route with an interface up gives 2, and routes whose interfaces
    // are all down give 2 | 4 = 6.
    std::uint32_t flags = 0;
    if (anyRoute)
        flags |= ReachabilityFlagsReachable;
    if (anyRoute && !anyUp)
        flags |= ReachabilityFlagsConnectionRequired;
    return flags;
}

std::optional<std::uint32_t> zeroAddressReachabilityFlags() {
    auto ipv4 = readTable("/proc/net/route");
    auto ipv6 = readTable("/proc/net/ipv6_route");
    // The views point into ipv4 and ipv6, which outlive the call below.
    auto view = [](const std::optional<std::string>& text) -> std::optional<std::string_view> {
        if (!text)
            return std::nullopt;
        return std::string_view(*text);
    };
    return reachabilityFlagsFromRoutes(view(ipv4), view(ipv6), hostInterfaceIsUp);
}

bool isConnectedWithFlags(std::optional<std::uint32_t> flags) {
    if (!flags)
        return false;
    return (*flags & ReachabilityFlagsReachable) && !(*flags & ReachabilityFlagsConnectionRequired);
}

bool isConnectedToNetwork() {
    return isConnectedWithFlags(zeroAddressReachabilityFlags());
}

} // namespace services
