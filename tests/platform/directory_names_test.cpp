// The 8.3 view of a directory: which names are seen directly, stable aliases, lookups.
#include "platform/directory_names.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

// The tests build the 8.3 view of a list of names or of a real directory and go through it both
// ways: this helper from host name to DOS name, found_by from DOS name to host name. A failed
// lookup gives a text in parentheses, so it shows up as a plain mismatch. Aliases are mostly
// checked by their first characters, because the rest is a hash; what matters is that they are
// unique, lead back to their entry and do not depend on the other names or their order.
std::string seen_as(const DirectoryNames& names, std::string_view host_name) {
    auto index = names.find_host_name(host_name);
    return index ? names.entry(*index).dos_name.plain() : std::string("(missing)");
}

// The parse result is used unchecked, so dos_name must be a valid 8.3 name.
std::string found_by(const DirectoryNames& names, std::string_view dos_name) {
    auto index = names.find(*DosName::parse(dos_name));
    return index ? std::string(names.entry(*index).host_name) : std::string("(none)");
}

TEST(DirectoryNames, ValidNamesAreSeenUpperCasedOthersUnderAliases) {
    auto names = DirectoryNames::from_host_names(
        {"readme.txt", "Quarterly report.final.docx", ".profile", "a.b.c", ".tuvo-tmp-abc123"});
    EXPECT_EQ(names.size(), 5u);  // a leftover temporary file is seen, so it can be deleted
    EXPECT_EQ(seen_as(names, "readme.txt"), "README.TXT");
    EXPECT_EQ(seen_as(names, "Quarterly report.final.docx").substr(0, 6), "QUART~");
    EXPECT_EQ(seen_as(names, ".profile").substr(0, 6), "PROFI~");
    // The inner dot is dropped from the base, so "a.b" contributes AB.
    EXPECT_EQ(seen_as(names, "a.b.c").substr(0, 2), "AB");
}

TEST(DirectoryNames, CaseFoldClashGivesBothAliasesAndLookupsPreferTheExactSpelling) {
    auto names = DirectoryNames::from_host_names({"readme.txt", "README.TXT", "ReadMe.txt"});
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i)
        seen.insert(names.entry(i).dos_name.plain());
    // All three fold to README.TXT, so none of them is shown under it, not even the file spelled
    // exactly so. Typing that name still finds a file, as the next check shows.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count("README.TXT"), 0u);
    EXPECT_EQ(found_by(names, "README.TXT"), "README.TXT");
    EXPECT_EQ(found_by(names, seen_as(names, "ReadMe.txt")), "ReadMe.txt");
    auto two = DirectoryNames::from_host_names({"ReadMe.txt", "readme.txt"});
    // Parsing turns the typed name into capitals, so its own case plays no part. No file is
    // spelled README.TXT here, and the spelling in small letters comes next.
    EXPECT_EQ(found_by(two, "readme.txt"), "readme.txt");
    auto mixed = DirectoryNames::from_host_names({"ReadMe.txt", "READme.txt"});
    // Neither name is all capitals or all small. They first differ at the second byte, where E
    // (0x45) sorts before e (0x65).
    EXPECT_EQ(found_by(mixed, "README.TXT"), "READme.txt");  // byte order decides
}

TEST(DirectoryNames, AnAliasDoesNotChangeWhenUnrelatedFilesComeAndGo) {
    std::vector<std::string> hosts = {"Quarterly report.docx", "Meeting notes.txt", "x.y.z"};
    auto before = DirectoryNames::from_host_names(hosts);
    // Inserting at the front shifts the position of each old name, so an alias built from an index
    // or a counter would change here.
    hosts.insert(hosts.begin(), {"zeta.txt", "Another long name.docx", ".hidden", "b.c.d"});
    auto after = DirectoryNames::from_host_names(hosts);
    for (const char* host : {"Quarterly report.docx", "Meeting notes.txt", "x.y.z"})
        EXPECT_EQ(seen_as(before, host), seen_as(after, host)) << host;
}

