// codrix -i INPUT [-ss TIME] [-f image2] [-vframes 1] [-s WxH] [-y] OUTPUT
//        [-range OFF:LEN,...] [-callbackwindow ID] [-context N]
// codrix -serve
// Grabs the video frame at a time and writes it as a JPEG picture; with
// -serve, the program's persistent extraction worker (probes and grabs).
#include <cstring>

#include "encoder_tool.h"
#include "tool_serve.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "-serve") == 0)
        return vorlix::ServeToolRequests();
    return vorlix::RunEncoderTool(argc, argv);
}
