// codrix -serve: the persistent worker of the program's extraction (see
// components/tool_server.h). Runs each request's command line as the tool
// it names would (sondrix or codrix, by the last part of its first
// argument) and answers with the tool's exit code.
#pragma once

namespace vorlix {

// Serves requests on stdin/stdout until the program closes the channel. The
// exit code: 0, or 1 when the channel cannot be set up.
int ServeToolRequests();

}  // namespace vorlix
