/*
 * Tests CRegistryFile on registry export text. Query finds a value by key path and name and
 * returns it as UTF-8 text, and HasKey tells whether a key section exists. Malformed input must
 * only yield fewer values, never a crash.
 */
#include <gtest/gtest.h>

#include "platform/registry_file.h"

namespace vorlix {
namespace {

// Key and value names double their backslashes, and a value line ending in a backslash continues
// on the next line.
const char kRegistry[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Test\\\\Values] 1700000000\n"
    "#time=1d9f0b0c0a0b0c0\n"
    "@=\"the default\"\n"
    "\"Plain\"=\"C:\\\\Program Files\\\\App\\\\app.exe\"\n"
    "\"Quote\"=\"say \\\"hi\\\"\"\n"
    "\"Escapes\"=\"a\\tb\\nc\"\n"
    "\"Unicode\"=\"caf\\x00e9 \\xd83d\\xde00\"\n"
    "\"Utf8\"=\"Müller\"\n"
    "\"Expand\"=str(2):\"%USERPROFILE%\\\\Temp\"\n"
    "\"Number\"=dword:0000002a\n"
    "\"Binary\"=hex:41,42,43\n"
    "\"Wide\"=hex(2):43,00,3a,00,5c,00,\\\n"
    "  78,00,00,00\n"
    "\"Empty\"=\"\"\n"
    "\"Broken\"=\"no closing quote\n"
    "garbage line\n"
    "\n"
    "[Software\\\\Test\\\\Other] 1700000000\n"
    "\"Plain\"=\"other\"\r\n";

TEST(RegistryFile, ReadsEveryValueForm)
{
    CRegistryFile registry;
    registry.Parse(kRegistry);
    struct Case {
        const char* key;
        const char* name;
        bool found;
        const char* value;
    };
    // Keys and names match without regard to case or a trailing backslash, and the empty name
    // reads the @ default. dword 2a reads as decimal 42, hex bytes read as text, and hex(2) reads
    // as UTF-16 with its final zero pair dropped. \x escapes give UTF-8, with a surrogate pair
    // becoming one four-byte character. An empty string counts as not found, an unclosed quote
    // keeps the rest of its line, and the parent of a key is not a key itself.
    const Case cases[] = {
        {"Software\\Test\\Values", "", true, "the default"},
        {"Software\\Test\\Values", "Plain", true, "C:\\Program Files\\App\\app.exe"},
        {"software\\TEST\\values", "PLAIN", true, "C:\\Program Files\\App\\app.exe"},
        {"Software\\Test\\Values\\", "Plain", true, "C:\\Program Files\\App\\app.exe"},
        {"Software\\Test\\Values", "Quote", true, "say \"hi\""},
        {"Software\\Test\\Values", "Escapes", true, "a\tb\nc"},
        {"Software\\Test\\Values", "Unicode", true, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"Software\\Test\\Values", "Utf8", true, "Müller"},
        {"Software\\Test\\Values", "Expand", true, "%USERPROFILE%\\Temp"},
        {"Software\\Test\\Values", "Number", true, "42"},
        {"Software\\Test\\Values", "Binary", true, "ABC"},
        {"Software\\Test\\Values", "Wide", true, "C:\\x"},
        {"Software\\Test\\Values", "Empty", false, ""},
        {"Software\\Test\\Values", "Broken", true, "no closing quote"},
        {"Software\\Test\\Values", "Missing", false, ""},
        {"Software\\Test\\Other", "Plain", true, "other"},
        {"Software\\Test", "Plain", false, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(registry.Query(c.key, c.name, value), c.found) << c.key << " " << c.name;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    // HasKey also ignores case, and "Software" is only a prefix of key paths, not a section of its
    // own.
    EXPECT_TRUE(registry.HasKey("SOFTWARE\\test\\other"));
    EXPECT_FALSE(registry.HasKey("Software"));
}

TEST(RegistryFile, MalformedInputGivesLessNeverACrash)
{
    // Each input ends partway through a header, name, escape or hex list; the test only checks
    // that parsing and querying finish.
    const char* inputs[] = {
        "",
        "[",
        "[]\n@",
        "[k]\n\"name",
        "[k]\n\"a\"=hex(2):4",
        "[k]\n\"a\"=hex(2):zz,41,\\",
        "[k]\n\"a\"=str(2)\n",
        "[k]\n\"a\"=\"\\x",
        "[k]\n\"a\"=\"\\",
        "@=\"no key\"\n",
    };
    for (const char* input : inputs) {
        CRegistryFile registry;
        registry.Parse(input);
        std::string value;
        registry.Query("k", "a", value);
    }
    CRegistryFile registry;
    // A missing file makes Load return false.
    EXPECT_FALSE(registry.Load("/nonexistent/system.reg"));
}

}  // namespace
}  // namespace vorlix
