// Shared by the tests of the file list and its entries: the fields of an entry
// built from a plain name, a size and a date.
#pragma once

#include <cstdint>
#include <string_view>

#include "command/vocabulary/file_entry.h"
#include "platform/attributes.h"

namespace tuvo::test {

inline EntryFields file(std::string_view name11, std::uint64_t bytes, int year = 1987,
                        int month = 1, int day = 1, int hour = 12, int minute = 0,
                        char kind = kKindFile, std::uint8_t bits = platform::attribute::kArchive) {
    EntryFields fields;
    fields.kind = kind;
    fields.name = list_name(name11);
    fields.date = encode_date(year, month, day);
    fields.time = encode_time(hour, minute);
    fields.attributes = attribute_letters(bits);
    fields.size = encode_size(bytes);
    return fields;
}

}  // namespace tuvo::test
