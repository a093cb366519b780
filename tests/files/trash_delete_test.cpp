// Deleting into the Trash through the real program: the file and its record
// where the Trash layout puts them, the same name deleted twice kept apart, a
// drive's own file system trash, the deletes that stay for good, the question
// when a Trash cannot be used, and the file brought back as restorers do.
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

// A drive C: and the user's home and data directories, all in one temporary directory.
class TrashFixture {
  public:
    // Links in the temporary path are resolved first, because the tests compare recorded paths
    // with c() character by character. The data directory is not created here, so a home Trash
    // that exists after a run was made by that run.
    TrashFixture() : root_(fs::canonical(top_.path())) {
        fs::create_directories(c());
        fs::create_directories(home());
    }
    fs::path c() const { return root_ / "c"; }
    fs::path home() const { return root_ / "home"; }
    fs::path data_home() const { return root_ / "data"; }
    fs::path home_trash() const { return data_home() / "Trash"; }
    const fs::path& root() const { return root_; }
    fs::path write(const std::string& relative, const std::string& content) const {
        const fs::path path = c() / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that is closed at the end of this statement, so the content is
        // on disk before a program run can look for it.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Runs a command line once, or with keys at the prompt when `tail` is empty.
    RunResult run(const std::vector<std::string>& options, const std::string& tail,
                  const std::string& keys = "", std::vector<std::string> env = {},
                  const std::string& program = "") const {
        RunOptions run_options;
        run_options.program = program;
        run_options.args = {"--drive", "C=" + c().string()};
        run_options.args.insert(run_options.args.end(), options.begin(), options.end());
        // An empty tail is left out instead of being passed as an empty argument, so that the
        // program starts at its prompt and takes its commands from the keys.
        if (!tail.empty()) run_options.args.push_back(tail);
        run_options.keys = keys;
        run_options.cwd = c();
        run_options.env = {"XDG_DATA_HOME=" + data_home().string(), "HOME=" + home().string()};
        // The caller's entries follow the defaults. The test of an unusable Trash names HOME and
        // XDG_DATA_HOME again and needs its own values to win.
        run_options.env.insert(run_options.env.end(), env.begin(), env.end());
        return run_tuvo(run_options);
    }

  private:
    // Must stay above root_, which is initialised from its path.
    TempDir top_;
    fs::path root_;
};

// The Path and DeletionDate lines of an info file, and whether it is laid out as the Trash
// wants it.
struct TrashRecord {
    bool well_formed = false;
    std::string path;
    std::string deletion_date;
};

// The expression has to match the whole text, so an extra line, another order or a missing final
// line feed leaves well_formed false and both strings empty.
TrashRecord record_of(const fs::path& info) {
    const std::string text = read_file(info);
    std::smatch found;
    TrashRecord record;
    if (std::regex_match(text, found,
                         std::regex("\\[Trash Info\\]\nPath=([^\n]*)\nDeletionDate=([^\n]*)\n"))) {
        record = {true, found[1].str(), found[2].str()};
    }
    return record;
}

// A recorded Path with its %XX escapes undone.
std::string unescaped(const std::string& path) {
    std::string plain;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Two characters must follow the percent sign, otherwise it is copied as it stands. In
        // "caf%C3%A9.txt" the first escape yields the byte C3 and the second A9, together one
        // UTF-8 letter. Characters that are not hexadecimal make std::stoi throw.
        if (path[i] == '%' && i + 2 < path.size()) {
            plain += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            plain += path[i];
        }
    }
    return plain;
}

