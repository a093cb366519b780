// The file list's storage and its in-place operations: the whole-record sort
// (order check, quicksort over an explicit stack of ranges, insertion sort for
// small ranges), reverse by complement, re-sort, removal, refresh and marks.
#include "command/vocabulary/file_list.h"

#include <array>
#include <cstring>
#include <utility>

namespace tuvo {

namespace {

// Ranges up to this size go to insertion sort. It also guarantees that partition gets at least 11
// entries, so its three samples are different ones.
constexpr std::size_t kInsertionLimit = 10;

// memcmp compares bytes as unsigned, which reverse needs because complemented characters lie above
// 127. Only the record text counts; the byte count and the listed name just travel with it.
bool before(const FileListEntry& a, const FileListEntry& b) {
    return std::memcmp(a.text.data(), b.text.data(), kEntryWidth) < 0;
}

void insertion_sort(FileListEntry* first, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        FileListEntry moving = first[i];
        std::size_t j = i;
        while (j > 0 && before(moving, first[j - 1])) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = moving;
    }
}

// Hoare partition around the median of three; returns the split point: every
// entry before it is not after any entry from it on.
std::size_t partition(FileListEntry* first, std::size_t count) {
    FileListEntry* a = first;
    FileListEntry* m = first + count / 2;
    FileListEntry* z = first + count - 1;
    // These three swaps leave first, middle and last in order. The outer two then act as stops for
    // the scans below, which have no bounds check of their own.
    if (before(*m, *a)) std::swap(*m, *a);
    if (before(*z, *a)) std::swap(*z, *a);
    if (before(*z, *m)) std::swap(*z, *m);
    // A copy, because the swaps below may move the middle entry.
    const FileListEntry pivot = *m;
    std::size_t i = 0;
    std::size_t j = count - 1;
    while (true) {
        while (before(first[i], pivot))
            ++i;
        while (before(pivot, first[j]))
            --j;
        // The split lies between 1 and count - 1, so both parts are non-empty and sort_range makes
        // progress even when all records are equal.
        if (i >= j) return j + 1;
        std::swap(first[i], first[j]);
        ++i;
        --j;
    }
}

}  // namespace

// All 500 entries are built here, so append only fills existing slots and count_ tells how many
// are in use.
FileList::FileList() : entries_(kCapacity) {}

void FileList::clear(SortKey key) {
    count_ = 0;
    key_ = key;
    descending_ = false;
    total_bytes_ = 0;
    marked_count_ = 0;
    marked_bytes_ = 0;
    current = 1;
}

// Adds at the end without sorting; the caller sorts once the list is built. The mark is forced to
// '0' so that the marked totals stay true.
bool FileList::append(const EntryFields& fields, std::uint64_t bytes, platform::ListedName listed) {
    if (full()) return false;
    EntryFields unmarked = fields;
    unmarked.mark = '0';
    FileListEntry& entry = entries_[count_++];
    pack_entry(unmarked, key_, entry.text);
    entry.bytes = bytes;
    entry.listed = std::move(listed);
    total_bytes_ += bytes;
    return true;
}

EntryFields FileList::unpack(std::size_t index) const {
    return unpack_entry(entry(index).text, key_);
}

// Leaves the totals alone, so the fields should carry the mark and size the entry already has.
// Changes to those go through set_mark and refresh.
void FileList::pack(std::size_t index, const EntryFields& fields) {
    pack_entry(fields, key_, entries_[index - 1].text);
}

void FileList::sort() {
    sort_range(count_);
}

