// The file-list frame cell for cell: on a 25-line screen with the single-file
// operations it is the reference picture; on 43 lines the list box reaches the
// last row; without the operations the key help box ends on row 19.
#include "files/file_list_frame.h"

#include <gtest/gtest.h>

#include "tests/support/golden.h"

namespace tuvo {
namespace {

TEST(FileListFrame, TwentyFiveLinesAsThePicture) {
    Screen screen;
    screen.write("text that the frame covers");
    draw_file_list_frame(screen, "Directory of ", "C:\\DOS\\????????.???", true);
    write_list_totals(screen, 57, 1234567, 2, 20480);
    test::expect_screen_matches_golden(screen.dump_text(), "file_list_picture_25");
    // The title and the key help titles are drawn in reverse video.
    EXPECT_EQ(screen.cell(56, 9).attr, 0x70);
    EXPECT_EQ(screen.cell(54, 19).attr, 0x70);
    EXPECT_EQ(screen.cell(2, 2).attr, 0x07);
}

TEST(FileListFrame, FortyThreeLinesAndNoSingleFileOperations) {
    Screen screen(43);
    draw_file_list_frame(screen, "Directory of", "D:\\????????.TXT", false);
    write_list_totals(screen, 1, 0, 0, 0);
    EXPECT_EQ(screen.row_text(43), "└────────────┴────────┴────────┴─────┴──────┘");
    EXPECT_EQ(screen.row_text(30), "│            │        │        │     │      │");
    EXPECT_EQ(screen.row_text(19).substr(screen.row_text(19).find("╚")),
              "╚═══════════════╩════════════╝");
    EXPECT_EQ(screen.row_text(20), screen.row_text(30));
    EXPECT_EQ(screen.row_text(2),
              "│Directory of D:\\????????.TXT                                                  │");
}

TEST(FileListFrame, TotalsOfAnySizeStayInsideTheirBox) {
    Screen screen;
    draw_file_list_frame(screen, "Directory of", "C:\\????????.???", true);
    write_list_totals(screen, 500, 99'999'999'999ULL, 499, 214'871'825'589ULL);
    EXPECT_TRUE(screen.row_text(6).ends_with("  500│ 99999999999│")) << screen.row_text(6);
    EXPECT_TRUE(screen.row_text(7).ends_with("  499│  209835768K│")) << screen.row_text(7);
}

TEST(FileListFrame, EntryColumnsShowSixAttributeLetters) {
    EXPECT_EQ(entry_columns("     512", " 3-17-87", "12:00", "RHSVDAxN"),
              "\xB3     512\xB3 3-17-87\xB3"
              "12:00\xB3RHSVDA");
    Screen screen;
    draw_file_list_frame(screen, "Directory of", "C:\\????????.???", true);
    screen.move_to(1, 10);
    screen.open_window(44, 3);
    clear_list_rows(screen, 1, 3);
    EXPECT_EQ(screen.row_text(11).substr(0, screen.row_text(11).find("║") - 1),
              "│            │        │        │     │      │    ");
}

}  // namespace
}  // namespace tuvo
