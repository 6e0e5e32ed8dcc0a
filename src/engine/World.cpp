/*
 * Owns the objects and runs their components through creation, start, steps and removal. Step
 * moves the clock on, handles scene requests, takes the physics steps due, and then runs frame
 * callbacks, scheduled calls and routines. Destroying an object marks it at once, but its teardown
 * waits for FlushDestroyed, and its memory is freed only outside the middle of a frame. A
 * component gets Created once its object is active, held back while a CreationBatch is open, and
 * Start before its first step.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/BackgroundFileWriter.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ObjectCloner.h"
#include "engine/SceneManager.h"
#include "engine/TemplateLibrary.h"

namespace grombolt {

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      registry_(std::make_unique<ComponentRegistry>()),
      routines_(time_), random_(settings_.seed), prefs_(settings_.prefsFile) {
  // The fixed step goes first, because SetMaximumDeltaTime raises its value to at least the fixed
  // step in force.
  time_.SetFixedDeltaTime(settings_.project.fixedStep());
  time_.SetMaximumDeltaTime(settings_.project.maximumDeltaTime());
  prefs_.Load();
  templates_ = std::make_unique<TemplateLibrary>(*this, settings_.contentFolder);
  std::vector<std::filesystem::path> sceneFolders{settings_.contentFolder / "scenes"};
  if (!settings_.compiledSceneFolder.empty()) sceneFolders.push_back(settings_.compiledSceneFolder);
  scenes_ = std::make_unique<SceneManager>(*this, std::move(sceneFolders));
  fileWriter_ = std::make_shared<BackgroundFileWriter>(
      [queue = mainThread_](std::function<void()> call) { queue.Post(std::move(call)); });
}

World::~World() {
  // Components see their objects end as in any other removal; nothing outlives the world.
  mainThread_.Close();
  // Roots are enough, as the teardown walks down to their children. They are gathered first
  // because DestroyNow changes objects_.
  std::vector<Object*> everything;
  for (auto& object : objects_) {
    if (!object->transform().parent()) everything.push_back(object.get());
  }
  DestroyNow(everything);
  routines_.StopAll();
  prototypes_.clear();
  // Last, so that what components saved as they went is on disk too.
  fileWriter_->Close();
}

// ---- objects ----------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Transform* parent) {
  // A child goes into its parent's scene, and a child of a prototype is a prototype too.
  SceneInstance* scene = parent ? parent->object().scene() : scenes_->activeScene();
  return CreateObjectIn(std::move(name), parent, scene, parent && parent->object().isPrototype());
}

Object& World::CreateObjectIn(std::string name, Transform* parent, SceneInstance* scene, bool prototype) {
  auto object = std::make_unique<Object>(*this, std::move(name));
  Object& created = *object;
  // Both fields are set before the parent is attached, so whatever SetParent sets off already sees
  // them.
  created.prototype_ = prototype;
  created.scene_ = scene;
  (prototype ? prototypes_ : objects_).push_back(std::move(object));
  if (parent) created.transform().SetParent(parent, false);
  return created;
}

Object* World::Spawn(const Template& source, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!source) {
    Log::Error("Cannot spawn an empty template" + (source.path().empty() ? "" : " (" + source.path() + ")"));
    return nullptr;
  }
  // Holds back Created until this function returns, when the copy is complete and stands in its
  // final place.
  CreationBatch batch(*this);
  Object& copy = ObjectCloner::Clone(*this, *source.root(), parent, parent ? parent->object().scene() : scenes_->activeScene());
  copy.transform().SetPositionAndRotation(position, rotation);
  return &copy;
}

Object* World::Spawn(const Template& source, Transform* parent) {
  // Passed on before root() is dereferenced; the other overload logs the empty template and
  // returns null.
  if (!source) return Spawn(source, Vector3::zero(), Quaternion::identity(), parent);
  const Transform& placement = source.root()->transform();
  return Spawn(source, placement.localPosition(), placement.localRotation(), parent);
}

Object& World::Clone(const Object& original, Transform* parent) {
  CreationBatch batch(*this);
  SceneInstance* scene = parent ? parent->object().scene() : scenes_->activeScene();
  return ObjectCloner::Clone(*this, original, parent, scene);
}

void World::Destroy(Object& object, float delay) {
  if (delay > 0) {
    Ref<Object> doomed(&object);
    // The null owner means that no component's end cancels this call. The Ref is tested when it
    // runs, as the object may have gone by then, and the inner Destroy has no delay, so it goes
    // straight to the marking below.
    scheduler_.Schedule(nullptr, "Destroy", time_.timeAsDouble() + delay, [this, doomed] {
      if (doomed) Destroy(*doomed);
    });
    return;
  }
  if (object.destroying_) return;
  // Marked now, so that searches and steps skip the whole tree for the rest of the frame, although
  // the teardown comes later.
  MarkDestroying(object);
  toDestroy_.emplace_back(&object);
}

void World::MarkDestroying(Object& object) {
  WalkTree(object.transform(), [](Transform& t) {
    t.object().destroying_ = true;
    for (auto& c : t.object().components_) c->destroying_ = true;
    return true;
  });
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  componentsToDestroy_.emplace_back(&component);
}

void World::KeepAcrossLoads(Object& object) {
  if (object.transform().parent()) {
    Log::Warning("Only root objects can be kept across loads: " + object.path());
    return;
  }
  object.SetSceneRecursively(&scenes_->keepAcrossLoads());
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  for (const auto& object : objects_) {
    if (object->activeInHierarchy() && !object->destroying_ && object->CompareTag(tag)) found.push_back(object.get());
  }
  return found;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->activeInHierarchy() && !object->destroying_ && object->CompareTag(tag)) return object.get();
  }
  return nullptr;
}

Object* World::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Several roots may share a name, so a root without the rest of the path, or with an inactive
  // match, does not end the search. For a path without a slash the rest is empty and the root
  // itself is the match.
  for (const auto& object : objects_) {
    if (object->transform().parent() || object->name() != rootName || object->destroying_) continue;
    Transform* found = object->transform().Find(rest);
    if (found && found->object().activeInHierarchy()) return &found->object();
  }
  return nullptr;
}

std::vector<Object*> World::RootsOf(const SceneInstance* scene) const {
  std::vector<Object*> roots;
  for (const auto& object : objects_) {
    if (object->scene() == scene && !object->transform().parent() && !object->destroying_) roots.push_back(object.get());
  }
  return roots;
}

Template World::LoadResource(const std::string& path) { return templates_->LoadResource(path); }

// ---- life cycle -------------------------------------------------------------------------------

World::CreationBatch::CreationBatch(World& world) : world_(world) { ++world_.batchDepth_; }

// Only the outermost batch runs the waiting components. Created may throw, and a destructor that
// is not noexcept(false) would end the program then.
World::CreationBatch::~CreationBatch() noexcept(false) {
  if (--world_.batchDepth_ > 0) return;
  // Taken out first, because a Created callback may open a batch of its own, whose end comes
  // through here again.
  auto waiting = std::move(world_.toCreate_);
  world_.toCreate_.clear();
  for (auto& component : waiting) {
    // Earlier callbacks may have changed anything, so each component is checked again. One whose
    // object is inactive now is dropped here and gets its Created when RefreshOwnActive next finds
    // the object active. The created_ test covers a component queued twice.
    if (component && !component->destroying_ && component->object().activeInHierarchy() && !component->created_) {
      world_.RunCreated(*component);
    }
  }
}

void World::Attach(Component& component) {
  // Components of prototypes stay out of components_, so they get no steps.
  if (component.object().isPrototype()) return;
  components_.push_back(&component);
  ++componentsGeneration_;
  if (component.object().activeInHierarchy()) {
    if (batchDepth_ > 0) {
      toCreate_.emplace_back(&component);
    } else {
      RunCreated(component);
    }
  }
  // Given to an object on its way out, it goes with it and takes no steps.
  if (component.object().destroying_) component.destroying_ = true;
}

void World::RunCreated(Component& component) {
  component.created_ = true;
  component.Created();
  // A disabled component still gets Created, but BecameActive and Start wait until it is enabled.
  if (component.isActiveAndEnabled() && !component.destroying_) BecameActiveAndEnabled(component);
}

void World::BecameActiveAndEnabled(Component& component) {
  component.BecameActive();
  // Switching off and on before the start can queue a component twice; StartPending skips it once
  // started_ is set.
  if (!component.started_) toStart_.emplace_back(&component);
}

void World::StoppedBeingActiveAndEnabled(Component& component) { component.BecameInactive(); }

void World::EnabledChanged(Component& component, bool enabled) {
  // Until the component is created and its object active, no callback is due: RunCreated and
  // RefreshOwnActive look at the enabled state when that time comes.
  if (!component.created_ || !component.object().activeInHierarchy()) return;
  if (enabled) {
    BecameActiveAndEnabled(component);
  } else {
    StoppedBeingActiveAndEnabled(component);
  }
}

void World::RefreshActive(Object& object) {
  // Callbacks may reparent children: each object's children are read after its own have run.
  WalkTree(object.transform(), [this](Transform& t) { return RefreshOwnActive(t.object()); });
}

bool World::RefreshOwnActive(Object& object) {
  const Transform* parent = object.transform().parent();
  // The parent's stored value can be used because the walk visits parents before children.
  bool active = object.activeSelf_ && (!parent || parent->object().activeInHierarchy_);
  // Children depend on this object only through this value, so when it is unchanged the walk need
  // not go below.
  if (active == object.activeInHierarchy_) return false;
  object.activeInHierarchy_ = active;
  if (!object.isPrototype()) {
    for (auto& c : object.components_) {
      if (active && !c->created_) {
        if (batchDepth_ > 0) {
          toCreate_.emplace_back(c.get());
        } else {
          RunCreated(*c);
        }
      } else if (c->created_ && c->enabled_) {
        if (active) {
          BecameActiveAndEnabled(*c);
        } else {
          StoppedBeingActiveAndEnabled(*c);
          // Deactivating an object stops its components' routines, while disabling a single
          // component through EnabledChanged makes no such call.
          routines_.StopAllOf(*c);
        }
      }
    }
  }
  return true;
}

void World::StartPending() {
  // Start may create or activate further components, and the loop starts those in the same pass.
  while (!toStart_.empty()) {
    auto batch = std::move(toStart_);
    toStart_.clear();
    for (auto& component : batch) {
      // An inactive component is dropped from the list, not kept: BecameActiveAndEnabled queues it
      // again when it comes back.
      if (!component || component->started_ || component->destroying_ || !component->isActiveAndEnabled()) continue;
      component->started_ = true;
      component->Start();
    }
  }
}

template <class Callback>
void World::ForEachStarted(Callback call) {
  // Indexes, not iterators: a step may add components, which wait for the next pass.
  for (std::size_t i = 0, end = components_.size(); i < end; ++i) {
    Component* c = components_[i];
    if (c->started_ && !c->destroying_ && c->isActiveAndEnabled()) call(*c);
  }
}

// ---- the frame --------------------------------------------------------------------------------

void World::Step(double realDelta) {
  time_.BeginFrame(realDelta);
  for (auto& system : systems_) system->BeginFrame();
  mainThread_.Drain();
  // midFrame_ is still false here, so a DestroyNow made while requests are processed can free its
  // objects at once.
  scenes_->ProcessRequests();
  // Game code runs from here on: memory of what it destroys is kept until the frame's end.
  midFrame_ = true;
  RunPhysicsSteps();
  // A frame may have no physics step due, so this call makes sure that new components are started
  // before Frame.
  StartPending();
  ForEachStarted([](Component& c) { c.Frame(); });
  scheduler_.RunDue(time_.timeAsDouble());
  routines_.ResumeFrameWaits();
  ForEachStarted([](Component& c) { c.LateFrame(); });
  for (auto& system : systems_) system->LateFrame();
  routines_.ResumeEndOfFrameWaits();
  // Must be cleared before the flush, or FreeDestroyed would return without freeing anything.
  midFrame_ = false;
  FlushDestroyed();
}

void World::RunPhysicsSteps() {
  // With a fixed step of 0.02 and both clocks at 0, a frame of 0.05 takes two steps and leaves
  // 0.01 for later frames.
  while (time_.TakePhysicsStep()) {
    StartPending();
    ForEachStarted([](Component& c) { c.PhysicsStep(); });
    for (auto& system : systems_) system->PhysicsStep(time_.fixedDeltaTime());
    routines_.ResumePhysicsWaits();
    // Until this call time_ answers with the physics clock, so it comes after everything that
    // belongs to the step.
    time_.EndPhysicsStep();
  }
}

void World::SendApplicationPaused(bool paused) {
  // The size is read again on each turn, so components added by a callback are told too, unlike in
  // ForEachStarted.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->created_ && !c->destroying_) c->ApplicationPaused(paused);
  }
}

// ---- removal ----------------------------------------------------------------------------------

void World::TearDown(Component& component) {
  if (component.tornDown_) return;
  // Set before the callbacks, so that a teardown of the same component from inside them returns at
  // once.
  component.tornDown_ = true;
  component.destroying_ = true;
  if (component.created_ && component.isActiveAndEnabled()) component.BecameInactive();
  if (component.created_) component.Destroyed();
  // Comes after Destroyed, so that calls scheduled by that callback are dropped as well.
  scheduler_.CancelAllOf(&component);
  routines_.StopAllOf(component);
  anythingDestroyed_ = true;
}

void World::TearDownTree(Object& object) {
  anythingDestroyed_ = true;
  WalkTree(object.transform(), [this](Transform& t) {
    t.object().destroying_ = true;
    // Read by index with a fresh size, since a Destroyed callback may add components to this
    // object, and those are torn down as well.
    for (std::size_t i = 0; i < t.object().components_.size(); ++i) TearDown(*t.object().components_[i]);
    return true;
  });
}

void World::DestroyNow(const std::vector<Object*>& objects) {
  for (Object* object : objects) {
    MarkDestroying(*object);
    toDestroy_.emplace_back(object);
  }
  // Flushes everything pending, not just these objects. In the middle of a frame the callbacks
  // still run now, but the memory stays until the frame's end.
  FlushDestroyed();
}

void World::DiscardPrototype(Object& root) {
  std::erase_if(prototypes_, [&root](const auto& object) { return &object->transform().root() == &root.transform(); });
}

void World::FlushDestroyed() {
  // Destroyed callbacks may destroy more; keep going until nothing new is asked for.
  while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
    // The lists are moved out before they are walked, because Destroyed callbacks may add to them;
    // additions wait for the next round.
    auto components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (auto& c : components) {
      if (c) TearDown(*c);
    }
    auto objects = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto& object : objects) {
      if (!object) continue;
      TearDownTree(*object);
      // Unlinks the object from a parent that may live on, which would otherwise keep a pointer to
      // freed memory. Doing it after the teardown lets Destroyed still see the parent.
      object->transform().SetParent(nullptr, true);
    }
    // Runs only when both lists are empty. Its callbacks may fill them again, which the loop
    // condition then picks up.
    if (toDestroy_.empty() && componentsToDestroy_.empty()) TearDownStrays();
  }
  if (anythingDestroyed_) FreeDestroyed();
}

// Children marked with their parent but moved out from under it before the end of the frame.
void World::TearDownStrays() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object& object = *objects_[i];
    // An object without components counts as torn down, so it needs handling here only if it still
    // hangs under a parent.
    bool tornDown = std::all_of(object.components_.begin(), object.components_.end(),
                                [](const auto& c) { return c->tornDown_; });
    if (object.destroying_ && (!tornDown || object.transform().parent())) {
      if (object.transform().parent() && object.transform().parent()->object().destroying_) continue;
      TearDownTree(object);
      object.transform().SetParent(nullptr, true);
    }
  }
}

void World::FreeDestroyed() {
  // anythingDestroyed_ stays set, so the flush at the end of Step comes back here and frees what
  // was kept.
  if (midFrame_) return;
  anythingDestroyed_ = false;
  // components_ holds plain pointers to components that the objects own, so they are removed
  // before the objects are freed.
  if (std::erase_if(components_, [](const Component* c) { return c->tornDown_; }) > 0) ++componentsGeneration_;
  for (auto& object : objects_) {
    // Only surviving objects are pruned one component at a time; a marked object goes whole, with
    // its components, below.
    if (!object->destroying_) std::erase_if(object->components_, [](const auto& c) { return c->tornDown_; });
  }
  std::erase_if(objects_, [](const auto& object) { return object->destroying_; });
}

}  // namespace grombolt
