// DOS attributes on Linux files: R from permissions, H from dot names, S and A in
// user.DOSATTRIB (both of its forms), A coming back after a change, special files.
#include "platform/attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/directory_names.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/location.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;
using test_support::get_xattr;
using test_support::mode_of;
using test_support::set_xattr;

// The tests create files in a temporary directory mounted as drive C, read or write their DOS
// attribute byte through a DOS path, and compare it with the mode bits and extended attributes on
// the host. The fixture's at() turns a DOS path into a Location and attributes() locates the file
// afresh for each read, so a read reports what a write left on disk. Checks that need stored bits
// stand after TUVO_SKIP_WITHOUT_XATTRS, and those above it still run on a file system without
// extended attributes.
constexpr std::uint8_t R = attribute::kReadOnly, H = attribute::kHidden, S = attribute::kSystem,
                       D = attribute::kDirectory, A = attribute::kArchive;

class AttributesTest : public ::testing::Test {
  protected:
    AttributesTest() : drives({{'C', tmp.path().string(), ""}}, tmp.path().string()) {
        // Modes are compared with exact numbers below, and a restored write permission depends on
        // the umask, so it is pinned to 022 here.
        previous_umask = umask(022);
    }
    // The umask belongs to the whole process, so leaving 022 in place would leak into later tests
    // of the same binary.
    ~AttributesTest() override { umask(previous_umask); }

    // ASSERT cannot be used in a function that returns a value, so a failed lookup is recorded and
    // the test goes on with an empty Location.
    Location at(const std::string& dos_path) {
        auto location = locate(drives, 'C', dos_path);
        EXPECT_TRUE(location.ok()) << dos_path;
        return location.ok() ? *location : Location{};
    }
    // On a failed read 0xFF differs from the exact values expected below, but a masked check such
    // as "& R" could still match it; the EXPECT is what reports the failure.
    std::uint8_t attributes(const std::string& dos_path) {
        auto bits = read_attributes(at(dos_path));
        EXPECT_TRUE(bits.ok()) << dos_path;
        return bits.ok() ? *bits : 0xFF;
    }

    // Must stay declared above drives: members are built in declaration order, and the initializer
    // of drives already calls tmp.path().
    test::TempDir tmp;
    Drives drives;
    mode_t previous_umask;
};

TEST_F(AttributesTest, ReadOnlyIsTheOwnersWritePermission) {
    fs::path file = tmp.write("file.txt", "x");
    fs::permissions(file, fs::perms(0664));
    EXPECT_EQ(attributes("FILE.TXT") & R, 0);
    // 0464 leaves write permission to the group alone, and the file still counts as read-only.
    fs::permissions(file, fs::perms(0464));
    EXPECT_EQ(attributes("FILE.TXT") & R, R);
    fs::permissions(file, fs::perms(0666));
    // Setting R takes write permission from all three classes, so 0666 becomes 0444.
    ASSERT_EQ(write_attributes(at("FILE.TXT"), R | A), DosStatus::ok);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(attributes("FILE.TXT") & R, R);
    // The earlier 0666 is not remembered: 0222 less the umask 022 is 0200, and 0444 with 0200 is
    // 0644.
    ASSERT_EQ(write_attributes(at("FILE.TXT"), A), DosStatus::ok);
    EXPECT_EQ(mode_of(file), 0644u);  // owner write back, group and other as umask 022 allows
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    // Stored bits of a read-only file change and it stays read-only.
    fs::permissions(file, fs::perms(0444));
    // Linux demands write permission on a file before a user.* attribute can be set, so storing S
    // here has to cope with mode 0444 and still end with that mode.
    ASSERT_EQ(write_attributes(at("FILE.TXT"), R | S), DosStatus::ok);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(attributes("FILE.TXT"), R | S);
}

