#pragma once

#include <functional>
#include <string>

#include "engine/Template.h"

namespace grombolt {

class Object;
class ProjectSettings;
class World;

enum class TemplateSource { Templates, Resources };

// What a field reader may ask of the content being read.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual const ProjectSettings& project() const = 0;
  virtual Template ResolveTemplate(const std::string& path, TemplateSource source) = 0;
  // Object references are resolved once every object of the document exists, so they may point
  // forwards; `assign` receives the object named by `path`.
  virtual void ResolveLater(const std::string& path, std::function<void(Object&)> assign) = 0;
  // The world the content is read into, for fields that look up what it keeps (sounds, meshes);
  // none for plain values such as method arguments.
  virtual World* world() const { return nullptr; }
};

}  // namespace grombolt
