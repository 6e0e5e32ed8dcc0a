/*
 * Turns the text of an input script into a list of timed steps. Parse cuts the text into lines,
 * wraps each in a LineReader that hands out its words from left to right, reads the time and
 * passes the verb to a ScriptBuilder, which appends one or more steps. One builder serves the
 * whole text because it remembers where the mouse was last put. A line that cannot be read throws
 * InputScriptError, so a caller gets a complete script or none.
 */
#include "media/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace grombolt {
namespace {

using Type = InputEvent::Type;

// Each read consumes the word it returns, so the order of calls on a reader is the grammar of the
// line.
class LineReader {
 public:
  LineReader(const std::string& line, std::string where) : words_(line), where_(std::move(where)) {}

  // Marked noreturn so that functions with a result may end in a call to it without a return
  // statement.
  [[noreturn]] void Fail(const std::string& problem) const { throw InputScriptError(where_ + ": " + problem); }
  std::string Word(const char* what) {
    std::string word;
    if (!(words_ >> word)) Fail(std::string("expected ") + what);
    return word;
  }
  // Finite only: an infinite or NaN time or position means nothing, and NaN passes every comparison.
  float Number(const char* what) {
    std::string word = Word(what);
    try {
      std::size_t used = 0;
      // stof stops at the first character that does not fit, so `used` must cover the whole word:
      // "1.5s" gives 1.5 with 3 of 4 characters used and is refused. It throws on a word with no
      // number and on one out of range; the empty catch sends both to the same message below.
      float value = std::stof(word, &used);
      if (used == word.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    Fail(std::string("expected ") + what + ", got \"" + word + "\"");
  }
  // Finger ids are whole and not negative: the mouse is the pointer -1.
  int FingerId() {
    constexpr float kLimit = 1 << 24;  // every whole number below it is exact in a float
    float value = Number("a finger id");
    // The range is tested before the cast below, because converting a float too large for an int
    // is undefined. The floor test refuses fractions such as 1.5.
    if (value < 0 || value >= kLimit || value != std::floor(value)) {
      Fail("a finger id is a whole number from 0 to " + std::to_string(static_cast<int>(kLimit) - 1));
    }
    return static_cast<int>(value);
  }
  Vector2 Position() {
    float x = Number("an x position");
    return {x, Number("a y position")};
  }
  void End() {
    std::string extra;
    if (words_ >> extra) Fail("unexpected \"" + extra + "\" at the end of the line");
  }
  // Skips blanks first, so a line of spaces, or one left empty once its comment is cut, counts as
  // done. It consumes no word.
  bool Done() {
    words_ >> std::ws;
    return words_.eof();
  }

 private:
  std::istringstream words_;
  std::string where_;
};

bool ReadUpDown(LineReader& reader, const char* what) {
  std::string word = reader.Word(what);
  if (word == "down") return true;
  if (word == "up") return false;
  reader.Fail(std::string("expected down or up after ") + what + ", got \"" + word + "\"");
}

// The button may be left out: "mouse down" means the same as "mouse down left". The results are
// the numbers InputEvent::button uses.
int ReadButton(LineReader& reader) {
  if (reader.Done()) return 0;
  std::string word = reader.Word("a mouse button");
  if (word == "left") return 0;
  if (word == "right") return 1;
  if (word == "middle") return 2;
  reader.Fail("expected left, right or middle, got \"" + word + "\"");
}

// Appends to the script it was given, which must outlive it. Steps keep the order of the lines,
// and Parse refuses times that go back, so the list is sorted by time; InputScriptPlayer needs
// that, as it stops at the first step not yet due.
class ScriptBuilder {
 public:
  explicit ScriptBuilder(InputScript& script) : script_(script) {}

  void Line(double time, const std::string& verb, LineReader& reader) {
    // Set before the dispatch, since every step the handlers append takes its time from here. Each
    // handler reads its own words and calls End before it adds anything.
    time_ = time;
    if (verb == "key") return Key(reader);
    if (verb == "mouse") return Mouse(reader);
    if (verb == "pointer") return Pointer(reader);
    if (verb == "click") return Click(reader);
    if (verb == "touch") return TouchLine(reader);
    if (verb == "press") return Press(reader);
    if (verb == "gamepad") return GamepadLine(reader);
    if (verb == "screenshot") return Screenshot(reader);
    reader.Fail("unknown event \"" + verb + "\" (key, mouse, pointer, click, touch, press, gamepad or screenshot)");
  }

 private:
  // Leaves the press path and the screenshot file empty, which is how InputScriptPlayer knows the
  // step is an event to queue.
  void Add(InputEvent event) { script_.steps.push_back({time_, event, {}, {}}); }

  void Key(LineReader& reader) {
    bool down = ReadUpDown(reader, "key");
    std::string name = reader.Word("a key name");
    auto key = KeyFromName(name);
    if (!key) reader.Fail("unknown key \"" + name + "\"");
    reader.End();
    Add({down ? Type::KeyDown : Type::KeyUp, *key, 0, 0, {}});
  }
  // A "down" or "up" carries no position of its own and happens where the last move, pointer or
  // click line left the mouse. After "mouse move 640 360", "mouse down right" gives a MouseDown
  // with button 1 at (640, 360).
  void Mouse(LineReader& reader) {
    std::string action = reader.Word("move, down or up");
    if (action == "move") {
      mouse_ = reader.Position();
      reader.End();
      return Add({Type::MouseMove, Key::A, 0, 0, mouse_});
    }
    if (action != "down" && action != "up") reader.Fail("expected move, down or up, got \"" + action + "\"");
    int button = ReadButton(reader);
    reader.End();
    Add({action == "down" ? Type::MouseDown : Type::MouseUp, Key::A, button, 0, mouse_});
  }
  void Pointer(LineReader& reader) {
    std::string action = reader.Word("down, move or up");
    if (action != "down" && action != "move" && action != "up") {
      reader.Fail("expected down, move or up, got \"" + action + "\"");
    }
    mouse_ = reader.Position();
    reader.End();
    // The move goes first so that the mouse is already in place when the button changes. "pointer
    // down 100 100" therefore adds two steps with one time, a MouseMove and a MouseDown.
    Add({Type::MouseMove, Key::A, 0, 0, mouse_});
    if (action != "move") Add({action == "down" ? Type::MouseDown : Type::MouseUp, Key::A, 0, 0, mouse_});
  }
  void Click(LineReader& reader) {
    mouse_ = reader.Position();
    reader.End();
    // All three steps share one time, so the player queues them in the same frame.
    Add({Type::MouseMove, Key::A, 0, 0, mouse_});
    Add({Type::MouseDown, Key::A, 0, 0, mouse_});
    Add({Type::MouseUp, Key::A, 0, 0, mouse_});
  }
  void TouchLine(LineReader& reader) {
    std::string action = reader.Word("down, move or up");
    // An unknown word becomes TouchUp here, but the next test throws before the type is used.
    Type type = action == "down" ? Type::TouchDown : action == "move" ? Type::TouchMove : Type::TouchUp;
    if (action != "down" && action != "move" && action != "up") {
      reader.Fail("expected down, move or up, got \"" + action + "\"");
    }
    int finger = reader.FingerId();
    Vector2 position = reader.Position();
    reader.End();
    Add({type, Key::A, 0, finger, position});
  }
  // A scripted controller is pad 0; it counts as plugged in from its first line.
  void GamepadLine(LineReader& reader) {
    std::string action = reader.Word("stick, trigger, button, added or removed");
    if (action == "added" || action == "removed") {
      reader.End();
      return AddPad(action == "added" ? Type::GamepadAdded : Type::GamepadRemoved, GamepadAxis::LeftX, 0);
    }
    if (action == "button") return GamepadButtonLine(reader);
    if (action != "stick" && action != "trigger") {
      reader.Fail("expected stick, trigger, button, added or removed, got \"" + action + "\"");
    }
    bool left = ReadSide(reader, action == "stick" ? "stick" : "trigger");
    if (action == "trigger") {
      float value = reader.Number("a trigger value from 0 to 1");
      reader.End();
      return AddPad(Type::GamepadMove, left ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger, value);
    }
    Vector2 deflection = reader.Position();
    reader.End();
    // An event carries one axis, so a stick line becomes two steps with the same time: "stick left
    // 0 1" adds LeftX 0 and then LeftY 1.
    AddPad(Type::GamepadMove, left ? GamepadAxis::LeftX : GamepadAxis::RightX, deflection.x);
    AddPad(Type::GamepadMove, left ? GamepadAxis::LeftY : GamepadAxis::RightY, deflection.y);
  }
  void GamepadButtonLine(LineReader& reader) {
    std::string name = reader.Word("a button name");
    auto button = GamepadButtonFromName(name);
    if (!button) {
      reader.Fail("unknown gamepad button \"" + name + "\" (a, b, x, y, start, back, dpad_up, dpad_down, dpad_left or dpad_right)");
    }
    bool down = ReadUpDown(reader, "the button");
    reader.End();
    InputEvent event;
    event.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
    event.padButton = *button;
    Add(event);
  }
  static bool ReadSide(LineReader& reader, const char* what) {
    std::string word = reader.Word("left or right");
    if (word == "left") return true;
    if (word == "right") return false;
    reader.Fail(std::string("expected left or right after ") + what + ", got \"" + word + "\"");
  }
  void AddPad(Type type, GamepadAxis axis, float value) {
    InputEvent event;
    event.type = type;
    event.axis = axis;
    event.value = value;
    Add(event);
  }
  // The path is a single word, so it cannot hold a space. It is only stored here; the event system
  // receives it when the step is due.
  void Press(LineReader& reader) {
    std::string path = reader.Word("a path such as Canvas/Menu/Play");
    reader.End();
    script_.steps.push_back({time_, {}, path, {}});
  }
  void Screenshot(LineReader& reader) {
    std::string file = reader.Word("a PNG file to write");
    reader.End();
    script_.steps.push_back({time_, {}, {}, file});
  }

  InputScript& script_;
  double time_ = 0;
  Vector2 mouse_;
};

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  ScriptBuilder builder(script);
  std::istringstream lines(text);
  std::string line;
  double lastTime = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
    // word is read, so a '#' inside a path or file name starts a comment too.
    line = line.substr(0, line.find('#'));
    // Blank and comment lines are counted as well, so the number matches the one an editor shows.
    LineReader reader(line, fileName + ":" + std::to_string(number));
    if (reader.Done()) continue;
    float time = reader.Number("a time in seconds");
    // Equal times are allowed and keep their order. As lastTime starts at 0, this also refuses a
    // negative first time.
    if (time < lastTime) reader.Fail("the time goes back from " + std::to_string(lastTime));
    lastTime = time;
    builder.Line(time, reader.Word("an event"), reader);
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw InputScriptError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

}  // namespace grombolt
