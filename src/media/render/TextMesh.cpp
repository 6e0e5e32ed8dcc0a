/*
 * Binds the content names of a world text's fields to the members that hold them.
 */
#include "media/render/TextMesh.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void TextMesh::Describe(ComponentKind& kind) {
  kind.Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("bold", &TextMesh::bold);
}

}  // namespace grombolt
