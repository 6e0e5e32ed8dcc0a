// levelc: compiles level sources (content/levels/*.level) into the scene files the game loads.
#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelCompiler.h"

int main(int argc, char** argv) {
  CLI::App cli{"Compiles Grombolt level sources into scene files"};
  std::string content;
  std::string sounds;
  std::string output;
  std::vector<std::string> sources;
  cli.add_option("--content", content, "The content folder whose templates the levels name")->required()->check(CLI::ExistingDirectory);
  cli.add_option("--sounds", sounds, "The folder of the sounds made at build time")->required()->check(CLI::ExistingDirectory);
  cli.add_option("--out", output, "Where the scene files go")->required();
  // The path check runs during parsing, so one missing source stops the run before anything is
  // compiled.
  cli.add_option("SOURCES", sources, "Level sources (.level)")->required()->check(CLI::ExistingFile);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A help request also arrives here as a ParseError; `exit` prints the text and returns 0 for
    // it, while its various error codes all become 1.
    return cli.exit(e) == 0 ? 0 : 1;
  }
  try {
    grombolt::LevelCompiler compiler(content, sounds);
    // One compiler handles the sources in the order given. The first exception ends the loop, so
    // later sources are not compiled.
    for (const std::string& source : sources) compiler.CompileFile(source, output);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
