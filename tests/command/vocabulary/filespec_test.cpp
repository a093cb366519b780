// File specifications: the parse into drive, path, patterns and filters; the
// device words of the output; directory operands; output-name derivation.
#include "command/vocabulary/filespec.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Operands without a drive resolve to C. Drives outside A to D, such as Q and E, serve as the
// missing ones in these tests.
FilespecContext test_context() {
    FilespecContext context;
    context.drive_list = "ABCD";
    context.current_drive = 'C';
    return context;
}

ParsedFilespec parsed(std::string_view operand, bool device_mode = false,
                      bool all_drives_mode = false,
                      const FilespecContext& context = test_context()) {
    auto result = parse_filespec(operand, device_mode, all_drives_mode, context);
    // A failed parse is recorded and an empty specification returned, so value() is never called
    // on an error and a loop over cases can go on to the next one.
    if (!result.ok()) {
        ADD_FAILURE() << operand << " gave " << message_line(result.error());
        return {};
    }
    return result.value();
}

TEST(Filespec, NormalizedFormsAndFlags) {
    struct Case {
        std::string_view operand;
        std::string_view normalized;
        std::string_view path;
        bool operand_empty;
        bool no_path;
        bool no_name;
    };
    const Case cases[] = {
        {"", "C:????????.???", ".", true, true, true},
        {"C:", "C:????????.???", ".", false, true, true},
        {"B:", "B:????????.???", ".", false, true, true},
        {"REPORT", "C:REPORT  .???", ".", false, true, false},
        {"REPORT.", "C:REPORT  .   ", ".", false, true, false},
        {".TXT", "C:????????.TXT", ".", false, true, false},
        {".", "C:????????.   ", ".", false, true, false},
        {"AB*CD.T*", "C:AB??????.T??", ".", false, true, false},
        {"B:*.DOC", "B:????????.DOC", ".", false, true, false},
        {"A:X?.*", "A:X?      .???", ".", false, true, false},
        {"*.*", "C:????????.???", ".", false, true, false},
        {"b:memo.txt", "B:MEMO    .TXT", ".", false, true, false},
        {"VERYLONGNAME.TEXT", "C:VERYLONG.TEX", ".", false, true, false},
        {"A.B.C", "C:A       .B.C", ".", false, true, false},
        {"\\X.COM", "C:X       .COM", "\\", false, false, false},
        {"\\DOS\\SUB\\X.COM", "C:X       .COM", "\\DOS\\SUB", false, false, false},
        {"D:DOS\\*.EXE", "D:????????.EXE", "DOS", false, false, false},
        // A path with no name after it names every file in that directory.
        {"C:\\", "C:????????.???", "\\", false, false, false},
        {"\\DOS\\", "C:????????.???", "\\DOS", false, false, false},
    };
    for (const auto& c : cases) {
        const ParsedFilespec spec = parsed(c.operand);
        EXPECT_EQ(spec.normalized, c.normalized) << c.operand;
        EXPECT_EQ(spec.path, c.path) << c.operand;
        EXPECT_EQ(spec.operand_empty, c.operand_empty) << c.operand;
        EXPECT_EQ(spec.no_path, c.no_path) << c.operand;
        EXPECT_EQ(spec.no_name, c.no_name) << c.operand;
        // None of these operands has a leading sign, so neither part may turn into a filter.
        EXPECT_EQ(spec.name_filter.kind, FilterKind::none) << c.operand;
        EXPECT_EQ(spec.extension_filter.kind, FilterKind::none) << c.operand;
    }
    // The path goes into its own field and not into the normalized form. The patterns are the
    // padded name and extension without the drive or the dot.
    const ParsedFilespec memo = parsed("B:\\DOC\\MEMO.TXT");
    EXPECT_EQ(memo.drive, "B");
    EXPECT_EQ(memo.name_pattern, "MEMO    ");
    EXPECT_EQ(memo.extension_pattern, "TXT");
}

TEST(Filespec, NameAndExtensionFilters) {
    struct Case {
        std::string_view operand;
        std::string_view normalized;
        NameFilter name;
        NameFilter extension;
    };
    const Case cases[] = {
        {"+AB", "C:????????.???", {FilterKind::contains, "AB"}, {}},
        {"-AB*", "C:????????.???", {FilterKind::excludes, "AB??????"}, {}},
        {"-AB.TXT", "C:????????.TXT", {FilterKind::excludes, "AB"}, {}},
        {"*.+TX", "C:????????.???", {}, {FilterKind::contains, "TX"}},
        {"R*.-B*", "C:R???????.???", {}, {FilterKind::excludes, "B??"}},
        // A sign with no pattern after it filters nothing.
        {"+.TXT", "C:????????.TXT", {}, {}},
        {"+", "C:????????.???", {}, {}},
        {"X.-", "C:X       .???", {}, {}},
    };
    for (const auto& c : cases) {
        const ParsedFilespec spec = parsed(c.operand);
        EXPECT_EQ(spec.normalized, c.normalized) << c.operand;
        EXPECT_EQ(spec.name_filter, c.name) << c.operand;
        EXPECT_EQ(spec.extension_filter, c.extension) << c.operand;
    }
}

