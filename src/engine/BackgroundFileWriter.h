#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace grombolt {

// Writes whole files atomically on a worker thread of its own, one after another in the order they
// were asked for, so that the main thread never waits on storage. A write asked for while the last
// one still waiting is for the same file takes its place: the file ends with the bytes asked for
// last, and neither write is lost. Each write may name a call that is told whether the file was
// written; it runs on the main thread, in a frame after the write, or at the latest when the
// writer closes. The worker starts with the first write; the writer belongs to one World.
class BackgroundFileWriter {
 public:
  using Done = std::function<void(bool written)>;
  // Hands a call to the main thread's queue; called from the worker.
  using PostToMainThread = std::function<void(std::function<void()>)>;

  explicit BackgroundFileWriter(PostToMainThread post);
  // Closes the writer.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Main thread. After Close the write is refused: logged, and reported at once as not written.
  void Write(std::filesystem::path path, std::vector<std::uint8_t> bytes, Done done = {});
  // Blocks until every write asked for so far is on disk or has failed; their calls still run in a
  // later frame.
  void WaitUntilIdle();
  // Main thread. Finishes every write asked for, ends the worker, then runs every call not yet run.
  void Close();

 private:
  struct Job {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::vector<Done> done;
  };
  struct Finished {
    std::vector<Done> done;
    bool written;
  };
  // The finished writes whose calls have not run, shared with the calls posted to the main thread,
  // which may run after the writer is gone.
  struct Outbox {
    std::mutex mutex;
    std::vector<Finished> finished;
  };

  void Run();
  bool TakeNext(Job& job);
  void Report(std::vector<Done> done, bool written);
  static void RunFinished(Outbox& outbox);

  PostToMainThread post_;
  std::shared_ptr<Outbox> outbox_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  bool writing_ = false;
  bool closing_ = false;
  bool closed_ = false;
  std::thread worker_;
};

}  // namespace grombolt
