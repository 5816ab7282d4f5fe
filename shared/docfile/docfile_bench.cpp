// Loading and saving a large material, against a plain read and write of the same bytes, and
// what keeping its recovery copy current costs: the snapshot, the one part that runs on the
// user-interface thread (the pause a person could notice), and the copy's write, on a thread of
// its own. The save is timed as the author runs it (上書き保存, every step of the document's save
// with its check of the file and the bytes held for an end), and as the file write alone.
// The material: 2,000 questions, each with a question text, an explanation, a figure and an
// answer of four candidates.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "docfile/document_file.h"
#include "docfile/recovery_copies.h"
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "text/cp932.h"

namespace {

namespace fs = std::filesystem;

constexpr int kQuestions = 2000;

struct Material {
    kx::MemoryProfile profile;
    kx::RecordingDocumentHost host;
    kx::CKXAuthorApp app{profile, host};
    kx::CKXAuthorDoc doc{app};
    fs::path folder;
    fs::path file;
    std::string bytes;

    template <class R>
    void Add(int level, const std::string& name, R record) {
        kx::ItemNode node;
        node.Kind = kx::RecordKind<R>::kKind;
        node.Level = level;
        node.Name = name;
        node.RecordIndex = doc.m_nNextRecordIndex[node.Kind]++;
        doc.m_records.Of<R>().push_back(std::move(record));
        (void)doc.AppendItemNode(node, false);
    }

