#include <iostream>

#include "LayeringCheck.h"

// Checks the source tree named on the command line; exits 1, listing each broken rule, if any.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layering_check SOURCE_FOLDER\n";
    return 2;
  }
  auto problems = grombolt::LayeringCheck::Run(argv[1]);
  for (const std::string& problem : problems) std::cout << problem << '\n';
  if (problems.empty()) std::cout << "The source tree keeps its layers.\n";
  return problems.empty() ? 0 : 1;
}
