// The program's command line as a user meets it: the real binary run from a shell, its exit
// status, standard output and standard error read back.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/quorlin_run.h"
#include "tests/common/test_files.h"

namespace {

// Counts newline characters only, so "abc\n" gives 1, "" gives 0 and "a\nb" gives 1; the one-line
// checks below therefore want exactly one message ending in a newline.
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// With DISPLAY unset, every way of asking must exit 0 with an empty standard error; the third
// shows --help winning over an export that would otherwise write out.pdf.
TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwnAndSucceeds) {
    ScratchFolder folder("quorlin-help");
    for (const char* asked : {"--help", "-h", "--export-net out.pdf --help"}) {
        const Outcome o = runQuorlin(folder, "-u DISPLAY", asked);
        EXPECT_EQ(o.status, 0) << asked;
        EXPECT_EQ(o.err, "") << asked;
        for (const char* option : {"CUT.json", "--export-net", "--export-tiling", "--edge-mm", "--page", "--no-texture",
                                   "--no-tabs", "--verbose", "-display", "-h, --help"}) {
            // The newline, two spaces, the option and a trailing space make each option start its
            // own indented line; a second search from at + 1 must fail so it is listed once, and
            // "-h, --help" is matched as one piece.
            const std::string line = "\n  " + std::string(option) + " ";
            const size_t at = o.out.find(line);
            EXPECT_NE(at, std::string::npos) << option << " in:\n" << o.out;
            EXPECT_EQ(o.out.find(line, at + 1), std::string::npos) << option << " twice";
        }
    }
    // An empty suffix matches every name, so the folder must be empty; runQuorlin removes its own
    // out.txt and err.txt.
    EXPECT_TRUE(filesEndingIn(folder.path, "").empty()) << "the help wrote a file";
}

TEST(CommandLine, ExportsPrintWhatTheyWroteAndTheReportOnlyWhenAsked) {
    ScratchFolder folder("quorlin-quiet-export");
    // DISPLAY is unset, so an export must work with no display at all; without --verbose the
    // single line names the file by its full path in the scratch folder, where the shell ran.
    const Outcome quiet = runQuorlin(folder, "-u DISPLAY", "--export-net net.pdf " + galleryCut("02-path"));
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "wrote " + folder.file("net.pdf") + "\n");
    EXPECT_EQ(quiet.err, "");
    // The mode may come anywhere; the first word after the options is the output.
    const Outcome later = runQuorlin(folder, "-u DISPLAY", "tiling.svg --no-tabs --export-tiling " + galleryCut("01-star"));
    EXPECT_EQ(later.status, 0) << later.err;
    EXPECT_EQ(later.out, "wrote " + folder.file("tiling.svg") + "\n");

    const Outcome verbose =
        runQuorlin(folder, "-u DISPLAY", "--verbose --export-tiling tiling.png " + galleryCut("02-path"));
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    const std::string wrote = "wrote " + folder.file("tiling.png") + "\n";
    ASSERT_GT(verbose.out.size(), wrote.size());
    // The wrote line must be the very last output, so the verbose report comes before it.
    EXPECT_EQ(verbose.out.substr(verbose.out.size() - wrote.size()), wrote) << "the report after the file";
    for (const char* line : {"\nsorted midpoint\n", "\nlinkage\n", "\noffset\n"})
        EXPECT_NE(verbose.out.find(line), std::string::npos) << line;
}

// Each case must end with status 1, the exact line on standard error and nothing on standard
// output; an empty DISPLAY counts as unset, and -display names the display in place of the
// environment.
TEST(CommandLine, WithoutADisplayOneLineSaysSoAndNothingElseHappens) {
    ScratchFolder folder("quorlin-no-display");
    const struct {
        const char* environment;
        const char* arguments;
        const char* says;
    } cases[] = {
        {"-u DISPLAY", "", "Quorlin needs a display, and DISPLAY is not set.\n"},
        {"DISPLAY=", "", "Quorlin needs a display, and DISPLAY is not set.\n"},
        {"DISPLAY=:9731", "", "Quorlin needs a display, and the display :9731 cannot be opened.\n"},
        {"-u DISPLAY", "-display :9731", "Quorlin needs a display, and the display :9731 cannot be opened.\n"},
        // A good cut file is read, but its report is the window's: none without one.
        {"-u DISPLAY", "CUT", "Quorlin needs a display, and DISPLAY is not set.\n"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        // The table holds only literals, so the gallery path, built at run time, is put in place
        // of the word CUT here.
        if (arguments == "CUT") arguments = galleryCut("01-star");
        const Outcome o = runQuorlin(folder, c.environment, arguments);
        EXPECT_EQ(o.status, 1) << c.environment << " " << arguments;
        EXPECT_EQ(o.err, c.says) << c.environment << " " << arguments;
        EXPECT_EQ(o.out, "") << c.environment << " " << arguments;
    }
    EXPECT_TRUE(filesEndingIn(folder.path, "").empty()) << "a file was written";
}

// xvfb-run starts a server with the GLX extension turned off; -a picks a free display number,
// which is why only the start of the message is checked.
TEST(CommandLine, ADisplayWithoutOpenGlIsToldInOneLine) {
    ScratchFolder folder("quorlin-no-glx");
    // The server's key in our own folder: xvfb-run then has no temporary folder of its own to
    // remove, a step that has failed on a loaded machine and turned the status into its own.
    const Outcome o = runQuorlin(
        folder, "xvfb-run -a -f " + folder.file("xauth") + " -s '-screen 0 640x480x24 -extension GLX'", "");
    EXPECT_EQ(o.status, 1);
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(o.err.rfind("Quorlin needs OpenGL, and the display :", 0), 0u) << o.err;
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
    EXPECT_EQ(o.out, "");
}

// Each bad command runs with DISPLAY unset and with a display that cannot be opened, so these
// errors must come out before any display is tried; each names the offending option or file.
TEST(CommandLine, ErrorsAreOneLineNamingTheOptionOrFileWithNothingWritten) {
    ScratchFolder folder("quorlin-bad-command");
    const std::string star = galleryCut("01-star");
    const struct {
        std::string arguments;
        std::string named;
    } cases[] = {
        {"--colour", "--colour"},
        {"-x", "-x"},
        {"one.json two.json", "two.json"},
        {"--edge-mm 50 " + star, "--edge-mm"},
        {"--verbose " + star, "--verbose"},
        {"-display", "-display"},
        {"missing.json", "missing.json"},
        {"--export-net out.pdf --export-tiling out.svg " + star, "--export-tiling"},
        {"--export-net out.pdf " + star + " --page", "--page"},
        {"--export-net out.pdf missing.json", "missing.json"},
        {"--export-net out.txt " + star, "out.txt"},
        {"--export-net out.pdf " + star + " extra.json", "extra.json"},
    };
    for (const auto& c : cases) {
        for (const char* environment : {"-u DISPLAY", "DISPLAY=:9731"}) {
            const Outcome o = runQuorlin(folder, environment, c.arguments);
            EXPECT_EQ(o.status, 1) << c.arguments;
            EXPECT_EQ(lineCount(o.err), 1) << c.arguments << ":\n" << o.err;
            EXPECT_NE(o.err.find(c.named), std::string::npos) << c.arguments << ":\n" << o.err;
            EXPECT_EQ(o.out, "") << c.arguments;
        }
    }
    EXPECT_TRUE(filesEndingIn(folder.path, "").empty()) << "a file was written";
}

}  // namespace
