#include "media/gl/GlRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "media/gl/GlShaders.h"
#include "media/particles/ParticleSystem.h"
#include "media/render/Camera.h"
#include "media/render/Light.h"
#include "media/render/MeshRenderer.h"
#include "media/render/MeshFiles.h"
#include "media/render/Primitives.h"
#include "media/render/Quality.h"
#include "media/render/Screen.h"
#include "media/render/SpriteRenderer.h"
#include "media/render/TextMesh.h"
#include "media/ui/EventSystem.h"

namespace grombolt {
namespace {

// Shadows lie just above the ground so the floor never hides them.
constexpr float kShadowHeight = 0.02f;
// An object this high above the ground no longer darkens it.
constexpr float kShadowFadeHeight = 8;
// A blob's width over the object's, its darkness right under it, and the flattest light it follows.
constexpr float kShadowSpread = 1.6f;
constexpr float kShadowDarkness = 0.6f;
constexpr float kLowestSun = 0.5f;
// Text textures are rendered this many pixels per line.
constexpr int kTextPixels = 64;

// Bodies that physics moves are drawn part way along their last step, and what rides on them with
// them (see Transform::DrawCorrection).
Matrix4 DrawnMatrix(const Transform& t, const RigidMotion& drawn, Vector3 scale) {
  return Matrix4::TranslationRotationScale(drawn.Apply(t.position()), drawn.Apply(t.rotation()), scale);
}

Matrix4 DrawnMatrix(const Transform& t, Vector3 scale) { return DrawnMatrix(t, t.DrawCorrection(), scale); }

}  // namespace

GlRenderer::GlRenderer(World& world, const std::filesystem::path& contentFolder, const std::filesystem::path& fontFolder)
    : world_(world),
      textures_(contentFolder, fontFolder),
      sceneShader_(GlShaders::kSceneVertex, GlShaders::kSceneFragment) {
  ui_ = std::make_unique<GlUiPass>(textures_, MeshNamed("Quad"));
}

const GlMesh& GlRenderer::MeshNamed(const std::string& name) {
  auto found = meshes_.find(name);
  if (found != meshes_.end()) return *found->second;
  std::optional<MeshData> data;
  try {
    if (MeshFiles::IsFileName(name)) {
      data = MeshFiles::Of(world_).Load(name);
    } else {
      data = Primitives::Make(name);
    }
  } catch (const FieldError& e) {
    Log::Error(e.what());
  }
  if (!data) {
    Log::Error("No mesh \"" + name + "\": drawn as a box");
    data = Primitives::Box();
  }
  return *meshes_.emplace(name, std::make_unique<GlMesh>(*data)).first->second;
}

void GlRenderer::Draw() {
  // Widgets moved by late frame steps show where they are now.
  if (auto* events = world_.FindSystem<EventSystem>()) events->Layout();
  const Screen& screen = Screen::Of(world_);
  drawCalls_ = 0;
  const Quality& quality = Quality::Of(world_);
  framebuffer_.Bind(screen.width(), screen.height(), quality.multisampling(), quality.resolutionScale());
  auto cameras = world_.FindAll<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* camera : cameras) {
    if (camera->isEnabled()) DrawCamera(*camera);
  }
  // The widgets go straight to the window, sharp at any resolution scale.
  framebuffer_.Resolve();
  drawCalls_ += ui_->Draw(world_, screen.width(), screen.height());
  if (screenshot_) {
    WriteScreenshot(*screenshot_);
    screenshot_.reset();
  }
  textures_.ReleaseUnusedText();
}

