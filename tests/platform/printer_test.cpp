// The printer: its destination chosen from the option, the environment or lp,
// files appended to, commands fed through a pipe, and a command that stops reading.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printer.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;

TEST(Printer, DestinationsFromTheOptionTheEnvironmentOrLp) {
    test::TempDir tmp;
    tmp.write("bin/lp", "#!/bin/sh\n");
    fs::permissions(tmp.path() / "bin/lp", fs::perms(0755));
    std::string bin = (tmp.path() / "bin").string();
    using Kind = PrinterDestination::Kind;
    // Both are given and the option wins: "/f" from the environment plays no part. The leading bar
    // marks a command and is not part of the target, so "|cat" gives "cat".
    auto option = choose_printer_destination(std::string("|cat"), std::string("/f"), bin);
    EXPECT_EQ(option.kind, Kind::command);
    EXPECT_EQ(option.target, "cat");
    auto env = choose_printer_destination(std::nullopt, std::string("/tmp/print.txt"), bin);
    EXPECT_EQ(env.kind, Kind::file);
    EXPECT_EQ(env.target, "/tmp/print.txt");
    EXPECT_EQ(choose_printer_destination(std::nullopt, std::nullopt, bin).target, "lp");
    auto none = choose_printer_destination(std::nullopt, std::nullopt, std::string("/nonexistent"));
    EXPECT_EQ(none.kind, Kind::none);
    // A destination of kind none can still be handed to open, which reports a failure.
    EXPECT_FALSE(Printer::open(none).ok());
    EXPECT_NE(printer_problem(none, DosStatus::other).find("TUVO_PRINTER"), std::string::npos);
}

TEST(Printer, FilesAreAppendedToAndCommandsFedThroughAPipe) {
    test::TempDir tmp;
    fs::path file = tmp.write("printed.txt", "earlier\n");
    // The second round opens the file anew. If opening emptied it, only one "line" would be left
    // and "earlier" would be gone.
    for (int round = 0; round < 2; ++round) {
        auto printer = Printer::open({PrinterDestination::Kind::file, file.string()});
        ASSERT_TRUE(printer.ok());
        ASSERT_EQ(printer->write("line\r\n"), DosStatus::ok);
        ASSERT_EQ(printer->close(), DosStatus::ok);
    }
    EXPECT_EQ(test::read_file(file), "earlier\nline\r\nline\r\n");

    fs::path piped = tmp.path() / "piped.txt";
    // The redirection in the command needs a shell to carry it out. The file is read right after
    // close, so close has to wait until the command has ended; otherwise the text could still be
    // missing.
    auto command =
        Printer::open({PrinterDestination::Kind::command, "tr a-z A-Z > " + piped.string()});
    ASSERT_TRUE(command.ok());
    ASSERT_EQ(command->write("to the printer\n"), DosStatus::ok);
    ASSERT_EQ(command->close(), DosStatus::ok);
    EXPECT_EQ(test::read_file(piped), "TO THE PRINTER\n");
}

TEST(Printer, ACommandThatStopsReadingIsAFailureNotADeath) {
    // This command ends without reading its input. Writing to a pipe nobody reads raises SIGPIPE,
    // which by default kills the process, so merely reaching the checks below is part of the test.
    auto printer = Printer::open({PrinterDestination::Kind::command, "exit 3"});
    ASSERT_TRUE(printer.ok());
    // Up to 64 blocks of 64 KB make 4 MB, far more than a pipe holds by default, so the writes
    // cannot all succeed by filling the pipe before the command is gone.
    std::string block(1 << 16, 'x');
    DosStatus status = DosStatus::ok;
    for (int i = 0; i < 64 && status == DosStatus::ok; ++i)
        status = printer->write(block);
    EXPECT_EQ(status, DosStatus::other);
    EXPECT_EQ(printer->close(), DosStatus::other);
}

}  // namespace
}  // namespace tuvo::platform
