// Golden screen captures: a screen dump compared with a file kept under
// tests/golden/, or written there when TUVO_UPDATE_GOLDEN=1 is set.
#pragma once

#include <string>

namespace tuvo::test {

// Expects text to equal tests/golden/<name>.txt; with TUVO_UPDATE_GOLDEN=1 rewrites that file.
void expect_screen_matches_golden(const std::string& text, const std::string& name);

}  // namespace tuvo::test
