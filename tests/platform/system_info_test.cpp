// The system facts: the kernel, the memory, and the ports the device tree shows.
#include <gtest/gtest.h>

#include "platform/system_info.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

TEST(SystemInfo, ReadsTheKernelAndMemory) {
    SystemInfo info = read_system_info();
    EXPECT_FALSE(info.kernel_release.empty());
    EXPECT_GT(info.memory_total_bytes, 0u);
    EXPECT_LE(info.memory_available_bytes, info.memory_total_bytes);
}

// The ports in a tree laid out as the kernel's: an 8250 port counts when the
// kernel found hardware for it (type not 0), USB adapters always; parallel
// ports are parport devices, or lp devices where there is no parport.
TEST(SystemInfo, CountsThePortsTheDeviceTreeShows) {
    test::TempDir root;
    root.write("sys/class/tty/ttyS0/type", "4\n");
    root.write("sys/class/tty/ttyS1/type", "0\n");
    root.write("sys/class/tty/ttyS2/uartclk", "0\n");
    root.write("sys/class/tty/ttyUSB0/dev", "188:0\n");
    root.write("sys/class/tty/ttyACM3/dev", "166:3\n");
    root.write("sys/class/tty/tty1/dev", "4:1\n");
    root.write("sys/class/dmi/id/bios_date", "03/14/2023 \n");
    root.write("proc/meminfo", "MemTotal:       2048 kB\nMemAvailable:   1024 kB\n");
    root.write("dev/lp0", "");
    root.write("dev/lp1", "");
    root.write("dev/lpx", "");
    root.write("dev/input/event0", "");
    SystemInfo info = read_system_info(root.path());
    EXPECT_EQ(info.serial_ports, 3);
    EXPECT_EQ(info.parallel_ports, 2);
    EXPECT_FALSE(info.game_adapter);
    EXPECT_EQ(info.bios_date, "03/14/2023");
    EXPECT_EQ(info.memory_total_bytes, 2048u * 1024);
    EXPECT_EQ(info.memory_available_bytes, 1024u * 1024);

    root.write("dev/parport0", "");
    root.write("dev/input/js0", "");
    info = read_system_info(root.path());
    EXPECT_EQ(info.parallel_ports, 1);
    EXPECT_TRUE(info.game_adapter);
}

}  // namespace
}  // namespace tuvo::platform
