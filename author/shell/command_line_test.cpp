/*
 * Checks how ParseCommandLine turns arguments into a start command, a document path and the
 * start-up flags. A table covers switches and plain paths, and two further tests cover the
 * conversion of the path to code page 932. The expected paths take '/' as the root, as on POSIX
 * systems.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "path/path_codec.h"

namespace kx {
namespace {

using Command = CommandLineInfo::ShellCommand;

TEST(CommandLine, SwitchesAndTheDocumentToOpen) {
    // Converted with PathText as the parser converts its result, so relative names compare equal
    // even when the working directory has characters beyond ASCII.
    const std::string cwd = PathText(std::filesystem::current_path());
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        std::string file;
        bool embedded;
        bool automated;
        bool splash;
    };
    const Case cases[] = {
        {{}, Command::FileNew, "", false, false, true},
        {{"/Embedding"}, Command::FileNew, "", true, false, false},
        {{"-embedding"}, Command::FileNew, "", true, false, false},
        {{"/AUTOMATION"}, Command::FileNew, "", false, true, false},
        {{"/home/u/a.kxa"}, Command::FileOpen, "/home/u/a.kxa", false, false, true},
        {{"--sync", "/home/u/a.kxa", "/home/u/b.kxa"}, Command::FileOpen, "/home/u/a.kxa", false, false, true},
        {{"a.kxa"}, Command::FileOpen, cwd + "/a.kxa", false, false, true},
        {{"/p", "x"}, Command::FileOpen, "/p", false, false, true},  // "/p" is a path here
        {{"-"}, Command::FileOpen, cwd + "/-", false, false, true},
        {{"/Embedding", "/home/u/a.kxa"}, Command::FileOpen, "/home/u/a.kxa", true, false, false},
        {{"/nologo"}, Command::FileNew, "", false, false, false},
        {{"-NoLogo", "/home/u/a.kxa"}, Command::FileOpen, "/home/u/a.kxa", false, false, false},
    };
    for (const Case& c : cases) {
        // Names the arguments in a failure's message, since every case shares the same
        // expectations.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
    }
}

TEST(CommandLine, AJapaneseFileNameBecomesCp932) {
    const CommandLineInfo info = ParseCommandLine({"/home/u/\xE6\x95\x99\xE6\x9D\x90.kxa"});  // 教材
    // The six UTF-8 bytes of the two characters become four, 8B B3 and 8D DE.
    EXPECT_EQ(info.m_strFileName, "/home/u/\x8B\xB3\x8D\xDE.kxa");
}

TEST(CommandLine, AFileNameCp932CannotHoldOpensNothing) {
    // "résumé.kxa" would come back as "r?sum?.kxa", another file.
    const CommandLineInfo info = ParseCommandLine({"/home/u/r\xC3\xA9sum\xC3\xA9.kxa", "/home/u/b.kxa"});
    // The second path could be opened, yet it is passed over: once m_strUnheldFileName is set, the
    // parser takes no later document.
    EXPECT_EQ(info.m_nShellCommand, Command::FileNew);
    EXPECT_EQ(info.m_strFileName, "");
    EXPECT_EQ(info.m_strUnheldFileName, "/home/u/r\xC3\xA9sum\xC3\xA9.kxa");
}

}  // namespace
}  // namespace kx
