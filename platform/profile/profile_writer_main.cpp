// A second program for the settings tests: stores values of its own into a program's settings
// file, one write at a time, and checks after each that every value of the section it never
// writes, its first value and the one just written read back.
//
//   profile_writer PROGRAM WRITER ROUNDS UNTOUCHED
//
// Writes WRITER/K0 .. WRITER/K<ROUNDS-1>; "Untouched" holds U0 .. U<UNTOUCHED-1>. Exit status 0
// when everything read back, 1 when a value was missing (told on stderr), 2 when a write failed.
// A settings folder that takes no locks is told on stderr ("told: no locks").
//
//   profile_writer PROGRAM WRITER recent FILE
//
// As a program that opened FILE: reads the recent-file list, puts FILE in front of it, writes one
// byte to its standard output, waits for the end of its standard input (a program's end, given
// to several at the same instant) and stores the list as a program does at its end. Exit status
// 0 when stored, 2 when not.
#include "profile/profile.h"
#include "profile/recent_file_merge.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int OpenAndEnd(const char* program, const std::string& file) {
    constexpr std::size_t kCount = 4;
    const auto profile = kx::OpenUserProfile(program);
    const std::vector<std::string> read = kx::StoredRecentFiles(*profile, kCount);
    std::vector<std::string> own = read;
    own.insert(own.begin(), file);
    if (own.size() > kCount) own.resize(kCount);
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 2;
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    const bool stored = kx::StoreRecentFiles(*profile, read, own, kCount);
    return stored && profile->StorePending(std::chrono::seconds(30)).settings.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[3]) == "recent") return OpenAndEnd(argv[1], argv[4]);
    if (argc != 5) {
        std::cerr << "usage: profile_writer PROGRAM WRITER ROUNDS UNTOUCHED\n"
                     "       profile_writer PROGRAM WRITER recent FILE\n";
        return 2;
    }
    const std::string writer = argv[2];
    const int rounds = std::atoi(argv[3]);
    const int untouched = std::atoi(argv[4]);
    // A file system without locks is told on stderr, as a program tells it once.
    const auto profile = kx::OpenUserProfile(argv[1], {}, {}, [] { std::cerr << "told: no locks\n"; });
    for (int round = 0; round < rounds; ++round) {
        if (!profile->WriteInt(writer, "K" + std::to_string(round), round)) {
            std::cerr << writer << ": round " << round << ": the value could not be stored\n";
            return 2;
        }
        for (int k = 0; k < untouched; ++k) {
            if (!profile->HasValue("Untouched", "U" + std::to_string(k))) {
                std::cerr << writer << ": round " << round << ": Untouched/U" << k << " missing\n";
                return 1;
            }
        }
        // Its own values: the one just written and the first one (each store rewrites the file).
        for (const int k : {0, round}) {
            if (profile->GetInt(writer, "K" + std::to_string(k), -1) != k) {
                std::cerr << writer << ": round " << round << ": " << writer << "/K" << k << " missing\n";
                return 1;
            }
        }
    }
    // As a program ends: the values that wait for the other writer's lock are stored.
    if (!profile->StorePending(std::chrono::seconds(30)).settings.empty()) {
        std::cerr << writer << ": values not stored at the end\n";
        return 2;
    }
    return 0;
}
