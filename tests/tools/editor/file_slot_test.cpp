// A file slot opened by a user who may not write the file: a read-only file and
// a file of another owner are both opened for reading and treated as read-only,
// so that they can be viewed (the test runs the user's part in a child process
// that gives up root).
#include "tools/editor/file_slot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/attributes.h"
#include "platform/drives.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What the child found, as its exit code: 0 when every expectation held.
int open_as_nobody(const platform::Drives& drives, const char* name, std::uint8_t attributes) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
    const auto location = platform::locate(drives, 'C', name);
    if (!location || !location->exists()) return 11;
    FileSlot slot;
    if (slot.open(*location, name, attributes) != FileSlot::Opened::ok) return 12;
    if (!slot.read_only()) return 13;
    if (slot.read_block() != FileSlot::BlockRead::partial || slot.block[0] != 'v') return 14;
    if (slot.write_block() == platform::DosStatus::ok) return 15;
    return 0;
}

TEST(FileSlot, OpensWhatTheUserMayOnlyReadForReading) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path read_only = dir.write("RO.BIN", "viewed");
    fs::permissions(read_only,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dir.write("ROOTS.BIN", "viewed too");  // the owner, root, may write it; nobody may not
    const platform::Drives drives({{'C', dir.path().string(), ""}}, dir.path().string());
    using Case = std::pair<const char*, std::uint8_t>;
    for (const auto& [name, attributes] :
         {Case{"RO.BIN", platform::attribute::kReadOnly}, Case{"ROOTS.BIN", 0}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(open_as_nobody(drives, name, attributes));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
    }
    EXPECT_EQ(dir.read("RO.BIN"), "viewed");
    EXPECT_EQ(dir.read("ROOTS.BIN"), "viewed too");
}

}  // namespace
}  // namespace tuvo
