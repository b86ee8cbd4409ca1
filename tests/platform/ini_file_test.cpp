/*
 * Tests CIniFile: parsing text with a leading byte-order mark, CRLF and LF lines, comments and
 * quoting, looking up values, and failing loads.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"

namespace vorlix {
namespace {

TEST(IniFile, AnswersLikeThePrivateProfileReader)
{
    CIniFile ini;
    ini.Parse(
        "\xEF\xBB\xBF[General]\r\n"
        "StartWithLastProfile=1\r\n"
        "; a comment\n"
        "# another\n"
        "[Profile0]\n"
        "  Path = Profiles/abc.default  \n"
        "IsRelative=1\n"
        "[profile0]\n"
        "Path=second section of the same name\n"
        "[eMule]\n"
        "TempDir=\"C:\\Temp Dir\"\n"
        "Quoted='single'\n"
        "Equals=a=b\n"
        "NoValue=\n"
        "novalue line\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Sections and keys match without regard to case, and the first of two same-named sections
    // wins. Values lose surrounding spaces and quotes and split at the first '='; anything missing
    // reads as empty.
    const Case cases[] = {
        {"General", "StartWithLastProfile", "1"},
        {"Profile0", "Path", "Profiles/abc.default"},
        {"PROFILE0", "path", "Profiles/abc.default"},
        {"emule", "TempDir", "C:\\Temp Dir"},
        {"eMule", "Quoted", "single"},
        {"eMule", "Equals", "a=b"},
        {"eMule", "NoValue", ""},
        {"Profile1", "Path", ""},
        {"General", "Missing", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFile, UnreadableFile)
{
    CIniFile ini;
    EXPECT_FALSE(ini.Load("/nonexistent/profiles.ini"));
    // A directory fails to load just like a missing file, and nothing is found afterwards.
    EXPECT_FALSE(ini.Load("/"));
    EXPECT_EQ(ini.Value("Profile0", "Path"), "");
}

}  // namespace
}  // namespace vorlix
