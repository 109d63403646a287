// Every item of the Shapes menu reaches the same tool as its quick key.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

struct ShapeCase {
  const char* name;
  std::string item;       // hot letter in the Shapes menu
  std::string quick_key;  // the tool's own key
  std::string first_prompt;
};

class ShapesMenu : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapesMenu, ItemStartsTheToolOfItsQuickKey) {
  const ShapeCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "/ s " + c.item + " <snap menu> <Esc> " + c.quick_key + " <snap key>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("menu", 1)).substr(0, c.first_prompt.size()), c.first_prompt);
  EXPECT_EQ(Trimmed(run.Row("key", 1)).substr(0, c.first_prompt.size()), c.first_prompt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapesMenu,
    ::testing::Values(ShapeCase{"Circle", "c", "c", "Radius in pixels (enter no value to exit): "},
                      ShapeCase{"Rectangle", "r", "b", "Hit [SPACEBAR] to set upper left corner or [ESC] to exit"},
                      ShapeCase{"Ellipse", "e", "o", "Vertical Radius in pixels (enter no value to exit): "},
                      ShapeCase{"Arc", "a", "u", "Vertical Radius in pixels (enter no value to exit): "},
                      ShapeCase{"Line", "l", "\\", "Hit [SPACEBAR] to set line start point or [ESC] to exit."},
                      ShapeCase{"TypeText", "t", "t", "[Esc]:Stop  F1╔  F2╗"}),
    CaseName<ShapeCase>);

}  // namespace
}  // namespace paint_test