TEST_F(AttributesTest, HiddenIsALeadingDotOrAStoredBit) {
    tmp.write(".profile", "p");
    fs::path plain = tmp.write("plain.txt", "x");
    EXPECT_EQ(attributes("PLAIN.TXT") & H, 0);
    auto names = DirectoryNames::read(tmp.path().string());
    ASSERT_TRUE(names.ok());
    // A dot name has no direct 8.3 form, so its alias is taken from the directory view and located
    // like a typed name; the next check makes sure the alias leads back to the same file.
    Location profile = at(names->entry(*names->find_host_name(".profile")).dos_name.plain());
    ASSERT_EQ(profile.host_name, ".profile");
    EXPECT_EQ(*read_attributes(profile) & H, H);
    EXPECT_EQ(write_attributes(profile, A), DosStatus::other);  // a dot name stays hidden
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    ASSERT_EQ(write_attributes(at("PLAIN.TXT"), H | A), DosStatus::ok);
    EXPECT_EQ(attributes("PLAIN.TXT"), H | A);
    // 0x20 for archive plus 0x02 for hidden, written as text.
    EXPECT_EQ(get_xattr(plain, "user.DOSATTRIB"), "0x22");
    ASSERT_EQ(write_attributes(at("PLAIN.TXT"), A), DosStatus::ok);
    EXPECT_EQ(attributes("PLAIN.TXT"), A);
}

TEST_F(AttributesTest, SystemAndArchiveFromTheTextForm) {
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    struct Case {
        std::string stored;
        std::uint8_t seen;
    };
    // 0x24 is 0x20 plus 0x04. The explicit length 5 keeps the final NUL, which a plain literal
    // would lose. "0x0" is a valid value with archive cleared, while "junk" counts as nothing
    // stored and gives the default A.
    const Case cases[] = {
        {"0x24", S | A}, {std::string("0x04\0", 5), S}, {"0X20", A}, {"0x0", 0}, {"junk", A},
    };
    fs::path file = tmp.write("sys.dat", "s");
    for (const auto& c : cases) {
        set_xattr(file, "user.DOSATTRIB", c.stored);
        EXPECT_EQ(attributes("SYS.DAT"), c.seen) << c.stored;
    }
    set_xattr(file, "user.DOSATTRIB", std::string("0x20\0", 5));
    ASSERT_EQ(write_attributes(at("SYS.DAT"), S | A), DosStatus::ok);
    EXPECT_EQ(get_xattr(file, "user.DOSATTRIB"), std::string("0x24\0", 5));  // form kept
}

TEST_F(AttributesTest, SambasBinaryFormKeepsEverythingButTheAttributeWord) {
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    fs::path file = tmp.write("samba.doc", "b");
    // Bytes 12 and 13 form a little-endian word, here 0x0120. The bytes from 16 on get a pattern
    // without zeros, so a write that cleared or rebuilt them would show in the comparison.
    std::string blob(40, '\0');
    blob[2] = 5;      // version 5
    blob[4] = 5;      // the union's switch
    blob[8] = 0x1F;   // valid flags
    blob[12] = 0x20;  // archive
    blob[13] = 0x01;  // a bit TUVO does not manage (0x100, temporary)
    for (std::size_t i = 16; i < blob.size(); ++i)
        blob[i] = static_cast<char>(i * 7);  // timestamps and whatever follows
    set_xattr(file, "user.DOSATTRIB", blob);
    EXPECT_EQ(attributes("SAMBA.DOC"), A);
    ASSERT_EQ(write_attributes(at("SAMBA.DOC"), S | H), DosStatus::ok);
    EXPECT_EQ(attributes("SAMBA.DOC"), S | H);
    std::string expected = blob;
    // Only the low byte changes: S and H are 0x04 and 0x02, so the word goes from 0x0120 to 0x0106
    // and the unmanaged 0x100 survives.
    expected[12] = 0x06;
    EXPECT_EQ(get_xattr(file, "user.DOSATTRIB"), expected);
}

TEST_F(AttributesTest, ArchiveComesBackWhenTheFileChangesAfterItWasCleared) {
    fs::path file = tmp.write("work.txt", "first");
    EXPECT_EQ(attributes("WORK.TXT"), A);  // nothing stored: archive set
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    ASSERT_EQ(write_attributes(at("WORK.TXT"), 0), DosStatus::ok);
    EXPECT_EQ(attributes("WORK.TXT"), 0);
    EXPECT_TRUE(get_xattr(file, "user.tuvo.archive").has_value());
    { std::ofstream(file, std::ios::app) << " and more"; }
    // Appending nine characters to "first" changes the size from 5 to 14, which is enough to bring
    // A back.
    EXPECT_EQ(attributes("WORK.TXT"), A);
    ASSERT_EQ(write_attributes(at("WORK.TXT"), 0), DosStatus::ok);
    // The time moves backwards, so a check for "newer than the record" would miss it; a different
    // time has to count.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
    EXPECT_EQ(attributes("WORK.TXT"), A);  // same size, other time
}

