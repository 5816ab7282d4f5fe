#include "shell/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

bool SameSwitch(std::string_view flag, std::string_view name) {
    return flag.size() == name.size() &&
           std::equal(flag.begin(), flag.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineInfo info;
    for (const std::string& argument : arguments) {
        // A lone "-" or "/" is no switch; an absolute path such as "/home/a.kxa" is a file name
        // unless it is one of the switches.
        if (argument.size() > 1 && (argument[0] == '/' || argument[0] == '-')) {
            const std::string_view flag = std::string_view(argument).substr(1);
            if (SameSwitch(flag, "Embedding")) {
                info.m_bRunEmbedded = true;
                info.m_bShowSplash = false;
                continue;
            }
            if (SameSwitch(flag, "Automation")) {
                info.m_bRunAutomated = true;
                info.m_bShowSplash = false;
                continue;
            }
            if (SameSwitch(flag, "nologo")) {
                info.m_bShowSplash = false;
                continue;
            }
            if (argument[0] == '-') continue;  // other switches are passed over
        }
        if (info.m_nShellCommand == CommandLineInfo::ShellCommand::FileNew &&
            info.m_strUnheldFileName.empty() && !argument.empty()) {
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(argument, ec);
            const std::string path = ec ? argument : absolute.string();
            // A path that would come back as another name opens nothing.
            if (!CharsWithoutCp932Form(path, true).empty()) {
                info.m_strUnheldFileName = path;
                continue;
            }
            info.m_nShellCommand = CommandLineInfo::ShellCommand::FileOpen;
            info.m_strFileName = PathText(path);
        }
    }
    return info;
}

}  // namespace kx
