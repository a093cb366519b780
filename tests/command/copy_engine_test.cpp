// The copy engine through the real program: output names, the refusals (X12,
// X26, X11, the read-only question), line selections, concatenation, what a
// copy keeps of its input, and the safety of outputs: Ctrl+C and a full disk
// leave an existing output byte for byte and no partial file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Sets access and modification time alike, so a test can give a file a stamp that no run of the
// program would produce by itself. The ASSERT leaves only this helper: the calling test is marked
// as failed but runs on.
void set_time(const fs::path& path, std::int64_t seconds, long nanoseconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds},
                               {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

std::string lines_of(const std::vector<int>& numbers) {
    std::string text;
    for (const int i : numbers)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// B: does hold a file, so the refusal comes from the input naming no file and not from an empty
// directory. The empty A: then shows that nothing was copied before the message.
TEST(CopyEngine, InputNamingNoFileGivesX12) {
    TempDir c, a, b;
    b.write("X.TXT", "x");
    const RunResult result =
        run_command(c, "A:=B:", "", {"A=" + a.path().string(), "B=" + b.path().string()});
    EXPECT_TRUE(showed(result, "X12-Input wildcard must be explicit")) << result.out;
    EXPECT_TRUE(names_in(a.path()).empty());
}

// The pattern *.* on both sides maps each name to itself. One message per file shows that this
// refusal cancels a single copy and lets the command go on to the next file, unlike the X14 case
// below.
TEST(CopyEngine, CopyOntoItselfGivesX26ForEveryFileAndCopiesNone) {
    TempDir c;
    c.write("A.TXT", "one");
    c.write("B.TXT", "two");
    const RunResult result = run_command(c, "*.*=*.*");
    EXPECT_EQ(
        shown_lines(result),
        (std::vector<std::string>{"X26-Output filespec=input - C:A       .TXT - COPY canceled",
                                  "X26-Output filespec=input - C:B       .TXT - COPY canceled"}));
    EXPECT_EQ(names_in(c.path()), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(c.read("A.TXT"), "one");
}

TEST(CopyEngine, OutputThatIsADirectoryGivesX14AndEndsTheCommand) {
    TempDir c;
    c.write("A.TXT", "a");
    c.write("B.TXT", "b");
    // Writing a file below OUT/A.TXT makes A.TXT itself a directory, which takes the very name
    // that the copy of A.TXT needs.
    c.write("OUT/A.TXT/INSIDE", "");
    const RunResult result = run_command(c, "C:\\OUT\\=*.TXT");
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{
                  "X14-Directory full or output exists and is a directory - COPY canceled"});
    // Nothing stands in the way of B.TXT in OUT, so its absence proves that the whole command
    // ended at the first file and did not just skip it.
    EXPECT_FALSE(fs::exists(c.path() / "OUT" / "B.TXT"));
}

TEST(CopyEngine, OutputNamesFollowThePattern) {
    TempDir c;
    c.write("OLD.TXT", "text");
    // The name part of the output is fixed and the * takes the extension from the input, so
    // OLD.TXT becomes NEW.TXT.
    const RunResult result = run_command(c, "NEW.*=OLD.*");
    EXPECT_TRUE(showed(result, "Copy C:\\OLD     .TXT to C:\\NEW     .TXT")) << result.out;
    EXPECT_EQ(c.read("NEW.TXT"), "text");
}

TEST(CopyEngine, NoOverwriteKeepsAnExistingOutputUntouched) {
    TempDir c;
    c.write("A.TXT", "new");
    c.write("OUT/A.TXT", "old");
    // The stamp lies far in the past. If the output were rewritten, even with the same bytes, its
    // modification time would move and the last check would fail.
    set_time(c.path() / "OUT/A.TXT", 600000000, 5);
    const RunResult result = run_command(c, "C:\\OUT\\=A.TXT/NO");
    EXPECT_TRUE(showed(result, "X11-Output file exists - C:A       .TXT")) << result.out;
    EXPECT_EQ(c.read("OUT/A.TXT"), "old");
    EXPECT_EQ(stat_of(c.path() / "OUT/A.TXT").st_mtim.tv_sec, 600000000);
}

// The output directory is read once for the whole command: a later specification's pass
// must still find what an earlier one wrote there.
TEST(CopyEngine, LaterSpecificationsSeeWhatEarlierOnesWroteIntoTheOutput) {
    // Both input directories hold an X.TXT, so the second specification meets the output of the
    // first. Without a switch "from b" replaces "from a"; with /NO the second copy is refused and
    // "from a" stays. A list of OUT read before the first pass and never updated would miss that
    // file.
    struct Case {
        const char* switches;
        const char* kept;  // what OUT\X.TXT holds at the end
        bool refused;      // the second X.TXT is refused with X11
    };
    for (const Case& test : {Case{"", "from b", false}, Case{"/NO", "from a", true}}) {
        TempDir c;
        c.write("A/X.TXT", "from a");
        c.write("A/Y.TXT", "y");
        c.write("B/X.TXT", "from b");
        // This file makes OUT exist before the command and must still be there afterwards, next to
        // one X.TXT and the Y.TXT that only A holds.
        c.write("OUT/KEEP.TXT", "k");
        const RunResult result = run_command(c, std::string("C:\\OUT\\=A\\,B\\") + test.switches);
        EXPECT_EQ(c.read("OUT/X.TXT"), test.kept) << test.switches << result.out;
        EXPECT_EQ(showed(result, "X11-Output file exists - C:X       .TXT"), test.refused)
            << result.out;
        EXPECT_EQ(names_in(c.path() / "OUT"),
                  (std::vector<std::string>{"KEEP.TXT", "X.TXT", "Y.TXT"}));
    }
}

// Checks what travels with the data and what does not: the times, execute bits and unrelated
// extended attributes are carried over, while the stored DOS attributes of the input are not.
TEST(CopyEngine, CopyKeepsTimeToTheNanosecondExecuteBitsAndForeignAttributes) {
    TempDir c;
    const fs::path script = c.write("run.sh", "#!/bin/sh\necho hi\n");
    const fs::path empty = c.write("EMPTY.DAT", "");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    ASSERT_EQ(::setxattr(script.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(::setxattr(script.c_str(), "user.DOSATTRIB", "0x24", 4, 0), 0);  // S and A
    set_time(script, 1234567890, 123456789);
    // The largest nanosecond value there is: a time rounded up would carry into the next second,
    // and one cut to microseconds would lose its last three digits, so either shows below.
    set_time(empty, 1000000000, 999999999);
    fs::create_directory(c.path() / "OUT");
    run_command(c, "C:\\OUT\\=*.*");

    const fs::path copy = c.path() / "OUT" / "run.sh";
    const struct stat st = stat_of(copy);
    // Only the three execute bits are compared, because the read and write bits of a new file also
    // depend on the umask the test was started with.
    EXPECT_EQ(st.st_mode & 0111, 0111u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    char value[16] = {};
    // getxattr returns the length of the value and adds no terminating zero, hence the 4 here and
    // the explicit length in the next check.
    EXPECT_EQ(::getxattr(copy.c_str(), "user.note", value, sizeof value), 4);
    EXPECT_EQ(std::string(value, 4), "kept");
    // A new file: archive set, not system (no stored attributes at all).
    EXPECT_LT(::getxattr(copy.c_str(), "user.DOSATTRIB", value, sizeof value), 0);

    // An empty input has no data to move, yet its output must still be made and given the input's
    // time.
    const struct stat empty_copy = stat_of(c.path() / "OUT" / "EMPTY.DAT");
    EXPECT_EQ(empty_copy.st_size, 0);
    EXPECT_EQ(empty_copy.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(empty_copy.st_mtim.tv_nsec, 999999999);
}

// A.TXT covers an output that is longer than the new text: 3,000 bytes over 10,000. If the old
// file were written over without being shortened, 7,000 bytes of 'b' would remain at the end.
TEST(CopyEngine, OverwritingALongerFileLeavesTheNewLength) {
    TempDir c;
    c.write("A.TXT", std::string(3000, 'a'));
    c.write("OUT/A.TXT", std::string(10000, 'b'));
    std::string big;
    // The values repeat every 251 bytes, a prime, so the pattern never lines up with a
    // power-of-two block size. A block that is lost, doubled or put in the wrong place therefore
    // changes the text.
    for (int i = 0; i < 2'100'000; ++i)
        big.push_back(static_cast<char>(i * 7 % 251));
    c.write("BIG.BIN", big);
    run_command(c, "C:\\OUT\\=*.*");
    EXPECT_EQ(c.read("OUT/A.TXT"), std::string(3000, 'a'));
    EXPECT_EQ(c.read("OUT/BIG.BIN"), big);
}

TEST(CopyEngine, AFileWhoseSizeSaysNothingIsCopiedToItsEnd) {
    // The kernel's own files show a size of 0 and have contents all the same.
    TempDir c;
    // P: stands for the directory of a running process, so the contents differ from run to run.
    // The checks look only for the labels "Name:" at the very start and "Pid:" further on. A copy
    // that trusted the size of 0 would be empty and fail both.
    run_command(c, "C:\\=P:STATUS", "", {"P=/proc/self"});
    // The command names the file in capitals, but the copy carries the lower-case name that the
    // input has on disk.
    const std::string copied = c.read("status");
    EXPECT_EQ(copied.rfind("Name:", 0), 0u) << copied;
    EXPECT_NE(copied.find("\nPid:"), std::string::npos);
}

// Runs the same copy once for each answer in a fresh directory. The typed key is echoed at the end
// of the question, so the expected line also proves which answer was taken.
TEST(CopyEngine, ReadOnlyOutputIsOverwrittenOnlyAfterY) {
    for (const char* answer : {"N", "Y"}) {
        TempDir c;
        c.write("A.TXT", "new");
        const fs::path old = c.write("OUT/A.TXT", "old");
        // Taking away every write bit is what makes the output read-only to the program and brings
        // up the question.
        ASSERT_EQ(::chmod(old.c_str(), 0444), 0);
        const RunResult result = run_command(c, "C:\\OUT\\=A.TXT", answer);
        EXPECT_TRUE(
            showed(result, std::string("X09-R/O file - C:A       .TXT - override? ") + answer))
            << result.out;
        EXPECT_EQ(c.read("OUT/A.TXT"), answer == std::string("Y") ? "new" : "old");
    }
}

TEST(CopyEngine, LineSelectionsCopyTheChosenLines) {
    struct Case {
        std::string selection;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"(10:5)", {10, 11, 12, 13, 14}}, {"(10)", {10}},  {"(1:3+20:2)", {1, 2, 3, 20, 21}},
        {"(28:5)", {28, 29, 30}},         {"(40+2)", {2}}, {"(3+1)", {3, 1}},
    };
    for (const Case& c_ : cases) {
        TempDir c;
        c.write("IN.TXT", numbered_lines(30));
        const RunResult result = run_command(c, "OUT.TXT=IN.TXT" + c_.selection);
        // The input has no end-of-file mark, yet the output of a line selection ends with one
        // 0x1A.
        EXPECT_EQ(c.read("OUT.TXT"), lines_of(c_.lines) + "\x1A") << c_.selection << result.out;
    }
}

TEST(CopyEngine, LineSelectionWithANumberNotAboveZeroStopsWithX43) {
    TempDir c;
    c.write("IN.TXT", "a\nb\nlast without end");
    // The 0 is the first part, so no line is copied before the stop. The output is made all the
    // same and holds nothing but the end-of-file mark.
    const RunResult zero = run_command(c, "OUT.TXT=IN.TXT(0)");
    EXPECT_TRUE(showed(zero, "X43-Number must be greater than 0 - 0")) << zero.out;
    EXPECT_EQ(c.read("OUT.TXT"), "\x1A");
    // Lines end as they ended in the input; the unended last line gets CR LF.
    run_command(c, "OUT.TXT=IN.TXT(2:2+0)");
    EXPECT_EQ(c.read("OUT.TXT"), "b\nlast without end\r\n\x1A");
}

// /CC joins the inputs byte for byte, so the 0x1A and the zeros of A.TXT end up in the middle.
// /CCA takes each input up to its first 0x1A and puts a single mark at the end. The output name
// also fits *.TXT, yet the result holds only A and B.
TEST(CopyEngine, ConcatenationAppendsInListOrder) {
    struct Case {
        std::string command;
        std::string result;
    };
    const Case cases[] = {
        {"ALL.TXT=*.TXT/CC", std::string("one\r\n\x1A\0\0two\r\n\x1A", 14)},
        {"ALL.TXT=*.TXT/CCA", "one\r\ntwo\r\n\x1A"},
        // One input specification after the other: the second finds what the first made.
        {"ALL.TXT=A.TXT,B.TXT/CC", std::string("one\r\n\x1A\0\0two\r\n\x1A", 14)},
        {"ALL.TXT=A.TXT,B.TXT/CCA", "one\r\ntwo\r\n\x1A"},
    };
    for (const Case& case_ : cases) {
        TempDir c;
        // The length is given because the text holds zeros that would end a plain literal: 5 bytes
        // of text, one mark and two zeros make 8. With the 6 bytes of B.TXT the binary result has
        // 14.
        c.write("A.TXT", std::string("one\r\n\x1A\0\0", 8));
        c.write("B.TXT", "two\r\n\x1A");
        const RunResult result = run_command(c, case_.command);
        EXPECT_EQ(c.read("ALL.TXT"), case_.result) << case_.command << result.out;
    }
}

TEST(CopyEngine, ClearArchiveClearsTheInputsArchiveAttribute) {
    TempDir c;
    c.write("A.TXT", "x");
    fs::create_directory(c.path() / "OUT");
    // Reads the attributes the way a user would: it lists A.TXT into a file and returns the last
    // word of the first line. The report is removed again, so the second call cannot read what the
    // first one wrote.
    const auto attributes_listed = [&] {
        run_command(c, "LIST.DAT=A.TXT/LD/NW");
        const std::string report = c.read("LIST.DAT");
        fs::remove(c.path() / "LIST.DAT");
        const std::string line = report.substr(0, report.find("\r\n"));
        return line.substr(line.rfind(' ') + 1);
    };
    // A file made outside the program counts as having the archive attribute, so the test has
    // something to clear. This check must come before the /CA copy.
    EXPECT_EQ(attributes_listed(), "A");
    run_command(c, "C:\\OUT\\=A.TXT/CA");
    EXPECT_NE(attributes_listed(), "A");
    EXPECT_EQ(c.read("OUT/A.TXT"), "x");
}

TEST(CopyEngine, CtrlCBetweenBlocksKeepsTheOldOutputAndLeavesNothingBehind) {
    TempDir c;
    // The input has to be large enough to need several blocks. A copy finished in one move would
    // be over before the Ctrl+C is looked at.
    c.write("BIG.BIN", std::string(5'000'000, 'n'));
    c.write("OUT/BIG.BIN", "old");
    // Y answers the confirmation; the Ctrl+C is typed while the blocks are copied.
    const RunResult result = run_command(c, "C:\\OUT\\=BIG.BIN/CO", "Y{~Ctrl+C}");
    EXPECT_TRUE(showed(result, "^C")) << result.out;
    EXPECT_EQ(c.read("OUT/BIG.BIN"), "old");
    // The listing of OUT would show any temporary file under another name, and the check before it
    // would show an old output already written over.
    EXPECT_EQ(names_in(c.path() / "OUT"), std::vector<std::string>{"BIG.BIN"});
}

// Ctrl+C in the second input of a concatenation: the first stays in the output, the
// second is not there at all.
TEST(CopyEngine, CtrlCInAConcatenationKeepsTheInputsCopiedWhole) {
    // An empty text stands for no ALL.BIN at all, so the test covers both a new output and an
    // append to an existing one.
    for (const std::string old : {"", "old "}) {
        TempDir c;
        if (!old.empty()) c.write("ALL.BIN", old);
        c.write("A.BIN", "first ");
        // A is a few bytes and is done in one move; B needs many, so the Ctrl+C falls when part of
        // it has already been moved. ?.BIN matches names of one character, which keeps ALL.BIN out
        // of the inputs.
        c.write("B.BIN", std::string(5'000'000, 'b'));
        // Looks at the keyboard: before A, after its one move, before B, after B's first move.
        const RunResult result = run_command(c, "ALL.BIN=?.BIN/CC", "{~x}{~x}{~x}{~Ctrl+C}");
        EXPECT_TRUE(showed(result, "Copy C:\\B       .BIN to C:\\ALL     .BIN")) << result.out;
        EXPECT_TRUE(showed(result, "^C")) << result.out;
        // The result ends exactly after A: the part of B that was already copied must be gone
        // again, and the finished A must not be lost with it.
        EXPECT_EQ(c.read("ALL.BIN"), old + "first ") << old;
        EXPECT_EQ(names_in(c.path()), (std::vector<std::string>{"A.BIN", "ALL.BIN", "B.BIN"}));
    }
}

// Drops the file type and keeps the permission, set-id and sticky bits, so the result can be
// compared with a plain octal mode.
mode_t mode_of(const fs::path& path) {
    return stat_of(path).st_mode & 07777;
}

TEST(CopyEngine, CopiesAreNeverOpenerThanTheirInputAndReplacedOutputsKeepTheirMode) {
    // With 022 a file asked for as 0666 becomes 0644, which fixes the expected modes whatever the
    // user's own mask is. The old mask is put back after the runs, because the setting holds for
    // the whole test process.
    const mode_t mask = ::umask(022);  // inherited by the program
    TempDir c;
    ::chmod(c.write("PRIVATE.TXT", "secret").c_str(), 0600);
    ::chmod(c.write("OUT/PRIVATE.TXT", "old").c_str(), 0600);
    ::chmod(c.write("READONLY.TXT", "r").c_str(), 0444);
    ::chmod(c.write("SHARED.TXT", "s").c_str(), 0604);
    ::chmod(c.write("OUT/SHARED.TXT", "old").c_str(), 0640);
    // The four commands cover a private input over a private output, a private input to a new
    // name, a read-only input, and an input whose mode differs from that of the output it
    // replaces.
    run_command(c, "C:\\OUT\\=PRIVATE.TXT");
    run_command(c, "C:\\NEW.TXT=PRIVATE.TXT");
    run_command(c, "C:\\OUT\\=READONLY.TXT");
    run_command(c, "C:\\OUT\\=SHARED.TXT");
    ::umask(mask);
    EXPECT_EQ(c.read("OUT/PRIVATE.TXT"), "secret");
    EXPECT_EQ(mode_of(c.path() / "OUT" / "PRIVATE.TXT"), 0600u);   // over an existing 0600 output
    EXPECT_EQ(mode_of(c.path() / "NEW.TXT"), 0600u);               // to a new name
    EXPECT_EQ(mode_of(c.path() / "OUT" / "READONLY.TXT"), 0644u);  // R is not copied
    EXPECT_EQ(c.read("OUT/SHARED.TXT"), "s");
    EXPECT_EQ(mode_of(c.path() / "OUT" / "SHARED.TXT"), 0640u);  // a replaced output keeps its own
    if (::geteuid() == 0) {
        // Root may give a replaced output back to its owner and group.
        const fs::path owned = c.write("OUT/OWNED.TXT", "theirs");
        // The id only has to differ from that of root, who runs this part. A replacement made as a
        // new file would belong to root unless the owner and group are set again.
        ASSERT_EQ(::chown(owned.c_str(), 65534, 65534), 0);
        c.write("OWNED.TXT", "new");
        run_command(c, "C:\\OUT\\=OWNED.TXT");
        EXPECT_EQ(c.read("OUT/OWNED.TXT"), "new");
        EXPECT_EQ(stat_of(owned).st_uid, 65534u);
        EXPECT_EQ(stat_of(owned).st_gid, 65534u);
    }
}

// A concatenation never shows group or others more than every input it took gave them.
TEST(CopyEngine, AConcatenationIsNoOpenerThanItsMostPrivateInput) {
    // A case gives the modes of the inputs in copying order, the mode of an output that is already
    // there, if any, and the mode the output must end with.
    struct Case {
        std::vector<mode_t> inputs;      // A.TXT, B.TXT ...
        std::optional<mode_t> existing;  // ALL.TXT before the command
        mode_t result;
    };
    // For group and others the read and write bits behave like an AND over all the files. 0640 and
    // 0604 share no such bit, which leaves 0600. In the last case 0700 takes the read bits of 0755
    // away, 0744 less 044 for the rest, while its execute bits 0111 stay, giving 0711. An existing
    // 0666 output is narrowed to 0600 by a private input.
    const Case cases[] = {
        {{0644, 0600}, std::nullopt, 0600},
        {{0600, 0644}, std::nullopt, 0600},
        {{0640, 0604}, std::nullopt, 0600},
        {{0664, 0646}, std::nullopt, 0644},  // the umask takes group and other write
        {{0644, 0644}, std::nullopt, 0644},
        {{0600}, 0666, 0600},
        {{0640}, 0664, 0640},
        {{0644}, 0600, 0600},                // an output keeps its own privacy
        {{0755, 0700}, std::nullopt, 0711},  // execute bits are the first input's
    };
    const mode_t mask = ::umask(022);  // inherited by the program
    for (const Case& test : cases) {
        TempDir c;
        std::string expected;
        if (test.existing) {
            ::chmod(c.write("ALL.TXT", "old ").c_str(), *test.existing);
            expected = "old ";
        }
        for (std::size_t i = 0; i < test.inputs.size(); ++i) {
            // The names run A, B and so on, so ?.TXT takes the inputs in the order of the case,
            // which matters for the execute bits. ALL.TXT is too long for the pattern.
            const std::string name(1, static_cast<char>('A' + i));
            ::chmod(c.write(name + ".TXT", name).c_str(), test.inputs[i]);
            expected += name;
        }
        const RunResult result = run_command(c, "ALL.TXT=?.TXT/CC");
        EXPECT_EQ(c.read("ALL.TXT"), expected) << result.out;
        EXPECT_EQ(mode_of(c.path() / "ALL.TXT"), test.result)
            << std::oct << test.inputs[0] << " " << test.existing.value_or(0);
    }
    ::umask(mask);
}

// An append takes a new file's place: it keeps the output's mode, owner, group and
// extended attributes, and a link to the output stays a link.
TEST(CopyEngine, AnAppendedOutputKeepsWhatTheOutputHad) {
    TempDir c;
    const fs::path all = c.write("REAL/ALL.TXT", "old ");
    ASSERT_EQ(::chmod(all.c_str(), 0640), 0);
    // Only root may give a file away, so the owner and group are set and checked only then; the
    // rest of the test runs for any user.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(all.c_str(), 65534, 65534), 0);
    }
    // Some file systems refuse user attributes. The result is remembered, and the check at the end
    // is left out where the attribute could not be set.
    const bool xattrs = ::setxattr(all.c_str(), "user.note", "kept", 4, 0) == 0;
    // The link target is relative and is resolved from the directory of the link, so it leads to
    // the file in REAL. The command names only the link.
    fs::create_symlink("REAL/ALL.TXT", c.path() / "LINK.TXT");
    c.write("A.TXT", "new");
    run_command(c, "LINK.TXT=A.TXT/CC");
    EXPECT_EQ(c.read("REAL/ALL.TXT"), "old new");
    EXPECT_TRUE(fs::is_symlink(c.path() / "LINK.TXT"));
    EXPECT_EQ(mode_of(all), 0640u);
    if (root) {
        EXPECT_EQ(stat_of(all).st_uid, 65534u);
        EXPECT_EQ(stat_of(all).st_gid, 65534u);
    }
    if (xattrs) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(all.c_str(), "user.note", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "kept");
    }
    // The new file that took the output's place must have been renamed or removed: nothing but the
    // output may be left beside it.
    EXPECT_EQ(names_in(c.path() / "REAL"), std::vector<std::string>{"ALL.TXT"});
}

// Covers a hard link and a symbolic link when appending, and a hard link in a plain copy. The
// names differ, so comparing them would not notice that input and output are one file. An append
// would then read what it had just written, and the message names the output, X.TXT.
TEST(CopyEngine, AnotherNameForTheSameFileIsACopyOntoItself) {
    struct Case {
        std::string command;
        bool symbolic;
    };
    for (const Case& test : {Case{"X.TXT=HL.TXT/CC", false}, Case{"X.TXT=HL.TXT/CC", true},
                             Case{"X.TXT=HL.TXT", false}}) {
        TempDir c;
        c.write("X.TXT", "the file");
        if (test.symbolic) {
            fs::create_symlink("X.TXT", c.path() / "HL.TXT");
        } else {
            fs::create_hard_link(c.path() / "X.TXT", c.path() / "HL.TXT");
        }
        const RunResult result = run_command(c, test.command);
        EXPECT_EQ(
            shown_lines(result),
            std::vector<std::string>{"X26-Output filespec=input - C:X       .TXT - COPY canceled"})
            << test.command << (test.symbolic ? " (symbolic)" : "");
        EXPECT_EQ(c.read("X.TXT"), "the file");
    }
}

TEST(CopyEngine, ASparseCopyKeepsItsHolesAndALinkedOutputKeepsItsLink) {
    TempDir c;
    // Data, a hole, data and a hole up to the end.
    const fs::path sparse = c.path() / "SPARSE.BIN";
    {
        // Seeking past the end before writing leaves a gap that takes no space. The inner block
        // closes the stream, so all data is on disk before the file is lengthened to 64 MiB, which
        // adds the second hole.
        std::ofstream out(sparse, std::ios::binary);
        out << "start";
        out.seekp(32 << 20);
        out << "mid";
    }
    fs::resize_file(sparse, 64 << 20);
    // st_blocks counts units of 512 bytes. More than 1 MiB in use means that the file system
    // filled the holes, and then the test could say nothing about the copy.
    if (stat_of(sparse).st_blocks * 512 > (1 << 20)) GTEST_SKIP() << "no sparse files here";
    c.write("REAL/TARGET.BIN", "old");
    fs::create_symlink("REAL/TARGET.BIN", c.path() / "LINK.BIN");
    run_command(c, "COPY.BIN=SPARSE.BIN");
    run_command(c, "LINK.BIN=SPARSE.BIN");
    for (const char* copy : {"COPY.BIN", "REAL/TARGET.BIN"}) {
        const struct stat st = stat_of(c.path() / copy);
        EXPECT_EQ(st.st_size, 64 << 20) << copy;
        EXPECT_LT(st.st_blocks * 512, 1 << 20) << copy;  // allocation near zero
        const std::string text = c.read(copy);
        EXPECT_EQ(text.substr(0, 5), "start") << copy;
        EXPECT_EQ(text.substr(32 << 20, 3), "mid") << copy;
        // The first byte other than zero after "start" must be at 32 MiB, which is 33,554,432, so
        // the hole reads as zeros and "mid" has not moved.
        EXPECT_EQ(text.find_first_not_of('\0', 5), std::size_t{32 << 20}) << copy;
    }
    EXPECT_TRUE(fs::is_symlink(c.path() / "LINK.BIN"));
}

TEST(CopyEngine, AnOutputThatIsALinkLeadingOutOfTheDriveIsNotFoundAndTheCopyGoesOn) {
    TempDir top;
    // The drive is a subdirectory, which leaves room for FAR.TXT beside it: inside the test's
    // directory, but outside drive C.
    const fs::path drive = top.path() / "c";
    fs::create_directories(drive / "IN");
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the program runs.
    std::ofstream(drive / "IN" / "A.TXT") << "new a";
    std::ofstream(drive / "IN" / "B.TXT") << "new b";
    fs::create_directories(drive / "OUT");
    std::ofstream(top.path() / "FAR.TXT") << "far away";
    fs::create_symlink(top.path() / "FAR.TXT", drive / "OUT" / "A.TXT");
    RunOptions options;
    options.args = {"--drive", "C=" + drive.string(), "C:\\OUT\\*.*=C:\\IN\\*.TXT"};
    options.cwd = drive;
    const RunResult result = run_tuvo(options);
    EXPECT_TRUE(showed(result, "X38-File in use or not found - C:\\OUT\\A       .TXT"))
        << result.out;
    EXPECT_EQ(result.out.find("X14"), std::string::npos) << result.out;
    // The link is neither followed nor replaced: the file it leads to keeps its text, and the link
    // is still there.
    EXPECT_EQ(read_file(top.path() / "FAR.TXT"), "far away");
    EXPECT_TRUE(fs::is_symlink(drive / "OUT" / "A.TXT"));
    EXPECT_EQ(read_file(drive / "OUT" / "B.TXT"), "new b") << "the next file is copied";
}

TEST(CopyEngine, ANewOutputThatMayNotBeMadeInItsDirectoryIsAWriteError) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    TempDir c;
    c.write("A.TXT", "a");
    const fs::path disk = c.path() / "RO";
    fs::create_directories(disk);
    // Root is not held back by permission bits, so only a read-only mount makes the creation of a
    // file fail for certain. It is taken off again before the check, so a failed check leaves no
    // mount behind.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    const RunResult result = run_command(c, "C:\\RO\\=A.TXT");
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_TRUE(showed(result, "X15-Write error - COPY canceled")) << result.out;
}

TEST(CopyEngine, FullDiskCancelsTheCopyKeepsTheOldOutputAndTriesNoFurtherFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir c;
    // Declared after c and therefore destroyed before it, since the disk sits in a directory that
    // belongs to c.
    SmallDisk disk(c.path() / "FULL");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    std::string old;
    for (int i = 0; i < 100'000; ++i)
        old.push_back(static_cast<char>('a' + i % 26));
    c.write("FULL/A.BIN", old);
    c.write("FULL/ALL.BIN", "kept as it was");
    const std::string text_with_marks("text\r\n\x1A\x1A\0\0", 10);
    c.write("FULL/ALL.TXT", text_with_marks);
    // About 204,800 bytes stay free. The inputs of 2,000,000 bytes cannot fit, but the 10,000
    // bytes of B.BIN could, so a missing B.BIN proves that the command ended at the first write
    // error. The outputs must be in place before the disk is filled.
    disk.fill_leaving(200 * 1024);
    c.write("A.BIN", std::string(2'000'000, 'x'));
    c.write("B.BIN", std::string(10'000, 'y'));
    c.write("NEW.BIN", std::string(2'000'000, 'z'));

    const RunResult copy = run_command(c, "C:\\FULL\\=?.BIN");
    EXPECT_EQ(shown_lines(copy),
              (std::vector<std::string>{"Copy C:\\A       .BIN to C:\\FULL\\A       .BIN",
                                        "X15-Write error - COPY canceled"}));
    EXPECT_EQ(c.read("FULL/A.BIN"), old);

    // A new name has no old contents to keep. What counts here is that no partial NEW.BIN stays,
    // which the listing at the end checks.
    const RunResult fresh = run_command(c, "C:\\FULL\\=NEW.BIN");
    EXPECT_TRUE(showed(fresh, "X15-Write error - COPY canceled")) << fresh.out;

    const RunResult append = run_command(c, "C:\\FULL\\ALL.BIN=NEW.BIN/CC");
    EXPECT_TRUE(showed(append, "X15-Write error - COPY canceled")) << append.out;
    EXPECT_EQ(c.read("FULL/ALL.BIN"), "kept as it was");
    // An ASCII append writes over the end-of-file marks; they come back as they were.
    const RunResult ascii = run_command(c, "C:\\FULL\\ALL.TXT=NEW.BIN/CCA");
    EXPECT_TRUE(showed(ascii, "X15-Write error - COPY canceled")) << ascii.out;
    EXPECT_EQ(c.read("FULL/ALL.TXT"), text_with_marks);

    EXPECT_EQ(names_in(c.path() / "FULL"),
              (std::vector<std::string>{"A.BIN", "ALL.BIN", "ALL.TXT", "FILLER"}));
}

// Under a file-size limit (ulimit -f) a write past it fails as a full disk does:
// the program is not killed, an append is cut back and a new output is not left.
TEST(CopyEngine, AFileSizeLimitIsAWriteErrorThatKeepsTheOutputs) {
    // One directory serves both commands, so the second also relies on the first having left
    // everything as it was.
    TempDir c;
    const std::string old(500'000, 'o');
    c.write("ALL.BIN", old);
    c.write("BIG.BIN", std::string(2'000'000, 'b'));
    for (const std::string command : {"ALL.BIN=BIG.BIN/CC", "NEW.BIN=BIG.BIN"}) {
        RunOptions options = drive_c_options(c);
        options.args.push_back(command);
        // The limit is 1,024,000 bytes. The append would reach 2,500,000 and the new file
        // 2,000,000, so both start to write and then fail on the way.
        options.file_size_limit = 1000 * 1024;
        const RunResult result = run_tuvo(options);
        EXPECT_EQ(result.exit_code, 1) << command << result.err;
        EXPECT_TRUE(showed(result, "X15-Write error - COPY canceled")) << command << result.out;
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of half a million
        // bytes.
        EXPECT_TRUE(c.read("ALL.BIN") == old) << command;
        EXPECT_EQ(names_in(c.path()), (std::vector<std::string>{"ALL.BIN", "BIG.BIN"})) << command;
    }
}

}  // namespace
}  // namespace tuvo::test
