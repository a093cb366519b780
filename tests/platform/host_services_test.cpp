// Disk space, the printer, the environment, the clock and the system facts.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/clock.h"
#include "platform/disk_space.h"
#include "platform/environment.h"
#include "platform/printer.h"
#include "platform/result.h"
#include "platform/system_info.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;

// Checks the services taken from the host: error codes, disk figures, printing, environment, time
// and system facts. Where the result would depend on the machine, the tests supply their own
// directory, search path or device tree, and otherwise they check only relations that hold on any
// host, such as free space not exceeding the total. The printer tests start real commands through
// a pipe, so their results are read only after close.
TEST(DosStatuses, ErrnoValuesMapToTheStatusesTuvoTellsApart) {
    struct Case {
        int error;
        DosStatus status;
    };
    const Case cases[] = {
        {ENOENT, DosStatus::path_not_found},
        {ENOTDIR, DosStatus::path_not_found},
        {EACCES, DosStatus::access_denied},
        {EPERM, DosStatus::access_denied},
        {EEXIST, DosStatus::access_denied},
        {ENOTEMPTY, DosStatus::access_denied},
        {EBUSY, DosStatus::current_directory},
        {EXDEV, DosStatus::not_same_device},
        {ENOSPC, DosStatus::disk_full},
        {EDQUOT, DosStatus::disk_full},
        {EIO, DosStatus::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status_from_errno(c.error), c.status) << c.error;
    // Building a Result from ok would leave a failure without a value that claims success, so it
    // is turned into other.
    Result<int> failed = DosStatus::ok;  // a failure can never read as success
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.status(), DosStatus::other);
}

TEST(DiskSpace, FiguresAndTypeOfTheDrivesFileSystem) {
    test::TempDir tmp;
    Drives drives({{'C', tmp.path().string(), ""}}, "/");
    auto space = disk_space(drives, 'C');
    ASSERT_TRUE(space.ok());
    EXPECT_GT(space->total_bytes, 0u);
    EXPECT_LE(space->free_bytes, space->total_bytes);
    // Blocks are counted in fragments, so the total is blocks times fragment size; the preferred
    // I/O block size can differ.
    EXPECT_EQ(space->total_bytes, space->total_blocks * space->fragment_size);
    EXPECT_FALSE(space->file_system.empty());
    EXPECT_EQ(disk_space(drives, 'Q').status(), DosStatus::path_not_found);
    // Takes a host path directly and needs no drive. The proc file system has a fixed type name to
    // compare with.
    auto proc = disk_space_of("/proc");
    ASSERT_TRUE(proc.ok());
    EXPECT_EQ(proc->file_system, "proc");
}

TEST(Printer, DestinationsFromTheOptionTheEnvironmentOrLp) {
    test::TempDir tmp;
    tmp.write("bin/lp", "#!/bin/sh\n");
    // The stand-alone lp needs its execute bit to be found as a program, and it makes the test
    // independent of a printer system on the host.
    fs::permissions(tmp.path() / "bin/lp", fs::perms(0755));
    std::string bin = (tmp.path() / "bin").string();
    using Kind = PrinterDestination::Kind;
    // The option wins over the environment's "/f". A leading bar marks a command and is removed
    // from the target; without one the text is a file name.
    auto option = choose_printer_destination(std::string("|cat"), std::string("/f"), bin);
    EXPECT_EQ(option.kind, Kind::command);
    EXPECT_EQ(option.target, "cat");
    auto env = choose_printer_destination(std::nullopt, std::string("/tmp/print.txt"), bin);
    EXPECT_EQ(env.kind, Kind::file);
    EXPECT_EQ(env.target, "/tmp/print.txt");
    EXPECT_EQ(choose_printer_destination(std::nullopt, std::nullopt, bin).target, "lp");
    // With neither setting nor an lp on the search path there is no destination. Opening it fails,
    // and the message names the variable to set.
    auto none = choose_printer_destination(std::nullopt, std::nullopt, std::string("/nonexistent"));
    EXPECT_EQ(none.kind, Kind::none);
    EXPECT_FALSE(Printer::open(none).ok());
    EXPECT_NE(printer_problem(none, DosStatus::other).find("TUVO_PRINTER"), std::string::npos);
}

TEST(Printer, FilesAreAppendedToAndCommandsFedThroughAPipe) {
    test::TempDir tmp;
    fs::path file = tmp.write("printed.txt", "earlier\n");
    // Opens the file anew in each round, so the earlier line survives only if opening appends. The
    // line end "\r\n" must arrive unchanged.
    for (int round = 0; round < 2; ++round) {
        auto printer = Printer::open({PrinterDestination::Kind::file, file.string()});
        ASSERT_TRUE(printer.ok());
        ASSERT_EQ(printer->write("line\r\n"), DosStatus::ok);
        ASSERT_EQ(printer->close(), DosStatus::ok);
    }
    EXPECT_EQ(test::read_file(file), "earlier\nline\r\nline\r\n");

    fs::path piped = tmp.path() / "piped.txt";
    // The text goes through a shell, which the redirection needs.
    auto command =
        Printer::open({PrinterDestination::Kind::command, "tr a-z A-Z > " + piped.string()});
    ASSERT_TRUE(command.ok());
    ASSERT_EQ(command->write("to the printer\n"), DosStatus::ok);
    // close has to wait for the command to end, otherwise the file could be read before tr has
    // written it.
    ASSERT_EQ(command->close(), DosStatus::ok);
    EXPECT_EQ(test::read_file(piped), "TO THE PRINTER\n");
}