// Whether the recorded local time lies between two moments.
bool deleted_between(const std::string& date, std::time_t from, std::time_t to) {
    std::tm local{};
    // With -1, mktime works out for itself whether summer time applies; 0 would put a summer date
    // an hour off.
    local.tm_isdst = -1;
    // The expression fixes the width of each field, which strptime alone does not insist on.
    if (!std::regex_match(date, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")) ||
        strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S", &local) == nullptr) {
        return false;
    }
    const std::time_t at = std::mktime(&local);
    // Both ends count, because the record holds whole seconds and a quick delete can fall in the
    // same second as either limit.
    return at >= from && at <= to;
}

// Looks in /usr/bin alone, not along PATH, so a program installed elsewhere counts as missing.
bool program_installed(const std::string& name) {
    return access(("/usr/bin/" + name).c_str(), X_OK) == 0;
}

TEST(TrashDelete, FileAndItsRecordGoToTheHomeTrashAndSameNamesStayApart) {
    expect_test_kind({"program"});
    TrashFixture fixture;
    const fs::path first = fixture.write("caf\xC3\xA9.txt", "first");
    // The report shows the name in capitals, padded to 8 places. The accented letter is two bytes
    // but one place, so four blanks follow the four letters.
    const std::string report = "C:\\CAF\xC3\x89    .TXT moved to Trash";
    // The two times enclose both deletes, so one window serves for both records.
    const std::time_t before = std::time(nullptr);
    const RunResult once = fixture.run({"--trash"}, "CAF*.TXT/DE", "Y");
    EXPECT_NE(once.dump.find(report), std::string::npos) << once.dump;
    // The same name is made again, so that the second delete meets a name already taken in the
    // Trash.
    fixture.write("caf\xC3\xA9.txt", "second");
    const RunResult prompt = fixture.run({"--trash"}, "", "CAF\xC3\x89.TXT/DE{Enter}");
    EXPECT_NE(prompt.dump.find(report), std::string::npos) << prompt.dump;
    EXPECT_EQ(prompt.dump.find("deleted"), std::string::npos) << prompt.dump;
    const std::time_t after = std::time(nullptr);

    EXPECT_FALSE(fs::exists(first));
    const fs::path files = fixture.home_trash() / "files";
    const fs::path info = fixture.home_trash() / "info";
    // The number goes before the extension, and the numbered name is listed first because "2"
    // sorts before "t".
    EXPECT_EQ(names_in(files), (std::vector<std::string>{"caf\xC3\xA9.2.txt", "caf\xC3\xA9.txt"}));
    EXPECT_EQ(read_file(files / "caf\xC3\xA9.txt"), "first");
    EXPECT_EQ(read_file(files / "caf\xC3\xA9.2.txt"), "second");
    for (const std::string name : {"caf\xC3\xA9.txt", "caf\xC3\xA9.2.txt"}) {
        const TrashRecord record = record_of(info / (name + ".trashinfo"));
        ASSERT_TRUE(record.well_formed) << name << "\n" << read_file(info / (name + ".trashinfo"));
        // Both records name the same original path, although the stored names differ. The two
        // bytes of the accented letter are escaped one by one, while the slashes stay plain.
        EXPECT_EQ(record.path, fixture.c().string() + "/caf%C3%A9.txt");
        EXPECT_TRUE(deleted_between(record.deletion_date, before, after)) << record.deletion_date;
    }
}

TEST(TrashDelete, ConfirmedWildcardMovesEachFileAndReportsIt) {
    expect_test_kind({"program"});
    TrashFixture fixture;
    fixture.write("A.LOG", "a");
    fixture.write("B.LOG", "b");
    fixture.write("KEEP.TXT", "k");
    // A single Y answers for the whole wildcard: both LOG files must go on that one key.
    const RunResult result = fixture.run({"--trash"}, "", "*.LOG/DE{Enter}Y");
    EXPECT_NE(result.dump.find("C:\\A       .LOG moved to Trash"), std::string::npos)
        << result.dump;
    EXPECT_NE(result.dump.find("C:\\B       .LOG moved to Trash"), std::string::npos);
    EXPECT_EQ(names_in(fixture.home_trash() / "files"),
              (std::vector<std::string>{"A.LOG", "B.LOG"}));
    EXPECT_EQ(names_in(fixture.c()), (std::vector<std::string>{"KEEP.TXT"}));
}

TEST(TrashDelete, RestoringByTheRecordedPathPutsTheFileBack) {
    expect_test_kind({"program"});
    TrashFixture fixture;
    fixture.write("SUB/NOTE.TXT", "keep me");
    fixture.run({"--trash"}, "SUB\\NOTE.TXT/DE");
    const fs::path info = fixture.home_trash() / "info" / "NOTE.TXT.trashinfo";
    const fs::path original = unescaped(record_of(info).path);
    EXPECT_EQ(original, fixture.c() / "SUB" / "NOTE.TXT");
    // Restoring by hand takes two steps: the stored file is renamed to the recorded path, then its
    // record is removed. With the record gone, the Trash is empty again for the second half.
    fs::rename(fixture.home_trash() / "files" / "NOTE.TXT", original);
    fs::remove(info);
    EXPECT_EQ(read_file(original), "keep me");

    // The checks above have already run by now; a skip here leaves out just the part that needs
    // the outside tools.
    if (!program_installed("trash-restore")) GTEST_SKIP() << "trash-cli is not installed";
    fixture.run({"--trash"}, "SUB\\NOTE.TXT/DE");
    ASSERT_FALSE(fs::exists(original));
    // A variable set in front of a command holds for that command alone, so in the pipeline below
    // it stands before trash-restore and not before echo.
    const std::string environment = "XDG_DATA_HOME='" + fixture.data_home().string() + "' ";
    const std::string listing_file = (fixture.root() / "listing").string();
    ASSERT_EQ(std::system((environment + "trash-list > '" + listing_file + "'").c_str()), 0);
    EXPECT_NE(read_file(listing_file).find(original.string()), std::string::npos)
        << read_file(listing_file);
    // trash-restore offers what was deleted from below the current directory, hence the cd, and
    // asks for a number. Just one file is in the Trash, so 0 picks it.
    ASSERT_EQ(std::system(("cd '" + (fixture.c() / "SUB").string() + "' && echo 0 | " +
                           environment + "trash-restore > /dev/null")
                              .c_str()),
              0);
    EXPECT_EQ(read_file(original), "keep me");
    EXPECT_TRUE(names_in(fixture.home_trash() / "files").empty());
}

// A shell command in overlay mode chains out to tuvo.ov1 and back into a new tuvo, which
// deletes as the session chose at its start.
TEST(TrashDelete, ChoiceHoldsAcrossTheOverlay) {
    expect_test_kind({"program"});
    TrashFixture fixture;
    const fs::path bin = fixture.root() / "bin";
    fs::create_directories(bin);
    // Both programs are copied side by side under the names the chain uses, and the session is
    // started from this copy.
    fs::copy_file(TUVO_BINARY, bin / "tuvo");
    fs::copy_file(TUVO_OV1_BINARY, bin / "tuvo.ov1");
    fixture.write("A.TXT", "a");
    const RunResult result =
        fixture.run({"--trash"}, "", "=TVSMAL{Enter}echo out{Enter}A.TXT/DE{Enter}", {},
                    (bin / "tuvo").string());
    // The --trash option was given to the first process alone, so this report shows that the
    // choice survived the way out and back.
    EXPECT_NE(result.dump.find("C:\\A       .TXT moved to Trash"), std::string::npos)
        << result.dump;
    EXPECT_EQ(read_file(fixture.home_trash() / "files" / "A.TXT"), "a");
}

TEST(TrashDelete, DriveOnItsOwnFileSystemUsesItsTopDirectoryTrash) {
    expect_test_kind({"program"});
    const std::string uid = std::to_string(getuid());
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> prepare;
        std::string trash;  // where the file goes, below the mount point
    };
    // For user 1000 the two places are ".Trash/1000" and ".Trash-1000". The shared .Trash is used
    // when it is a real directory with the sticky bit; in the other cases the file goes to the
    // user's own directory.
    const std::vector<Case> cases = {
        {"no trash yet", [](const fs::path&) {}, ".Trash-" + uid},
        {"a sticky .Trash",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             fs::permissions(top / ".Trash", fs::perms::all | fs::perms::sticky_bit);
         },
         ".Trash/" + uid},
        {"a .Trash without the sticky bit",
         [](const fs::path& top) { fs::create_directory(top / ".Trash"); }, ".Trash-" + uid},
        {"a .Trash that is a link",
         [](const fs::path& top) {
             // The target has the same permissions as the accepted .Trash above, so being a link
             // is the one reason left to refuse it.
             fs::create_directory(top / "SHARED");
             fs::permissions(top / "SHARED", fs::perms::all | fs::perms::sticky_bit);
             fs::create_directory_symlink("SHARED", top / ".Trash");
         },
         ".Trash-" + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrashFixture fixture;
        const fs::path disk_root = fixture.c() / "DISK";
        // Declared after the fixture, so the disk is destroyed first, before the temporary
        // directory it is mounted in.
        SmallDisk disk(disk_root);
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        // Has to come after the mount, which would hide anything put in the directory earlier.
        c.prepare(disk_root);
        fixture.write("DISK/IN/X.TXT", "on the disk");
        const RunResult result = fixture.run({"--trash"}, "DISK\\IN\\X.TXT/DE");
        EXPECT_NE(result.dump.find("moved to Trash"), std::string::npos) << result.dump;
        const fs::path trash = disk_root / c.trash;
        EXPECT_EQ(read_file(trash / "files" / "X.TXT"), "on the disk");
        const TrashRecord record = record_of(trash / "info" / "X.TXT.trashinfo");
        EXPECT_TRUE(record.well_formed);
        EXPECT_EQ(record.path, "IN/X.TXT") << "relative to the top directory";
        // The comparison is exact: the owner has full access, and group and others have none.
        EXPECT_EQ(fs::status(trash).permissions(), fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(fixture.home_trash())) << "the home trash is another disk's";
    }
}

