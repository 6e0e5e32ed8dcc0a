/*
 * Gives physics tests a fresh world with named layers, short helpers to fill and step it, and a
 * component that records contact calls. SetUp builds the world and registers the physics
 * components before a test body runs. Box and Ball then return references to what they created in
 * that world, so these must not be used after it is gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "physics/PhysicsComponents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt::test {

// Writes every contact and trigger call it gets as "<Call> <other object>".
class ContactLog : public Component {
 public:
  void ContactBegin(const Contact& c) override { Note("ContactBegin", c); }
  void ContactStay(const Contact& c) override { Note("ContactStay", c); }
  void ContactEnd(const Contact& c) override { Note("ContactEnd", c); }
  void TriggerBegin(Collider& other) override { calls.push_back("TriggerBegin " + other.object().name()); }
  void TriggerStay(Collider& other) override { calls.push_back("TriggerStay " + other.object().name()); }
  void TriggerEnd(Collider& other) override { calls.push_back("TriggerEnd " + other.object().name()); }

  // Calls with repeats of the same call folded into one, to read an order of events.
  std::vector<std::string> Phases() const {
    std::vector<std::string> folded;
    for (const auto& call : calls) {
      // Only neighbours are compared, so Stay, Stay, End becomes Stay, End, while a call that
      // returns after a different one is listed again.
      if (folded.empty() || folded.back() != call) folded.push_back(call);
    }
    return folded;
  }

  std::vector<std::string> calls;
  // Trigger calls add nothing here, so an index matches the one in calls only when no trigger call
  // was logged.
  std::vector<Contact> contacts;

 private:
  void Note(const char* call, const Contact& c) {
    calls.push_back(std::string(call) + " " + (c.object ? c.object->name() : "?"));
    contacts.push_back(c);
  }
};

// A world with the game's layers and a stepping helper at the fixed step.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldSettings settings;
    // A layer's index is its place in the list, which puts Hero at 8 and Wall at 11.
    settings.project = ProjectSettings::Parse(R"({
        "layers": ["Default", "", "", "", "", "", "", "", "Hero", "Enemy", "BulletHero", "Wall"],
        "ignoredLayerPairs": [["BulletHero", "Hero"]]})", "test-project.json");
    world = std::make_unique<World>(settings);
    RegisterPhysicsComponents(world->registry());
  }

  // Adds no Rigidbody, so a box serves as fixed scenery or as a trigger.
  Object& Box(const std::string& name, Vector3 position, Vector3 size, const char* layer = "Default") {
    Object& object = world->CreateObject(name);
    object.transform().SetPosition(position);
    object.SetLayer(world->project().LayerIndex(layer));
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }
  Rigidbody& Ball(const std::string& name, Vector3 position, float radius, const char* layer = "Default") {
    Object& object = world->CreateObject(name);
    object.transform().SetPosition(position);
    object.SetLayer(world->project().LayerIndex(layer));
    object.AddComponent<SphereCollider>().radius = radius;
    auto& body = object.AddComponent<Rigidbody>();
    // Without gravity a ball keeps the velocity it is given, which the tests' distances depend on.
    body.useGravity = false;
    return body;
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world->Step(0.02);
  }
  PhysicsWorld& physics() { return PhysicsWorld::Of(*world); }

  std::unique_ptr<World> world;
};

}  // namespace grombolt::test
