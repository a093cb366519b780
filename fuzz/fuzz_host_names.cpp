// Feeds arbitrary bytes to the reading of host names as DOS names: it may not
// crash; a name seen directly is spelled back on the host (in capitals or in
// small letters) as a name seen under the same DOS name; an alias holds ASCII
// only; a directory of the name and its spellings finds each entry by its DOS
// name; and DOS text goes to the host and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/directory_names.h"
#include "platform/dos_names.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tuvo::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    require(tuvo::cp437::from_host_text(tuvo::cp437::host_text(bytes)) == std::string(bytes));

    if (bytes.find('\0') != std::string_view::npos || bytes.find('/') != std::string_view::npos) {
        return 0;
    }
    std::vector<std::string> hosts{std::string(bytes)};
    if (const auto direct = direct_dos_name(bytes)) {
        for (bool small : {false, true}) {
            const std::string spelled = host_spelling(*direct, small);
            const auto again = direct_dos_name(spelled);
            require(again.has_value() && *again == *direct);
            if (spelled != bytes) hosts.push_back(spelled);
        }
    }
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        const DosName alias = alias_candidate(bytes, attempt);
        for (char ch : alias.chars())
            require(static_cast<unsigned char>(ch) < 0x80);
    }
    const DirectoryNames names = DirectoryNames::from_host_names(hosts);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto entry = names.entry(i);
        const auto found = names.find(entry.dos_name);
        require(found.has_value() && names.entry(*found).host_name == entry.host_name);
    }
    return 0;
}
