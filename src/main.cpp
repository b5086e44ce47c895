// Vantorra's entry point: the game itself starts in app/.
#include "app/game.h"

int main(int argc, char** argv) { return vt::run_game(argc, argv); }
