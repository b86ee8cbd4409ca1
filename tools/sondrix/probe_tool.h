// sondrix INPUT -o OUTPUT [-range OFF:LEN,...]
// Probes a media file and writes what it found as a "MediaInfo" document.
// The whole tool as a function: sondrix runs it once, and codrix's worker
// mode once per request.
#pragma once

namespace vorlix {

// The tool's exit code: 0 written, 1 cannot do it, 2 bad command line.
int RunProbeTool(int argc, char** argv);

}  // namespace vorlix
