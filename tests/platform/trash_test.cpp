// The Trash: the info file and the entry where the Trash layout puts them, a
// second entry of the same name kept apart, the top directory's trash for an
// entry on another file system with the administrator's .Trash refused unless
// it is a sticky directory, and a Trash that cannot be used leaving the entry
// where it was.
#include "platform/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;
using platform::TrashOutcome;
using platform::TrashSettings;

// Points the home Trash at a directory of the test's own, so that the Trash of the user who runs
// the tests is left alone. The uid is the real one, since it becomes part of the names of the
// trash directories on other file systems.
TrashSettings settings_with(const fs::path& data_home) {
    TrashSettings settings;
    settings.data_home = data_home.string();
    settings.uid = getuid();
    return settings;
}

// Trashes a file the way the function expects it: a descriptor of the directory plus the bare name
// in it. Only the parent has to exist, so a missing file can be passed too. The descriptor belongs
// to this helper, which closes it after the move.
platform::TrashResult trash(const fs::path& file, const TrashSettings& settings) {
    const int directory = open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const platform::TrashResult result =
        platform::move_to_trash(directory, file.filename().string(), settings);
    close(directory);
    return result;
}

// The value of the first Path line, still escaped; empty when the record has no such line or
// cannot be opened.
std::string path_line(const fs::path& info) {
    std::ifstream in(info);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("Path=")) return line.substr(5);
    }
    return "";
}

TEST(Trash, EscapesEveryByteOutsideTheUnreservedSetAndKeepsSlashes) {
    EXPECT_EQ(platform::trash_path_escaped("/home/me/a-b_c.d!~*'()"), "/home/me/a-b_c.d!~*'()");
    // The percent sign is escaped as well, since otherwise a name that holds "%20" could not be
    // told from an escaped blank.
    EXPECT_EQ(platform::trash_path_escaped("/a b/%#?&=+;:@$,"),
              "/a%20b/%25%23%3F%26%3D%2B%3B%3A%40%24%2C");
    // Escaping works on bytes, not characters: the two bytes of é give two escapes, and 0x01 keeps
    // its leading zero. Bytes that are not valid UTF-8 go the same way.
    EXPECT_EQ(platform::trash_path_escaped("/\xC3\xA9\x01\xFF"), "/%C3%A9%01%FF");
}

TEST(Trash, HomeTrashHoldsTheEntryAndItsRecordAndKeepsSameNamesApart) {
    TempDir top;
    const fs::path home = fs::canonical(top.path()) / "share";
    const fs::path file = top.write("dir/My File.TXT", "one");
    // Taken in whole seconds before the first move, so a deletion date cut to the second cannot
    // fall before it.
    const std::time_t before = std::time(nullptr);
    const platform::TrashResult first = trash(file, settings_with(home));
    ASSERT_EQ(first.outcome, TrashOutcome::moved) << first.reason;
    // The same path is filled again, so the second move meets a name already in the Trash.
    top.write("dir/My File.TXT", "two");
    const platform::TrashResult second = trash(file, settings_with(home));
    ASSERT_EQ(second.outcome, TrashOutcome::moved) << second.reason;

    const fs::path trash_directory = home / "Trash";
    EXPECT_EQ(first.trash_directory, trash_directory.string());
    EXPECT_EQ(first.trashed_name, "My File.TXT");
    // The number goes before the extension and starts at 2.
    EXPECT_EQ(second.trashed_name, "My File.2.TXT");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read_file(trash_directory / "files" / "My File.TXT"), "one");
    EXPECT_EQ(read_file(trash_directory / "files" / "My File.2.TXT"), "two");
    for (const fs::path& directory :
         {trash_directory, trash_directory / "files", trash_directory / "info"}) {
        // Mode 0700: nobody but the owner may look into the directories made for the Trash.
        EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all) << directory;
    }
    const std::string info = read_file(trash_directory / "info" / "My File.TXT.trashinfo");
    // The record holds the resolved path of the directory. Only the parent is resolved here,
    // because the file itself has been moved away and canonical throws for a path that does not
    // exist.
    const std::string escaped =
        platform::trash_path_escaped((fs::canonical(file.parent_path()) / "My File.TXT").string());
    std::smatch date;
    // The whole file has to match: the header, the path and the date in this order, each ended by
    // a newline, with nothing after them.
    ASSERT_TRUE(std::regex_match(
        info, date,
        std::regex(
            "\\[Trash "
            "Info\\]\nPath=([^\n]*)\nDeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n")))
        << info;
    EXPECT_EQ(date[1].str(), escaped);
    // Local time to the second, between the start and the end of the test.
    std::tm local{};
    // strptime does not tell whether summer time applies; -1 makes mktime work it out. With 0 the
    // result would be an hour off while summer time is in force.
    local.tm_isdst = -1;
    ASSERT_NE(strptime(date[2].str().c_str(), "%Y-%m-%dT%H:%M:%S", &local), nullptr);
    const std::time_t deleted = std::mktime(&local);
    EXPECT_GE(deleted, before);
    EXPECT_LE(deleted, std::time(nullptr));
    // Both records name the same original path; the number is only in the name inside the Trash.
    EXPECT_EQ(path_line(trash_directory / "info" / "My File.2.TXT.trashinfo"), escaped);
}

