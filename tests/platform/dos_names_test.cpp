// 8.3 names: parsing, the two text forms, patterns, aliases and the host names of new files.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

namespace tuvo::platform {
namespace {

TEST(DosName, ParsesValidNamesAndRefusesInvalidOnes) {
    struct Case {
        const char* text;
        const char* normalized;  // nullptr: invalid
    };
    const Case cases[] = {
        {"readme.txt", "README  .TXT"},
        {"AUTOEXEC.BAT", "AUTOEXEC.BAT"},
        {"MEMO", "MEMO    .   "},
        {"MEMO.", "MEMO    .   "},
        {"A~1.{}", "A~1     .{} "},
        {"$&'()-@^.`_!#", nullptr},
        {"$&'()-@^._!", "$&'()-@^._! "},
        {"DOCUMENT", "DOCUMENT.   "},
        {"DOCUMENT1", nullptr},
        {"DOCUMENT1.TXT", nullptr},
        {"TOOLONGNAME", nullptr},
        {"A.TXT", "A       .TXT"},
        {"A.TEXT", nullptr},
        {"A.B.C", nullptr},
        {".PROFILE", nullptr},
        {"", nullptr},
        {"A B", nullptr},
        {"A+B", nullptr},
        {"CAF\xc3\xa9", nullptr},
        {"A?", nullptr},
    };
    for (const auto& c : cases) {
        auto name = DosName::parse(c.text);
        if (c.normalized == nullptr) {
            EXPECT_FALSE(name.has_value()) << c.text;
        } else {
            ASSERT_TRUE(name.has_value()) << c.text;
            EXPECT_EQ(name->normalized(), c.normalized) << c.text;
        }
    }
}

TEST(DosName, PlainAndNormalizedFormsOfSpecialEntries) {
    EXPECT_EQ(DosName::parse("memo")->plain(), "MEMO");
    EXPECT_EQ(DosName::parse("x.c")->plain(), "X.C");
    EXPECT_EQ(DosName::dot().normalized(), ".       .   ");
    EXPECT_EQ(DosName::dot_dot().plain(), "..");
    EXPECT_TRUE(DosName::dot_dot().is_dot_entry());
    EXPECT_EQ(DosName::from_label("work").normalized(), "WORK    .   ");
    EXPECT_EQ(DosName::from_label("MYDISK2024").normalized(), "MYDISK20.24 ");
    EXPECT_EQ(DosName::from_label("WORK.24").normalized(), "WORK    .24 ");
    EXPECT_EQ(DosName::from_normalized("AB      .C  ")->plain(), "AB.C");
    EXPECT_FALSE(DosName::from_normalized("AB.C").has_value());
}

TEST(DosPattern, QuestionMarksMatchAnyCharacterIncludingBlanks) {
    auto pattern = *DosPattern::parse("????????.TXT");
    EXPECT_TRUE(pattern.matches(*DosName::parse("A.TXT")));
    EXPECT_FALSE(pattern.matches(*DosName::parse("A.TX")));
    auto x = *DosPattern::parse("X?      .???");
    EXPECT_TRUE(x.matches(*DosName::parse("X")));
    EXPECT_TRUE(x.matches(*DosName::parse("XY.Z")));
    EXPECT_FALSE(x.matches(*DosName::parse("XYZ")));
    EXPECT_TRUE(DosPattern().matches(DosName::dot_dot()));
    EXPECT_FALSE(DosPattern::parse("*.TXT").has_value());
    EXPECT_TRUE(DosPattern::parse("readme??txt")->matches(*DosName::parse("README.TXT")));
}

TEST(DosName, DirectNamesNeedAValid83UpperCaseForm) {
    EXPECT_EQ(direct_dos_name("ReadMe.txt")->plain(), "README.TXT");
    EXPECT_FALSE(direct_dos_name(".profile").has_value());
    EXPECT_FALSE(direct_dos_name("readme.").has_value());
    EXPECT_FALSE(direct_dos_name("Quarterly report.docx").has_value());
    EXPECT_FALSE(direct_dos_name("archive.tar.gz").has_value());
}

TEST(DosName, AliasesKeepBaseAndExtensionCharactersAroundAHash) {
    std::string alias = alias_candidate("Quarterly report.final.docx", 0).plain();
    ASSERT_EQ(alias.size(), 12u) << alias;
    EXPECT_EQ(alias.substr(0, 6), "QUART~");
    EXPECT_EQ(alias.substr(8), ".DOC");
    EXPECT_EQ(alias_candidate("Quarterly report.final.docx", 0),
              alias_candidate("Quarterly report.final.docx", 0));
    EXPECT_EQ(alias_candidate(".bashrc", 0).plain().substr(0, 6), "BASHR~");
    EXPECT_EQ(alias_candidate("caf\xc3\xa9.txt", 0).plain().substr(0, 4), "CAF~");
    // Later attempts trade base characters for hash characters.
    std::string late = alias_candidate("Quarterly report.final.docx", 40).plain();
    EXPECT_EQ(late.substr(0, 1), "~") << late;
    EXPECT_EQ(late.size(), 12u) << late;
}

TEST(DosName, HostNamesOfNewEntries) {
    auto memo = *DosName::parse("MEMO.TXT");
    auto other = *DosName::parse("NOTE.TXT");
    SourceName lower_source{"memo.txt", memo};
    SourceName long_source{"My memo.txt", *DosName::parse("MYMEM~AB.TXT")};
    SourceName lower_long{"my memo.txt", *DosName::parse("MYMEM~CD.TXT")};
    EXPECT_EQ(choose_host_name(memo, nullptr), "MEMO.TXT");
    EXPECT_EQ(choose_host_name(memo, &lower_source), "memo.txt");
    EXPECT_EQ(choose_host_name(other, &lower_source), "note.txt");
    EXPECT_EQ(choose_host_name(long_source.dos_name, &long_source), "My memo.txt");
    EXPECT_EQ(choose_host_name(other, &long_source), "NOTE.TXT");
    EXPECT_EQ(choose_host_name(other, &lower_long), "note.txt");
}

}  // namespace
}  // namespace tuvo::platform
