#include "ExampleComponents.h"
#include "app/Application.h"

// The game's binary with the examples' kinds, on the examples' own content.
int main(int argc, char** argv) {
  return grombolt::Application::Main(argc, argv, grombolt::RegisterExampleComponents, GROMBOLT_EXAMPLES_CONTENT_DIR);
}
