// The drive table: mappings, current drives and directories, and DOS paths that never
// leave their drive.
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/directory_names.h"
#include "platform/environment.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;

// Checks the drive table in two stages: text such as "C=/srv/data:work" is parsed and chosen into
// mappings, then a Drives object built over a temporary tree is moved about and asked for
// directories, host paths and labels. Drives remembers a current drive and one directory per
// drive, so the calls inside a test build on one another and their order matters. The fixture's
// links and nested roots supply the cases where a path could leave its drive.
TEST(DriveMappings, ParsesLettersDirectoriesAndLabels) {
    struct Case {
        const char* text;
        bool valid;
        char letter;
        const char* root;
        const char* label;
    };
    // A colon starts a label only when no slash follows it, so "/srv/a:b/c" stays one directory,
    // while an empty label, as in "/x:", is simply dropped. A label holds up to 11 characters in
    // 8.3 form: "ELEVENCH.ARS" passes because the dot is not counted, and "TWELVECH.ARS1" fails on
    // its four-character extension.
    const Case cases[] = {
        {"C=/", true, 'C', "/", ""},
        {"d=/home/me", true, 'D', "/home/me", ""},
        {"C=/srv/data:work", true, 'C', "/srv/data", "WORK"},
        {"C=/srv/a:b/c", true, 'C', "/srv/a:b/c", ""},
        {"E=/x:", true, 'E', "/x", ""},
        {"F=relative/dir", true, 'F', "relative/dir", ""},
        {"1=/x", false, 0, "", ""},
        {"C/x", false, 0, "", ""},
        {"C=", false, 0, "", ""},
        {"C=/x:BAD*", false, 0, "", ""},
        {"C=/x:elevenchars", true, 'C', "/x", "ELEVENCHARS"},
        {"C=/x:twelve_chars", false, 0, "", ""},
        {"C=/x:ELEVENCH.ARS", true, 'C', "/x", "ELEVENCH.ARS"},
        {"C=/x:TWELVECH.ARS1", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto mapping = parse_drive_mapping(c.text, error);
        // Must be an ASSERT: the checks below dereference the mapping, which is empty for rejected
        // text.
        ASSERT_EQ(mapping.has_value(), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(mapping->letter, c.letter) << c.text;
        EXPECT_EQ(mapping->host_root, c.root) << c.text;
        EXPECT_EQ(mapping->label, c.label) << c.text;
    }
}

TEST(DriveMappings, OptionsWinOverTheEnvironmentWhichWinsOverTheDefault) {
    std::string error;
    // The environment names two drives, yet one mapping comes back: options replace the
    // environment's list and are not merged with it.
    auto from_options = choose_drive_mappings({"D=/tmp"}, std::string("C=/;E=/home"), error);
    ASSERT_TRUE(from_options);
    ASSERT_EQ(from_options->size(), 1u);
    EXPECT_EQ(from_options->front().letter, 'D');
    // The semicolon at the end adds no empty third mapping.
    auto from_env = choose_drive_mappings({}, std::string("C=/;E=/home;"), error);
    ASSERT_TRUE(from_env);
    ASSERT_EQ(from_env->size(), 2u);
    EXPECT_EQ((*from_env)[1].host_root, "/home");
    auto fallback = choose_drive_mappings({}, std::nullopt, error);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->front().letter, 'C');
    EXPECT_EQ(fallback->front().host_root, "/");
    // Letters are compared without regard to case, so "C" and "c" are one drive mapped twice.
    EXPECT_FALSE(choose_drive_mappings({"C=/a", "c=/b"}, std::nullopt, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
}

// Builds a fresh tree for each test. The root of D: lies inside the root of C:, E: has a label
// from its mapping, and the directory of G: is not created, so one table covers nested, labelled
// and absent drives.
class DrivesTest : public ::testing::Test {
  protected:
    DrivesTest() {
        tmp.write("c/dos/sub/deep/file.txt", "x");
        tmp.write("c/Long Directory Name/inside.txt", "y");
        tmp.write("c/plain.txt", "z");
        tmp.write("d/inner/f", "");
        tmp.write("outside/secret.txt", "s");
        fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "c" / "escape");
        fs::create_directory_symlink(tmp.path() / "c" / "dos" / "sub", tmp.path() / "c" / "link");
        // The relative target resolves from c/dos, so this link leads to c, which is the root of
        // C: but lies above the root of D:.
        fs::create_directory_symlink("..", tmp.path() / "c" / "dos" / "up");
    }
    // The working directory is passed in, so a test picks its starting drive without moving the
    // process. Passing tmp.path() itself starts outside the four roots.
    Drives make(const fs::path& cwd) {
        return Drives({{'C', (tmp.path() / "c").string(), ""},
                       {'D', (tmp.path() / "c" / "dos").string(), ""},
                       {'E', (tmp.path() / "d").string(), "DATA"},
                       {'G', (tmp.path() / "missing").string(), ""}},
                      cwd.string());
    }
    test::TempDir tmp;
};

TEST_F(DrivesTest, CurrentDriveIsTheDeepestRootHoldingTheWorkingDirectory) {
    Drives drives = make(tmp.path() / "c" / "dos" / "sub");
    // c/dos/sub lies under the roots of both C: and D:. The deeper root wins, and C: stays at its
    // own root instead of also taking \DOS\SUB.
    EXPECT_EQ(drives.current_drive(), 'D');
    EXPECT_EQ(drives.current_directory('D'), "\\SUB");
    EXPECT_EQ(drives.current_directory('C'), "\\");
    Drives elsewhere = make(tmp.path() / "outside");
    EXPECT_EQ(elsewhere.current_drive(), 'C');
    EXPECT_EQ(elsewhere.current_directory('C'), "\\");
}

TEST_F(DrivesTest, DriveListHoldsTheMappedLettersWhoseDirectoryExists) {
    Drives drives = make(tmp.path());
    EXPECT_EQ(drives.drive_list(), "CDE");
    auto table = drives.mappings();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[2].letter, 'E');
    EXPECT_EQ(table[2].label, "DATA");
    // weakly_canonical is needed because canonical fails on a path that does not exist. The table
    // keeps the resolved root even for an absent directory.
    EXPECT_EQ(table[3].host_root, fs::weakly_canonical(tmp.path() / "missing").string());
    EXPECT_FALSE(drives.exists('G'));
    EXPECT_FALSE(drives.exists('Q'));
    // A mapped letter without a directory cannot be selected, although it still appears in
    // mappings().
    EXPECT_EQ(drives.select_drive('G'), DosStatus::path_not_found);
    EXPECT_EQ(drives.select_drive('e'), DosStatus::ok);
    EXPECT_EQ(drives.current_drive(), 'E');
}

TEST_F(DrivesTest, ChangeDirectoryKeepsOneCurrentDirectoryPerDrive) {
    Drives drives = make(tmp.path());
    struct Step {
        char drive;
        const char* path;
        DosStatus status;
        const char* now;  // the drive's current directory afterwards
    };
    // The steps run in order on one table, so a relative path starts where the previous step on
    // that drive ended: "sub\deep" goes from \DOS to \DOS\SUB\DEEP, and "..\.." comes back to
    // \DOS. At the root a ".." has no effect, so "..\..\DOS" still reaches \DOS.
    const Step steps[] = {
        {'C', "dos", DosStatus::ok, "\\DOS"},
        {'C', "sub\\deep", DosStatus::ok, "\\DOS\\SUB\\DEEP"},
        {'C', "..\\..", DosStatus::ok, "\\DOS"},
        {'D', "\\sub", DosStatus::ok, "\\SUB"},
        {'C', "\\", DosStatus::ok, "\\"},
        {'C', "..", DosStatus::ok, "\\"},
        {'C', "..\\..\\DOS", DosStatus::ok, "\\DOS"},
        {'C', "\\..\\..\\..", DosStatus::ok, "\\"},
        {'C', "nowhere", DosStatus::path_not_found, "\\"},
        {'C', "plain.txt", DosStatus::path_not_found, "\\"},
        {'C', "toolongname", DosStatus::path_not_found, "\\"},
        {'C', "D:\\SUB\\DEEP", DosStatus::ok, "\\"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(drives.change_directory(step.drive, step.path), step.status) << step.path;
        // Also run after the failing steps, to show that a refused change leaves the directory as
        // it was. In the last step the letter in the path overrides the drive argument, so C:
        // stays put and D: is checked after the loop.
        EXPECT_EQ(drives.current_directory(step.drive), step.now) << step.path;
    }
    EXPECT_EQ(drives.current_directory('D'), "\\SUB\\DEEP");
    EXPECT_EQ(drives.host_current_directory('D'),
              fs::canonical(tmp.path() / "c/dos/sub/deep").string());
}

TEST_F(DrivesTest, DirectoriesAreFoundByAliasAndLinksInsideTheDriveAreFollowed) {
    Drives drives = make(tmp.path());
    auto names = DirectoryNames::read((tmp.path() / "c").string());
    ASSERT_TRUE(names.ok());
    // The alias is read from the directory's own name table, so the test does not depend on how
    // the short name is formed.
    std::string alias =
        names->entry(*names->find_host_name("Long Directory Name")).dos_name.plain();
    ASSERT_EQ(drives.change_directory('C', "\\" + alias), DosStatus::ok);
    EXPECT_EQ(drives.current_directory('C'), "\\" + alias);
    // The link leads to c/dos/sub, but the current directory keeps the spelling that was typed and
    // does not become \DOS\SUB\DEEP.
    ASSERT_EQ(drives.change_directory('C', "\\LINK\\DEEP"), DosStatus::ok);
    EXPECT_EQ(drives.current_directory('C'), "\\LINK\\DEEP");
    // Going up works on the DOS path, not on the host's: two steps up from \LINK\DEEP give the
    // root, whereas two steps up from the link's target would give \DOS.
    ASSERT_EQ(drives.change_directory('C', "..\\.."), DosStatus::ok);
    EXPECT_EQ(drives.current_directory('C'), "\\");
}

TEST_F(DrivesTest, NoPathLeadsOutsideItsDrive) {
    Drives drives = make(tmp.path());
    EXPECT_EQ(drives.change_directory('C', "\\ESCAPE"), DosStatus::path_not_found);
    EXPECT_EQ(drives.current_directory('C'), "\\");
    // D: is C:\DOS; its link to its parent leads outside D: but stays inside C:.
    EXPECT_EQ(drives.change_directory('D', "\\UP"), DosStatus::path_not_found);
    EXPECT_EQ(drives.change_directory('C', "\\DOS\\UP"), DosStatus::ok);
    EXPECT_EQ(drives.change_directory('D', "..\\..\\.."), DosStatus::ok);
    EXPECT_EQ(drives.current_directory('D'), "\\");
    EXPECT_EQ(drives.host_current_directory('D'), fs::canonical(tmp.path() / "c" / "dos").string());
    // The file exists on the host, so the failure comes from the link leaving the drive.
    EXPECT_FALSE(drives.host_path_of('C', "\\ESCAPE\\SECRET.TXT").ok());
    EXPECT_EQ(drives.change_directory('C', "/etc"), DosStatus::path_not_found);
}

TEST_F(DrivesTest, HostPathsMapBackToTheDeepestDrive) {
    Drives drives = make(tmp.path());
    // Both C:\DOS\SUB\DEEP and D:\SUB\DEEP name this directory; the drive with the deepest root is
    // the one reported.
    auto place = drives.place_of_host_path((tmp.path() / "c/dos/sub/deep").string());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->drive, 'D');
    EXPECT_EQ(place->dos_path, "\\SUB\\DEEP");
    auto long_place = drives.place_of_host_path((tmp.path() / "c/Long Directory Name").string());
    ASSERT_TRUE(long_place);
    EXPECT_EQ(long_place->drive, 'C');
    EXPECT_EQ(long_place->dos_path.substr(0, 7), "\\LONGD~");
    EXPECT_FALSE(drives.place_of_host_path((tmp.path() / "outside").string()));
    EXPECT_FALSE(drives.place_of_host_path((tmp.path() / "no such").string()));

    // One call changes both the current drive and that drive's directory.
    ASSERT_EQ(drives.adopt_host_directory((tmp.path() / "d/inner").string()), DosStatus::ok);
    EXPECT_EQ(drives.current_drive(), 'E');
    EXPECT_EQ(drives.current_directory('E'), "\\INNER");

    auto host = drives.host_path_of('C', "\\dos\\sub\\deep\\file.txt");
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(*host, fs::canonical(tmp.path() / "c/dos/sub/deep/file.txt").string());
    // The two failures differ: a missing last name gives other, a missing directory on the way
    // gives path_not_found.
    EXPECT_EQ(drives.host_path_of('C', "\\dos\\none.txt").status(), DosStatus::other);
    EXPECT_EQ(drives.host_path_of('C', "\\none\\x.txt").status(), DosStatus::path_not_found);

    std::string path_value = (tmp.path() / "c/dos").string() + ":" +
                             (tmp.path() / "d/inner").string() + ":/nonexistent/bin";
    // Colons become semicolons, c/dos becomes the root of D:, and a directory on no drive keeps
    // its host spelling.
    EXPECT_EQ(dos_path_list(drives, path_value), "D:\\;E:\\INNER;/nonexistent/bin");
}

TEST_F(DrivesTest, VolumeLabelsComeFromTheMappingOrTheRootsAttribute) {
    Drives drives = make(tmp.path());
    EXPECT_EQ(drives.volume_label('E'), "DATA");
    // E: already has its label from the mapping, so creating one is refused, while replacing it
    // works and stores upper case.
    EXPECT_EQ(drives.create_volume_label('E', "OTHER"), DosStatus::access_denied);
    EXPECT_EQ(drives.replace_volume_label('E', "other"), DosStatus::ok);
    EXPECT_EQ(drives.volume_label('E'), "OTHER");
    // From here on labels live in an extended attribute of the root directory, so the checks that
    // do without one come first.
    TUVO_SKIP_WITHOUT_XATTRS(tmp.path());
    EXPECT_FALSE(drives.volume_label('C'));
    EXPECT_EQ(drives.create_volume_label('C', "work.24"), DosStatus::ok);
    EXPECT_EQ(test_support::get_xattr(tmp.path() / "c", "user.DOSLABEL"), "WORK.24");
    EXPECT_EQ(drives.volume_label('C'), "WORK.24");
    EXPECT_EQ(drives.create_volume_label('C', "AGAIN"), DosStatus::access_denied);
    // D: has no label yet, so this refusal is about the invalid name and has a different status
    // from an existing label.
    EXPECT_EQ(drives.create_volume_label('D', "BAD*NAME"), DosStatus::other);
}

}  // namespace
}  // namespace tuvo::platform
