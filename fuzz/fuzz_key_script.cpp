// Feeds arbitrary text to the key-script parser of the test interface: it may
// not crash or hang; a refused script leaves the keys as they were and says
// why; an accepted one adds at most one key a character, and every key it gives
// is named so that its name reads back as the same key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keyboard.h"
#include "screen/keys.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tuvo::ScriptKey sentinel{tuvo::Key::ext(tuvo::scan::kF1), true};
    std::vector<tuvo::ScriptKey> keys{sentinel};
    std::string error;
    if (!tuvo::parse_key_script(text, keys, error)) {
        require(!error.empty());
        require(keys.size() == 1 && keys[0].key == sentinel.key && keys[0].eager);
        return 0;
    }
    require(error.empty());
    require(keys.size() <= 1 + size);
    require(keys[0].key == sentinel.key);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto named = tuvo::key_from_name(tuvo::key_name(keys[i].key));
        require(named.has_value() && *named == keys[i].key);
    }
    return 0;
}
