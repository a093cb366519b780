// Facts about the machine for the system information screen: the kernel release (shown as
// the DOS version), the firmware's date and identification, memory totals and
// TUVO's own share, the serial, parallel and game ports present, and the
// numbers a network shell would report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tuvo::platform {

struct SystemInfo {
    std::string kernel_release;  // "6.1.0-18-amd64"
    std::string bios_date;       // "03/14/2023" as the firmware gives it ("" when unknown)
    std::string bios_vendor;
    std::string bios_version;
    std::uint64_t memory_total_bytes = 0;      // MemTotal
    std::uint64_t memory_available_bytes = 0;  // MemAvailable
    std::uint64_t own_resident_bytes = 0;      // VmRSS of this process
    int serial_ports = 0;
    int parallel_ports = 0;
    bool game_adapter = false;
    // The station's node number: the last byte of the hardware address of the
    // first network interface other than loopback (0 with none).
    int network_node = 0;
    // A Linux host is attached to no file server by number.
    int file_server = 0;
};

// Reads the facts from uname, /sys/class/dmi/id, /proc/meminfo, /proc/self/status,
// /sys/class/net and the devices present, in the tree under root (the host's own
// tree but for tests).
SystemInfo read_system_info(const std::filesystem::path& root = "/");

}  // namespace tuvo::platform
