#pragma once

// What the game sees of physics: rigid bodies, colliders, contacts and queries.

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Contact.h"
#include "physics/NavMeshAgent.h"
#include "physics/NavigationWorld.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
