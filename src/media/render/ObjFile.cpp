/*
 * Parses OBJ text line by line into a MeshData. Vector lines fill the position, normal and texture
 * coordinate lists, and each face line looks up its corners there, so a face can use only what was
 * read above it. Faces become vertices and triangles at once. The first fault throws with the file
 * name and current line number.
 */
#include "media/render/ObjFile.h"

#include <array>
#include <set>
#include <sstream>
#include <vector>

#include "engine/ContentError.h"

namespace grombolt {
namespace {

// Indices here count from 1, so that 0 can mean "not given" for uv and normal. A position is
// required.
struct Corner {
  int position = 0;
  int uv = 0;
  int normal = 0;
};

class ObjReader {
 public:
  explicit ObjReader(std::string fileName) : fileName_(std::move(fileName)) {}

  void Line(const std::string& text, int number) {
    // Kept for Fail, which can be called from any depth of the parsing below.
    line_ = number;
    std::istringstream words(text);
    std::string directive;
    if (!(words >> directive) || directive[0] == '#') return;
    if (directive == "v") {
      positions_.push_back(ReadVector(words, 3));
    } else if (directive == "vn") {
      normals_.push_back(ReadVector(words, 3).normalized());
    } else if (directive == "vt") {
      // Only two numbers are read; the third stays 0 and is dropped.
      Vector3 uv = ReadVector(words, 2);
      uvs_.push_back({uv.x, uv.y});
    } else if (directive == "f") {
      Face(words);
    } else if (!kSkipped.contains(directive)) {
      Fail("unknown line \"" + directive + "\"");
    }
  }

  MeshData Finish() {
    // The line reported here is the last one read, or 0 for an empty file.
    if (mesh_.indices.empty()) Fail("no faces");
    // Moves the mesh out, so the reader is finished after this call.
    return std::move(mesh_);
  }

 private:
  inline static const std::set<std::string> kSkipped{"o", "g", "s", "usemtl", "mtllib", "l"};

  [[noreturn]] void Fail(const std::string& problem) const {
    throw FieldError(fileName_ + " line " + std::to_string(line_) + ": " + problem);
  }

  Vector3 ReadVector(std::istringstream& words, int count) {
    std::array<float, 3> v{};
    for (int i = 0; i < count; ++i) {
      if (!(words >> v[static_cast<std::size_t>(i)])) Fail("expected " + std::to_string(count) + " numbers");
    }
    return {v[0], v[1], v[2]};
  }

  // OBJ counts from 1; negative indices count back from the last one read.
  int Resolve(const std::string& text, std::size_t count, const char* what) const {
    int index = 0;
    try {
      index = std::stoi(text);
    } catch (const std::exception&) {
      Fail(std::string("bad ") + what + " index \"" + text + "\"");
    }
    // With 5 entries read, -1 becomes 4 and 3 becomes 2, both counted from 0. The return adds 1
    // again to suit Corner.
    int resolved = index < 0 ? static_cast<int>(count) + index : index - 1;
    if (index == 0 || resolved < 0 || resolved >= static_cast<int>(count)) {
      Fail(std::string("the ") + what + " index " + text + " is out of range (" + std::to_string(count) + " read)");
    }
    return resolved + 1;
  }

  Corner ReadCorner(const std::string& word) const {
    std::array<std::string, 3> parts;
    std::size_t part = 0;
    for (char c : word) {
      if (c == '/') {
        // "7/2/5" fills all three parts. "7//5" leaves the middle one empty, so uv stays 0. A
        // third slash is an error.
        if (++part > 2) Fail("bad face corner \"" + word + "\"");
      } else {
        parts[part] += c;
      }
    }
    Corner corner;
    corner.position = Resolve(parts[0], positions_.size(), "position");
    if (!parts[1].empty()) corner.uv = Resolve(parts[1], uvs_.size(), "texture coordinate");
    if (!parts[2].empty()) corner.normal = Resolve(parts[2], normals_.size(), "normal");
    return corner;
  }

  void Face(std::istringstream& words) {
    std::vector<Corner> corners;
    for (std::string word; words >> word;) corners.push_back(ReadCorner(word));
    if (corners.size() < 3) Fail("a face needs at least three corners");
    Vector3 a = positions_[static_cast<std::size_t>(corners[0].position - 1)];
    Vector3 b = positions_[static_cast<std::size_t>(corners[1].position - 1)];
    Vector3 c = positions_[static_cast<std::size_t>(corners[2].position - 1)];
    // The face normal comes from the first three corners alone, and stands in wherever a corner
    // names no normal.
    Vector3 flat = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. One near zero has no direction to
    // normalise.
    if (flat.sqrMagnitude() < 1e-12f) Fail("a face with no area");
    std::vector<std::uint32_t> ids;
    // Every face gets vertices of its own, even at shared positions, so neighbouring flat faces
    // keep separate normals.
    for (const Corner& corner : corners) ids.push_back(AddCorner(corner, flat.normalized()));
    // Four corners give the triangles 0-1-2 and 0-2-3.
    for (std::size_t i = 1; i + 1 < ids.size(); ++i) mesh_.AddTriangle(ids[0], ids[i], ids[i + 1]);
  }

  std::uint32_t AddCorner(const Corner& corner, Vector3 flatNormal) {
    Vector3 normal = corner.normal ? normals_[static_cast<std::size_t>(corner.normal - 1)] : flatNormal;
    Vector2 uv = corner.uv ? uvs_[static_cast<std::size_t>(corner.uv - 1)] : Vector2{0, 0};
    return mesh_.AddVertex(positions_[static_cast<std::size_t>(corner.position - 1)], normal, uv);
  }

  std::string fileName_;
  int line_ = 0;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  MeshData mesh_;
};

}  // namespace

MeshData ObjFile::Parse(std::istream& in, const std::string& fileName) {
  ObjReader reader(fileName);
  int number = 0;
  for (std::string line; std::getline(in, line);) reader.Line(line, ++number);
  return reader.Finish();
}

}  // namespace grombolt
