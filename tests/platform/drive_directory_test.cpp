// Directories held from a drive's root: links that stay inside the drive are
// followed, links that leave it never are (by the kernel's walk and by the walk
// one component at a time); and the real program, while a thread keeps
// exchanging a directory with a link to one outside the drive, changes nothing
// outside whatever command it runs.
#include "platform/drive_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;
using platform::DirectoryUse;
using platform::DirectoryWalk;
using platform::DriveDirectory;
using platform::LinksOnTheWay;

// The inode a descriptor stands for.
ino_t inode_of(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t inode_of(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(DriveDirectory, FollowsLinksInsideTheDriveAndNoneThatLeaveIt) {
    TempDir top;
    const fs::path root = fs::canonical(top.path()) / "drive";
    fs::create_directories(root / "A" / "B");
    fs::create_directories(top.path() / "outside");
    fs::create_directory_symlink("A/B", root / "RELATIVE");
    fs::create_directory_symlink(root / "A", root / "ABSOLUTE");
    fs::create_directory_symlink(top.path() / "outside", root / "OUT");
    fs::create_directory_symlink("../outside", root / "A" / "UP");
    struct Case {
        std::string path;
        fs::path expected;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"", root},
        {"/A/B", root / "A" / "B"},
        {"/RELATIVE", root / "A" / "B"},
        {"/ABSOLUTE/B", root / "A" / "B"},
        {"/OUT", {}},
        {"/A/UP", {}},
        {"/A/../../outside", {}},
    };
    for (const DirectoryWalk walk : {DirectoryWalk::kernel, DirectoryWalk::components}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path + (walk == DirectoryWalk::kernel ? " (kernel)" : " (components)"));
            const DriveDirectory opened =
                DriveDirectory::open(root.string(), root.string() + c.path, DirectoryUse::read,
                                     LinksOnTheWay::inside_followed, walk);
            EXPECT_EQ(opened.valid(), !c.expected.empty());
            if (opened.valid()) {
                EXPECT_EQ(inode_of(opened.fd()), inode_of(c.expected));
            }
            const DriveDirectory strict =
                DriveDirectory::open(root.string(), root.string() + c.path, DirectoryUse::act,
                                     LinksOnTheWay::refused, walk);
            EXPECT_EQ(strict.valid(), c.path == "" || c.path == "/A/B");
        }
    }
    EXPECT_FALSE(DriveDirectory::open(root.string(), top.path().string() + "/outside").valid());
}

// ---- The race of a directory swapped for a link, through the real program. ----

constexpr int kFiles = 200;
constexpr int kSwapsWanted = 1000;
constexpr auto kTimePerCommand = std::chrono::seconds(10);

std::string file_name(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.TXT", number);
    return name;
}

void write_file(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RaceCommand {
    std::string name;
    std::string command;
    std::string keys;
};

// Drive C: holds X (the directory acted on), L (a link to a directory outside the drive,
// whose files have the same names) and SRC (the inputs of the copy).
class SwapRace {
  public:
    SwapRace() : drive_(top_.path() / "c"), outside_(top_.path() / "outside") {
        fs::create_directories(drive_ / "SRC");
        for (int i = 0; i < kFiles; ++i)
            write_file(drive_ / "SRC" / file_name(i), "copied\n");
        std::string lines;
        for (int i = 0; i < kFiles; ++i)
            lines += "C:\\X\\D" + std::to_string(i) + "/MD\r\n";
        write_file(drive_ / "MAKE.TVC", lines);
        fs::create_directory_symlink(outside_, drive_ / "L");
    }

    // Puts X back as a directory of fresh files (the link at L), and the outside as it was.
    void reset() {
        if (fs::is_symlink(drive_ / "X")) exchange();
        fs::remove_all(outside_);
        fs::create_directory(outside_);
        for (int i = 0; i < kFiles; ++i) {
            write_file(outside_ / file_name(i), "outside " + std::to_string(i) + "\n");
            ::chmod((outside_ / file_name(i)).c_str(), 0644);
        }
        fs::remove_all(drive_ / "X");
        fs::create_directory(drive_ / "X");
        for (int i = 0; i < kFiles; ++i)
            write_file(drive_ / "X" / file_name(i), "inside\n");
    }

    // Runs the command while a thread exchanges X and L; the swaps made while it ran.
    long run(const RaceCommand& command) {
        std::atomic<bool> running{true};
        std::atomic<long> swaps{0};
        std::thread swapper([&] {
            while (running.load()) {
                if (exchange()) swaps.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        RunOptions options;
        options.args = {"--drive", "C=" + drive_.string(), command.command};
        options.keys = command.keys;
        options.cwd = drive_;
        (void)run_tuvo(options);
        running.store(false);
        swapper.join();
        return swaps.load();
    }

    // What changed outside the drive: every file with its contents and mode, nothing more.
    std::vector<std::string> changes_outside() const {
        std::vector<std::string> changes;
        for (const auto& entry : fs::directory_iterator(outside_)) {
            const std::string name = entry.path().filename().string();
            if (name.size() != 8 || name[0] != 'F') changes.push_back("added " + name);
        }
        for (int i = 0; i < kFiles; ++i) {
            const fs::path path = outside_ / file_name(i);
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0) {
                changes.push_back("gone " + file_name(i));
            } else if ((st.st_mode & 07777) != 0644 || !S_ISREG(st.st_mode) ||
                       contents(path) != "outside " + std::to_string(i) + "\n") {
                changes.push_back("changed " + file_name(i));
            }
        }
        return changes;
    }

  private:
    bool exchange() const {
        return renameat2(AT_FDCWD, (drive_ / "X").c_str(), AT_FDCWD, (drive_ / "L").c_str(),
                         RENAME_EXCHANGE) == 0;
    }

    TempDir top_;
    fs::path drive_;
    fs::path outside_;
};

TEST(SwappedDirectory, NoCommandActsOutsideTheDriveWhileItsDirectoryIsSwappedForALink) {
    expect_test_kind({"program"});
    const std::vector<RaceCommand> commands = {
        {"delete", "C:\\X\\*.TXT/DE", "Y"},
        {"destroy", "C:\\X\\*.TXT/DF", "Y"},
        {"read-only", "C:\\X\\*.TXT/ASR", ""},
        {"rename", "C:\\X\\*.REN=C:\\X\\*.TXT/RF", ""},
        {"copy over", "C:\\X\\*.*=C:\\SRC\\*.TXT", ""},
        {"make directory", "MAKE/XC", ""},
    };
    SwapRace race;
    for (const RaceCommand& command : commands) {
        SCOPED_TRACE(command.name);
        long swaps = 0;
        int runs = 0;
        std::size_t changed = 0;
        const auto start = std::chrono::steady_clock::now();
        while (swaps < kSwapsWanted && std::chrono::steady_clock::now() - start < kTimePerCommand) {
            race.reset();
            swaps += race.run(command);
            ++runs;
            const std::vector<std::string> changes = race.changes_outside();
            EXPECT_TRUE(changes.empty()) << changes.size() << " changes outside in run " << runs
                                         << ", the first: " << changes.front();
            changed += changes.size();
        }
        EXPECT_GE(swaps, kSwapsWanted) << "in " << runs << " runs";
        std::cout << command.name << ": " << swaps << " swaps in " << runs << " runs, " << changed
                  << " changes outside\n";
    }
}

}  // namespace
}  // namespace tuvo::test
