// A first save of a material with thirty small pictures into an empty folder of ProFTPD over TLS,
// against the same files sent by the transfer library alone over one connection. The save's own
// steps (the folder's listing, each new name asked about, the pages read back) cost round trips;
// none may cost a wait of its own.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "publish/ftp_save_test_support.h"
#include "publish/ftp_save_texts.h"
#include "publish/proftpd_test_server.h"

namespace {

namespace fs = std::filesystem;
using kx::testing::ProftpdTestServer;

constexpr int kPictures = 30;

/// A home folder of the run's own, as the tests have.
struct PrivateHome {
    fs::path folder;
    PrivateHome() {
        std::string pattern = (fs::temp_directory_path() / "kx_bench_home_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            ::setenv("HOME", folder.c_str(), 1);
        }
    }
    ~PrivateHome() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

PrivateHome& Home() {
    static PrivateHome home;
    return home;
}

/// The server of the run: ProFTPD over TLS, started once.
ProftpdTestServer& Server() {
    Home();
    static ProftpdTestServer server;
    static const bool started = ProftpdTestServer::Available() && server.Start({.tls = true});
    static_cast<void>(started);
    return server;
}

/// Empties the server's dir/ (and makes it), as a first save finds it.
void EmptyFolder(ProftpdTestServer& server) {
    fs::remove_all(server.Home() / "dir");
    fs::create_directories(server.Home() / "dir");
    server.GiveHomeToUser();
}

/// The save's files as the server got them, kept for the transfer library alone.
fs::path& SentFiles() {
    static fs::path folder = Home().folder / "sent";
    return folder;
}

void BM_SaveThirtyPictures(benchmark::State& state) {
    ProftpdTestServer& server = Server();
    if (!ProftpdTestServer::Available()) {
        state.SkipWithError("ProFTPD is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        EmptyFolder(server);
        auto m = std::make_unique<kx::testing::FtpSaveMaterial>(ProftpdTestServer::USER, ProftpdTestServer::PASSWORD);
        m->app.WriteProfileStringValue("FTP Information", "CA File", server.CertificateFile());
        kx::FtpConnectOptions options;
        options.port = server.Port();
        m->command.SetConnectOptions(options);
        for (int i = 1; i < kPictures; ++i) m->AddImage(2, m->MakeGif("a/pic" + std::to_string(i) + ".gif", i, 1));
        const std::string last = m->MakeGif("a/pic" + std::to_string(kPictures) + ".gif", kPictures, 1);
        state.ResumeTiming();
        m->SaveWithFigure(last, "mata.htm");
        state.PauseTiming();
        if (kx::testing::Headline(m->LastMessage().first) != kx::MSG_FTP_SAVE_DONE) state.SkipWithError("the save failed");
        m.reset();
        state.ResumeTiming();
    }
    // What went up, for the transfer library alone.
    std::error_code ec;
    fs::remove_all(SentFiles(), ec);
    fs::copy(server.Home() / "dir", SentFiles(), ec);
}
BENCHMARK(BM_SaveThirtyPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file) {
    auto* in = static_cast<std::ifstream*>(file);
    in->read(buffer, static_cast<std::streamsize>(size * count));
    return static_cast<size_t>(in->gcount());
}

void BM_SameFilesByTheTransferLibraryAlone(benchmark::State& state) {
    ProftpdTestServer& server = Server();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SentFiles(), ec)) files.push_back(entry.path());
    if (files.empty()) {
        state.SkipWithError("the save's benchmark did not run first");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        EmptyFolder(server);
        state.ResumeTiming();
        CURL* curl = curl_easy_init();
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string url =
                "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/dir/" + file.filename().string();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_USERNAME, ProftpdTestServer::USER);
            curl_easy_setopt(curl, CURLOPT_PASSWORD, ProftpdTestServer::PASSWORD);
            curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            curl_easy_setopt(curl, CURLOPT_CAINFO, server.CertificateFile().c_str());
            curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                             static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
            curl_easy_setopt(curl, CURLOPT_READDATA, &in);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(fs::file_size(file)));
            if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("the transfer library's upload failed");
        }
        curl_easy_cleanup(curl);
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SameFilesByTheTransferLibraryAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
