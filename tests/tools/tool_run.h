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

// Damaged copies of a media file: cut after its first bytes and in half, and
// `rounds` copies with `hits` random bytes overwritten.
std::vector<std::string> DamagedCopies(const std::string& body, unsigned seed, int rounds, int hits);
std::string Fixture(const std::string& name);

}  // namespace vorlix::test
