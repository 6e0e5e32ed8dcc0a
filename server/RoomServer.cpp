/*
 * Brings up a room server in a fixed order: the log, ENet, a bound port for each worker, the
 * directory if one is set, and only then the threads. All state of one run sits in a Running
 * object, so a restart begins afresh and a failed start is undone by destroying it. The workers
 * share its context, while a separate thread publishes the open rooms and the player count to the
 * directory until the run stops.
 */
#include "server/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Directory.h"
#include "server/ServerContext.h"
#include "server/Worker.h"

namespace grombolt::rooms {
namespace {

// One ENet host addresses at most 4095 peers; leave room for clients that are only passing
// through on their way to another worker.
constexpr std::size_t kPeersPerHost = 4000;
constexpr int kMaxWorkers = 16;
// What one worker serves comfortably (measured with bench/rooms_load); its host takes more.
constexpr std::size_t kClientsPerWorker = 2000;
constexpr std::chrono::seconds kDirectoryRefresh{1};

int WorkerCount(const ServerSettings& settings) {
  // A count set by hand is capped at kMaxWorkers but not by the cores.
  if (settings.workers > 0) return std::min(settings.workers, kMaxWorkers);
  // A worker per kClientsPerWorker clients, plus the first that receives them all, as far as the
  // cores go; a small server is one worker that does everything.
  int roomWorkers = static_cast<int>((settings.maxClients + kClientsPerWorker - 1) / kClientsPerWorker);
  // The division rounds up: 8000 clients give 4 room workers and so 5 in all, which a 4-core
  // machine cuts to 4; up to 2000 clients stay on one worker.
  if (roomWorkers <= 1) return 1;
  // hardware_concurrency() may return 0; at least 2 here keeps the upper bound of the clamp from
  // falling below its lower one.
  int cores = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
  return std::clamp(roomWorkers + 1, 2, std::min(kMaxWorkers, cores));
}

bool EnetStarted() {
  // Initialized once per process, on first use; a failure is remembered too, so later starts fail
  // as well.
  static const bool started = enet_initialize() == 0;
  return started;
}

}  // namespace

class RoomServer::Running {
 public:
  explicit Running(const ServerSettings& settings) : context(WorkerCount(settings)) {
    context.name = settings.name;
    context.maxClients = settings.maxClients;
  }
  ~Running() {
    {
      // Set under the mutex, so that the refresher cannot check the flag, miss the notification
      // and then sleep on.
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (refresher.joinable()) refresher.join();
    // Members are destroyed in reverse order of declaration, which would take the directory before
    // the workers. Their threads use it through context.directory, so they are ended here first.
    workers.clear();
  }

  bool Start(const ServerSettings& settings, std::string& error) {
    if (!context.log.Open(settings.log, error)) return false;
    if (!EnetStarted()) {
      error = "the network library could not start";
      return false;
    }
    if (!BindWorkers(settings, error)) return false;
    if (!settings.directory.empty() && !JoinDirectory(settings, error)) return false;
    // From here on the workers read the ports and the directory pointer without a lock, so both
    // must be final by now.
    for (auto& worker : workers) worker->Run();
    if (directory) refresher = std::thread([this] { RefreshDirectory(); });
    return true;
  }

  ServerContext context;
  std::vector<std::unique_ptr<Worker>> workers;
  std::unique_ptr<Directory> directory;

 private:
  bool BindWorkers(const ServerSettings& settings, std::string& error) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings.bind.c_str()) != 0) {
      error = "--bind " + settings.bind + " is not an IPv4 address";
      return false;
    }
    int total = context.matchmaker.workers();
    // With one worker, the 16 extra peers let a client over the limit connect and hear that the
    // server is full: 100 clients give 116 peers, 8000 give 4000.
    std::size_t peers = std::min<std::size_t>(kPeersPerHost, settings.maxClients + 16);
    for (int i = 0; i < total; ++i) {
      // Workers take the ports after the first one, or any free ones when the first is.
      address.port = settings.port == 0 ? 0 : static_cast<enet_uint16>(settings.port + i);
      auto worker = std::make_unique<Worker>(i, context);
      if (!worker->Bind(address, peers, error)) return false;
      // Read back from the host, since port 0 lets the system choose. The order matters: a
      // redirect looks up a worker's port by its index.
      context.ports.push_back(worker->port());
      workers.push_back(std::move(worker));
    }
    return true;
  }

  bool JoinDirectory(const ServerSettings& settings, std::string& error) {
    // The wildcard address is nowhere to connect to, so loopback replaces it, which serves only
    // servers on the same machine.
    std::string host = settings.publicHost.empty() ? (settings.bind == "0.0.0.0" ? "127.0.0.1" : settings.bind)
                                                   : settings.publicHost;
    directory = Directory::Connect(settings.directory, {host, context.ports.front(), context.maxClients}, error);
    if (!directory) return false;
    context.directory = directory.get();
    if (settings.publicHost.empty())
      context.log.Write("no --public-host: other servers send clients here as " + host);
    return true;
  }

  void RefreshDirectory() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      // Publishing happens without the lock, so that the destructor can set the flag meanwhile.
      lock.unlock();
      auto now = Matchmaker::Clock::now();
      std::vector<OpenRoom> open = context.matchmaker.OpenRooms(now);
      std::string problem = directory->Publish(context.matchmaker.players(), open, context.ports);
      if (!problem.empty()) context.log.Write("directory: " + problem);
      lock.lock();
      wake.wait_for(lock, kDirectoryRefresh, [this] { return stopping; });
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread refresher;
};

RoomServer::RoomServer(ServerSettings settings) : settings_(std::move(settings)) {}

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(std::string& error) {
  // The former run goes first, which frees its ports for the new one; if the new start fails, the
  // server stays stopped.
  Stop();
  auto running = std::make_unique<Running>(settings_);
  if (!running->Start(settings_, error)) return false;
  running_ = std::move(running);
  std::string ports;
  for (std::uint16_t port : running_->context.ports) ports += (ports.empty() ? "" : ",") + std::to_string(port);
  std::string name = settings_.name.empty() ? "" : " " + settings_.name;
  running_->context.log.Write("room server" + name + " up, its workers on UDP ports " + ports);
  return true;
}

void RoomServer::Stop() { running_.reset(); }

std::uint16_t RoomServer::port() const { return running_ ? running_->context.ports.front() : 0; }

}  // namespace grombolt::rooms
