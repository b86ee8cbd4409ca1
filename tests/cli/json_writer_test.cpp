#include <gtest/gtest.h>

#include "core/export/text_escape.h"

namespace vorlix {
namespace {

TEST(JsonWriter, EscapesWhatJsonNeedsAndKeepsEveryByteRecoverable)
{
    struct Case {
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"plain/path.jpg", "\"plain/path.jpg\""},
        {"quote\" back\\slash", "\"quote\\\" back\\\\slash\""},
        {"tab\tnew\nline\rcr\b\f", "\"tab\\tnew\\nline\\rcr\\b\\f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"latin1 \xE9!", "\"latin1 \\udce9!\""},
        {"cut \xE2\x82", "\"cut \\udce2\\udc82\""},
        {"overlong \xC0\xAF", "\"overlong \\udcc0\\udcaf\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\udced\\udca0\\udc80\""},
        {"too big \xF4\x90\x80\x80", "\"too big \\udcf4\\udc90\\udc80\\udc80\""},
        {"lone \x80 cont", "\"lone \\udc80 cont\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so the comparison sees exactly one append.
        std::string out;
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
    EXPECT_EQ(JsonStringArray({}), "[]");
    EXPECT_EQ(JsonStringArray({"a", "b\""}), "[\"a\",\"b\\\"\"]");
}

}  // namespace
}  // namespace vorlix
