#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineSystem.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/RoutineRunner.h"
#include "engine/Scheduler.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace grombolt {

class BackgroundFileWriter;
class ComponentRegistry;
class SceneManager;
class TemplateLibrary;

struct WorldSettings {
  ProjectSettings project = ProjectSettings::Defaults();
  // Holds scenes/, templates/ and resources/.
  std::filesystem::path contentFolder;
  // Where the scenes compiled from level sources at build time are; searched after
  // contentFolder/scenes. Empty when there are none.
  std::filesystem::path compiledSceneFolder;
  // The application's persistent-data folder, for save files; empty when there is none (tests).
  std::filesystem::path dataFolder;
  // Where the stored settings live; empty keeps them in memory.
  std::filesystem::path prefsFile;
  std::uint64_t seed = 0;
};

// Everything that lives while the game runs: the objects of the loaded scenes and the services of
// the frame loop. One World a process; tests make their own.
class World {
 public:
  explicit World(WorldSettings settings);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new active object in the active scene, or in `parent`'s scene under it.
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of the template's tree placed at `position` and `rotation` (world values); null, after
  // logging, for an empty template.
  Object* Spawn(const Template& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Same, keeping the template's own placement.
  Object* Spawn(const Template& source, Transform* parent = nullptr);
  Object& Clone(const Object& original, Transform* parent = nullptr);
  // The object and its children go at the end of this frame, or `delay` seconds of game time later.
  void Destroy(Object& object, float delay = 0);
  void Destroy(Component& component);
  // Moves a root object out of its scene so that no scene change removes it.
  void KeepAcrossLoads(Object& object);

  // Components of a kind on active objects (or on all objects), in creation order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const KindEntry& entry : KindIndex<T>()) {
      if (Findable(*entry.component, includeInactive)) found.push_back(static_cast<T*>(entry.typed));
    }
    return found;
  }
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (const KindEntry& entry : KindIndex<T>()) {
      if (Findable(*entry.component, includeInactive)) return static_cast<T*>(entry.typed);
    }
    return nullptr;
  }
  // Active objects with the tag.
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  Object* FindWithTag(std::string_view tag) const;
  // An active object by its path of names from a root, e.g. "Canvas/Pause/Resume".
  Object* Find(std::string_view path) const;
  std::size_t objectCount() const { return objects_.size(); }
  std::size_t componentCount() const { return components_.size(); }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }
  Random& random() { return random_; }
  // The queue through which workers hand results back; keep a copy of it on the worker.
  const MainThread& mainThread() const { return mainThread_; }
  Prefs& prefs() { return prefs_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }
  const ProjectSettings& project() const { return settings_.project; }
  const std::filesystem::path& contentFolder() const { return settings_.contentFolder; }
  const std::filesystem::path& dataFolder() const { return settings_.dataFolder; }
  // The seed the random source started from, to repeat a run.
  std::uint64_t seed() const { return settings_.seed; }
  // The component kinds content may name: registered once, by whoever makes the world, before
  // anything is loaded.
  ComponentRegistry& registry() { return *registry_; }
  const ComponentRegistry& registry() const { return *registry_; }
  // Writes files in the background, in order; its writes finish before the world goes.
  BackgroundFileWriter& fileWriter() { return *fileWriter_; }
  // For state that outlives the world (statics): reads empty once the world is gone.
  std::weak_ptr<BackgroundFileWriter> fileWriterHandle() const { return fileWriter_; }
  // A template of content/resources by path, e.g. "Prefabs/ExplosionMine"; empty, after logging,
  // when there is none. Throws ContentError when its file is broken.
  Template LoadResource(const std::string& path);

  // Systems are stepped in the order they were added; each kind at most once.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    systems_.push_back(std::move(system));
    return added;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& system : systems_) {
      if (auto* match = dynamic_cast<T*>(system.get())) return match;
    }
    return nullptr;
  }

  // Asks the frame loop to end the application after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // One frame of `realDelta` seconds: systems' BeginFrame, posted calls, scene changes, physics steps, frame steps,
  // scheduled calls, routines, late frame steps, then the removal of destroyed objects. Components
  // waiting to start do so before the next physics or frame step: one made during a frame step
  // starts in the next frame.
  void Step(double realDelta);
  void SendApplicationPaused(bool paused);

  // While a batch lives, components made in it wait to be Created until the whole batch exists,
  // so that a loaded or copied tree is complete (fields and references set) when its code first runs.
  class CreationBatch {
   public:
    explicit CreationBatch(World& world);
    ~CreationBatch() noexcept(false);
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    World& world_;
  };

  // For the scene and template loaders, and for objects that belong with another's scene.
  Object& CreateObjectIn(std::string name, Transform* parent, SceneInstance* scene, bool prototype);
  void DestroyNow(const std::vector<Object*>& objects);
  void DiscardPrototype(Object& root);
  std::vector<Object*> RootsOf(const SceneInstance* scene) const;

 private:
  friend class Object;
  friend class Component;

  void Attach(Component& component);
  void RunCreated(Component& component);
  void BecameActiveAndEnabled(Component& component);
  void StoppedBeingActiveAndEnabled(Component& component);
  void RefreshActive(Object& object);
  bool RefreshOwnActive(Object& object);
  void EnabledChanged(Component& component, bool enabled);
  void MarkDestroying(Object& object);
  void StartPending();
  template <class Callback>
  void ForEachStarted(Callback call);
  void RunPhysicsSteps();
  void TearDown(Component& component);
  void TearDownTree(Object& object);
  void FlushDestroyed();
  void TearDownStrays();
  void FreeDestroyed();

  // Every component of a kind (subclasses included), rebuilt on the first look after components
  // came or went: lookups by kind run every frame and must not cast every component each time.
  struct KindEntry {
    Component* component;
    void* typed;  // the component as the kind's own pointer type
  };
  struct KindList {
    std::uint64_t generation = 0;
    std::vector<KindEntry> entries;
  };
  template <class T>
  const std::vector<KindEntry>& KindIndex() const {
    KindList& list = kinds_[std::type_index(typeid(T))];
    if (list.generation != componentsGeneration_) {
      list.entries.clear();
      for (Component* c : components_) {
        if (T* typed = dynamic_cast<T*>(c)) list.entries.push_back({c, typed});
      }
      list.generation = componentsGeneration_;
    }
    return list.entries;
  }
  static bool Findable(const Component& component, bool includeInactive) {
    return !component.destroying_ && (includeInactive || component.object().activeInHierarchy());
  }

  WorldSettings settings_;
  std::unique_ptr<ComponentRegistry> registry_;
  MainThread mainThread_;
  Time time_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  Random random_;
  Prefs prefs_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<SceneManager> scenes_;
  std::shared_ptr<BackgroundFileWriter> fileWriter_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Object>> prototypes_;
  std::vector<Component*> components_;
  mutable std::unordered_map<std::type_index, KindList> kinds_;
  std::uint64_t componentsGeneration_ = 1;
  std::vector<Ref<Component>> toStart_;
  std::vector<Ref<Component>> toCreate_;
  std::vector<Ref<Object>> toDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;
  int batchDepth_ = 0;
  bool anythingDestroyed_ = false;
  bool midFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace grombolt
