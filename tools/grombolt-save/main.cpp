// grombolt-save dump FILE | write FILE: a save file of the game as JSON, and JSON back into one.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "SaveTool.h"

int main(int argc, char** argv) {
  CLI::App cli{"The save files of Grombolt (Levels.gd, kvd.ps, OtherInfo.gd) as JSON and back"};
  cli.require_subcommand(1);
  std::string dumpFile;
  CLI::App* dump = cli.add_subcommand("dump", "Print the record in FILE as JSON on standard output");
  dump->add_option("FILE", dumpFile, "A save file")->required();
  std::string writeFile;
  CLI::App* write = cli.add_subcommand("write", "Read JSON from standard input and write it into FILE");
  write->add_option("FILE", writeFile, "The save file to write")->required();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 1;
  }
  if (*dump) return grombolt::SaveTool::Dump(dumpFile, std::cout, std::cerr);
  return grombolt::SaveTool::Write(writeFile, std::cin, std::cerr);
}
