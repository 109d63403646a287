#include "paint/quick_commands.h"

#include <array>

#include "paint/core/help_screen.h"
#include "paint/core/pen.h"
#include "paint/desktop_clipboard.h"
#include "paint/files/clipboard_and_move.h"
#include "paint/files/screen_files.h"
#include "paint/fill/fill_command.h"
#include "paint/graph/graph_menus.h"
#include "paint/paint_state.h"
#include "paint/present/dos_shell.h"
#include "paint/present/run_macro.h"
#include "paint/present/slide_show.h"
#include "paint/print/screen_dump.h"
#include "paint/quit_sequence.h"
#include "paint/tools/circles_and_arcs.h"
#include "paint/tools/colour_screen.h"
#include "paint/tools/lines_and_boxes.h"
#include "paint/tools/text_tool.h"

namespace paint {

namespace {

constexpr std::array<QuickCommand, 32> kQuickCommands = {{
    {'D', "draw", OnCore<SelectDraw>},
    {'E', "erase", OnCore<SelectErase>},
    {'M', "move without drawing", OnCore<SelectMove>},
    {'H', "help screen", OnCore<HelpScreen>},
    {'K', "change colour", ChangeColor},
    {'C', "draw circle", CircleTool},
    {'B', "draw box", BoxTool},
    {'T', "type in text", TextTool},
    {'L', "load the screen (the whole drawing area)", LoadScreen},
    {'S', "save the screen (the whole drawing area)", SaveScreen},
    {'P', "print menu", PrintMenu},
    {'W', "move part of the screen", MovePartOfScreen},
    {'I', "import/scale (load into a picked area)", LoadScreenFile},
    {'Q', "save part of the screen (a picked area)", SaveScreenFile},
    {'A', "clipboard", Clipboard},
    {'Z', "fill/pattern area", FillCommand},
    {'R', "pen width", PenWidth},
    {'O', "draw an ellipse", EllipseTool},
    {'U', "draw a curve", ArcTool},
    {'G', "graph generator", GraphEntryMenu},
    {'J', "DOS shell", DosShell},
    {'\\', "line segment", LineTool},
    {'X', "quit", QuitSequence},
    {'F', "reverse screen colours", ReverseVideo},
    {'N', "blank the screen", BlankTheScreen},
    {'V', "erase the status line for 5 seconds", EraseStatusLine},
    {':', "go to coordinates", OnCore<GoTo>},
    {';', "go to coordinates", OnCore<GoTo>},
    {'~', "run a macro program", RunMacroCommand},
    {'Y', "slide show (with the pen cursor out of the way)", SlideShow},
    // Ctrl+Shift+C and Ctrl+Shift+V in a window.
    {0, "copy to the desktop clipboard", CopyToDesktop, surface::scan::kDesktopCopy},
    {0, "paste from the desktop clipboard", PasteFromDesktop, surface::scan::kDesktopPaste},
}};

}  // namespace

// The array has static storage, so the span stays valid for the whole run and may be kept.
std::span<const QuickCommand> QuickCommands() { return kQuickCommands; }

}  // namespace paint
