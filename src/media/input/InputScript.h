#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/input/InputEvent.h"

namespace grombolt {

// A bad input script; the message names the file and line.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Timed input read from a text file, one event a line: the game time in seconds, then the event.
//   0.5  key down W            0.5  mouse move 640 360       1.0  click 640 360
//   0.9  key up W              0.6  mouse down left          1.5  press Canvas/Menu/Play
//   2.0  touch down 1 300 200  0.7  mouse up left            2.0  pointer down 100 100
//   2.1  touch move 1 340 200                                2.1  pointer move 150 100
//   2.2  touch up 1 340 200                                  2.2  pointer up 150 100
//   3.0  gamepad stick left 0 1     3.5  gamepad trigger right 1   4.0  gamepad removed
//   5.0  gamepad button a down      5.1  gamepad button a up       6.0  key down Return
//   7.0  screenshot /tmp/menu.png
// Times are real seconds since the start, not game time, so a script goes on over a paused game
// (time scale 0); with a fixed frame length they stay the same from run to run.
// Positions are screen pixels from the lower-left corner, y up. "pointer" is the mouse's left
// button with the mouse there (a finger with --touch); "click" presses and releases it in one
// frame; "press" clicks the widget at a path; "gamepad" moves a controller's stick (x, y from -1
// to 1, y up) or trigger (0 to 1), presses or releases a button (a, b, x, y, start, back,
// dpad_up, dpad_down, dpad_left, dpad_right), or plugs it in or out; "screenshot" writes a PNG of
// the next frame drawn (in a window only). '#' starts a comment. Times must not go back.
struct InputScript {
  struct Step {
    double time = 0;
    InputEvent event;
    std::string pressPath;       // set for "press"
    std::string screenshotFile;  // set for "screenshot"
  };

  static InputScript Parse(const std::string& text, const std::string& fileName);
  static InputScript Load(const std::filesystem::path& file);

  std::vector<Step> steps;
};

}  // namespace grombolt
