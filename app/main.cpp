// tarvolo: the game. Until the window back end exists every run is headless: a world on a manual
// clock that moves 1/fps seconds per frame.
#include <iostream>

#include "app/GameCommandLine.h"

int main(int argc, char** argv) { return tv::RunGameCommandLine(argc, argv, std::cout); }
