/*
 * Runs script lines as commands on a room client and checks its answers by the event lines it
 * prints. Run splits a line, looks its first word up in Commands, checks the word count, calls the
 * handler and services the client once. Events come back through printer_ into Print, which writes
 * them out and also keeps them in lines_. Await searches that list from taken_ on and pumps the
 * client while nothing matches, so waiting works only because it services the client itself.
 * Whatever goes wrong in a command leaves as a ScriptError.
 */
#include "ScriptRunner.h"

#include <charconv>
#include <thread>
#include <utility>

#include "ValueText.h"

namespace grombolt::roomsclient {
namespace {

using Seconds = std::chrono::duration<double>;

// Connecting and matchmaking end in an event well within this, the client's own time-outs included.
constexpr Seconds kAnswerTime{15};
constexpr Seconds kDefaultWait{10};
constexpr const char* kConnectingFailed = "connecting failed";
constexpr const char* kConnectionFailed = "connection failed";

// The whole word has to be the number: for "12x" from_chars stops at the x, so end falls short of
// the word's end and the word is refused. A number too large for the type is refused as well.
template <class Number>
Number ParseNumber(const std::string& word, const char* what) {
  Number number{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc{} || end != word.data() + word.size()) {
    throw ScriptError(std::string(what) + " \"" + word + "\" is not a number");
  }
  return number;
}

bool ParseSwitch(const std::string& word, const char* what) {
  if (word == "1" || word == "on") return true;
  if (word == "0" || word == "off") return false;
  throw ScriptError(std::string(what) + " \"" + word + "\" is neither 1 nor 0");
}

Seconds ParseSeconds(const std::string& word) {
  const double seconds = ParseNumber<double>(word, "the seconds");
  // Written as a negated comparison so that nan, which from_chars accepts, is refused too.
  if (!(seconds >= 0)) throw ScriptError("the seconds \"" + word + "\" are negative");
  return Seconds(seconds);
}

// Reads the words from index `from` to the last. The callers do this while building the arguments
// of the send, so one bad word means that nothing is sent.
wire::Values ParseValues(const ScriptRunner::Words& words, std::size_t from) {
  wire::Values values;
  for (std::size_t i = from; i < words.size(); ++i) {
    const auto value = ParseValue(words[i]);
    if (!value) throw ScriptError("\"" + words[i] + "\" is no value (i:3 f:0.5 v2:1,2 v3:1,2,3 w:4)");
    values.push_back(*value);
  }
  return values;
}

std::uint8_t ParsePlayerLimit(const std::string& word) {
  // Read as an int, so that 0 or -1 gets the message about the range; the cast to a byte comes
  // only after that check.
  const int limit = ParseNumber<int>(word, "the player limit");
  if (limit < 1 || limit > static_cast<int>(wire::kMaxPlayers)) {
    throw ScriptError("the player limit " + word + " is not from 1 to " + std::to_string(wire::kMaxPlayers));
  }
  return static_cast<std::uint8_t>(limit);
}

}  // namespace

ScriptRunner::ScriptRunner(const net::RoomClientSettings& settings, std::ostream& out)
    : settings_(settings), out_(out), printer_([this](const std::string& line) { Print(line); }), client_(printer_) {
  // client_ is built with printer_, which is why printer_ is declared before it; the way back can
  // be set only now that both exist.
  printer_.SetClient(&client_);
}

// The word counts include the command's name, so "call VIEW METHOD" is 3 and each value adds one.
// The range for create spans both of its forms, and Create itself refuses the counts in between.
const std::map<std::string, ScriptRunner::CommandInfo>& ScriptRunner::Commands() {
  static const std::map<std::string, CommandInfo> commands{
      {"connect", {&ScriptRunner::Connect, 1, 1, "connect"}},
      {"join-random", {&ScriptRunner::JoinRandom, 1, 1, "join-random"}},
      {"create", {&ScriptRunner::Create, 1, 7, "create [PLAYERS], or create VIEW TEMPLATE player|scene X Y Z"}},
      {"join-or-create", {&ScriptRunner::JoinOrCreate, 1, 2, "join-or-create [PLAYERS]"}},
      {"leave", {&ScriptRunner::Leave, 1, 1, "leave"}},
      {"flags", {&ScriptRunner::Flags, 3, 3, "flags VISIBLE OPEN (1 or 0)"}},
      {"load", {&ScriptRunner::Load, 2, 2, "load SCENE"}},
      {"call", {&ScriptRunner::Call, 3, 3 + wire::kMaxValues, "call VIEW METHOD ARGS..."}},
      {"stream", {&ScriptRunner::Stream, 2, 2 + wire::kMaxValues, "stream VIEW VALUES..."}},
      {"destroy", {&ScriptRunner::Destroy, 2, 2, "destroy VIEW"}},
      {"transfer", {&ScriptRunner::Transfer, 3, 3, "transfer VIEW PLAYER"}},
      {"wait", {&ScriptRunner::Wait, 2, 3, "wait EVENT [SECONDS]"}},
      {"sleep", {&ScriptRunner::Sleep, 2, 2, "sleep SECONDS"}},
      {"quit", {&ScriptRunner::Quit, 1, 1, "quit"}},
  };
  return commands;
}

// Quotes only switch the splitting off and on, so they may stand inside a word: a"b c"d is the one
// word ab cd. A # starts a comment only where a word could start, so a#b stays whole.
ScriptRunner::Words ScriptRunner::Split(const std::string& line) {
  Words words;
  std::string word;
  bool quoted = false, inWord = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Makes "" count as an empty word, though it adds no character.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else if (!quoted && c == '#' && !inWord) {
      break;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw ScriptError("a quote is not closed");
  if (inWord) words.push_back(word);
  return words;
}

bool ScriptRunner::Run(const std::string& line) {
  const Words words = Split(line);
  if (words.empty()) return true;
  const auto found = Commands().find(words[0]);
  if (found == Commands().end()) throw ScriptError("unknown command \"" + words[0] + "\"");
  const CommandInfo& command = found->second;
  if (words.size() < command.leastWords || words.size() > command.mostWords) {
    throw ScriptError(std::string("usage: ") + command.usage);
  }
  (this->*command.run)(words);
  // Gives the client a turn even after commands that only send something; a command that throws
  // skips it.
  Pump();
  return !quit_;
}

void ScriptRunner::Pump() { client_.Service(); }

void ScriptRunner::Print(const std::string& line) {
  // endl flushes, so a program reading the output through a pipe sees each event as it happens.
  out_ << line << std::endl;
  lines_.push_back(line);
}

// Lines that match no prefix are passed over for good: if "player entered 2" comes before "joined
// room", a wait for the latter puts both behind every later wait. The lines already there are
// searched before the clock is looked at, so a wait of 0 seconds still finds an event that was
// printed earlier.
std::size_t ScriptRunner::Await(const std::vector<std::string>& prefixes, Seconds seconds) {
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  for (;;) {
    for (; taken_ < lines_.size(); ++taken_) {
      for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (lines_[taken_].starts_with(prefixes[i])) {
          ++taken_;
          return i;
        }
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Pump();
  }
  std::string awaited;
  for (const std::string& prefix : prefixes) awaited += (awaited.empty() ? "\"" : " or \"") + prefix + "\"";
  char within[32];
  const auto end = std::to_chars(within, within + sizeof within, seconds.count()).ptr;
  throw ScriptError("no " + awaited + " within " + std::string(within, end) + " s");
}

bool ScriptRunner::AwaitRoom() {
  // The case numbers are positions in this list of prefixes, so the two must change together.
  switch (Await({"joined room", "join random failed", kConnectionFailed, kConnectingFailed}, kAnswerTime)) {
    case 0:
      return true;
    case 1:
      return false;
    default:
      throw ScriptError("the connection failed before an answer came");
  }
}

void ScriptRunner::Connect(const Words&) {
  client_.Connect(settings_);
  if (Await({"connected", kConnectingFailed}, kAnswerTime) != 0) throw ScriptError("could not connect");
}

void ScriptRunner::JoinRandom(const Words&) {
  // Hearing that there is no room is a valid answer here, so the result of AwaitRoom is dropped; a
  // failed connection or a missing answer still throws.
  client_.JoinRandom();
  AwaitRoom();
}

void ScriptRunner::Create(const Words& words) {
  // Seven words are the form that creates a view; one or two create a room, for 2 players unless
  // told otherwise.
  if (words.size() == 7) return CreateView(words);
  if (words.size() > 2) throw ScriptError(std::string("usage: ") + Commands().at("create").usage);
  client_.CreateRoom(words.size() > 1 ? ParsePlayerLimit(words[1]) : 2);
  if (!AwaitRoom()) throw ScriptError("no room was created");
}

void ScriptRunner::JoinOrCreate(const Words& words) {
  // Parsed before joining, so that a bad limit fails before any request is made.
  const std::uint8_t players = words.size() > 1 ? ParsePlayerLimit(words[1]) : 2;
  client_.JoinRandom();
  if (AwaitRoom()) return;
  // The first wait has already taken the "join random failed" line, so the next one sees only
  // answers that come after it.
  client_.CreateRoom(players);
  if (!AwaitRoom()) throw ScriptError("no room was created");
}

void ScriptRunner::Leave(const Words&) { client_.LeaveRoom(); }

void ScriptRunner::Flags(const Words& words) {
  client_.SetRoomFlags(ParseSwitch(words[1], "visible"), ParseSwitch(words[2], "open"));
}

void ScriptRunner::Load(const Words& words) { client_.LoadLevel(words[1]); }

void ScriptRunner::Call(const Words& words) {
  // The view, method and values are words 1, 2 and 3 onwards. Like the other sending commands,
  // this one does not wait for any effect.
  client_.SendCall(ParseNumber<wire::ViewId>(words[1], "the view"), words[2], ParseValues(words, 3));
}

void ScriptRunner::Stream(const Words& words) {
  client_.SendStream(ParseNumber<wire::ViewId>(words[1], "the view"), ParseValues(words, 2));
}

void ScriptRunner::CreateView(const Words& words) {
  if (words[3] != "player" && words[3] != "scene") throw ScriptError("a view is a player or a scene object");
  wire::Create create;
  create.view = ParseNumber<wire::ViewId>(words[1], "the view");
  create.templateName = words[2];
  create.sceneObject = words[3] == "scene";
  create.position = {ParseNumber<float>(words[4], "x"), ParseNumber<float>(words[5], "y"),
                     ParseNumber<float>(words[6], "z")};
  // The command has no words for a rotation, so each view gets this one.
  create.rotation = {0, 0, 0, 1};
  client_.SendCreate(create);
}

void ScriptRunner::Destroy(const Words& words) { client_.SendDestroy(ParseNumber<wire::ViewId>(words[1], "the view")); }

void ScriptRunner::Transfer(const Words& words) {
  client_.SendTransfer(ParseNumber<wire::ViewId>(words[1], "the view"),
                       ParseNumber<wire::PlayerNumber>(words[2], "the player"));
}

void ScriptRunner::Wait(const Words& words) {
  // The event is matched as a prefix, so "player left 1" is also satisfied by "player left 12". An
  // event with spaces has to be quoted to be one word.
  Await({words[1]}, words.size() > 2 ? ParseSeconds(words[2]) : kDefaultWait);
}

void ScriptRunner::Sleep(const Words& words) {
  const auto until = std::chrono::steady_clock::now() + ParseSeconds(words[1]);
  // Leaves taken_ alone, so events printed during a sleep can still be found by a later wait.
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Pump();
  }
}

void ScriptRunner::Quit(const Words&) {
  client_.Disconnect();
  quit_ = true;
}

}  // namespace grombolt::roomsclient
