// The program's entry point: reports its command line, then hands over to the game.
#include "Go.h"

#include <cstdio>
#include <exception>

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
    // A broken data file read during start-up (the level colours) raises the JSON library's error up to here.
    try
    {
        Go(argv);
    }
    catch (const std::exception& exception)
    {
        std::printf("%s\n", exception.what());
        return 1;
    }
    return 0;
}
