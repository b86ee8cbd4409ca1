// Running a tool directly and telling a refusal from a crash.
#pragma once

#include <string>
#include <vector>

namespace vorlix::test {

struct TOOL_RESULT {
    bool exited = false;  // false: ended by a signal (a crash or a sanitizer abort)
    int code = -1;
};

// Sanitizer reports end the tool with this code, so they are not mistaken
// for a refusal.
constexpr int SANITIZER_EXIT_CODE = 66;

// Runs Components/<tool> of the build with the arguments, stdio on /dev/null.
TOOL_RESULT RunTool(const std::string& tool, const std::vector<std::string>& args);

std::string ComponentsFolder();
std::string Fixture(const std::string& name);

}  // namespace vorlix::test
