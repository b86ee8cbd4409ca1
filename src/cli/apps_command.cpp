// vorlix apps: the present applications with their executables and cache folders.
#include <cstdio>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/export/text_escape.h"
#include "core/sources/cache_app_list.h"

namespace vorlix {

int RunAppsCommand(const CHostEnvironment& environment, const std::vector<std::string>& words)
{
    CArguments arguments;
    std::string error;
    // Only the flag --json is accepted, and any positional word is a usage error.
    if (!arguments.Parse(words, {}, {"--json"}, error))
        return UsageError(error);
    if (!arguments.m_positional.empty())
        return UsageError("apps takes no arguments");
    CCacheAppList catalog;
    catalog.Build(environment);
    bool json = arguments.Has("--json");
    // With --json the output is one array, so an empty catalog prints the two brackets on two
    // lines.
    if (json)
        std::fputs("[\n", stdout);
    for (size_t i = 0; i < catalog.m_apps.size(); ++i) {
        const CCacheApp& app = *catalog.m_apps[i];
        std::string text;
        if (json) {
            text = "  {\"name\":";
            AppendJsonString(text, app.m_strName);
            text += ",\"executable\":";
            AppendJsonString(text, app.m_strExePath);
            text += ",\"folders\":" + JsonStringArray(app.m_cacheFolders);
            text += ",\"flags\":" + std::to_string(app.m_dwFlags) + "}";
            // Every object but the last ends in a comma: with 3 apps, i = 0 and i = 1 add a comma
            // and newline, and i = 2 adds only the newline.
            text += i + 1 < catalog.m_apps.size() ? ",\n" : "\n";
        } else {
            // Paths go through TerminalText before printing, and an empty executable path prints
            // as (none).
            text = app.m_strName + "\n  executable: " +
                   (app.m_strExePath.empty() ? "(none)" : TerminalText(app.m_strExePath)) +
                   "\n  flags: " + std::to_string(app.m_dwFlags) + "\n";
            for (const std::string& folder : app.m_cacheFolders)
                text += "  folder: " + TerminalText(folder) + "\n";
        }
        std::fputs(text.c_str(), stdout);
    }
    if (json)
        std::fputs("]\n", stdout);
    // A failed flush of the listing makes the exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vorlix
