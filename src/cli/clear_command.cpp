// vorlix clear: deletes the contents of applications' cache folders.
#include <cstdio>

#include "cli/app_selection.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/export/text_escape.h"

namespace vorlix {

int RunClearCommand(const CHostEnvironment& environment, const std::vector<std::string>& words,
                    const StopFlag* stopFlag)
{
    CArguments arguments;
    std::string error;
    if (!arguments.Parse(words, {}, {"--yes"}, error))
        return UsageError(error);
    if (arguments.m_positional.empty())
        return UsageError("clear needs application names");
    // Checked before the catalog is built, so without --yes nothing is looked at or deleted.
    if (!arguments.Has("--yes"))
        return UsageError("clear deletes files: add --yes to go ahead");
    CCacheAppList catalog;
    catalog.Build(environment);
    std::vector<CCacheApp*> apps;
    if (int code = SelectApps(catalog, arguments.m_positional, apps))
        return code;

    int failed = 0;
    for (CCacheApp* app : apps) {
        // An application flagged APP_NO_CLEAR is skipped and counts as one failure.
        if (app->m_dwFlags & APP_NO_CLEAR) {
            std::fprintf(stderr, "vorlix: the cache of %s cannot be cleared\n", app->m_strName.c_str());
            ++failed;
            continue;
        }
        // The value ClearCaches returns is added to the failure count, and each path it could not
        // delete is printed and flushed as it happens.
        failed += app->ClearCaches(stopFlag, [](const std::string& path, const std::string& reason) {
            std::printf("could not delete: %s (%s)\n", TerminalText(path).c_str(), reason.c_str());
            std::fflush(stdout);
        });
    }
    // A stop takes precedence: a stopped run reports stopped with exit 1 even when entries also
    // failed.
    if (IsStopped(stopFlag))
        return Failure("stopped");
    if (failed)
        return Failure(std::to_string(failed) + " entries could not be deleted");
    return 0;
}

}  // namespace vorlix
