/*
 * Starts the application with the catalog's component kinds and the build's content folder.
 */
#include "app/Application.h"
#include "app/ComponentCatalog.h"

int main(int argc, char** argv) {
  return grombolt::Application::Main(argc, argv, grombolt::ComponentCatalog::RegisterAll, GROMBOLT_CONTENT_DIR);
}
