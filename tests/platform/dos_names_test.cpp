// 8.3 names: parsing, the two text forms, patterns, aliases and the host names of new files.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

namespace tuvo::platform {
namespace {

// The name rules are tested as pure text functions, without a directory. Typed text goes through
// DosName::parse or DosPattern::parse, host names become DOS names through direct_dos_name or,
// failing that, alias_candidate, and choose_host_name goes the other way for a new file. Literals
// on the DOS side hold code page 437 bytes and those on the host side UTF-8, so the same letter is
// written differently on each.
TEST(DosName, ParsesValidNamesAndRefusesInvalidOnes) {
    struct Case {
        const char* text;
        const char* normalized;  // nullptr: invalid
    };
    // The normalized form has twelve characters: eight, a dot and three, padded with blanks. Names
    // that are too long are refused, not cut: DOCUMENT fits and DOCUMENT1 does not. In the CAF row
    // the two UTF-8 bytes of é are read as two code page characters, neither of them a letter.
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
            // ASSERT and not EXPECT, since the next line dereferences the result.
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
    // A label is split where a file name would be refused: the first eight of these ten characters
    // fill the base and "24" moves to the extension. With a dot present, as in the next line, the
    // split is at the dot.
    EXPECT_EQ(DosName::from_label("MYDISK2024").normalized(), "MYDISK20.24 ");
    EXPECT_EQ(DosName::from_label("WORK.24").normalized(), "WORK    .24 ");
    EXPECT_EQ(DosName::from_normalized("AB      .C  ")->plain(), "AB.C");
    // Only the padded form is accepted here, even though "AB.C" is a valid name for parse.
    EXPECT_FALSE(DosName::from_normalized("AB.C").has_value());
}

TEST(DosPattern, QuestionMarksMatchAnyCharacterIncludingBlanks) {
    auto pattern = *DosPattern::parse("????????.TXT");
    EXPECT_TRUE(pattern.matches(*DosName::parse("A.TXT")));
    // The last T is literal and meets the blank that pads TX.
    EXPECT_FALSE(pattern.matches(*DosName::parse("A.TX")));
    auto x = *DosPattern::parse("X?      .???");
    EXPECT_TRUE(x.matches(*DosName::parse("X")));
    EXPECT_TRUE(x.matches(*DosName::parse("XY.Z")));
    // The third place of the pattern is a literal blank, so it refuses the Z; the question mark
    // before it takes a Y or a blank.
    EXPECT_FALSE(x.matches(*DosName::parse("XYZ")));
    EXPECT_TRUE(DosPattern().matches(DosName::dot_dot()));
    // An asterisk is not expanded at this level, so callers have to pass question marks.
    EXPECT_FALSE(DosPattern::parse("*.TXT").has_value());
    EXPECT_TRUE(DosPattern::parse("readme??txt")->matches(*DosName::parse("README.TXT")));
}

TEST(DosName, DirectNamesNeedAValid83UpperCaseForm) {
    EXPECT_EQ(direct_dos_name("ReadMe.txt")->plain(), "README.TXT");
    EXPECT_FALSE(direct_dos_name(".profile").has_value());
    // Unlike typed text, where "MEMO." means MEMO, a host name with a final dot is a different
    // file from the one without it, so it cannot share that DOS name.
    EXPECT_FALSE(direct_dos_name("readme.").has_value());
    EXPECT_FALSE(direct_dos_name("Quarterly report.docx").has_value());
    EXPECT_FALSE(direct_dos_name("archive.tar.gz").has_value());
}

// Host names in UTF-8 against the DOS names (code page 437 bytes) they are seen under.
TEST(DosName, AccentedHostNamesAreSeenDirectlyWhenTheCodePageHoldsTheirCapitals) {
    struct Case {
        const char* host;
        const char* dos;  // nullptr: an alias
    };
    // Length counts characters and not UTF-8 bytes: eight é take 16 bytes on the host and still
    // fit the base, a ninth does not. One character without a capital in the code page sends the
    // whole name to an alias.
    const Case cases[] = {
        {"café.txt", "CAF\x90.TXT"},
        {"Ärger.txt", "\x8ERGER.TXT"},
        {"ÇÜÉÄÅÆÖÑ.çüé", "\x80\x9A\x90\x8E\x8F\x92\x99\xA5.\x80\x9A\x90"},
        {"niño", "NI\xA5O"},
        {"σ.φ", "\xE4.\xE8"},            // small letters inside the code page, capitals too
        {"γθω.ς", "\xE2\xE9\xEA.\xE4"},  // small letters outside it, capitals inside
        {"voilà.txt", nullptr},          // À is not in the code page
        {"straße.txt", nullptr},         // ß has no capital in it
        {"ÿ.txt", nullptr},
        {"µ.txt", nullptr},   // nor has µ
        {"£5.txt", nullptr},  // no letter
        {"жук.txt", nullptr},
        {"€.txt", nullptr},
        {"caf\xe9.txt", nullptr},       // Latin-1 bytes, not UTF-8
        {"cafe\xcc\x81.txt", nullptr},  // e and a combining accent
        {"éééééééé.ééé", "\x90\x90\x90\x90\x90\x90\x90\x90.\x90\x90\x90"},
        {"ééééééééé.txt", nullptr},
    };
    for (const auto& c : cases) {
        auto name = direct_dos_name(c.host);
        if (c.dos == nullptr) {
            EXPECT_FALSE(name.has_value()) << c.host;
        } else {
            ASSERT_TRUE(name.has_value()) << c.host;
            EXPECT_EQ(name->plain(), c.dos) << c.host;
        }
    }
}

TEST(DosName, TypedNamesFoldToTheCodePagesCapitals) {
    EXPECT_EQ(DosName::parse("caf\x82.txt")->plain(), "CAF\x90.TXT");  // é as typed
    EXPECT_EQ(DosName::parse("CAF\x90.TXT")->plain(), "CAF\x90.TXT");
    // The code page does hold à, as 85h, but a DOS name has no small letters, so it is refused and
    // not kept as it is.
    EXPECT_FALSE(DosName::parse("voil\x85").has_value());  // à has no capital to fold to
    EXPECT_FALSE(DosName::parse("\x9C").has_value());      // £
    // Patterns fold in the same way as names; otherwise a typed é could never match the stored É.
    EXPECT_TRUE(DosPattern::parse("caf\x82    .???")->matches(*DosName::parse("CAF\x90.TXT")));
}

TEST(DosName, DosNamesAreSpelledOnTheHostInUtf8) {
    const auto cafe = *DosName::parse("CAF\x90.TXT");
    // The flag selects small letters, and the accent survives either way.
    EXPECT_EQ(host_spelling(cafe, false), "CAFÉ.TXT");
    EXPECT_EQ(host_spelling(cafe, true), "café.txt");
    EXPECT_EQ(host_spelling(*DosName::parse("\xE2\xE4"), true), "γσ");
    const auto copy = *DosName::parse("CAF\x90\x8E.TXT");
    SourceName small_source{"café.txt", cafe};
    SourceName capital_source{"Ärger.txt", *DosName::parse("\x8ERGER.TXT")};
    // The new name takes its case from the source: café.txt has no capitals, so ä comes out small
    // although the source does not contain it. The single capital in Ärger.txt is enough to give
    // capitals throughout.
    EXPECT_EQ(choose_host_name(copy, &small_source), "caféä.txt");
    EXPECT_EQ(choose_host_name(copy, &capital_source), "CAFÉÄ.TXT");
    EXPECT_EQ(choose_host_name(copy, nullptr), "CAFÉÄ.TXT");
}

TEST(DosName, AliasesKeepBaseAndExtensionCharactersAroundAHash) {
    std::string alias = alias_candidate("Quarterly report.final.docx", 0).plain();
    // Five base characters, a tilde, two hash characters and ".DOC" make twelve. The extension
    // comes from the last dot and is cut to three letters, so "final" plays no part in it.
    ASSERT_EQ(alias.size(), 12u) << alias;
    EXPECT_EQ(alias.substr(0, 6), "QUART~");
    EXPECT_EQ(alias.substr(8), ".DOC");
    EXPECT_EQ(alias_candidate("Quarterly report.final.docx", 0),
              alias_candidate("Quarterly report.final.docx", 0));
    EXPECT_EQ(alias_candidate(".bashrc", 0).plain().substr(0, 6), "BASHR~");
    EXPECT_EQ(alias_candidate("caf\xc3\xa9.txt", 0).plain().substr(0, 4), "CAF~");
    // A UTF-8 byte that is a capital of the code page (Ð is C3 90, 90h is É) never enters.
    EXPECT_EQ(alias_candidate("\xc3\x90"
                              "ber long.txt",
                              0)
                  .plain()
                  .substr(0, 6),
              "BERLO~");
    // Later attempts trade base characters for hash characters.
    std::string late = alias_candidate("Quarterly report.final.docx", 40).plain();
    // By attempt 40 no base character is left before the tilde, which leaves the hash the most
    // room, and the length is still twelve.
    EXPECT_EQ(late.substr(0, 1), "~") << late;
    EXPECT_EQ(late.size(), 12u) << late;
}

TEST(DosName, HostNamesOfNewEntries) {
    auto memo = *DosName::parse("MEMO.TXT");
    auto other = *DosName::parse("NOTE.TXT");
    // A SourceName pairs the name on the host with the DOS name it is seen under; both are needed
    // to tell a copy under the same name from a renamed one.
    SourceName lower_source{"memo.txt", memo};
    SourceName long_source{"My memo.txt", *DosName::parse("MYMEM~AB.TXT")};
    SourceName lower_long{"my memo.txt", *DosName::parse("MYMEM~CD.TXT")};
    EXPECT_EQ(choose_host_name(memo, nullptr), "MEMO.TXT");
    EXPECT_EQ(choose_host_name(memo, &lower_source), "memo.txt");
    EXPECT_EQ(choose_host_name(other, &lower_source), "note.txt");
    // The DOS name asked for is the source's own alias, so the copy gets the full long name and
    // not MYMEM~AB.TXT.
    EXPECT_EQ(choose_host_name(long_source.dos_name, &long_source), "My memo.txt");
    // Under a different DOS name the long name is dropped and only its case counts: the capital M
    // gives NOTE.TXT, while "my memo.txt" below gives note.txt.
    EXPECT_EQ(choose_host_name(other, &long_source), "NOTE.TXT");
    EXPECT_EQ(choose_host_name(other, &lower_long), "note.txt");
}

}  // namespace
}  // namespace tuvo::platform
