// tarvolo: the game, in a window (or headless with --headless, or when there is no display).
#include <iostream>

#include "app/GameCommandLine.h"

int main(int argc, char** argv) { return tv::RunGameCommandLine(argc, argv, std::cout); }