void FileList::sort_range(std::size_t count) {
    FileListEntry* base = entries_.data();
    bool ordered = true;
    // One pass over neighbours, ending at the first pair out of order. Equal neighbours count as
    // ordered.
    for (std::size_t i = 1; i < count && ordered; ++i)
        ordered = !before(base[i], base[i - 1]);
    if (ordered) return;

    struct Range {
        std::size_t first;
        std::size_t count;
    };
    // The larger part is pushed and the smaller one taken next, so the stack
    // never holds more than log2(capacity) ranges.
    std::array<Range, 64> stack{};
    std::size_t depth = 0;
    stack[depth++] = {0, count};
    while (depth > 0) {
        Range range = stack[--depth];
        while (range.count > kInsertionLimit) {
            const std::size_t split = partition(base + range.first, range.count);
            Range left{range.first, split};
            Range right{range.first + split, range.count - split};
            // Afterwards left is the larger part, whichever side it came from. The loop goes on
            // with the other, at most half the range, which keeps the stack short.
            if (left.count < right.count) std::swap(left, right);
            stack[depth++] = left;
            range = right;
        }
        insertion_sort(base + range.first, range.count);
    }
}

// Turns the order of byte values 1 to 255 around: '1' (49) becomes 207 and '9' (57) becomes 199. A
// second call restores the text, since 256 - 207 is 49 again.
void FileList::complement_all() {
    for (std::size_t i = 0; i < count_; ++i)
        for (char& c : entries_[i].text)
            c = static_cast<char>(256 - static_cast<unsigned char>(c));
}

void FileList::resort(SortKey key) {
    for (std::size_t i = 1; i <= count_; ++i) {
        const EntryFields fields = unpack(i);
        pack_entry(fields, key, entries_[i - 1].text);
    }
    // Must follow the loop, because unpack still reads each record in the old key's layout.
    key_ = key;
    sort();
    descending_ = false;
}

void FileList::reverse() {
    if (descending_) {
        sort();
        descending_ = false;
        return;
    }
    // An ascending sort of the complemented records is a descending sort of the real ones; the
    // second complement makes them readable again.
    complement_all();
    sort();
    complement_all();
    descending_ = true;
}

void FileList::remove(std::size_t index) {
    const FileListEntry& gone = entries_[index - 1];
    // The totals are corrected before the shift, since the reference names a slot that the next
    // entry overwrites. current is not adjusted: after removing the current entry it names the
    // following one, or lies past the end if that was the last.
    total_bytes_ -= gone.bytes;
    if (gone.text[kMarkOffset] == '1') {
        --marked_count_;
        marked_bytes_ -= gone.bytes;
    }
    for (std::size_t i = index; i < count_; ++i)
        entries_[i - 1] = entries_[i];
    --count_;
}

void FileList::refresh(std::size_t index, EntryFields fields, std::uint64_t bytes) {
    FileListEntry& entry = entries_[index - 1];
    const bool was_marked = entry.text[kMarkOffset] == '1';
    // The mark comes from the old record, not from the passed fields, so a refresh cannot put the
    // marked totals out of step.
    fields.mark = was_marked ? '1' : '0';
    total_bytes_ = total_bytes_ - entry.bytes + bytes;
    if (was_marked) marked_bytes_ = marked_bytes_ - entry.bytes + bytes;
    pack_entry(fields, key_, entry.text);
    entry.bytes = bytes;
    entry.listed = {};
}

void FileList::set_mark(std::size_t index, bool marked_now) {
    FileListEntry& entry = entries_[index - 1];
    const bool was_marked = entry.text[kMarkOffset] == '1';
    // Setting the same mark twice must not count the entry twice.
    if (was_marked == marked_now) return;
    entry.text[kMarkOffset] = marked_now ? '1' : '0';
    if (marked_now) {
        ++marked_count_;
        marked_bytes_ += entry.bytes;
    } else {
        --marked_count_;
        marked_bytes_ -= entry.bytes;
    }
}

// Compacts in one forward pass; kept is never ahead of i, so no unread entry is overwritten. The
// order and the descending flag stay valid, and with nothing marked the list ends up empty.
void FileList::keep_marked() {
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].text[kMarkOffset] != '1') continue;
        bytes += entries_[i].bytes;
        entries_[kept++] = entries_[i];
    }
    count_ = kept;
    total_bytes_ = bytes;
    marked_count_ = kept;
    marked_bytes_ = bytes;
    current = 1;
}

}  // namespace tuvo
