#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/ReadContext.h"
#include "engine/Template.h"

namespace grombolt {

class World;

// Loads each template file once, on first use, and keeps its tree for copying.
class TemplateLibrary {
 public:
  TemplateLibrary(World& world, std::filesystem::path contentFolder);

  // Throws ContentError for a missing or bad template.
  Template Get(const std::string& path, TemplateSource source);
  // For game code: an empty template, after logging, when there is no such file; throws
  // ContentError when the file is broken.
  Template LoadResource(const std::string& path);
  std::filesystem::path FileOf(const std::string& path, TemplateSource source) const;

 private:
  std::filesystem::path FolderOf(TemplateSource source) const;

  World& world_;
  std::filesystem::path contentFolder_;
  std::map<std::string, Template> loaded_;
  std::set<std::string> loading_;
};

}  // namespace grombolt
