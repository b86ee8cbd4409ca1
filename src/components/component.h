// Base of the wrappers around the three tools: where the executable is, and
// running one command line to its end.
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

// Runs a tool's command line elsewhere than in a process of its own (the
// worker of tool_server.h). The tool's exit code, or -1.
class IToolRunner {
public:
    virtual ~IToolRunner() = default;
    virtual int RunTool(const std::vector<std::string>& args, const StopFlag* stopFlag) = 0;
};

class CComponent {
public:
    virtual ~CComponent() = default;

    virtual int SetPath(const std::string& path);
    // Runs m_strPath with the arguments (the first names the tool), each
    // handed over as it is, and waits, following the stop flag when one is
    // given. 0 when the tool exited with 0, else -1 (a bare name, not found,
    // not started, failed, or ended by a stop).
    // With m_pRunner set, the line runs there instead.
    virtual int Execute(const std::vector<std::string>& args, const StopFlag* stopFlag);

    std::string m_strPath;
    IToolRunner* m_pRunner = nullptr;
};

}  // namespace vorlix
