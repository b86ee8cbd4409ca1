// core/scan: the folder walk, the filter, block-file scanning and this sink
// that receives what the walk finds. Uses identify, containers and model.
//
// The receiver of a scan's results.
#pragma once

#include <memory>

#include "core/model/found_file.h"

namespace vorlix {

class IFoundFileSink {
public:
    virtual ~IFoundFileSink() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // The record changes owner here. 0 when taken; nonzero when refused, in
    // which case the sink lets it go (it is destroyed with the argument).
    virtual int Add(std::unique_ptr<CFoundFile> record) = 0;
    // The walk is looking at one more file on disk (found or not): for
    // progress counts.
    virtual void FileSeen() {}
};

}  // namespace vorlix
