/*
 * Parses a level source, builds its scene against one shared World and, for a file, writes the
 * result as JSON. The constructor must finish setting that World up, with project settings,
 * component types and then headless media, before anything compiles. CompileFile wraps Compile
 * with the reading and writing.
 */
#include "LevelCompiler.h"

#include <fstream>
#include <sstream>

#include "LevelBuilder.h"
#include "LevelSource.h"
#include "app/ComponentCatalog.h"
#include "engine/AtomicFile.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "media/Media.h"

namespace grombolt {

LevelCompiler::LevelCompiler(const std::filesystem::path& contentFolder, const std::filesystem::path& soundFolder) {
  WorldSettings settings;
  settings.contentFolder = contentFolder;
  settings.project = ProjectSettings::Load(contentFolder / "project.json");
  world_ = std::make_unique<World>(std::move(settings));
  ComponentCatalog::RegisterAll(world_->registry());
  MediaOptions media;
  media.headless = true;
  media.soundFolder = soundFolder;
  Media::Install(*world_, media);
}

// Defined here because the header only forward-declares World, and unique_ptr needs the full type
// to delete it.
LevelCompiler::~LevelCompiler() = default;

nlohmann::json LevelCompiler::Compile(std::string_view text, const std::string& file, const std::filesystem::path& levelFolder) {
  LevelSource source = LevelSource::Parse(text, file);
  // The builder keeps a reference to `source`, so the local must outlive Build().
  return LevelBuilder(*world_, source, levelFolder).Build();
}

std::filesystem::path LevelCompiler::CompileFile(const std::filesystem::path& source, const std::filesystem::path& outputFolder) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw ContentError(source.string(), "", "", "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json scene = Compile(text.str(), source.filename().string(), source.parent_path());
  std::filesystem::path output = outputFolder / source.filename().replace_extension(".json");
  // Reached only after the compile has succeeded, so a faulty source leaves the output folder
  // untouched.
  std::filesystem::create_directories(outputFolder);
  AtomicFile::Write(output, scene.dump(1));
  return output;
}

}  // namespace grombolt