TEST(Printer, ACommandThatStopsReadingIsAFailureNotADeath) {
    // The shell starts, so opening succeeds, and then it exits without reading its input.
    auto printer = Printer::open({PrinterDestination::Kind::command, "exit 3"});
    ASSERT_TRUE(printer.ok());
    std::string block(1 << 16, 'x');
    DosStatus status = DosStatus::ok;
    // Up to 64 blocks of 64 KiB, 4 MiB in all, are far more than a pipe normally buffers, so a
    // write must meet the closed end. The default SIGPIPE would kill the test process there; the
    // write has to return a failure instead.
    for (int i = 0; i < 64 && status == DosStatus::ok; ++i)
        status = printer->write(block);
    EXPECT_EQ(status, DosStatus::other);
    // The exit status 3 also makes close report a failure.
    EXPECT_EQ(printer->close(), DosStatus::other);
}

TEST(Environment, PathDirectoriesProgramsAndTheExecutable) {
    // An empty entry between colons means the current directory, but an empty path as a whole
    // gives no directories.
    EXPECT_EQ(path_directories("/usr/bin::/bin"),
              (std::vector<std::string>{"/usr/bin", ".", "/bin"}));
    EXPECT_TRUE(path_directories("").empty());
    // A directory that does not exist is passed over and the search goes on.
    EXPECT_TRUE(find_program("sh", "/nonexistent:/bin:/usr/bin").has_value());
    EXPECT_FALSE(find_program("no-such-program-here", "/bin:/usr/bin").has_value());
    auto directory = executable_directory();
    ASSERT_TRUE(directory.has_value());
    EXPECT_TRUE(fs::exists(fs::path(*directory) / "tuvo_tests"));
    setenv("TUVO_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(environment_variable("TUVO_TEST_VARIABLE"), "value");
    auto strings = environment_strings();
    EXPECT_NE(std::find(strings.begin(), strings.end(), "TUVO_TEST_VARIABLE=value"), strings.end());
    unsetenv("TUVO_TEST_VARIABLE");
    EXPECT_FALSE(environment_variable("TUVO_TEST_VARIABLE").has_value());
    EXPECT_EQ(fs::path(host_working_directory()), fs::current_path());
}

TEST(Clock, LocalTimesRoundTripAndCarryHundredths) {
    Timestamp instant{1700000000, 456789000};
    LocalTime local = to_local_time(instant);
    // 456789000 nanoseconds are 45.6789 hundredths; the rest is cut off, not rounded. That loses
    // precision, so only the seconds are compared after the way back.
    EXPECT_EQ(local.hundredths, 45);
    auto back = from_local_time(local);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->seconds, instant.seconds);
    // The weekday is given as 0 and ignored on the way in; the conversion back works out 4,
    // counting from Sunday as 0.
    LocalTime leap{2024, 2, 29, 12, 30, 15, 0, 0};
    auto leap_instant = from_local_time(leap);
    ASSERT_TRUE(leap_instant.has_value());
    LocalTime again = to_local_time(*leap_instant);
    EXPECT_EQ(again.year, 2024);
    EXPECT_EQ(again.month, 2);
    EXPECT_EQ(again.day, 29);
    EXPECT_EQ(again.weekday, 4);  // a Thursday
    LocalTime now = local_now();
    EXPECT_GE(now.year, 2024);
    EXPECT_LT(now.hundredths, 100);
}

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
    // Three serial ports result: ttyS0 with type 4, ttyUSB0 and ttyACM3. ttyS1 has type 0, ttyS2
    // has no type file at all, and tty1 is a console.
    root.write("sys/class/tty/ttyS0/type", "4\n");
    root.write("sys/class/tty/ttyS1/type", "0\n");
    root.write("sys/class/tty/ttyS2/uartclk", "0\n");
    root.write("sys/class/tty/ttyUSB0/dev", "188:0\n");
    root.write("sys/class/tty/ttyACM3/dev", "166:3\n");
    root.write("sys/class/tty/tty1/dev", "4:1\n");
    // The trailing space and line end must be trimmed from the date.
    root.write("sys/class/dmi/id/bios_date", "03/14/2023 \n");
    root.write("proc/meminfo", "MemTotal:       2048 kB\nMemAvailable:   1024 kB\n");
    root.write("dev/lp0", "");
    root.write("dev/lp1", "");
    // Has no number after "lp", so only lp0 and lp1 count as parallel ports.
    root.write("dev/lpx", "");
    root.write("dev/input/event0", "");
    SystemInfo info = read_system_info(root.path());
    EXPECT_EQ(info.serial_ports, 3);
    EXPECT_EQ(info.parallel_ports, 2);
    EXPECT_FALSE(info.game_adapter);
    EXPECT_EQ(info.bios_date, "03/14/2023");
    EXPECT_EQ(info.memory_total_bytes, 2048u * 1024);
    EXPECT_EQ(info.memory_available_bytes, 1024u * 1024);

    // Once a parport device exists the lp devices are no longer counted, so the number falls from
    // 2 to 1.
    root.write("dev/parport0", "");
    root.write("dev/input/js0", "");
    // The tree is read again in full, so devices added since the first call show up.
    info = read_system_info(root.path());
    EXPECT_EQ(info.parallel_ports, 1);
    EXPECT_TRUE(info.game_adapter);
}

}  // namespace
}  // namespace tuvo::platform
