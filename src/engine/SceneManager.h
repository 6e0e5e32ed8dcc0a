#pragma once

#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/LoadPriority.h"
#include "engine/SceneInstance.h"

namespace grombolt {

class Object;

class World;

enum class LoadSceneMode { Single, Additive };

// Loads and unloads the scenes of content/scenes (and of the folders searched after it, such as the
// scenes compiled from level sources; the first folder that holds a scene's file wins). Requests take effect at the start of a frame:
// an immediate load on the next frame, an asynchronous one once its file has been read in the
// background and its activation is allowed. A Single load replaces every loaded scene; objects kept
// across loads survive it.
class SceneManager {
 public:
  SceneManager(World& world, std::vector<std::filesystem::path> sceneFolders);
  ~SceneManager();

  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads at once, for start-up and tools; throws ContentError on bad content.
  SceneInstance& LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Reloads the active scene by its build index, replacing all loaded scenes.
  void ReloadActiveScene();

  SceneInstance* activeScene() const { return active_; }
  bool SetActiveScene(const std::string& name);
  SceneInstance* Find(const std::string& name) const;
  std::vector<SceneInstance*> loadedScenes() const;
  std::size_t sceneCount() const { return scenes_.size(); }
  SceneInstance& keepAcrossLoads() { return *keep_; }
  bool hasPendingWork() const { return !immediate_.empty() || !async_.empty(); }

  // Counted frames that must repeat exactly (tests, screenshots) wait for each background read in
  // the frame it is first looked at, instead of running on while the file is read.
  void SetWaitForBackgroundReads(bool wait) { waitForBackgroundReads_ = wait; }

  LoadPriority backgroundLoadingPriority() const { return priority_; }
  void SetBackgroundLoadingPriority(LoadPriority priority) { priority_ = priority; }

  // Called by the frame loop at the start of each frame.
  void ProcessRequests();

 private:
  // How often an unload destroys what its Destroyed callbacks made in the scene before it stops.
  static constexpr int kMostUnloadRounds = 64;

  struct Request {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;
    std::future<nlohmann::json> document;
  };

  std::filesystem::path FileOf(const std::string& name) const;
  nlohmann::json ReadDocument(const std::string& name) const;
  std::future<nlohmann::json> ReadInBackground(const std::string& name) const;
  SceneInstance& Build(const std::string& name, const nlohmann::json& document, LoadSceneMode mode);
  void UnloadAll();
  void Unload(SceneInstance& scene);
  void KeepWhatOutlivesUnload(const SceneInstance& scene, const std::vector<Object*>& roots);
  bool Advance(Request& request);
  bool AdvanceLoad(Request& request);
  void Reject(const std::string& name, const std::string& problem, AsyncOperation* operation);

  World& world_;
  std::vector<std::filesystem::path> sceneFolders_;
  std::vector<std::unique_ptr<SceneInstance>> scenes_;
  std::unique_ptr<SceneInstance> keep_;
  SceneInstance* active_ = nullptr;
  std::vector<Request> immediate_;
  std::deque<Request> async_;
  std::uint64_t nextId_ = 1;
  LoadPriority priority_ = LoadPriority::Normal;
  bool waitForBackgroundReads_ = false;
};

}  // namespace grombolt
