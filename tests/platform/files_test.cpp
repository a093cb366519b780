// Files and entries: reads and writes at offsets, names of new files, renames that never
// replace, directories in use, outputs replaced safely, metadata of copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/attributes.h"
#include "platform/directory_names.h"
#include "platform/dos_file.h"
#include "platform/file_ops.h"
#include "platform/location.h"
#include "platform/safe_output.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;
using test_support::get_xattr;
using test_support::mode_of;
using test_support::set_xattr;

// Exercises file and directory operations on a temporary tree where C: is c and D: is d. A DOS
// path is first looked up with at(), which gives a Location that may name an entry not there yet;
// that Location then goes to DosFile, ReplacementFile, AppendGuard or an operation such as
// rename_entry, and the outcome is checked on the host through names, contents, modes and extended
// attributes. A Location reflects the moment of its lookup, so the order of lookups and changes
// matters in several tests.
class FilesTest : public ::testing::Test {
  protected:
    FilesTest()
        : drives({{'C', (tmp.path() / "c").string(), ""}, {'D', (tmp.path() / "d").string(), ""}},
                 (tmp.path() / "c").string()) {}

    // Returns its argument so that it can run as the initializer of a member, before the drive
    // table is built.
    static test::TempDir& prepare(test::TempDir& dir) {
        fs::create_directories(dir.path() / "c" / "sub");
        fs::create_directories(dir.path() / "d");
        return dir;
    }
    // A free name is still a successful lookup; only the directory leading to it has to exist.
    // EXPECT is used because ASSERT cannot return from a function that yields a value, so a failed
    // lookup is reported and an empty Location is handed back.
    Location at(const std::string& dos_path, char drive = 'C') {
        auto location = locate(drives, drive, dos_path);
        EXPECT_TRUE(location.ok()) << dos_path;
        return location.ok() ? *location : Location{};
    }
    std::string read(const std::string& relative) { return tmp.read("c/" + relative); }
    std::vector<std::string> host_names(const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp.path() / relative))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before tests compare
        // them with fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir tmp;
    // Members are initialized in the order they are declared. This one must stay between tmp and
    // drives, so that c and d exist by the time the table is given them as roots.
    test::TempDir& prepared = prepare(tmp);
    Drives drives;
};

TEST_F(FilesTest, ReadsAndWritesAtByteOffsets) {
    Location where = at("DATA.BIN");
    ASSERT_FALSE(where.exists());
    // Creating the file also fills in the Location, whose host name is checked next.
    auto file = DosFile::create(where);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(where.host_name, "DATA.BIN");
    ASSERT_EQ(file->write_at(0, std::string_view("hello world")), DosStatus::ok);
    ASSERT_EQ(file->write_at(6, std::string_view("WORLD")), DosStatus::ok);
    // The text so far ends at byte 11, so writing at 20 leaves a gap in bytes 11 to 19 that reads
    // as zeros and makes the size 21.
    ASSERT_EQ(file->write_at(20, std::string_view("!")), DosStatus::ok);
    EXPECT_EQ(*file->size(), 21u);
    char buffer[8];
    auto got = file->read_at(6, buffer);
    ASSERT_TRUE(got.ok());
    // Eight bytes from offset 6 are "WORLD" and three zeros of the gap. The length is given
    // because a plain C string would end at the first zero.
    EXPECT_EQ(std::string(buffer, *got), std::string("WORLD\0\0\0", 8));
    // Reading at the end gives zero bytes and is not an error.
    EXPECT_EQ(*file->read_at(21, buffer), 0u);
    ASSERT_EQ(file->set_size(5), DosStatus::ok);
    // Set after the last write and resize, since either of those would give the file a new
    // modification time.
    ASSERT_EQ(file->set_modification_time({1600000000, 987654321}), DosStatus::ok);
    EXPECT_EQ(*file->modification_time(), (Timestamp{1600000000, 987654321}));
    ASSERT_EQ(file->flush(), DosStatus::ok);
    ASSERT_EQ(file->close(), DosStatus::ok);
    EXPECT_EQ(read("DATA.BIN"), "hello");
    Location again = at("data.bin");
    // The lower-case name finds DATA.BIN, and create refuses a file that exists instead of
    // emptying it.
    EXPECT_EQ(DosFile::create(again).status(), DosStatus::access_denied);
    EXPECT_EQ(DosFile::open_for_reading(at("NONE.BIN")).status(), DosStatus::other);
}

