/*
 * Forwards requests to the NavigationWorld of the agent's world, which as a friend writes the
 * results into the agent's private fields for the getters to return.
 */
#include "physics/NavMeshAgent.h"

#include "engine/ComponentKind.h"
#include "physics/NavigationWorld.h"

namespace grombolt {

void NavMeshAgent::Describe(ComponentKind& kind) {
  kind.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius, [](const float& v) { MustBePositive(v); })
      .Field("height", &NavMeshAgent::height, [](const float& v) { MustBePositive(v); });
}

void NavMeshAgent::BecameActive() { NavigationWorld::Of(world()).AgentEnabled(*this); }

void NavMeshAgent::BecameInactive() {
  NavigationWorld::Of(world()).AgentDisabled(*this);
  // AgentDisabled leaves hasPath_ as it was, so it is cleared here; a re-enabled agent joins the
  // crowd anew, without a target.
  hasPath_ = false;
}

bool NavMeshAgent::SetDestination(Vector3 target) { return NavigationWorld::Of(world()).SetDestination(*this, target); }

void NavMeshAgent::ResetPath() { NavigationWorld::Of(world()).ResetPath(*this); }

void NavMeshAgent::Warp(Vector3 position) { NavigationWorld::Of(world()).Warp(*this, position); }

}  // namespace grombolt