TEST(Filespec, DrivesAndAllDrives) {
    const auto missing = parse_filespec("Q:", false, false, test_context());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(message_line(missing.error()), "X06-Invalid device - Q:");

    // A star as the drive is accepted only when the all-drives argument is true. Here it is false,
    // so the star counts as an unknown device.
    const auto star = parse_filespec("*:*.BAK", false, false, test_context());
    ASSERT_FALSE(star.ok());
    EXPECT_EQ(message_line(star.error()), "X06-Invalid device - *:");

    // In all-drives mode both the star and the question mark are stored as a star. A plain letter
    // is still checked against the drive list, so Q stays invalid.
    EXPECT_EQ(parsed("*:*.BAK", false, true).normalized, "*:????????.BAK");
    EXPECT_EQ(parsed("?:", false, true).drive, "*");
    EXPECT_EQ(message_line(parse_filespec("Q:", false, true, test_context()).error()),
              "X06-Invalid device - Q:");
    // A colon with nothing before it is an empty drive and not a request for the current one.
    EXPECT_EQ(message_line(parse_filespec(":X", false, false, test_context()).error()),
              "X06-Invalid device - :");
}

TEST(Filespec, DeviceWordsOfTheOutput) {
    struct Case {
        std::string_view operand;
        std::string_view drive;
        DeviceKind device;
    };
    // The word before the colon is folded to upper case and cut to three characters, so LPT1
    // becomes LPT. Text after the colon, as in CON:X, does not turn into a name.
    const Case cases[] = {
        {"LPT1:", "LPT", DeviceKind::printer}, {"LST:", "LST", DeviceKind::printer},
        {"LP:", "LP", DeviceKind::printer},    {"lpt:", "LPT", DeviceKind::printer},
        {"LS:", "LS", DeviceKind::printer},    {"KB:", "KB", DeviceKind::console},
        {"KBD:", "KBD", DeviceKind::console},  {"TTY:", "TTY", DeviceKind::console},
        {"CON:X", "CON", DeviceKind::console}, {"CO:", "CO", DeviceKind::console},
    };
    for (const auto& c : cases) {
        const ParsedFilespec spec = parsed(c.operand, true);
        EXPECT_EQ(spec.drive, c.drive) << c.operand;
        EXPECT_EQ(spec.device, c.device) << c.operand;
        EXPECT_EQ(spec.printer, c.device == DeviceKind::printer) << c.operand;
        // A device has no file pattern, so the normalized form stays empty even though the operand
        // was not.
        EXPECT_EQ(spec.normalized, "") << c.operand;
        EXPECT_FALSE(spec.operand_empty) << c.operand;
        // The drive field holds a word such as LPT here. The zero keeps a caller from taking its
        // first letter for a disk drive.
        EXPECT_EQ(spec.drive_letter(), '\0') << c.operand;
    }
    struct Refused {
        std::string_view operand;
        bool device_mode;
        std::string_view line;
    };
    // PRN and COM are refused even in device mode, and the COM1 message shows the word after the
    // cut to three characters. LP and KB are known words, but without device mode they are invalid
    // like any other.
    const Refused refused[] = {
        {"PRN:", true, "X06-Invalid device - PRN:"},
        {"COM1:", true, "X06-Invalid device - COM:"},
        {"LP:", false, "X06-Invalid device - LP:"},
        {"KB:", false, "X06-Invalid device - KB:"},
    };
    for (const auto& r : refused) {
        const auto result = parse_filespec(r.operand, r.device_mode, false, test_context());
        ASSERT_FALSE(result.ok()) << r.operand;
        EXPECT_EQ(message_line(result.error()), r.line);
    }
}

TEST(Filespec, DirectoryOperandIsTakenWholeAsThePath) {
    FilespecContext directory = test_context();
    // With this flag the operand is not split at its last backslash or its dot, so SUB.DIR stays
    // part of the path and there is no file pattern.
    directory.directory_operand = true;
    const ParsedFilespec sub = parsed("\\DOS\\SUB.DIR", false, false, directory);
    EXPECT_EQ(sub.path, "\\DOS\\SUB.DIR");
    EXPECT_EQ(sub.normalized, "");
    // The drive is still separated from the path, and both are folded to upper case.
    const ParsedFilespec on_b = parsed("b:\\x", false, false, directory);
    EXPECT_EQ(on_b.drive, "B");
    EXPECT_EQ(on_b.path, "\\X");
    // The output operand is never a directory operand.
    EXPECT_EQ(parsed("\\DOS\\X", true, false, directory).normalized, "C:X       .???");
}

