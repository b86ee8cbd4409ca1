/*
 * Runs the probe tool on one file into a temporary document and reads that document into a
 * CMediaInfo. Probe builds and runs the command line, then parses the document. It rejects .log
 * and .txt paths only after parsing, so `info` may already hold parsed fields, and it classifies
 * the streams last.
 */
#include "components/probe_component.h"

#include <strings.h>

#include "components/command_line.h"
#include "components/media_info_document.h"
#include "platform/temp_file.h"

namespace vorlix {

namespace {

// Text files are never media, whatever the probe made of them.
bool HasTextExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, e.g. a/b.txt/c has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const char* ext = path.c_str() + dot;
    // Case-insensitive, e.g. NOTES.TXT counts.
    return strcasecmp(ext, ".log") == 0 || strcasecmp(ext, ".txt") == 0;
}

}  // namespace

std::vector<std::string> CProbeComponent::BuildCommandLine(const PROBE_REQUEST& request) const
{
    CCommandLine line;
    line.AddOption(nullptr, "%s", m_strPath.c_str());
    line.AddOption(nullptr, "%s", request.input.c_str());
    line.AddOption("-o", "%s", request.output.c_str());
    line.AddArgs(request.extra);
    return line.Args();
}

int CProbeComponent::BuildAndRun(const PROBE_REQUEST& request, const StopFlag* stopFlag)
{
    return Execute(BuildCommandLine(request), stopFlag);
}

int CProbeComponent::Probe(const std::string& path, CMediaInfo& info, const StopFlag* stopFlag,
                           const std::vector<std::string>& extra)
{
    CTempFile document;
    // An empty path means no temporary document could be made.
    if (document.Path().empty())
        return -1;
    int result = BuildAndRun({path, document.Path(), extra}, stopFlag);
    // A nonzero tool result is passed through unchanged.
    if (result != 0)
        return result;
    if (Parse(info, document.Path()) != 0)
        return -1;
    if (HasTextExtension(path))
        return -1;
    info.ClassifyStreams();
    return 0;
}

}  // namespace vorlix
