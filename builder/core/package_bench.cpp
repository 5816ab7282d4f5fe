// Saving and opening a package of 200 imported pages, against the zip and unzip programs on
// the same work folder. The work folder is laid out as the import lays it: "imsmanifest.xml"
// and one folder per page with the page, its run-time page, three pictures and one figure.
// A save may take at most 1.5 times as long as "zip -r" on the same folder, an open at most 1.5
// times as long as "unzip" of the same package: compare BM_SavePackage with BM_ZipProgram and
// BM_OpenPackage with BM_UnzipProgram.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "package_zip.h"
#include "path/path_codec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 200;

/// Bytes that compress as a page does (text) or as a picture does (noise).
std::string Contents(std::size_t size, bool text, unsigned seed) {
    std::mt19937 random(seed);
    std::string out;
    out.reserve(size);
    const char* words[] = {"<div class=\"kx\">", "question ", "answer ", "</div>\r\n", "score ", "<br>"};
    while (out.size() < size) {
        if (text) {
            out += words[random() % 6];
        } else {
            out += static_cast<char>(random());
        }
    }
    out.resize(size);
    return out;
}

struct Package {
    fs::path root = fs::temp_directory_path() / ("kxsb_bench_" + std::to_string(::getpid()));
    fs::path work = root / "work";
    fs::path zip = root / "package.zip";
    fs::path programZip = root / "program.zip";

    Package() {
        fs::create_directories(work);
        std::ofstream(work / "imsmanifest.xml", std::ios::binary) << Contents(400 * kPages, true, 1);
        const std::string runtime = Contents(60000, true, 2);
        for (int i = 1; i <= kPages; ++i) {
            const fs::path page = work / ("s" + std::to_string(i));
            fs::create_directories(page);
            std::ofstream(page / ("page" + std::to_string(i) + ".htm"), std::ios::binary)
                << Contents(30000, true, 100 + static_cast<unsigned>(i));
            std::ofstream(page / "KXAuthorIE31004.asp", std::ios::binary) << runtime;
            for (const char* picture : {"KXAMaru.gif", "KXABatu.gif", "supecer1815.gif"}) {
                std::ofstream(page / picture, std::ios::binary) << Contents(300, false, 3);
            }
            std::ofstream(page / ("fig" + std::to_string(i) + ".jpg"), std::ios::binary)
                << Contents(40000, false, 1000 + static_cast<unsigned>(i));
        }
    }
    ~Package() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Package& ThePackage() {
    static Package package;
    return package;
}

/// Runs a program with arguments in folder and waits for it; its exit status.
int Run(const std::vector<std::string>& arguments, const fs::path& folder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) ::waitpid(child, &status, 0);
    fs::current_path(previous);
    return status;
}

void BM_SavePackage(benchmark::State& state) {
    Package& p = ThePackage();
    for (auto _ : state) {
        std::string output;
        if (kx::ZipPackage(kx::PathText(p.zip), kx::PathText(p.work) + "/", output) != 0) {
            state.SkipWithError(output.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(p.zip));
}
BENCHMARK(BM_SavePackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipProgram(benchmark::State& state) {
    Package& p = ThePackage();
    for (auto _ : state) {
        fs::remove(p.programZip);
        if (Run({"zip", "-r", "-q", p.programZip.string(), "."}, p.work) != 0) {
            state.SkipWithError("zip failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(p.programZip));
}
BENCHMARK(BM_ZipProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPackage(benchmark::State& state) {
    Package& p = ThePackage();
    std::string output;
    if (!fs::exists(p.zip)) static_cast<void>(kx::ZipPackage(kx::PathText(p.zip), kx::PathText(p.work) + "/", output));
    const fs::path target = p.root / "opened";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
        if (kx::UnzipPackage(kx::PathText(p.zip), kx::PathText(target) + "/") != kx::UnzipResult::Done) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipProgram(benchmark::State& state) {
    Package& p = ThePackage();
    std::string output;
    if (!fs::exists(p.zip)) static_cast<void>(kx::ZipPackage(kx::PathText(p.zip), kx::PathText(p.work) + "/", output));
    const fs::path target = p.root / "unzipped";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        if (Run({"unzip", "-q", "-o", p.zip.string(), "-d", target.string()}, p.root) != 0) {
            state.SkipWithError("unzip program failed");
            break;
        }
    }
}
BENCHMARK(BM_UnzipProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
