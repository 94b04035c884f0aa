// The program's entry point: reports its command line, then hands over to the game.
#include "Go.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::printf("argc => %d", argc);
    }
    else
    {
        std::printf("argv[1] => %s", argv[1]);
    }
    // A start that failed is a failure for whoever started the game (a script, a launcher), not success.
    return Go(argv) ? 0 : 1;
}
