// The quick-command table: which keys are commands.
#include <gtest/gtest.h>

#include "paint/quick_commands.h"

namespace paint_test {
namespace {

TEST(QuickCommands, EveryCommandKeyIsRecognisedAndNoOther) {
  // Only capitals are listed, so the lookup must find 'D' (68) but return null for 'd' (100).
  const std::string commands = "DEMHKCBTLSPWIQAZROUGJ\\XFNV:;~Y";
  for (int c = 1; c < 256; ++c) {
    // Codes from 128 up become negative where char is signed; none is listed, so each must give
    // null.
    const char key = static_cast<char>(c);
    const bool listed = commands.find(key) != std::string::npos;
    const paint::QuickCommand* command = paint::FindQuickCommand(paint::QuickCommands(), key);
    EXPECT_EQ(command != nullptr, listed) << "key " << c;
  }
}

}  // namespace
}  // namespace paint_test