TEST(Filespec, DerivedOutputNames) {
    struct Case {
        std::string_view pattern;
        std::string_view input;
        std::string_view candidate;
        bool valid;
    };
    const Case cases[] = {
        {"D:????????.BAK", "D:MEMO    .TXT", "D:MEMO    .BAK", true},
        {"D:??????XY.???", "D:AB      .TXT", "D:AB    XY.TXT", false},
        {"B:????????.???", "C:MEMO    .   ", "B:MEMO    .   ", true},
        {"C:NEW     .???", "C:OLD     .TXT", "C:NEW     .TXT", true},
        {"E:????????.???", "C:MEMO    .TXT", "E:MEMO    .TXT", false},  // no drive E
        {"C:A[      .???", "C:X       .TXT", "C:A[      .TXT", false},
        {"C:A=B     .???", "C:X       .TXT", "C:A=B     .TXT", false},
        {"C:????????.???", "C:A\x01      .TXT", "C:A\x01      .TXT", false},
        {"C:????????.T?X", "C:MEMO    .A B", "C:MEMO    .T X", false},
        {"C:        .TXT", "C:MEMO    .DOC", "C:        .TXT", false},
        {"C:.TXT", "C:MEMO    .DOC", "C:.TXT", false},
        {"C:ABCDEFGHI.TXT", "", "C:ABCDEFGHI.TXT", false},
        {"C:A.B.C", "", "C:A.B.C", false},
        {"C:ABCDEFGH", "", "C:ABCDEFGH", true},
        {"C:ABCDEFGHI", "", "C:ABCDEFGHI", false},
        {"C:\x80\xE9      .???", "C:X       .TXT", "C:\x80\xE9      .TXT", true},
    };
    for (const auto& c : cases) {
        // The third argument lists the drives that exist, so a candidate on drive E fails although
        // its name is good.
        const auto result = derive_output_name(c.pattern, c.input, "ABCD");
        EXPECT_EQ(result.ok(), c.valid) << c.pattern;
        if (result.ok()) {
            EXPECT_EQ(result.value(), c.candidate) << c.pattern;
        } else {
            // The error names the derived candidate and not the pattern, so the message shows the
            // name that was actually refused.
            EXPECT_EQ(result.error(),
                      (Message{MessageId::invalid_filespec, std::string(c.candidate)}));
        }
    }
    EXPECT_EQ(message_line(derive_output_name("D:??????XY.???", "D:AB      .TXT", "ABCD").error()),
              "X04-Invalid filespec - D:AB    XY.TXT");

    int checks = 0;
    // The drive check may also be a function. It accepts Z, which no list here contains, and it
    // must be asked exactly once for each derived name.
    const auto checked = derive_output_name("Z:????????.???", "C:A       .B  ", [&](char drive) {
        ++checks;
        return drive == 'Z';
    });
    EXPECT_TRUE(checked.ok());
    EXPECT_EQ(checks, 1);
}

TEST(Filespec, CommandFileExtensionAndFullSpecification) {
    // Only an extension of three question marks is replaced. A blank extension was asked for with
    // a trailing dot, so it stays blank, and an empty specification stays empty.
    EXPECT_EQ(default_command_file_extension("C:NEW     .???"), "C:NEW     .TVC");
    EXPECT_EQ(default_command_file_extension("C:NEW     .   "), "C:NEW     .   ");
    EXPECT_EQ(default_command_file_extension("C:NEW     .DAT"), "C:NEW     .DAT");
    // The typed star becomes three question marks in the parse, so NEW.* receives the default
    // extension just as NEW does.
    EXPECT_EQ(default_command_file_extension(parsed("NEW.*").normalized), "C:NEW     .TVC");
    EXPECT_EQ(default_command_file_extension(""), "");

    // The root path already ends in a backslash and must not get a second one. Other paths lose
    // their trailing blanks before the separator is added, while the blanks inside the file name
    // stay.
    EXPECT_EQ(full_file_specification('C', "\\", "REPORT  .TXT"), "C:\\REPORT  .TXT");
    EXPECT_EQ(full_file_specification('C', "\\DOS   ", "REPORT  .TXT"), "C:\\DOS\\REPORT  .TXT");
    EXPECT_EQ(full_file_specification('A', "\\A\\B", "X       .   "), "A:\\A\\B\\X       .   ");
}

}  // namespace
}  // namespace tuvo
