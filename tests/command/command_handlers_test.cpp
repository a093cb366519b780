// The binding of the commands to their handlers.
#include "command/command_handlers.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// /MA alone has no handler: the parser hands any line holding it to the evaluator.
TEST(CommandHandlers, EveryCommandButTheEvaluatorHasItsHandler) {
    for (const CommandRow& row : command_table())
        EXPECT_EQ(command_handler(row.id) == nullptr, row.id == CommandId::evaluate) << row.name;
}

}  // namespace
}  // namespace tuvo
