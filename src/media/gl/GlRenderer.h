#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "media/gl/GlFramebuffer.h"
#include "media/gl/GlMesh.h"
#include "media/gl/GlShader.h"
#include "media/gl/GlTextures.h"
#include "media/gl/GlUiPass.h"

namespace grombolt {

class Camera;
class MeshRenderer;
class World;

// Draws the world into the window's context after every frame: each camera's view of the meshes (repeated
// meshes in one instanced call), lit by the scene's light, blob shadows, sprites and 3-D text,
// then the canvases on top.
class GlRenderer {
 public:
  GlRenderer(World& world, const std::filesystem::path& contentFolder, const std::filesystem::path& fontFolder);

  void Draw();
  // Writes the next drawn frame to a PNG file.
  void RequestScreenshot(std::string file) { screenshot_ = std::move(file); }
  int drawCalls() const { return drawCalls_; }

 private:
  // What can share one draw call: the mesh, the texture, unlit or lit, and the texture's tiling.
  using BatchKey = std::tuple<std::string, std::string, bool, float, float, float, float>;
  using Batches = std::map<BatchKey, std::vector<MeshInstance>>;

  void DrawCamera(const Camera& camera);
  Vector3 LightDirection() const;
  void SetLight() const;
  void SetQualityLooks(const Camera& camera) const;
  // Solid meshes, transparent ones and the blob shadows under them.
  void CollectMeshes(Batches& opaque, Batches& transparent, Batches& shadows) const;
  // The blob under a renderer drawn at `p` with `scale`.
  static void AddShadow(const MeshRenderer& renderer, Vector3 p, Vector3 scale, Vector3 light, Batches& shadows);
  void CollectFlat(Batches& flat);
  void CollectParticles(const Camera& camera, Batches& flat) const;
  void DrawBatches(const Batches& batches);
  const GlMesh& MeshNamed(const std::string& name);
  void WriteScreenshot(const std::string& file) const;

  World& world_;
  GlTextures textures_;
  GlShader sceneShader_;
  std::map<std::string, std::unique_ptr<GlMesh>> meshes_;
  std::unique_ptr<GlUiPass> ui_;
  GlFramebuffer framebuffer_;
  std::optional<std::string> screenshot_;
  int drawCalls_ = 0;
};

}  // namespace grombolt
