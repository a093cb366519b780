// Listing and sorting a full file list: 500 entries packed from directory
// records in the order a directory gives them, sorted by name, re-sorted by
// size, extension and date, and reversed. Prints the time of each step, the
// mean over many rounds, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "command/vocabulary/file_list.h"
#include "platform/attributes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The name always fills eleven characters: a letter, the index in seven digits and a random number
// in three, so index 42 may give "Q0000042007". The index keeps names distinct within one
// directory whatever the random parts are.
tuvo::EntryFields random_entry(std::mt19937& random, int index) {
    tuvo::EntryFields fields;
    char name[16];
    std::snprintf(name, sizeof name, "%c%07d%03d", 'A' + static_cast<int>(random() % 26), index,
                  static_cast<int>(random() % 1000));
    fields.name = tuvo::list_name(std::string_view(name, 11));
    // Years run from 1980 to 2025, and days stop at 28 so that each month drawn, February
    // included, has the day.
    fields.date =
        tuvo::encode_date(1980 + static_cast<int>(random() % 46),
                          1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    fields.time =
        tuvo::encode_time(static_cast<int>(random() % 24), static_cast<int>(random() % 60));
    fields.attributes = tuvo::attribute_letters(tuvo::platform::attribute::kArchive);
    fields.size = tuvo::encode_size(random() % 5'000'000);
    return fields;
}

}  // namespace

int main() {
    constexpr int kRounds = 2000;
    // The fixed seed makes runs of the same build draw the same entries and shuffles, so that
    // their times can be compared.
    std::mt19937 random(42);
    std::vector<tuvo::EntryFields> directory;
    for (int i = 0; i < static_cast<int>(tuvo::FileList::kCapacity); ++i)
        directory.push_back(random_entry(random, i));

    tuvo::FileList list;
    double build_sort = 0;
    double resorts = 0;
    double reverse = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Shuffled before the clock starts: the sort by name meets a new order in each round, and
        // the shuffle's cost stays out of the figures.
        std::shuffle(directory.begin(), directory.end(), random);
        const auto start = Clock::now();
        // The key is given here because sort() takes none; emptying the list counts as part of the
        // packing time.
        list.clear(tuvo::SortKey::name);
        for (const tuvo::EntryFields& fields : directory)
            list.append(fields, 1);
        list.sort();
        const auto sorted = Clock::now();
        // Each re-sort starts from the order the one before it left, so changing their sequence
        // changes what is measured.
        list.resort(tuvo::SortKey::size);
        list.resort(tuvo::SortKey::extension);
        list.resort(tuvo::SortKey::date_time);
        const auto resorted = Clock::now();
        list.reverse();
        const auto reversed = Clock::now();
        build_sort += std::chrono::duration<double, std::micro>(sorted - start).count();
        // Three re-sorts share one time span, so a span of 90 us adds 30 us, the mean for one.
        resorts += std::chrono::duration<double, std::micro>(resorted - sorted).count() / 3;
        reverse += std::chrono::duration<double, std::micro>(reversed - resorted).count();
    }
    std::printf("500 entries: pack and sort by name %.1f us, re-sort %.1f us, reverse %.1f us\n",
                build_sort / kRounds, resorts / kRounds, reverse / kRounds);
    std::printf("(one frame at 60 Hz is 16667 us)\n");
    return 0;
}
