#include "app/Application.h"

int main(int argc, char** argv) { return grombolt::Application::Main(argc, argv); }
