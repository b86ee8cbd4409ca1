// plavrix [-vn] [-videodriver D] [-an] [-audiodriver D] [-threads N] INPUT
//         [-ss TIME] [-t TIME] [-sync video|audio|ext] [-vf CHAIN] [-volume N]
//         [-effect N] [-color1..3 BGR] [-blocksize N] [-blockspace N]
//         [-af CHAIN] [-range OFF:LEN,...] [-playwindow ID] [-context N]
// Plays one file in a child of the play window and reports to it.
#include <clocale>
#include <csignal>
#include <cstdio>

#include "player_arguments.h"
#include "playback_session.h"

int main(int argc, char** argv)
{
    std::signal(SIGALRM, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);
    // libmpv requires the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    vorlix::PLAYER_ARGS args;
    std::string error;
    if (!vorlix::ParsePlayerArguments(argc, argv, args, error)) {
        std::fprintf(stderr, "plavrix: %s\n", error.c_str());
        return 2;
    }
    vorlix::CPlaybackSession session(args);
    return session.Run();
}
