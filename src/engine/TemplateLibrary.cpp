/*
 * Turns a template's path into a file under the templates or resources folder, reads it into an
 * object tree on first use and hands out the cached Template afterwards. One cache serves both
 * folders, keyed by the full file name, so the same path in each gives separate entries.
 */
#include "engine/TemplateLibrary.h"

#include "engine/ContentError.h"
#include "engine/ContentPath.h"
#include "engine/ContentReader.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"

namespace grombolt {

TemplateLibrary::TemplateLibrary(World& world, std::filesystem::path contentFolder)
    : world_(world), contentFolder_(std::move(contentFolder)) {}

std::filesystem::path TemplateLibrary::FolderOf(TemplateSource source) const {
  return contentFolder_ / (source == TemplateSource::Templates ? "templates" : "resources");
}

std::filesystem::path TemplateLibrary::FileOf(const std::string& path, TemplateSource source) const {
  return FolderOf(source) / (path + ".json");
}

Template TemplateLibrary::Get(const std::string& path, TemplateSource source) {
  std::filesystem::path file = FileOf(path, source);
  std::string key = file.string();
  // An entry whose root now reads as null counts as not loaded: the file is read again and the
  // entry replaced.
  if (auto found = loaded_.find(key); found != loaded_.end() && found->second) return found->second;
  try {
    ContentPath::Inside(FolderOf(source), path + ".json");
  } catch (const FieldError& e) {
    throw ContentError(key, "", "", e.what());
  }
  // The key stays in loading_ during the read, so a Get for the same file made meanwhile throws
  // here instead of recursing without end.
  if (loading_.count(key)) throw ContentError(key, "", "", "the template contains itself");
  loading_.insert(key);
  try {
    nlohmann::json document = JsonFile::Read(file);
    Object& root = ContentReader(world_, key).ReadTemplate(document);
    loading_.erase(key);
    return loaded_[key] = Template(root, path);
  } catch (...) {
    // Without this, a failed read would make the next Get report that the template contains
    // itself.
    loading_.erase(key);
    throw;
  }
}

Template TemplateLibrary::LoadResource(const std::string& path) {
  // Game code tests for a missing resource and goes on without it; a broken one is bad content
  // and fails like any other.
  std::filesystem::path file = FileOf(path, TemplateSource::Resources);
  try {
    ContentPath::Inside(FolderOf(TemplateSource::Resources), path + ".json");
    if (!std::filesystem::is_regular_file(file)) throw FieldError("there is no such file");
  } catch (const FieldError& e) {
    Log::Error(std::string("Cannot load the resource \"") + path + "\" (" + file.string() + "): " + e.what());
    return Template();
  }
  return Get(path, TemplateSource::Resources);
}

}  // namespace grombolt