TEST_F(AttributesTest, FilesWrittenByTuvoGetTheArchiveBit) {
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    fs::path file = tmp.write("cleared.txt", "data");
    set_xattr(file, "user.DOSATTRIB", "0x00");  // cleared by a Samba client: no record of ours
    EXPECT_EQ(attributes("CLEARED.TXT"), 0);
    {
        // With no record to compare against, a changed size or time cannot bring A back, so the
        // write itself has to set it. The block ends the life of the opened file before the
        // attributes are read.
        auto opened = DosFile::open_for_writing(at("CLEARED.TXT"));
        ASSERT_TRUE(opened.ok());
        ASSERT_EQ(opened->write_at(4, std::string_view("!")), DosStatus::ok);
    }
    EXPECT_EQ(attributes("CLEARED.TXT"), A);
    ASSERT_EQ(write_attributes(at("CLEARED.TXT"), 0), DosStatus::ok);
    // Nothing in the file changes after the bit was cleared, so A can come only from this call.
    ASSERT_EQ(mark_written(at("CLEARED.TXT")), DosStatus::ok);
    EXPECT_EQ(attributes("CLEARED.TXT"), A);
}

TEST_F(AttributesTest, DirectoriesHaveDAndNoArchiveByDefault) {
    fs::create_directories(tmp.path() / "sub");
    EXPECT_EQ(attributes("SUB"), D);
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    // D is not passed in, yet it is read back, because it follows from the entry being a
    // directory.
    ASSERT_EQ(write_attributes(at("SUB"), A | S), DosStatus::ok);
    EXPECT_EQ(attributes("SUB"), D | A | S);
}

TEST_F(AttributesTest, SpecialFilesAndLinksOutsideTheDriveAreSystemEntries) {
    ASSERT_EQ(mkfifo((tmp.path() / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(attributes("PIPE"), S);
    // Linux allows user.* attributes only on regular files and directories, so H has nowhere to go
    // on a pipe. R is a mode bit and works, as the next line shows.
    EXPECT_EQ(write_attributes(at("PIPE"), S | H), DosStatus::other);
    EXPECT_EQ(write_attributes(at("PIPE"), S | R), DosStatus::ok);
    EXPECT_EQ(attributes("PIPE"), S | R);
    fs::create_symlink("/nonexistent/target", tmp.path() / "dangling");
    EXPECT_EQ(attributes("DANGLING"), S);

    test::TempDir outside;
    outside.write("secret", "s");
    fs::create_directories(tmp.path() / "drive");
    fs::create_symlink(outside.path() / "secret", tmp.path() / "drive" / "secret");
    // The drive is narrowed to a subdirectory so that the link target lies outside its root.
    Drives narrow({{'C', (tmp.path() / "drive").string(), ""}}, "/");
    auto link = locate(narrow, 'C', "SECRET");
    ASSERT_TRUE(link.ok());
    EXPECT_TRUE(link->outside_drive);
    EXPECT_EQ(*read_attributes(*link), S);
    // Accepting this write would change a file that does not belong to the drive.
    EXPECT_EQ(write_attributes(*link, A), DosStatus::other);
}

TEST(NetworkProbe, AnswersYesOnlyForTuvoNetwork1) {
    // The variable is process-wide state, so its earlier value, or its absence, is put back at the
    // end. The "0" case shows that being set is not enough.
    auto saved = environment_variable("TUVO_NETWORK");
    unsetenv("TUVO_NETWORK");
    EXPECT_FALSE(network_shell_present());
    setenv("TUVO_NETWORK", "1", 1);
    EXPECT_TRUE(network_shell_present());
    setenv("TUVO_NETWORK", "0", 1);
    EXPECT_FALSE(network_shell_present());
    if (saved) {
        setenv("TUVO_NETWORK", saved->c_str(), 1);
    } else {
        unsetenv("TUVO_NETWORK");
    }
}

}  // namespace
}  // namespace tuvo::platform
