/*
 * Joins a heading with at most LISTED_FAILURES failure lines, then adds a count of the rest.
 */
#include "ui/browser/failure_text.h"

namespace vorlix {

std::string FailureText(const std::string& heading, const std::vector<std::string>& failures)
{
    std::string text = heading;
    // With 25 failures the text is the heading, 20 lines and "... and 5 more"; with none, it is
    // only the heading.
    for (size_t i = 0; i < failures.size() && i < LISTED_FAILURES; ++i)
        text += "\n" + failures[i];
    if (failures.size() > LISTED_FAILURES)
        text += "\n... and " + std::to_string(failures.size() - LISTED_FAILURES) + " more";
    return text;
}

}  // namespace vorlix