void GlRenderer::DrawCamera(const Camera& camera) {
  const Color& c = camera.backgroundColor;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(camera.clearDepthOnly ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sceneShader_.Use();
  Matrix4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  glUniformMatrix4fv(sceneShader_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
  glUniform1i(sceneShader_.Uniform("uTexture"), 0);
  SetLight();
  SetQualityLooks(camera);
  Batches opaque;
  Batches transparent;
  Batches shadows;
  Batches flat;
  CollectMeshes(opaque, transparent, shadows);
  CollectFlat(flat);
  CollectParticles(camera, flat);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // Meshes are wound so their edges' cross product points outwards, which is clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawBatches(opaque);
  glDepthMask(GL_FALSE);
  if (Quality::Of(world_).shadows()) DrawBatches(shadows);
  DrawBatches(transparent);
  glDisable(GL_CULL_FACE);
  DrawBatches(flat);
  glDepthMask(GL_TRUE);
}

Vector3 GlRenderer::LightDirection() const {
  const Light* light = Light::main(world_);
  return light ? light->transform().forward() : Vector3{-0.4f, -1, 0.3f}.normalized();
}

void GlRenderer::SetLight() const {
  const Light* light = Light::main(world_);
  Vector3 direction = LightDirection();
  Color color = light ? light->color : Color::white();
  float intensity = light ? light->intensity : 1;
  Color ambient = light ? light->ambient : Color{0.5f, 0.5f, 0.5f, 1};
  glUniform3f(sceneShader_.Uniform("uLightDirection"), direction.x, direction.y, direction.z);
  glUniform3f(sceneShader_.Uniform("uLightColor"), color.r * intensity, color.g * intensity, color.b * intensity);
  glUniform3f(sceneShader_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
}

void GlRenderer::SetQualityLooks(const Camera& camera) const {
  const Quality& quality = Quality::Of(world_);
  Vector3 eye = camera.transform().position();
  glUniform1f(sceneShader_.Uniform("uFlat"), quality.flatShading() ? 1.0f : 0.0f);
  glUniform1f(sceneShader_.Uniform("uSpecular"), quality.specular());
  glUniform1f(sceneShader_.Uniform("uVignette"), quality.vignette());
  glUniform2f(sceneShader_.Uniform("uViewport"), static_cast<float>(framebuffer_.drawnWidth()),
              static_cast<float>(framebuffer_.drawnHeight()));
  glUniform3f(sceneShader_.Uniform("uEye"), eye.x, eye.y, eye.z);
}

void GlRenderer::CollectMeshes(Batches& opaque, Batches& transparent, Batches& shadows) const {
  Vector3 light = LightDirection();
  for (MeshRenderer* renderer : world_.FindAll<MeshRenderer>()) {
    if (!renderer->isEnabled()) continue;
    const Transform& t = renderer->transform();
    const Material& m = renderer->drawnMaterial();
    RigidMotion drawn = t.DrawCorrection();
    Vector3 scale = t.lossyScale();
    Batches& pass = m.transparent ? transparent : opaque;
    pass[{renderer->mesh, m.texture, m.unlit, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y}]
        .push_back({DrawnMatrix(t, drawn, scale), m.color});
    if (renderer->castShadows) AddShadow(*renderer, drawn.Apply(t.position()), scale, light, shadows);
  }
}

// A blob lies on the ground halfway from the object's foot to where the light throws its centre:
// it shows the light's direction and stays joined to tall things standing on the ground.
void GlRenderer::AddShadow(const MeshRenderer& renderer, Vector3 p, Vector3 scale, Vector3 light, Batches& shadows) {
  if (p.y <= kShadowHeight) return;
  // A low sun would throw shadows across the arena; past this slope they stop lengthening.
  float down = std::max(-light.y, kLowestSun);
  float size = renderer.shadowSize > 0 ? renderer.shadowSize : std::max(scale.x, scale.z) * kShadowSpread;
  float strength = kShadowDarkness * std::clamp(1 - p.y / kShadowFadeHeight, 0.0f, 1.0f);
  float throwLength = 0.5f * p.y / down;
  Vector3 onGround{p.x + light.x * throwLength, kShadowHeight, p.z + light.z * throwLength};
  Matrix4 flat = Matrix4::TranslationRotationScale(onGround, Quaternion::Euler(90, 0, 0), {size, size, 1});
  shadows[{"Quad", "Shadow", true, 1, 1, 0, 0}].push_back({flat, {0, 0, 0, strength}});
}

void GlRenderer::CollectFlat(Batches& flat) {
  for (SpriteRenderer* sprite : world_.FindAll<SpriteRenderer>()) {
    if (!sprite->isEnabled()) continue;
    const Transform& t = sprite->transform();
    Vector3 scale = Vector3::Scale(t.lossyScale(), {sprite->size.x, sprite->size.y, 1});
    flat[{"Quad", sprite->sprite, true, 1, 1, 0, 0}].push_back(
        {DrawnMatrix(t, scale), sprite->color});
  }
  for (TextMesh* text : world_.FindAll<TextMesh>()) {
    if (!text->isEnabled() || text->text.empty()) continue;
    GlText rendered = textures_.Text(text->text, kTextPixels, text->bold, "");
    if (!rendered.texture) continue;
    const Transform& t = text->transform();
    float height = text->characterSize * static_cast<float>(rendered.height) / kTextPixels;
    float width = height * static_cast<float>(rendered.width) / static_cast<float>(rendered.height);
    Vector3 scale = Vector3::Scale(t.lossyScale(), {width, height, 1});
    // Each text has a texture of its own, so the batch is keyed by the text.
    flat[{"Quad", "text:" + std::to_string(rendered.texture), true, 1, 1, 0, 0}].push_back(
        {DrawnMatrix(t, scale), text->color});
  }
}

// Particles face the camera; all those of one sprite go out in a single instanced call. Each is
// drawn half its size nearer the camera along its line of sight, shrunk to cover the same pixels:
// a puff near the floor then shows whole instead of cut off where its quad dips into the ground.
void GlRenderer::CollectParticles(const Camera& camera, Batches& flat) const {
  Quaternion facing = camera.transform().rotation();
  Vector3 eye = camera.transform().position();
  for (ParticleSystem* system : world_.FindAll<ParticleSystem>()) {
    if (!system->isEnabled() || system->particles().empty()) continue;
    auto& batch = flat[{"Quad", system->sprite, true, 1, 1, 0, 0}];
    for (const ParticleSystem::Particle& p : system->particles()) {
      float size = system->SizeAt(p);
      Vector3 position = p.position;
      Vector3 toEye = eye - position;
      float distance = toEye.magnitude();
      if (distance > size) {
        float pull = 0.5f * size;
        position += toEye * (pull / distance);
        size *= (distance - pull) / distance;
      }
      batch.push_back({Matrix4::TranslationRotationScale(position, facing, {size, size, 1}), system->ColorAt(p)});
    }
  }
}

void GlRenderer::DrawBatches(const Batches& batches) {
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [key, instances] : batches) {
    const auto& [mesh, texture, unlit, scaleX, scaleY, offsetX, offsetY] = key;
    GLuint bound = texture.rfind("text:", 0) == 0 ? static_cast<GLuint>(std::stoul(texture.substr(5))) : textures_.Sprite(texture);
    glBindTexture(GL_TEXTURE_2D, bound);
    glUniform1f(sceneShader_.Uniform("uUnlit"), unlit ? 1.0f : 0.0f);
    glUniform4f(sceneShader_.Uniform("uUvScaleOffset"), scaleX, scaleY, offsetX, offsetY);
    MeshNamed(mesh).DrawInstances(instances);
    ++drawCalls_;
  }
}

void GlRenderer::WriteScreenshot(const std::string& file) const {
  const Screen& screen = Screen::Of(world_);
  int w = screen.width();
  int h = screen.height();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 3));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // The picture's rows start at the bottom in GL and at the top in PNG.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(file.c_str(), w, h, 3, pixels.data(), w * 3)) {
    Log::Error("The screenshot " + file + " cannot be written");
  } else {
    Log::Info("Screenshot written to " + file);
  }
}

}  // namespace grombolt
