// sondrix INPUT -o OUTPUT [-range OFF:LEN,...]
// Probes a media file and writes what it found as a "MediaInfo" document.
#include "probe_tool.h"

int main(int argc, char** argv)
{
    return vorlix::RunProbeTool(argc, argv);
}
