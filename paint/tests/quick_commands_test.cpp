// The quick-command table: which keys are commands, and the drawing area the
// load and save keys preset.
#include <gtest/gtest.h>

#include "paint/core/paint_state.h"
#include "paint/core/quick_commands.h"

namespace paint_test {
namespace {

TEST(QuickCommands, EveryCommandKeyIsRecognisedAndNoOther) {
  const std::string commands = "DEMHKCBTLSPWIQAZROUGJ\\XFNV:;~Y";
  for (int c = 1; c < 256; ++c) {
    const char key = static_cast<char>(c);
    const bool listed = commands.find(key) != std::string::npos;
    const paint::QuickCommand* command = paint::FindQuickCommand(key);
    EXPECT_EQ(command != nullptr, listed) << "key " << c;
  }
}

TEST(QuickCommands, LoadAndSaveKeysPresetTheWholeAreaImportAndExportDoNot) {
  struct AreaCase {
    const char* key;
    bool whole;
  };
  for (const AreaCase c : {AreaCase{"L", true}, {"s", true}, {"I", false}, {"q", false}}) {
    surface::Surface s;
    surface::InitSurface(s);
    paint::PaintState p;
    paint::RunQuickCommand(s, p, c.key);
    const paint::TransferArea& t = p.transfer;
    if (c.whole) {
      EXPECT_TRUE(t.left == 0 && t.right == 639 && t.top == 8 && t.bottom == 349) << c.key;
    } else {
      EXPECT_TRUE(t.left == 0 && t.right == 0 && t.top == 0 && t.bottom == 0) << c.key;
    }
  }
}

}  // namespace
}  // namespace paint_test
