/*
 * Loads, unloads and tracks scenes. LoadScene, LoadSceneAsync and UnloadSceneAsync queue requests,
 * an asynchronous load also starting to read its file at once; ProcessRequests carries them out,
 * first the immediate loads, then the asynchronous requests from the front. LoadNow skips the
 * queues. Loads end in Build, which fills a new instance from the JSON, and removals in Unload,
 * which deals with the scene's objects before the instance goes. The document is read before Build
 * starts, so a load that fails at reading leaves the loaded scenes in place.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/ContentError.h"
#include "engine/ContentReader.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

// `keep_` stays out of `scenes_`, so Find does not see it and UnloadAll does not end it.
SceneManager::SceneManager(World& world, std::vector<std::filesystem::path> sceneFolders)
    : world_(world),
      sceneFolders_(std::move(sceneFolders)),
      keep_(std::make_unique<SceneInstance>("KeepAcrossLoads", -1, 0)) {
  // Like any engine, the world starts with one empty scene, so objects made in code have a home.
  scenes_.push_back(std::make_unique<SceneInstance>("Untitled", -1, nextId_++));
  active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

// A scene missing from every folder is named by its place in the first, where hand-made scenes live.
std::filesystem::path SceneManager::FileOf(const std::string& name) const {
  for (const std::filesystem::path& folder : sceneFolders_) {
    std::filesystem::path file = folder / (name + ".json");
    if (std::filesystem::exists(file)) return file;
  }
  return sceneFolders_.front() / (name + ".json");
}

nlohmann::json SceneManager::ReadDocument(const std::string& name) const {
  if (world_.project().BuildIndex(name) < 0) {
    throw ContentError(FileOf(name).string(), "", "", "the scene \"" + name + "\" is not in the build list of project.json");
  }
  return JsonFile::Read(FileOf(name));
}

std::future<nlohmann::json> SceneManager::ReadInBackground(const std::string& name) const {
  // The name is copied because the caller's string may be gone before the thread reads it. What
  // ReadDocument throws is kept in the future and comes out at get() in AdvanceLoad.
  return std::async(std::launch::async, [this, name] { return ReadDocument(name); });
}

void SceneManager::Reject(const std::string& name, const std::string& problem, AsyncOperation* operation) {
  Log::Error("Scene \"" + name + "\" couldn't be loaded: " + problem);
  if (operation) operation->Fail(problem);
}

// The name is not checked here: one outside the build list is reported when ProcessRequests reads
// it.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  immediate_.push_back({Request::Kind::Load, name, mode, nullptr, {}});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const auto& build = world_.project().buildScenes();
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= build.size()) {
    Reject("#" + std::to_string(buildIndex), "no scene has that build index", nullptr);
    return;
  }
  LoadScene(build[static_cast<std::size_t>(buildIndex)], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto operation = std::make_shared<AsyncOperation>();
  if (world_.project().BuildIndex(name) < 0) {
    Reject(name, "it is not in the build list of project.json", operation.get());
    return operation;
  }
  async_.push_back({Request::Kind::Load, name, mode, operation, ReadInBackground(name)});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!Find(name)) {
    Log::Error("Scene \"" + name + "\" couldn't be unloaded: it is not loaded");
    operation->Fail("not loaded");
    return operation;
  }
  async_.push_back({Request::Kind::Unload, name, LoadSceneMode::Additive, operation, {}});
  return operation;
}

SceneInstance& SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
  return Build(name, ReadDocument(name), mode);
}

void SceneManager::ReloadActiveScene() {
  if (!active_) return;
  if (active_->buildIndex() >= 0) {
    LoadScene(active_->buildIndex());
  } else {
    LoadScene(active_->name());
  }
}

bool SceneManager::SetActiveScene(const std::string& name) {
  SceneInstance* scene = Find(name);
  if (!scene) return false;
  active_ = scene;
  return true;
}

// With the same scene loaded twice, the one loaded first is found.
SceneInstance* SceneManager::Find(const std::string& name) const {
  for (const auto& scene : scenes_) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

std::vector<SceneInstance*> SceneManager::loadedScenes() const {
  std::vector<SceneInstance*> loaded;
  for (const auto& scene : scenes_) loaded.push_back(scene.get());
  return loaded;
}

void SceneManager::ProcessRequests() {
  // Taken out first, so a LoadScene call made while a scene is built waits for the next
  // ProcessRequests instead of growing the list being walked.
  auto immediate = std::move(immediate_);
  immediate_.clear();
  for (Request& request : immediate) {
    try {
      Build(request.name, ReadDocument(request.name), request.mode);
    } catch (const ContentError& e) {
      Reject(request.name, e.what(), nullptr);
    }
  }
  // Asynchronous requests finish in the order they were made; a held load holds the ones behind it.
  while (!async_.empty() && Advance(async_.front())) async_.pop_front();
}

bool SceneManager::Advance(Request& request) {
  if (request.kind == Request::Kind::Load) return AdvanceLoad(request);
  if (SceneInstance* scene = Find(request.name)) Unload(*scene);
  request.operation->Finish();
  return true;
}

bool SceneManager::AdvanceLoad(Request& request) {
  if (waitForBackgroundReads_) request.document.wait();
  if (request.document.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // At 0.9 the file is read but nothing is built; a load whose activation is not allowed stays
  // here and is asked again in the next call.
  request.operation->SetProgress(0.9f);
  if (!request.operation->allowSceneActivation()) return false;
  try {
    // get() may be called once only; returning true afterwards, also on failure, drops the request
    // from the queue.
    Build(request.name, request.document.get(), request.mode);
    request.operation->Finish();
  } catch (const ContentError& e) {
    Reject(request.name, e.what(), request.operation.get());
  }
  return true;
}

SceneInstance& SceneManager::Build(const std::string& name, const nlohmann::json& document, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) UnloadAll();
  // Listed before it is filled, so that Unload can remove it if reading throws. The reference
  // below stays valid as `scenes_` grows, since the vector holds pointers.
  scenes_.push_back(std::make_unique<SceneInstance>(name, world_.project().BuildIndex(name), nextId_++));
  SceneInstance& scene = *scenes_.back();
  try {
    World::CreationBatch batch(world_);
    ContentReader(world_, FileOf(name).string()).ReadScene(document, scene);
  } catch (...) {
    // The batch has already been destroyed here. After a failed Single load the earlier scenes are
    // gone too, as UnloadAll ran first.
    Unload(scene);
    throw;
  }
  if (mode == LoadSceneMode::Single || !active_) active_ = &scene;
  Log::Info("Scene " + name + " loaded");
  return scene;
}

void SceneManager::UnloadAll() {
  while (!scenes_.empty()) Unload(*scenes_.front());
}

void SceneManager::Unload(SceneInstance& scene) {
  // Destroyed callbacks may make objects in the scene on its way out; they go with it. Objects that
  // make another every time they go would never let it close: after a bound they are kept instead.
  int rounds = 0;
  // The roots are fetched anew each round; with a bound of 2, rounds 1 and 2 would destroy and a
  // third would keep what is left.
  for (auto roots = world_.RootsOf(&scene); !roots.empty(); roots = world_.RootsOf(&scene)) {
    if (++rounds > kMostUnloadRounds) {
      KeepWhatOutlivesUnload(scene, roots);
      break;
    }
    world_.DestroyNow(roots);
  }
  scene.MarkUnloaded();
  // This destroys the instance, so the next line uses only its address, to move `active_` off it.
  std::erase_if(scenes_, [&scene](const auto& s) { return s.get() == &scene; });
  if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// `roots` must not be empty, as the message reads its first element; Unload calls this only inside
// its loop, where that holds.
void SceneManager::KeepWhatOutlivesUnload(const SceneInstance& scene, const std::vector<Object*>& roots) {
  Log::Error("Scene \"" + scene.name() + "\": objects made as it unloads kept making more after " +
             std::to_string(kMostUnloadRounds) + " rounds; " + std::to_string(roots.size()) +
             " are kept across loads, the first " + roots.front()->path());
  for (Object* root : roots) world_.KeepAcrossLoads(*root);
}

}  // namespace grombolt
