// The physics room in one include.
#pragma once

#include "physics/CharacterJoint.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/Layers.h"
#include "physics/Queries.h"
#include "physics/Ragdoll.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"
#include "physics/World.h"