TEST_F(FilesTest, NonRegularFilesAreRefusedWithoutBlocking) {
    // Opening a FIFO normally waits for the other end, which nobody opens here, so a plain open
    // would hang.
    ASSERT_EQ(mkfifo((tmp.path() / "c" / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", tmp.path() / "c" / "zero");
    alarm(20);  // a blocked open would end the test run here instead of hanging it
    for (const char* name : {"FIFO", "SUB", "ZERO"}) {
        EXPECT_EQ(DosFile::open_for_reading(at(name)).status(), DosStatus::other) << name;
        EXPECT_EQ(DosFile::open_for_writing(at(name)).status(), DosStatus::other) << name;
    }
    // Cancels the pending alarm, which would otherwise kill the process during a later test.
    alarm(0);
}

TEST_F(FilesTest, RenameNeverReplacesAndKeepsOrChoosesHostNames) {
    tmp.write("c/first.txt", "1");
    tmp.write("c/second.txt", "2");
    tmp.write("c/Long Name Here.txt", "L");
    Location taken = at("SECOND.TXT");
    // The host's own rename would silently replace second.txt, so the refusal has to come from
    // rename_entry. Both files are read back to show that neither was touched.
    EXPECT_EQ(rename_entry(drives, at("FIRST.TXT"), taken), DosStatus::access_denied);
    EXPECT_EQ(read("first.txt"), "1");
    EXPECT_EQ(read("second.txt"), "2");

    Location third = at("THIRD.TXT");
    ASSERT_EQ(rename_entry(drives, at("FIRST.TXT"), third), DosStatus::ok);
    EXPECT_EQ(third.host_name, "third.txt");  // the source had no capitals
    EXPECT_EQ(read("third.txt"), "1");

    // A move that keeps the DOS name keeps the host name, long and mixed case.
    auto names = DirectoryNames::read((tmp.path() / "c").string());
    std::string alias = names->entry(*names->find_host_name("Long Name Here.txt")).dos_name.plain();
    // The alias is asked for again in another directory, so the DOS name does not change and the
    // long host name can move along with it.
    Location moved = at("\\SUB\\" + alias);
    ASSERT_EQ(rename_entry(drives, at(alias), moved), DosStatus::ok);
    EXPECT_EQ(moved.host_name, "Long Name Here.txt");
    EXPECT_EQ(read("sub/Long Name Here.txt"), "L");

    Location other_drive = at("X.TXT", 'D');
    // c and d lie in the same temporary tree, where the host could do this move. The refusal
    // therefore follows from the two drive letters.
    EXPECT_EQ(rename_entry(drives, at("THIRD.TXT"), other_drive), DosStatus::not_same_device);
    Location missing_target = at("Y.TXT");
    EXPECT_EQ(rename_entry(drives, at("NONE.TXT"), missing_target), DosStatus::other);
}

TEST_F(FilesTest, CurrentDirectoriesFollowARenamedDirectory) {
    fs::create_directories(tmp.path() / "c" / "sub" / "deeper");
    ASSERT_EQ(drives.change_directory('C', "\\SUB\\DEEPER"), DosStatus::ok);
    Location renamed = at("\\NEWNAME");
    // The current directory of C: lies below the directory being renamed, so the table has to
    // rewrite the front of its path: \SUB\DEEPER becomes \NEWNAME\DEEPER. Without that the drive
    // would point to a directory that is gone.
    ASSERT_EQ(rename_entry(drives, at("\\SUB"), renamed), DosStatus::ok);
    EXPECT_EQ(renamed.host_name, "newname");
    EXPECT_EQ(drives.current_directory('C'), "\\NEWNAME\\DEEPER");
    EXPECT_EQ(drives.host_current_directory('C'),
              fs::canonical(tmp.path() / "c/newname/deeper").string());
}

TEST_F(FilesTest, ADirectoryHoldingADrivesRootIsNotRenamedAway) {
    fs::create_directories(tmp.path() / "c" / "sub" / "root");
    // A separate table is needed because the fixture has no drive rooted inside another. Here E:
    // lives in c/sub/root, so renaming SUB would take its root away.
    Drives nested({{'C', (tmp.path() / "c").string(), ""},
                   {'E', (tmp.path() / "c" / "sub" / "root").string(), ""}},
                  "/");
    auto from = locate(nested, 'C', "\\SUB");
    auto to = locate(nested, 'C', "\\MOVED");
    ASSERT_TRUE(from.ok() && to.ok());
    // The target name is free, so the refusal comes from the drive root below the source.
    EXPECT_EQ(rename_entry(nested, *from, *to), DosStatus::access_denied);
    EXPECT_TRUE(nested.exists('E'));
}

TEST_F(FilesTest, DeleteTakesHiddenFilesButNotReadOnlyOnesOrDirectories) {
    tmp.write("c/.hidden", "h");
    fs::path locked = tmp.write("c/locked.txt", "r");
    fs::permissions(locked, fs::perms(0444));
    auto names = DirectoryNames::read((tmp.path() / "c").string());
    // The leading dot does not fit a DOS name, so the name to delete is taken from the directory's
    // table.
    std::string hidden = names->entry(*names->find_host_name(".hidden")).dos_name.plain();
    EXPECT_EQ(delete_file(at(hidden)), DosStatus::ok);
    EXPECT_FALSE(fs::exists(tmp.path() / "c" / ".hidden"));
    // The host checks write permission on the directory, not on the file, when it removes a name.
    // The read-only refusal is thus delete_file's own doing.
    EXPECT_EQ(delete_file(at("LOCKED.TXT")), DosStatus::access_denied);
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_EQ(delete_file(at("SUB")), DosStatus::access_denied);
    EXPECT_EQ(delete_file(at("NONE")), DosStatus::other);
}

TEST_F(FilesTest, MakeAndRemoveDirectories) {
    Location made = at("NEWDIR");
    ASSERT_EQ(make_directory(made), DosStatus::ok);
    EXPECT_EQ(made.host_name, "NEWDIR");  // created without a source: capitals
    Location again = at("newdir");
    EXPECT_EQ(make_directory(again), DosStatus::access_denied);
    // A missing parent already fails in the lookup, before make_directory could be called.
    EXPECT_EQ(locate(drives, 'C', "\\NONE\\X").status(), DosStatus::path_not_found);

    tmp.write("c/full/file", "");
    EXPECT_EQ(remove_directory(drives, at("FULL")), DosStatus::access_denied);
    ASSERT_EQ(drives.change_directory('C', "\\SUB"), DosStatus::ok);
    // The directory is empty, so only its being the current directory of C: stands in the way.
    EXPECT_EQ(remove_directory(drives, at("\\SUB")), DosStatus::current_directory);
    ASSERT_EQ(drives.change_directory('C', "\\"), DosStatus::ok);
    Drives nested(
        {{'C', (tmp.path() / "c").string(), ""}, {'E', (tmp.path() / "c" / "sub").string(), ""}},
        "/");
    // The fixture's C: is back at its root by now. This refusal comes from E:, whose root is the
    // directory itself, and the same directory is removed next through the table without E:.
    EXPECT_EQ(remove_directory(nested, at("\\SUB")), DosStatus::current_directory);
    EXPECT_EQ(remove_directory(drives, at("\\SUB")), DosStatus::ok);
    EXPECT_EQ(remove_directory(drives, at("\\NONE")), DosStatus::path_not_found);
    tmp.write("c/plain", "");
    // A plain file gets the same status as a missing directory, unlike in delete_file, where a
    // missing file gives other.
    EXPECT_EQ(remove_directory(drives, at("PLAIN")), DosStatus::path_not_found);
}

TEST_F(FilesTest, TheProcessWorkingDirectoryIsNotRemoved) {
    fs::create_directories(tmp.path() / "c" / "here");
    fs::path previous = fs::current_path();
    fs::current_path(tmp.path() / "c" / "here");
    // The table was built with c as its working directory, so \HERE is no drive's current
    // directory. The refusal must come from looking at the process itself.
    DosStatus status = remove_directory(drives, at("\\HERE"));
    // Moves back before the fixture is destroyed, so that the temporary tree is not cleaned up
    // from inside and later tests start where they expect.
    fs::current_path(previous);
    EXPECT_EQ(status, DosStatus::current_directory);
}

TEST_F(FilesTest, AnAbandonedReplacementLeavesTheOldOutputUntouched) {
    // The length covers 12 characters, the NUL and 10 more. Without it the string would end at the
    // NUL and the comparison would miss a cut-off tail.
    std::string old_contents("old contents\0with a NUL", 23);
    fs::path output = tmp.write("c/out.txt", old_contents);
    fs::permissions(output, fs::perms(0640));
    {
        auto replacement = ReplacementFile::begin(at("OUT.TXT"));
        ASSERT_TRUE(replacement.ok());
        ASSERT_EQ(replacement->file().write_at(0, std::string_view("partial")), DosStatus::ok);
        // Written without a name: nothing new in the directory while it is written.
        EXPECT_EQ(host_names("c"), (std::vector<std::string>{"out.txt", "sub"}));
    }  // destroyed without commit
    EXPECT_EQ(read("out.txt"), old_contents);
    EXPECT_EQ(mode_of(output), 0640u);
    EXPECT_EQ(host_names("c"), (std::vector<std::string>{"out.txt", "sub"}));
}

TEST_F(FilesTest, ACommittedReplacementTakesTheOutputsPlaceKeepingItsMode) {
    // Longer than the new contents, so a tail left over from the old output would show up in the
    // comparison.
    fs::path output = tmp.write("c/out.txt", "a much longer old output");
    fs::permissions(output, fs::perms(0600));
    bool xattrs = test_support::user_xattrs_supported(tmp.path());
    if (xattrs) set_xattr(output, "user.DOSATTRIB", "0x04");
    auto replacement = ReplacementFile::begin(at("OUT.TXT"));
    ASSERT_TRUE(replacement.ok());
    ASSERT_EQ(replacement->file().write_at(0, std::string_view("new")), DosStatus::ok);
    ASSERT_EQ(replacement->commit(), DosStatus::ok);
    EXPECT_EQ(read("out.txt"), "new");
    EXPECT_EQ(mode_of(output), 0600u);  // a private output stays private
    if (xattrs) {
        // The mode carries over from the old output, but its DOS attributes do not.
        EXPECT_FALSE(get_xattr(output, "user.DOSATTRIB").has_value());
    }
    EXPECT_EQ(host_names("c"), (std::vector<std::string>{"out.txt", "sub"}));

    // A name still free: the new file is linked in under the chosen host name.
    tmp.write("c/source.txt", "s");
    // The source's host name has no capitals, so COPY.TXT is created as copy.txt; without a source
    // it would be in capitals.
    SourceName source{"source.txt", *DosName::parse("SOURCE.TXT")};
    auto fresh = ReplacementFile::begin(at("COPY.TXT"), &source);
    ASSERT_TRUE(fresh.ok());
    ASSERT_EQ(fresh->file().write_at(0, std::string_view("c")), DosStatus::ok);
    EXPECT_FALSE(fs::exists(tmp.path() / "c" / "copy.txt"));  // no name until complete
    ASSERT_EQ(fresh->commit(), DosStatus::ok);
    EXPECT_EQ(fresh->output().host_name, "copy.txt");
    EXPECT_EQ(read("copy.txt"), "c");

    // A name that appeared since the lookup is never written over.
    auto raced = ReplacementFile::begin(at("RACE.TXT"));
    ASSERT_TRUE(raced.ok());
    // Appears between begin and commit under exactly the host name the replacement would take, so
    // the Location still says the name is free and only commit can notice.
    tmp.write("c/RACE.TXT", "theirs");
    ASSERT_EQ(raced->file().write_at(0, std::string_view("ours")), DosStatus::ok);
    EXPECT_EQ(raced->commit(), DosStatus::access_denied);
    EXPECT_EQ(read("RACE.TXT"), "theirs");
    EXPECT_EQ(ReplacementFile::begin(at("SUB")).status(), DosStatus::access_denied);
}

TEST_F(FilesTest, NewOutputsAreNeverOpenerThanTheirInput) {
    // The expected modes depend on the umask, so it is fixed here and put back after the loop.
    const mode_t mask = umask(022);
    struct Case {
        mode_t input;
        NewOutput kind;
        mode_t output;
    };
    // A copy of a 0444 input becomes 0644 because copies are made writable for their owner, while
    // a moved 0400 file stays read-only. Read access for group and others appears only where the
    // input had it.
    for (const Case& c : {Case{0600, NewOutput::copy, 0600}, Case{0444, NewOutput::copy, 0644},
                          Case{0640, NewOutput::copy, 0640}, Case{0755, NewOutput::copy, 0755},
                          Case{0400, NewOutput::moved, 0400}}) {
        FileFacts input;
        input.mode = static_cast<std::uint32_t>(c.input);
        // Not committed, so NEW.TXT is still free in the next round.
        auto fresh = ReplacementFile::begin(at("NEW.TXT"), nullptr, &input, c.kind);
        ASSERT_TRUE(fresh.ok());
        EXPECT_EQ(fresh->file().facts()->mode, c.output) << std::oct << c.input;
    }
    umask(mask);
}

TEST_F(FilesTest, AnOutputNamedThroughALinkIsWrittenAtItsTarget) {
    fs::path target = tmp.write("c/sub/real.txt", "old");
    fs::create_symlink("sub/real.txt", tmp.path() / "c" / "link.txt");
    auto replacement = ReplacementFile::begin(at("LINK.TXT"));
    ASSERT_TRUE(replacement.ok());
    ASSERT_EQ(replacement->file().write_at(0, std::string_view("new")), DosStatus::ok);
    ASSERT_EQ(replacement->commit(), DosStatus::ok);
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "c" / "link.txt"));
    EXPECT_EQ(tmp.read("c/sub/real.txt"), "new");
    // The replacement took the target's place inside sub and left no working file behind.
    EXPECT_EQ(host_names("c/sub"), (std::vector<std::string>{"real.txt"}));
    // A link that leads nowhere is not written through.
    fs::create_symlink("nowhere.txt", tmp.path() / "c" / "dangling.txt");
    EXPECT_EQ(ReplacementFile::begin(at("DANGLING.TXT")).status(), DosStatus::access_denied);
}

TEST_F(FilesTest, AnAppendGuardCutsAFailedAppendBack) {
    tmp.write("c/all.txt", "first part");
    {
        auto output = DosFile::open_for_writing(at("ALL.TXT"));
        ASSERT_TRUE(output.ok());
        // Declared after the output, so it is destroyed first and can still cut the file back to
        // 10 bytes while the file is open.
        auto guard = AppendGuard::protect(*output);
        ASSERT_TRUE(guard.ok());
        EXPECT_EQ(guard->original_size(), 10u);
        ASSERT_EQ(output->write_at(10, std::string_view(" half of the second")), DosStatus::ok);
    }
    EXPECT_EQ(read("all.txt"), "first part");
    {
        auto output = DosFile::open_for_writing(at("ALL.TXT"));
        auto guard = AppendGuard::protect(*output);
        ASSERT_EQ(output->write_at(10, std::string_view(", second part")), DosStatus::ok);
        // Tells the guard that the append is complete, so its destruction leaves the new length
        // alone.
        guard->keep();
    }
    EXPECT_EQ(read("all.txt"), "first part, second part");
}

TEST_F(FilesTest, CopiesGetExecuteBitsAttributesAndTheExactTime) {
    fs::path input = tmp.write("c/tool.sh", "#!/bin/sh\n");
    fs::permissions(input, fs::perms(0555));  // read-only and executable
    bool xattrs = test_support::user_xattrs_supported(tmp.path());
    if (xattrs) {
        set_xattr(input, "user.comment", "kept");
        set_xattr(input, "user.DOSATTRIB", "0x05");  // R and S: not carried over
        set_xattr(input, "user.tuvo.archive", "1 2");
    }
    // Leaves the access time alone and sets the modification time down to the nanosecond, which
    // the copy must reproduce.
    timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 111222333}};
    ASSERT_EQ(utimensat(AT_FDCWD, input.c_str(), times, 0), 0);

    auto in = DosFile::open_for_reading(at("TOOL.SH"));
    ASSERT_TRUE(in.ok());
    Location target = at("\\SUB\\TOOL.SH");
    const auto facts = in->facts();
    ASSERT_TRUE(facts.ok());
    auto out = ReplacementFile::begin(target, nullptr, &*facts);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out->file().write_at(0, std::string_view("#!/bin/sh\n")), DosStatus::ok);
    // Runs after the data is written, because a later write would replace the copied time, and
    // before commit, so the file has its metadata when its name appears.
    ASSERT_EQ(copy_metadata(*in, out->file()), DosStatus::ok);
    ASSERT_EQ(out->commit(), DosStatus::ok);
    // The first lookup was made while the name was free, so the Location is refreshed before
    // attributes are read through it.
    target = out->output();

    fs::path copy = tmp.path() / "c" / "sub" / "TOOL.SH";
    EXPECT_EQ(mode_of(copy) & 0111, 0111u);
    EXPECT_NE(mode_of(copy) & 0200, 0u);  // not read-only
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 111222333);
    auto bits = read_attributes(target);
    ASSERT_TRUE(bits.ok());
    // The archive bit is reported although neither attribute is stored on the copy, as the checks
    // below show. Without extended attributes the answer is 0.
    EXPECT_EQ(*bits, xattrs ? attribute::kArchive : 0);
    if (xattrs) {
        EXPECT_EQ(get_xattr(copy, "user.comment"), "kept");
        EXPECT_FALSE(get_xattr(copy, "user.DOSATTRIB").has_value());
        EXPECT_FALSE(get_xattr(copy, "user.tuvo.archive").has_value());
    }
}

}  // namespace
}  // namespace tuvo::platform
