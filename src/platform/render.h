#pragma once

// What the game sees of drawing: cameras and their projections, the light, mesh, sprite and text
// renderers, shared materials, particle effects, the screen and the quality levels.

#include "media/particles/ParticleSystem.h"
#include "media/render/Camera.h"
#include "media/render/Light.h"
#include "media/render/Material.h"
#include "media/render/MaterialLibrary.h"
#include "media/render/MeshRenderer.h"
#include "media/render/Quality.h"
#include "media/render/Ray.h"
#include "media/render/Screen.h"
#include "media/render/SpriteRenderer.h"
#include "media/render/TextMesh.h"
