// linkstow-find [OPTION]... [FILE]: every web address of a text with the name Find URL proposes.
#include "app/find/find_program.h"
#include "app/find/find_system.h"

int main(int argc, char* argv[]) { return linkstow::runFind(linkstow::programArguments(argc, argv)); }