TEST(Trash, NameTakenInFilesWithoutRecordIsPassedOverAndNoRecordIsLeft) {
    TempDir top;
    const fs::path home = top.path() / "share";
    // The name X is free among the records but taken among the files, so checking the records
    // alone would not find the clash.
    fs::create_directories(home / "Trash" / "files" / "X");
    const fs::path file = top.write("X", "data");
    const platform::TrashResult result = trash(file, settings_with(home));
    ASSERT_EQ(result.outcome, TrashOutcome::moved) << result.reason;
    // Without an extension the number goes at the end.
    EXPECT_EQ(result.trashed_name, "X.2");
    // A record left under the first name would tie the older directory X to the path of this file.
    EXPECT_FALSE(fs::exists(home / "Trash" / "info" / "X.trashinfo"));
    EXPECT_TRUE(fs::exists(home / "Trash" / "info" / "X.2.trashinfo"));
    EXPECT_TRUE(fs::is_directory(home / "Trash" / "files" / "X"));
}

TEST(Trash, EntryOnAnotherFileSystemGoesToItsTopDirectoryTrash) {
    const std::string uid = std::to_string(getuid());
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> prepare;
        std::string expected;  // the trash used below the top directory; "" none
    };
    // The order of choice shows in these cases: .Trash/UID if .Trash is a real directory with the
    // sticky bit, otherwise .Trash-UID, made when it is not there. If .Trash-UID is a link or
    // belongs to another user, nothing further is tried and the file stays.
    const std::vector<Case> cases = {
        {"none yet", [](const fs::path&) {}, ".Trash-" + uid},
        {"sticky .Trash",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             // The mode is set in a step of its own because the umask would take bits away from a
             // directory as it is created.
             fs::permissions(top / ".Trash", fs::perms::all | fs::perms::sticky_bit);
         },
         ".Trash/" + uid},
        {".Trash without the sticky bit",
         [](const fs::path& top) { fs::create_directory(top / ".Trash"); }, ".Trash-" + uid},
        {".Trash a link to a sticky directory",
         [](const fs::path& top) {
             fs::create_directory(top / "shared");
             fs::permissions(top / "shared", fs::perms::all | fs::perms::sticky_bit);
             // Following the link would find a sticky directory and accept it, so this case holds
             // only if .Trash itself is looked at.
             fs::create_directory_symlink("shared", top / ".Trash");
         },
         ".Trash-" + uid},
        {".Trash-UID a link",
         [uid](const fs::path& top) {
             fs::create_directory(top / "elsewhere");
             fs::create_directory_symlink("elsewhere", top / (".Trash-" + uid));
         },
         ""},
        {".Trash-UID someone else's",
         [uid](const fs::path& top) {
             fs::create_directory(top / (".Trash-" + uid));
             // Giving a directory to another user needs privileges. A failing ASSERT in here
             // leaves only the lambda, and the case would then run on with a directory that is
             // still the user's own.
             ASSERT_EQ(chown((top / (".Trash-" + uid)).c_str(), getuid() + 1, getgid()), 0);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir top;
        const fs::path mount_point = fs::canonical(top.path()) / "disk";
        // Mounted before prepare runs, so that what it makes lands on the disk and not beneath the
        // mount. It is declared after top and therefore destroyed first.
        SmallDisk disk(mount_point);
        // The skip leaves the whole test, not just this case.
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        c.prepare(mount_point);
        const fs::path file = mount_point / "SUB" / "A B.TXT";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "data";
        const platform::TrashResult result = trash(file, settings_with(top.path() / "share"));
        // The home Trash is usable here, yet it must not even be created for a file on another
        // file system.
        EXPECT_FALSE(fs::exists(top.path() / "share" / "Trash"));
        if (c.expected.empty()) {
            EXPECT_EQ(result.outcome, TrashOutcome::unavailable);
            EXPECT_TRUE(fs::exists(file));
            continue;
        }
        ASSERT_EQ(result.outcome, TrashOutcome::moved) << result.reason;
        const fs::path trash_directory = mount_point / c.expected;
        EXPECT_EQ(result.trash_directory, trash_directory.string());
        EXPECT_EQ(read_file(trash_directory / "files" / "A B.TXT"), "data");
        // The path is relative to the top directory of the disk, unlike the absolute one in the
        // home Trash. The slash stays and the blank becomes %20.
        EXPECT_EQ(path_line(trash_directory / "info" / "A B.TXT.trashinfo"), "SUB/A%20B.TXT");
    }
}

TEST(Trash, UnusableTrashLeavesTheEntryWhereItWas) {
    TempDir top;
    const fs::path file = top.write("X.TXT", "data");
    // No data home is set, so there is no place for a home Trash.
    TrashSettings no_home;
    EXPECT_EQ(trash(file, no_home).outcome, TrashOutcome::unavailable);
    // A plain file holds the name Trash, so no directory can be made there.
    top.write("share/Trash", "a file where the Trash would be");
    EXPECT_EQ(trash(file, settings_with(top.path() / "share")).outcome, TrashOutcome::unavailable);
    // An entry that does not exist has an outcome of its own, apart from a Trash that cannot be
    // used.
    EXPECT_EQ(trash(top.path() / "GONE", settings_with(top.path() / "other")).outcome,
              TrashOutcome::missing);

    const fs::path mount_point = top.path() / "disk";
    SmallDisk disk(mount_point);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path on_disk = mount_point / "Y.TXT";
    std::ofstream(on_disk) << "data";
    // Made read-only only after the file is written. The data home lies on the same disk, so
    // neither the record nor the move can be written there.
    ASSERT_EQ(mount("tmpfs", mount_point.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_EQ(trash(on_disk, settings_with(mount_point / "share")).outcome,
              TrashOutcome::unavailable);
    EXPECT_EQ(read_file(on_disk), "data");
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace tuvo::test
