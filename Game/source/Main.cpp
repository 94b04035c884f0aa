// The program's entry point: reports its command line, then hands over to the game.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        std::printf("argv[1] => %s", argv[1]);
    }
    else
    {
        std::printf("argc => %d", argc);
    }
    std::fflush(stdout);
    return 0;
}
