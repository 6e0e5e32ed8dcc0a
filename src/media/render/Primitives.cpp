#include "media/render/Primitives.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace grombolt {
namespace {

constexpr int kSegments = 24;

// A point of a profile turned about the Y axis: its distance from the axis, its height, and the
// normal's outward and upward parts.
struct ProfilePoint {
  float radius;
  float y;
  float normalOut;
  float normalUp;
};

void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
  auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  for (std::uint32_t row = 0; row < rows; ++row) {
    const ProfilePoint& p = profile[row];
    // Only one triangle of each segment reaches a tip (radius 0): the one that closes the segment
    // before it in the last row, the one after it in the first. Its normal points halfway round
    // that segment, so a cone shades smoothly up to its point instead of in stripes.
    float tipShift = p.radius > 0 ? 0.0f : row + 1 == rows ? -0.5f : 0.5f;
    for (int s = 0; s <= kSegments; ++s) {
      float angle = 2 * kPi * static_cast<float>(s) / kSegments;
      float normalAngle = 2 * kPi * (static_cast<float>(s) + tipShift) / kSegments;
      Vector3 normal{p.normalOut * std::cos(normalAngle), p.normalUp, p.normalOut * std::sin(normalAngle)};
      mesh.AddVertex({p.radius * std::cos(angle), p.y, p.radius * std::sin(angle)}, normal.normalized(),
                     {static_cast<float>(s) / kSegments, static_cast<float>(row) / static_cast<float>(rows - 1)});
    }
  }
  const std::uint32_t ring = kSegments + 1;
  for (std::uint32_t row = 0; row + 1 < rows; ++row) {
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      std::uint32_t a = first + row * ring + s;
      if (profile[row].radius == 0 && profile[row + 1].radius == 0) continue;
      mesh.AddQuad(a, a + 1, a + ring + 1, a + ring);
    }
  }
}

void Disc(MeshData& mesh, float y, float radius, float facing) {
  std::uint32_t centre = mesh.AddVertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  std::uint32_t previous = 0;
  for (int s = 0; s <= kSegments; ++s) {
    float angle = 2 * kPi * static_cast<float>(s) / kSegments;
    float c = std::cos(angle);
    float sn = std::sin(angle);
    std::uint32_t v = mesh.AddVertex({radius * c, y, radius * sn}, {0, facing, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    if (s > 0) mesh.AddTriangle(centre, previous, v);
    previous = v;
  }
}

// Quarter circles of a sphere of `radius` centred at `centreY`, from the pole `poleSign` to the equator.
void Hemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, float poleSign, bool fromPole) {
  const int steps = kSegments / 4;
  for (int i = 0; i <= steps; ++i) {
    int k = fromPole ? i : steps - i;
    float theta = 0.5f * kPi * static_cast<float>(k) / steps;  // 0 at the pole
    float out = std::sin(theta);
    float up = std::cos(theta) * poleSign;
    profile.push_back({radius * out, centreY + radius * up, out, up});
  }
}

}  // namespace

MeshData Primitives::Box() {
  MeshData mesh;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 v = Vector3::Cross(n, u);
    Vector3 centre = n * 0.5f;
    std::uint32_t corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      corners[i] = mesh.AddVertex(centre + u * (0.5f * signs[i][0]) + v * (0.5f * signs[i][1]), n,
                                  {0.5f + 0.5f * signs[i][0], 0.5f + 0.5f * signs[i][1]});
    }
    mesh.AddQuad(corners[0], corners[1], corners[2], corners[3]);
  }
  return mesh;
}

MeshData Primitives::Sphere() {
  std::vector<ProfilePoint> profile;
  Hemisphere(profile, 0.5f, 0, -1, true);
  profile.pop_back();
  Hemisphere(profile, 0.5f, 0, 1, false);
  MeshData mesh;
  Lathe(mesh, profile);
  return mesh;
}

MeshData Primitives::Cylinder() {
  MeshData mesh;
  Lathe(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
  Disc(mesh, 1, 0.5f, 1);
  Disc(mesh, -1, 0.5f, -1);
  return mesh;
}

MeshData Primitives::Capsule() {
  std::vector<ProfilePoint> profile;
  Hemisphere(profile, 0.5f, -0.5f, -1, true);
  Hemisphere(profile, 0.5f, 0.5f, 1, false);
  MeshData mesh;
  Lathe(mesh, profile);
  return mesh;
}

MeshData Primitives::Cone() {
  // The side's normal leans up by the slope of a cone as high as it is wide.
  const float slope = 0.5f;
  MeshData mesh;
  Lathe(mesh, {{0.5f, -0.5f, 1, slope}, {0.0f, 0.5f, 1, slope}});
  Disc(mesh, -0.5f, 0.5f, -1);
  return mesh;
}

MeshData Primitives::Plane() {
  MeshData mesh;
  std::uint32_t a = mesh.AddVertex({-5, 0, -5}, {0, 1, 0}, {0, 0});
  std::uint32_t b = mesh.AddVertex({5, 0, -5}, {0, 1, 0}, {1, 0});
  std::uint32_t c = mesh.AddVertex({5, 0, 5}, {0, 1, 0}, {1, 1});
  std::uint32_t d = mesh.AddVertex({-5, 0, 5}, {0, 1, 0}, {0, 1});
  mesh.AddQuad(a, b, c, d);
  return mesh;
}

MeshData Primitives::Quad() {
  MeshData mesh;
  std::uint32_t a = mesh.AddVertex({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
  std::uint32_t b = mesh.AddVertex({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
  std::uint32_t c = mesh.AddVertex({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
  std::uint32_t d = mesh.AddVertex({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
  mesh.AddQuad(a, b, c, d);
  return mesh;
}

std::optional<MeshData> Primitives::Make(std::string_view name) {
  if (name == "Box") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Cylinder") return Cylinder();
  if (name == "Capsule") return Capsule();
  if (name == "Cone") return Cone();
  if (name == "Plane") return Plane();
  if (name == "Quad") return Quad();
  return std::nullopt;
}

}  // namespace grombolt
