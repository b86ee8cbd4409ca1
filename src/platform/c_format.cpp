/*
 * Formats printf-style text under the C locale by switching only the calling thread's locale
 * around a two-pass vsnprintf.
 */
#include "platform/c_format.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace vorlix {

namespace {

locale_t CLocale()
{
    // Made once and kept for the process. If newlocale fails, it stays null and formatting uses
    // the current locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::string FormatC(const char* format, ...)
{
    // Only this thread's locale changes, and only for the call.
    const locale_t c = CLocale();
    const locale_t previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
    va_list args;
    va_start(args, format);
    va_list again;
    // The sizing pass consumes args, so the writing pass needs its own copy.
    va_copy(again, args);
    std::string text;
    const int size = std::vsnprintf(nullptr, 0, format, args);
    // An empty result or a format error (negative size) gives "".
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    va_end(args);
    if (c)
        uselocale(previous);
    return text;
}

}  // namespace vorlix
