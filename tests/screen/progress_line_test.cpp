// The text of the progress line.
#include "screen/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuvo {
namespace {

TEST(ProgressLine, TextTellsWhatHowFarHowFastAndHowLong) {
    ProgressView copy;
    copy.verb = "Copy";
    copy.name = "BIG     .DAT";
    copy.bytes = true;
    copy.done = 15ULL << 20;
    copy.total = 190ULL << 20;
    copy.rate = 11.3 * (1 << 20);
    copy.seconds_left = 16;
    copy.file = 3;
    copy.files = 12;
    ProgressView paused = copy;
    paused.paused = true;
    ProgressView no_total = copy;
    no_total.total.reset();
    no_total.seconds_left.reset();
    no_total.file = 0;
    ProgressView pass;
    pass.verb = "Delete";
    pass.name = "OLD     .TXT";
    pass.file = 7;
    pass.files = 10000;
    ProgressView long_line = copy;
    long_line.done = 9000ULL << 30;
    long_line.total = 9999ULL << 30;
    long_line.rate = 999.9 * (1 << 20);
    long_line.seconds_left = 359999;
    long_line.file = 123456;
    long_line.files = 999999;
    ProgressView empty = copy;
    empty.total = 0;
    empty.done = 0;
    struct Case {
        const ProgressView& view;
        std::string text;
    };
    const std::vector<Case> cases = {
        {copy, " Copy BIG.DAT  15 MB of 190 MB  7%  11.3 MB/s  0:16 left  file 3 of 12"},
        {paused, " Copy BIG.DAT  15 MB of 190 MB  7%  paused, press a key  file 3 of 12"},
        {no_total, " Copy BIG.DAT  15 MB  11.3 MB/s"},
        {pass, " Delete OLD.TXT  file 7 of 10000"},
        {long_line,
         std::string(" Copy BIG.DAT 9,000 GB of 9,999 GB 90% 999.9 MB/s 99:59:59 left file 123456 "
                     "of 999999")
             .substr(0, 80)},
        {empty, " Copy BIG.DAT  0 bytes of 0 bytes  100%  11.3 MB/s  0:16 left  file 3 of 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress_text(c.view), c.text);
        EXPECT_LE(progress_text(c.view).size(), 80U);
    }
}

}  // namespace
}  // namespace tuvo
