// System facts from the kernel's files. Serial ports are the 8250 ports the
// kernel found hardware for (type not 0) and USB serial adapters.
#include "platform/system_info.h"

#include <dirent.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tuvo::platform {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty first line, so callers
// need no error check.
std::string first_line(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Expects lines such as "MemTotal:   2048 kB", which gives 2048 * 1024 = 2097152. The unit is not
// read but taken as kilobytes; a missing key or an unreadable number gives 0.
std::uint64_t meminfo_bytes(const std::string& meminfo, std::string_view key) {
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        // The colon belongs to the match, so a key that is only the beginning of a longer one does
        // not match that line.
        if (line.rfind(std::string(key) + ":", 0) != 0) continue;
        std::istringstream fields(line.substr(key.size() + 1));
        std::uint64_t kilobytes = 0;
        fields >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

// Counts the entries of a directory that `accept` takes.
template <class Accept>
int count_entries(const std::filesystem::path& directory, Accept accept) {
    // A directory that cannot be opened counts as empty. The entries "." and ".." reach the
    // predicate too, so it must turn them down.
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (accept(std::string_view(entry->d_name))) ++count;
    }
    closedir(dir);
    return count;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then compares unequal instead of reading
    // past its end.
    return text.substr(0, prefix.size()) == prefix;
}

std::string whole_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last byte of the first (by name) non-loopback interface's address "aa:bb:...:ff".
int network_node(const std::filesystem::path& root) {
    const std::filesystem::path interfaces = root / "sys/class/net";
    DIR* dir = opendir(interfaces.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != ".." && name != "lo") names.emplace_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the choice the same between runs. The order is by
    // characters, so "eth10" comes before "eth2".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string address = first_line(interfaces / name / "address");
        const std::size_t colon = address.rfind(':');
        // Exactly two characters must follow the last colon: "00:11:22:33:44:5f" has 17 characters
        // and its last colon at 14, and 17 - 14 = 3, so the result is 0x5f = 95.
        if (colon == std::string::npos || address.size() - colon != 3) continue;
        // An address of nothing but zeros identifies no card, so the next interface is tried.
        if (address.find_first_not_of("0:") == std::string::npos) continue;
        return static_cast<int>(std::strtol(address.c_str() + colon + 1, nullptr, 16) & 0xFF);
    }
    return 0;
}

}  // namespace

// Sources that cannot be read leave empty strings or zeros; no failure is reported.
SystemInfo read_system_info(const std::filesystem::path& root) {
    SystemInfo info;
    utsname names{};
    if (uname(&names) == 0) info.kernel_release = names.release;
    const std::filesystem::path firmware = root / "sys/class/dmi/id";
    info.bios_date = first_line(firmware / "bios_date");
    info.bios_vendor = first_line(firmware / "bios_vendor");
    info.bios_version = first_line(firmware / "bios_version");

    const std::string meminfo = whole_file(root / "proc/meminfo");
    info.memory_total_bytes = meminfo_bytes(meminfo, "MemTotal");
    info.memory_available_bytes = meminfo_bytes(meminfo, "MemAvailable");
    // This path ignores root, because the figure is about the running process itself.
    info.own_resident_bytes = meminfo_bytes(whole_file("/proc/self/status"), "VmRSS");
    info.network_node = network_node(root);

    const std::filesystem::path ttys = root / "sys/class/tty";
    info.serial_ports = count_entries(ttys, [&ttys](std::string_view name) {
        if (starts_with(name, "ttyUSB") || starts_with(name, "ttyACM")) return true;
        if (!starts_with(name, "ttyS")) return false;
        // A ttyS entry counts only with a type other than "0"; a missing type file reads as empty
        // and is not counted.
        std::string type = first_line(ttys / name / "type");
        return !type.empty() && type != "0";
    });
    const std::filesystem::path devices = root / "dev";
    info.parallel_ports =
        count_entries(devices, [](std::string_view name) { return starts_with(name, "parport"); });
    // The lp names are only a fallback: a port may appear under both names, and adding them would
    // count it twice.
    if (info.parallel_ports == 0) {
        info.parallel_ports = count_entries(devices, [](std::string_view name) {
            return name.size() > 2 && starts_with(name, "lp") && name[2] >= '0' && name[2] <= '9';
        });
    }
    info.game_adapter = count_entries(devices / "input", [](std::string_view name) {
                            return starts_with(name, "js");
                        }) > 0;
    return info;
}

}  // namespace tuvo::platform