TEST(DirectoryNames, AliasesStayUniqueWhenManyNamesShareTheirBaseAndExtension) {
    std::vector<std::string> hosts;
    // All of these share REPOR and TXT. Two places filled with letters and digits allow 36 * 36 =
    // 1296 aliases, too few for 5000 names, so clashes are certain unless more places are used.
    for (int i = 0; i < 5000; ++i)
        hosts.push_back("report_" + std::to_string(i) + ".txt");
    hosts.push_back("REPOR~00.TXT");  // a real name that could hold an alias
    auto names = DirectoryNames::from_host_names(hosts);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i)
        seen.insert(names.entry(i).dos_name.plain());
    EXPECT_EQ(seen.size(), hosts.size());
    // A real 8.3 name keeps its own form, and an alias that would equal it has to give way.
    EXPECT_EQ(seen_as(names, "REPOR~00.TXT"), "REPOR~00.TXT");
    // Every alias finds its own entry again.
    for (std::size_t i = 0; i < names.size(); i += 97) {
        // Steps of 97 sample 52 of the 5001 entries, which keeps the test quick.
        auto entry = names.entry(i);
        EXPECT_EQ(found_by(names, entry.dos_name.plain()), entry.host_name);
    }
    // The same names in another order get the same aliases.
    std::vector<std::string> reversed(hosts.rbegin(), hosts.rend());
    // Clashes between aliases must be settled without regard to the order in which the host lists
    // the files.
    auto again = DirectoryNames::from_host_names(reversed);
    for (std::size_t i = 0; i < hosts.size(); i += 97)
        EXPECT_EQ(seen_as(names, hosts[i]), seen_as(again, hosts[i]));
}

TEST(DirectoryNames, LookupsOnARealDirectoryByAliasAndByLowerCaseName) {
    test::TempDir dir;
    dir.write("notes.txt", "n");
    dir.write("Long file name.text", "l");
    dir.write("MiXeD.TxT", "m");
    auto names = DirectoryNames::read(dir.path().string());
    ASSERT_TRUE(names.ok());
    // The alias contains hash characters, so it is taken from the view and not written out in the
    // table.
    std::string alias = seen_as(*names, "Long file name.text");
    for (const auto& [dos, host] :
         std::vector<std::pair<std::string, std::string>>{{"NOTES.TXT", "notes.txt"},
                                                          {"notes.txt", "notes.txt"},
                                                          {"mixed.txt", "MiXeD.TxT"},
                                                          {alias, "Long file name.text"}}) {
        // This free function searches the directory on its own, without the view read above, so
        // both must agree on the alias.
        auto found = find_host_name(dir.path().string(), *DosName::parse(dos));
        ASSERT_TRUE(found.ok());
        ASSERT_TRUE(found->has_value()) << dos;
        EXPECT_EQ(**found, host) << dos;
    }
    // Two outcomes are kept apart: a name that is not there is a success with an empty value, a
    // directory that cannot be read is an error.
    auto missing = find_host_name(dir.path().string(), *DosName::parse("NONE.TXT"));
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    EXPECT_FALSE(find_host_name((dir.path() / "nodir").string(), *DosName::parse("A")).ok());
}

TEST(DirectoryNames, AccentedNamesAreFoundInUtf8AndTheirCaseClashesGetAliases) {
    // é and É fold to the same code page byte, so the first two names clash and both get aliases,
    // while Ärger has no rival and is seen directly.
    auto clash = DirectoryNames::from_host_names({"café.txt", "CAFÉ.TXT", "Ärger.txt"});
    EXPECT_EQ(seen_as(clash, "Ärger.txt"), "\x8ERGER.TXT");
    EXPECT_EQ(seen_as(clash, "café.txt").substr(0, 4), "CAF~");
    EXPECT_EQ(found_by(clash, "CAF\x90.TXT"), "CAFÉ.TXT");
    EXPECT_EQ(found_by(DirectoryNames::from_host_names({"Café.txt", "café.txt"}), "CAF\x90.TXT"),
              "café.txt");  // the small spelling comes after the exact one

    test::TempDir dir;
    dir.write("café.txt", "c");
    dir.write("Ärger.txt", "a");
    for (const auto& [dos, host] : std::vector<std::pair<std::string, std::string>>{
             {"caf\x82.txt", "café.txt"}, {"\x8Erger.txt", "Ärger.txt"}}) {
        // The typed bytes are code page 437, with 82h for é and 8Eh for Ä, and have to match names
        // that the host stores in UTF-8.
        auto found = find_host_name(dir.path().string(), *DosName::parse(dos));
        ASSERT_TRUE(found.ok());
        ASSERT_TRUE(found->has_value()) << host;
        EXPECT_EQ(**found, host);
    }
}

}  // namespace
}  // namespace tuvo::platform