    Material() {
        folder = fs::temp_directory_path() / ("kx_docfile_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder / "img");
        file = folder / "material.kxa";
        kx::RootRecord root{};
        root.MaterialId = "00001";
        Add(0, kx::Cp932Literal(u8"教材"), root);
        const std::string sentence = kx::Cp932Literal(u8"次の文章を読み、正しいものを一つ選びなさい。");
        const std::string comment = kx::Cp932Literal(u8"解説：正解は二番目の選択肢です。理由は本文のとおり。");
        for (int q = 0; q < kQuestions; ++q) {
            kx::QuestionRecord question{};
            question.Score = 5;
            question.Factor = 1.0;
            Add(1, kx::Cp932Literal(u8"問題") + std::to_string(q + 1), question);
            kx::SentenceRecord text{};
            text.Text = sentence;
            Add(2, "", text);
            kx::CommentRecord explanation{};
            explanation.Text = comment;
            Add(2, "", explanation);
            kx::ImageRecord figure{};
            figure.Path = kx::PathText(folder / "img" / ("fig" + std::to_string(q) + ".png"));
            Add(2, "", figure);
            kx::AnswerRecord answer{};
            answer.AnswerKind = kx::ANSWER_CHOICE;
            answer.CandidateCount = 4;
            for (int c = 0; c < 4; ++c) {
                answer.CandidateText[c][0] = kx::Cp932Literal(u8"選択肢") + std::to_string(c + 1);
                answer.Factor[c] = 1.0;
            }
            answer.Correct[1] = 1;
            Add(2, "", std::move(answer));
        }
        if (!kx::WriteDocumentFile(doc, kx::PathText(file)).Ok()) std::abort();
        std::FILE* in = std::fopen(file.c_str(), "rb");
        bytes.resize(fs::file_size(file));
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::abort();
        std::fclose(in);
    }
    ~Material() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Material& TheMaterial() {
    static Material material;
    return material;
}

void BM_SaveMaterial(benchmark::State& state) {
    Material& m = TheMaterial();
    const std::string target = kx::PathText(m.folder / "saved.kxa");
    for (auto _ : state) {
        if (!kx::WriteDocumentFile(m.doc, target).Ok()) state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(m.bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

/// 上書き保存 of the open material as the author runs it: the document's whole save, from the
/// bytes held for an end that may come meanwhile and the check that no other program saved the
/// file, to the write and the removal of cut saves' leftovers. Real time and processor time both:
/// the save waits for the disk, and the processor time is what the author's machine pays.
void BM_AuthorSave(benchmark::State& state) {
    Material& m = TheMaterial();
    const std::string target = kx::PathText(m.folder / "author.kxa");
    if (!m.doc.OnSaveDocument(target)) state.SkipWithError("save failed");  // the file as the author opened it
    for (auto _ : state) {
        if (!m.doc.OnSaveDocument(target)) state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(m.bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

void BM_LoadMaterial(benchmark::State& state) {
    Material& m = TheMaterial();
    kx::MemoryProfile profile;
    kx::RecordingDocumentHost host;
    kx::CKXAuthorApp app(profile, host);
    kx::CKXAuthorDoc doc(app);
    const std::string source = kx::PathText(m.file);
    for (auto _ : state) {
        if (!kx::ReadDocumentFile(doc, source).Ok()) state.SkipWithError("load failed");
    }
    state.counters["file_bytes"] = static_cast<double>(m.bytes.size());
    state.counters["items"] = static_cast<double>(doc.m_items.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

/// What a writer of the same bytes minimally does: a plain buffered write to a new file. The
/// file is removed again outside the timed part, so that every round writes a new file.
void BM_PlainWrite(benchmark::State& state) {
    Material& m = TheMaterial();
    const fs::path target = m.folder / "plain.kxa";
    for (auto _ : state) {
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!out || std::fwrite(m.bytes.data(), 1, m.bytes.size(), out) != m.bytes.size()) {
            state.SkipWithError("write failed");
        }
        if (out) std::fclose(out);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

/// For comparison only: the plain write followed by what it takes to have the bytes on the disk
/// before the call returns, as the save does before it renames its temporary file.
void BM_PlainWriteToDisk(benchmark::State& state) {
    Material& m = TheMaterial();
    const fs::path target = m.folder / "plain.kxa";
    for (auto _ : state) {
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!out || std::fwrite(m.bytes.data(), 1, m.bytes.size(), out) != m.bytes.size() ||
            std::fflush(out) != 0 || ::fdatasync(fileno(out)) != 0) {
            state.SkipWithError("write failed");
        }
        if (out) std::fclose(out);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

/// What a reader of the same bytes minimally does: open the file and read all of it into memory.
void BM_PlainRead(benchmark::State& state) {
    Material& m = TheMaterial();
    for (auto _ : state) {
        std::FILE* in = std::fopen(m.file.c_str(), "rb");
        if (!in) {
            state.SkipWithError("open failed");
            break;
        }
        std::string buffer(static_cast<std::size_t>(fs::file_size(m.file)), '\0');
        if (std::fread(buffer.data(), 1, buffer.size(), in) != buffer.size()) {
            state.SkipWithError("read failed");
        }
        std::fclose(in);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.bytes.size()));
}

/// The material's bytes taken on the user-interface thread each time the copy is brought up to
/// date: the whole pause it adds there.
void BM_RecoverySnapshot(benchmark::State& state) {
    Material& m = TheMaterial();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string snapshot = kx::MaterialSnapshot(m.doc);
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}

/// The copy written over its last bytes (a temporary file renamed, its bytes on the disk), on
/// the keeper's thread: nothing of it makes the author wait.
void BM_RecoveryCopyWrite(benchmark::State& state) {
    Material& m = TheMaterial();
    ::setenv("XDG_DATA_HOME", (m.folder / "data").c_str(), 1);
    const std::string snapshot = kx::MaterialSnapshot(m.doc);
    kx::OwnRecoveryCopy copy;
    const kx::RecoveryOrigin origin{kx::PathText(m.file), "material.kxa", {}};
    for (auto _ : state) {
        if (!copy.Write(snapshot, origin)) state.SkipWithError("copy not written");
    }
    copy.Remove();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(snapshot.size()));
}

BENCHMARK(BM_AuthorSave)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SaveMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoverySnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteToDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
