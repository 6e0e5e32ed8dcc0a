/*
 * Keeps one Redis set of server ids and, under a key for each id, a short text listing of that
 * server's load and open rooms. Publish writes this server's entry, while the two searches read
 * the others through OtherServers and turn a match into a redirect. Every exchange goes through
 * Command, which reconnects when needed and gives null on failure. One connection serves all
 * threads, so the code that calls Command, Reconnect or OtherServers holds mutex_ first.
 */
#include "server/Directory.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <regex>
#include <sstream>

namespace grombolt::rooms {
namespace {

// The set itself has no expiry; only the listings do. An id left in the set without a listing is
// how a dead server is noticed.
const std::string kServers = "grombolt-rooms:servers";
const std::string kServerPrefix = "grombolt-rooms:server:";
// A server refreshes its listing every second; one that missed five is gone.
constexpr int kListingSeconds = 5;
// A new room goes elsewhere only when that server is clearly less busy, so that two servers of
// about the same load never pass a client back and forth.
constexpr double kLoadMargin = 0.05;

// Application ids come from clients: in the listing they are hex, so no byte of theirs can break
// its lines and fields.
std::string Hex(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // AppKey puts a newline inside the key, which would split a listing line: "a\n1" is written as
  // 610a31.
  for (unsigned char c : text) hex += {kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  // from_chars stops at the first character it cannot use, so the end is checked too: "80x" fails.
  // A value too big for T, such as 70000 for a port, fails through the error code.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

struct Directory::Listing {
  struct Entry {
    std::string app;  // hex
    std::string room;
    std::uint16_t port = 0;
    unsigned maxPlayers = 2;
  };
  std::string host;
  std::uint16_t port = 0;
  std::size_t players = 0, capacity = 1;
  std::vector<Entry> rooms;

  // The first line is the server, each further one an open room; false when it is not a listing.
  bool Parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line, portText, playersText, capacityText;
    if (!std::getline(lines, line)) return false;
    std::istringstream head(line);
    // Zero capacity is turned down because load() divides by it.
    if (!(head >> host >> portText >> playersText >> capacityText) || !ParseNumber(portText, port) ||
        !ParseNumber(playersText, players) || !ParseNumber(capacityText, capacity) || capacity == 0)
      return false;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      Entry entry;
      std::string roomPort, max;
      if (!(fields >> entry.app >> entry.room >> roomPort >> max) || !ParseNumber(roomPort, entry.port) ||
          !ParseNumber(max, entry.maxPlayers))
        return false;
      rooms.push_back(entry);
    }
    return true;
  }
  double load() const { return static_cast<double>(players) / static_cast<double>(capacity); }
};

std::unique_ptr<Directory> Directory::Connect(const std::string& url, ServerAddress self, std::string& error) {
  static const std::regex kUrl(R"(redis://([A-Za-z0-9.-]+)(:([0-9]{1,5}))?/?)");
  std::smatch match;
  int port = 6379;
  // The pattern lets through up to five digits, so 99999 gets as far as the range check and fails
  // there.
  if (!std::regex_match(url, match, kUrl) || (match[3].matched && (!ParseNumber(match[3].str(), port) || port < 1 || port > 65535))) {
    error = "--directory " + url + " is not redis://HOST:PORT";
    return nullptr;
  }
  // Parse splits the listing at white space, so a host with a space in it would shift every field
  // after it.
  if (self.host.find_first_of(" \t\r\n") != std::string::npos) {
    error = "--public-host \"" + self.host + "\" has white space in it";
    return nullptr;
  }
  std::unique_ptr<Directory> directory(new Directory(match[1].str(), port, std::move(self)));
  // Declared after `directory`, so on a failed connect the lock is released before the destructor
  // runs, which locks the same mutex.
  std::lock_guard lock(directory->mutex_);
  if (!directory->Reconnect(error)) return nullptr;
  return directory;
}

Directory::Directory(std::string host, int port, ServerAddress self)
    : redisHost_(std::move(host)), redisPort_(port), self_(std::move(self)) {
  // Sixteen hex digits and the terminating zero. The id is drawn anew for each Directory, so a
  // restarted server does not take up its old key.
  char id[17];
  std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(std::mt19937_64(std::random_device{}())()));
  id_ = id;
}

Directory::~Directory() {
  // If Redis cannot be reached now, the listing still expires by itself, and another server drops
  // the id when it finds no listing.
  std::lock_guard lock(mutex_);
  Command({"DEL", kServerPrefix + id_});
  Command({"SREM", kServers, id_});
  if (redis_) redisFree(redis_);
}

bool Directory::Reconnect(std::string& error) {
  // A hiredis context that has met an error cannot be used again, so it is freed and replaced at
  // the next command.
  if (redis_ && !redis_->err) return true;
  if (redis_) redisFree(redis_);
  timeval timeout{0, 500'000};
  redis_ = redisConnectWithTimeout(redisHost_.c_str(), redisPort_, timeout);
  if (!redis_ || redis_->err) {
    error = "cannot reach the directory at " + redisHost_ + ":" + std::to_string(redisPort_) +
            (redis_ ? std::string(": ") + redis_->errstr : std::string());
    // hiredis reports most connection failures in a context it still allocated, which has to be
    // freed as well.
    if (redis_) redisFree(redis_);
    redis_ = nullptr;
    return false;
  }
  // The first timeout covers connecting only; this one bounds the later reads and writes, during
  // which mutex_ is held.
  redisSetTimeout(redis_, timeout);
  return true;
}

std::unique_ptr<redisReply, void (*)(void*)> Directory::Command(const std::vector<std::string>& words) {
  std::unique_ptr<redisReply, void (*)(void*)> none(nullptr, freeReplyObject);
  std::string error;
  if (!Reconnect(error)) return none;
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string& word : words) {
    argv.push_back(word.data());
    lengths.push_back(word.size());
  }
  // Passing lengths lets a value hold spaces, newlines or zero bytes and still arrive as one
  // argument. Null comes back when the connection fails.
  void* reply = redisCommandArgv(redis_, static_cast<int>(argv.size()), argv.data(), lengths.data());
  return {static_cast<redisReply*>(reply), freeReplyObject};
}

std::string Directory::Publish(std::size_t players, const std::vector<OpenRoom>& rooms,
                               const std::vector<std::uint16_t>& ports) {
  std::string listing = self_.host + " " + std::to_string(self_.port) + " " + std::to_string(players) + " " +
                        std::to_string(self_.capacity) + "\n";
  for (const OpenRoom& room : rooms)
    listing += Hex(room.app) + " " + room.room + " " + std::to_string(ports[room.worker]) + " " +
               std::to_string(room.maxPlayers) + "\n";
  std::lock_guard lock(mutex_);
  // SET with EX stores value and expiry in one step, so a listing can never be left behind without
  // an expiry.
  auto set = Command({"SET", kServerPrefix + id_, listing, "EX", std::to_string(kListingSeconds)});
  // Repeated at each publish because another server may have removed the id while the listing was
  // missing.
  auto add = Command({"SADD", kServers, id_});
  if (!set || !add || set->type == REDIS_REPLY_ERROR) return "cannot publish to " + redisHost_ + ":" + std::to_string(redisPort_);
  return {};
}

std::vector<Directory::Listing> Directory::OtherServers() {
  std::vector<Listing> listings;
  auto ids = Command({"SMEMBERS", kServers});
  if (!ids || ids->type != REDIS_REPLY_ARRAY) return listings;
  for (std::size_t i = 0; i < ids->elements; ++i) {
    std::string id(ids->element[i]->str, ids->element[i]->len);
    if (id == id_) continue;
    auto text = Command({"GET", kServerPrefix + id});
    // No reply means that the connection failed, which says nothing about that server, so its id
    // stays in the set.
    if (!text) continue;
    Listing listing;
    if (text->type != REDIS_REPLY_STRING) {
      Command({"SREM", kServers, id});  // its listing expired: the server is gone
    } else if (listing.Parse(std::string(text->str, text->len))) {
      listings.push_back(std::move(listing));
    }
  }
  return listings;
}

std::optional<wire::Redirect> Directory::FindOpenRoom(const std::string& app) {
  std::string hexApp = Hex(app);
  std::lock_guard lock(mutex_);
  for (const Listing& server : OtherServers())
    for (const Listing::Entry& room : server.rooms)
      if (room.app == hexApp)
        return wire::Redirect{server.host, room.port, room.room, static_cast<std::uint8_t>(room.maxPlayers)};
  return std::nullopt;
}

std::optional<wire::Redirect> Directory::LessLoadedServer(std::size_t players) {
  // A capacity of 0 counts as 1 to avoid dividing by zero.
  double own = static_cast<double>(players) / static_cast<double>(std::max<std::size_t>(self_.capacity, 1));
  std::lock_guard lock(mutex_);
  std::optional<Listing> best;
  for (Listing& server : OtherServers())
    if (!best || server.load() < best->load()) best = std::move(server);
  // At an own load of 0.60, a server at 0.56 is not enough better (0.61 with the margin), but one
  // at 0.50 takes the client.
  if (!best || best->load() + kLoadMargin >= own) return std::nullopt;
  return wire::Redirect{best->host, best->port, "", 2};
}

}  // namespace grombolt::rooms
