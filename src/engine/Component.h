#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/HandleTable.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace grombolt {

class Collider;
class ComponentKind;
struct Contact;
class Time;

// Behaviour attached to one object. The engine calls, in order of life: Created when the component
// first finds its object active, BecameActive whenever it becomes active and enabled, Start once before its
// first frame step, then Frame each frame, PhysicsStep at each fixed step and LateFrame after all
// frame steps; BecameInactive when it stops being active and enabled; Destroyed when it ends.
class Component : public Handled {
 public:
  Component() = default;
  virtual ~Component();

  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const Time& time() const;
  const ComponentKind* kind() const { return kind_; }

  bool isEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

  virtual void Created() {}
  virtual void BecameActive() {}
  virtual void Start() {}
  virtual void Frame() {}
  virtual void PhysicsStep() {}
  virtual void LateFrame() {}
  virtual void BecameInactive() {}
  virtual void Destroyed() {}
  virtual void ApplicationPaused(bool paused) { (void)paused; }
  virtual void ContactBegin(const Contact& contact) { (void)contact; }
  virtual void ContactStay(const Contact& contact) { (void)contact; }
  virtual void ContactEnd(const Contact& contact) { (void)contact; }
  virtual void TriggerBegin(Collider& other) { (void)other; }
  virtual void TriggerStay(Collider& other) { (void)other; }
  virtual void TriggerEnd(Collider& other) { (void)other; }

  // Calls `call` after `delay` seconds of game time unless cancelled by `name` first.
  void Schedule(std::string name, float delay, std::function<void()> call);
  void CancelScheduled(std::string_view name);
  void CancelAllScheduled();
  bool IsScheduled(std::string_view name) const;

  // Runs `routine` up to its first wait now; it then advances as its waits come due.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

 private:
  friend class Object;
  friend class World;
  friend class ComponentKind;
  friend class ObjectCloner;
  friend class ContentReader;

  Object* object_ = nullptr;
  const ComponentKind* kind_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool tornDown_ = false;
};

}  // namespace grombolt