TEST(TrashDelete, DeletesForGoodOutsideTerminalSessionsAndOnDestroy) {
    expect_test_kind({"program"});
    struct Case {
        std::string name;
        std::vector<std::string> options;
        std::string tail;
        std::string keys;
        std::string report;
    };
    // The first two cases pass no option and show that runs without a terminal delete for good by
    // default. In the third, the later option wins over the earlier one.
    const std::vector<Case> cases = {
        {"one-shot", {}, "A.TXT/DE", "", "deleted"},
        {"headless at the prompt", {}, "", "A.TXT/DE{Enter}", "deleted"},
        {"--no-trash after --trash", {"--trash", "--no-trash"}, "A.TXT/DE", "", "deleted"},
        {"destroy", {"--trash"}, "A.TXT/DF", "", "destroyed"},
        {"destroy from the file list", {"--trash"}, "A.TXT/LD", "{Ctrl+F10}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrashFixture fixture;
        const fs::path file = fixture.write("A.TXT", "gone");
        const RunResult result = fixture.run(c.options, c.tail, c.keys);
        EXPECT_FALSE(fs::exists(file));
        // Not even an empty Trash directory may be left behind by a delete that does not use it.
        EXPECT_FALSE(fs::exists(fixture.home_trash()));
        // The case run from the file list has no report to look for, so the disk checks alone
        // decide it.
        if (!c.report.empty()) {
            EXPECT_NE(result.dump.find("C:\\A       .TXT " + c.report), std::string::npos)
                << result.dump;
        }
    }
}

// A read-only view of a directory on the drive's own file system: a Trash there shares the
// drive's device, but nothing can be made in it.
class ReadOnlyView {
  public:
    // Two mount calls are needed because Linux ignores the read-only flag while a bind mount is
    // being made; it takes effect in the remount. If the remount fails, the writable view is taken
    // down again, so mounted() is true for a read-only view alone.
    ReadOnlyView(const fs::path& directory, const fs::path& view) : view_(view) {
        fs::create_directories(directory);
        fs::create_directories(view);
        mounted_ = mount(directory.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ &&
            mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            umount2(view.c_str(), MNT_DETACH);
            mounted_ = false;
        }
    }
    // Detaching works even while something still uses the view. A test must declare the view after
    // its fixture, so that it is unmounted before the temporary directory is removed.
    ~ReadOnlyView() {
        if (mounted_) umount2(view_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same path a second time.
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;
    bool mounted() const { return mounted_; }

  private:
    fs::path view_;
    bool mounted_ = false;
};

TEST(TrashDelete, UnusableTrashAsksOnceADriveBeforeDeletingForGood) {
    expect_test_kind({"program"});
    const std::string question = "Trash not available on C: - delete for good? Y/N";
    struct Case {
        std::string name;
        std::vector<std::string> env;
    };
    // "<view>" is a placeholder, as the real path is not known until each round has built its
    // fixture.
    const std::vector<Case> cases = {
        {"no home", {"HOME=", "XDG_DATA_HOME="}},
        {"a read-only data home", {"XDG_DATA_HOME=<view>"}},
    };
    for (const Case& c : cases) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(c.name + (yes ? ", answered Y" : ", answered N"));
            TrashFixture fixture;
            // Made for both cases, so the one without a home is skipped too where no bind mount is
            // possible.
            ReadOnlyView view(fixture.root() / "data-rw", fixture.root() / "data-ro");
            if (!view.mounted()) GTEST_SKIP() << "no read-only bind mount can be made here";
            std::vector<std::string> env = c.env;
            for (std::string& entry : env) {
                entry = std::regex_replace(entry, std::regex("<view>"),
                                           (fixture.root() / "data-ro").string());
            }
            const fs::path a = fixture.write("A.TXT", "a");
            const fs::path b = fixture.write("SUB/B.TXT", "b");
            const RunResult result =
                fixture.run({"--trash"}, "",
                            std::string("A.TXT,SUB\\B.TXT/DE{Enter}") + (yes ? "Y" : "N"), env);
            // Two files are deleted on one drive with one answer key in the script, so the
            // question must come once and its answer must hold for both.
            EXPECT_EQ(count_of(result.dump, question), 1u) << result.dump;
            // After Y neither file may exist; after N both must.
            EXPECT_NE(fs::exists(a), yes);
            EXPECT_NE(fs::exists(b), yes);
            EXPECT_EQ(result.dump.find("moved to Trash"), std::string::npos);
            EXPECT_EQ(result.dump.find("C:\\A       .TXT deleted") != std::string::npos, yes)
                << result.dump;
        }
    }
}

TEST(TrashDelete, RefusedTopDirectoryTrashAsksInTheFileList) {
    expect_test_kind({"program"});
    TrashFixture fixture;
    const fs::path disk_root = fixture.c() / "DISK";
    SmallDisk disk(disk_root);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    fs::create_directory(disk_root / "ELSEWHERE");
    // The user's own Trash name is taken by a link, which the program must refuse even though its
    // target is a plain directory on the same disk.
    fs::create_directory_symlink("ELSEWHERE", disk_root / (".Trash-" + std::to_string(getuid())));
    const fs::path file = fixture.write("DISK/X.TXT", "x");
    const RunResult asked = fixture.run({"--trash"}, "DISK\\X.TXT/LD", "{Ctrl+F9}");
    EXPECT_NE(asked.dump.find("Trash not available on C: - delete for good? Y/N"),
              std::string::npos)
        << asked.dump;
    // The reference list is taken while the file is still there; the last run below deletes it.
    const std::string list = fixture.run({"--trash"}, "DISK\\X.TXT/LD", "").dump;
    const RunResult kept = fixture.run({"--trash"}, "DISK\\X.TXT/LD", "{Ctrl+F9}n");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(kept.dump, list) << "the list is back as it was";
    EXPECT_TRUE(fs::is_empty(disk_root / "ELSEWHERE")) << "nothing went through the link";
    // The same key with y instead of n must remove the file, so the question leads to a real
    // delete as well as a refusal.
    fixture.run({"--trash"}, "DISK\\X.TXT/LD", "{Ctrl+F9}y");
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace tuvo::test
