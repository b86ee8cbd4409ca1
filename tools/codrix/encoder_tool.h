// codrix -i INPUT [-ss TIME] [-f image2] [-vframes 1] [-s WxH] [-y] OUTPUT
//        [-range OFF:LEN,...] [-callbackwindow ID] [-context N]
// Grabs the video frame at a time and writes it as a JPEG picture. The whole
// tool as a function: codrix runs it once, or once per request as a worker.
#pragma once

namespace vorlix {

// The tool's exit code: 0 written, 1 cannot do it, 2 bad command line.
int RunEncoderTool(int argc, char** argv);

}  // namespace vorlix
