#include "frontend/FrontendApp.h"

// The game's composition root plugs in here: RunFrontend(argc, argv, <the game's GameHost>).
int main(int argc, char** argv) { return Frontend::RunFrontend(argc, argv); }
