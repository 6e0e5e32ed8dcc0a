/*
 * Binds the content names of a sprite's fields to the members that hold them.
 */
#include "media/render/SpriteRenderer.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void SpriteRenderer::Describe(ComponentKind& kind) {
  kind.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color).Field("size", &SpriteRenderer::size);
}

}  // namespace grombolt
