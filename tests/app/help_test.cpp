// The help's table: the keys for the lesson first, the diagnostic keys in a group of their own.
#include <gtest/gtest.h>

#include <string>

#include "app/help.h"

namespace {

TEST(Help, LessonKeysFirstThenTheDiagnosticKeysAlone) {
    bool diagnosticSeen = false;
    std::string diagnostic;
    for (const KeyHelp& k : kKeyHelp) {
        EXPECT_FALSE(diagnosticSeen && !k.diagnostic) << k.keys << " comes after the diagnostic keys";
        diagnosticSeen = diagnosticSeen || k.diagnostic;
        if (k.diagnostic) diagnostic += std::string(k.keys) + " ";
    }
    EXPECT_EQ(diagnostic, "n d ");
}

}  // namespace
