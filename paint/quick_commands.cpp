#include "paint/quick_commands.h"

#include <array>

#include "paint/core/help_screen.h"
#include "paint/core/pen.h"
#include "paint/quit_sequence.h"

namespace paint {

namespace {

constexpr std::array<QuickCommand, 30> kQuickCommands = {{
    {'D', "draw", SelectDraw},
    {'E', "erase", SelectErase},
    {'M', "move without drawing", SelectMove},
    {'H', "help screen", HelpScreen},
    {'K', "change colour", nullptr},
    {'C', "draw circle", nullptr},
    {'B', "draw box", nullptr},
    {'T', "type in text", nullptr},
    {'L', "load the screen (the whole drawing area)", nullptr},
    {'S', "save the screen (the whole drawing area)", nullptr},
    {'P', "print menu", nullptr},
    {'W', "move part of the screen", nullptr},
    {'I', "import/scale (load into a picked area)", nullptr},
    {'Q', "save part of the screen (a picked area)", nullptr},
    {'A', "clipboard", nullptr},
    {'Z', "fill/pattern area", nullptr},
    {'R', "pen width", nullptr},
    {'O', "draw an ellipse", nullptr},
    {'U', "draw a curve", nullptr},
    {'G', "graph generator", nullptr},
    {'J', "DOS shell", nullptr},
    {'\\', "line segment", nullptr},
    {'X', "quit", QuitSequence},
    {'F', "reverse screen colours", nullptr},
    {'N', "blank the screen", nullptr},
    {'V', "erase the status line for 5 seconds", nullptr},
    {':', "go to coordinates", GoTo},
    {';', "go to coordinates", GoTo},
    {'~', "run a macro program", nullptr},
    {'Y', "slide show (with the pen cursor out of the way)", nullptr},
}};

}  // namespace

std::span<const QuickCommand> QuickCommands() { return kQuickCommands; }

}  // namespace paint
