// The file list every file command walks: up to 500 entries of one directory,
// each a 40-character record (command/vocabulary/file_entry.h) with its exact byte count
// beside it, the totals, the current index, the sort key and the descending
// flag. The storage is reserved once; building, sorting, re-sorting and
// reversing move records in place.
//
// Sorting compares whole records byte by byte: the layout of the sort key makes
// that one comparison sort by the key, and complementing every byte makes the
// same comparison sort in exactly the reverse order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/vocabulary/file_entry.h"
#include "platform/location.h"

namespace tuvo {

struct FileListEntry {
    EntryText text{};
    std::uint64_t bytes = 0;      // the exact size; the record holds its sortable text form
    platform::ListedName listed;  // where the listing found it; empty once refreshed
};

class FileList {
  public:
    static constexpr std::size_t kCapacity = 500;

    FileList();

    // Empties the list for a new build with the given sort key.
    void clear(SortKey key);
    // Packs one more entry at the end (mark "0"); false when the list is full.
    bool append(const EntryFields& fields, std::uint64_t bytes, platform::ListedName listed = {});

    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }
    // The entry at a 1-based index.
    const FileListEntry& entry(std::size_t index) const { return entries_[index - 1]; }

    // The fields of the entry at a 1-based index.
    EntryFields unpack(std::size_t index) const;
    // Writes the fields back into the entry at a 1-based index, in the current layout.
    void pack(std::size_t index, const EntryFields& fields);

    // Sorts ascending by the whole record; an ordered list is left untouched.
    void sort();
    // Re-packs every entry for the new key, sorts ascending and clears the descending flag.
    void resort(SortKey key);
    // Toggles between the ascending order and exactly its reverse.
    void reverse();

    // Removes the entry at a 1-based index: the following entries move up, and the
    // count, the totals and the marked totals lose it.
    void remove(std::size_t index);
    // Replaces the entry at a 1-based index by its refreshed fields and size, in
    // place (no re-sort), keeping its mark and correcting the totals.
    void refresh(std::size_t index, EntryFields fields, std::uint64_t bytes);

    // Sets or clears the mark of the entry at a 1-based index, keeping the marked totals.
    void set_mark(std::size_t index, bool marked);
    bool marked(std::size_t index) const { return entry(index).text[kMarkOffset] == '1'; }
    // Moves the marked entries to the front in their order and drops the others.
    void keep_marked();

    SortKey sort_key() const { return key_; }
    bool descending() const { return descending_; }
    std::uint64_t total_bytes() const { return total_bytes_; }
    std::size_t marked_count() const { return marked_count_; }
    std::uint64_t marked_bytes() const { return marked_bytes_; }

    std::size_t current = 1;  // the 1-based index of the entry being worked on

  private:
    void sort_range(std::size_t count);
    void complement_all();

    std::vector<FileListEntry> entries_;  // kCapacity entries, reserved once
    std::size_t count_ = 0;
    SortKey key_ = SortKey::name;
    bool descending_ = false;
    std::uint64_t total_bytes_ = 0;
    std::size_t marked_count_ = 0;
    std::uint64_t marked_bytes_ = 0;
};

}  // namespace tuvo
