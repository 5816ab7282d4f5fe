// The Web page of a material with 2,000 questions (each with a question text, an explanation
// and a hint), written by the page writer, against writing the same bytes with one plain
// buffered write, and with a plain write that replaces the page as safely as the page writer
// does (temporary file, flushed to the disk, renamed). Reports the time per page and its size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "text/cp932.h"

namespace {

namespace fs = std::filesystem;
using namespace kx;

constexpr int QUESTION_COUNT = 2000;

/// A document of QUESTION_COUNT questions on the delivered templates.
struct LargeMaterial {
    LargeMaterial() {
        app.SetProgramFolder(KX_PROGRAM_DIR);
        doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
        doc.m_bOutPreview = 0;
        Append(ITEM_ROOT, 0, Cp932Literal(u8"大きな教材"));
        const std::string comment = Cp932Literal(u8"次の文章を読んで、問いに答えなさい。");
        const std::string sentence = Cp932Literal(u8"日本でいちばん高い山は何ですか。\r\n漢字で答えなさい。");
        const std::string hint = Cp932Literal(u8"静岡県と山梨県の境にあります。");
        for (int i = 1; i <= QUESTION_COUNT; ++i) {
            Append(ITEM_QUESTION, 1, Cp932Literal(u8"問") + std::to_string(i));
            SetText(Append(ITEM_COMMENT, 2), comment);
            SetText(Append(ITEM_SENTENCE, 2), sentence);
            SetText(Append(ITEM_HINT, 2), hint);
        }
        folder = fs::temp_directory_path() / ("kx_page_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~LargeMaterial() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    ItemPosition Append(int kind, int level, const std::string& name = "") {
        ItemNode node;
        node.Kind = kind;
        node.Level = level;
        node.Name = name;
        node.RecordIndex = doc.m_nNextRecordIndex[kind]++;
        if (kind == ITEM_ROOT) {
            (void)doc.AppendRootRecord(RootRecord{});
        } else {
            (void)(doc.*doc.m_pfnNewRecord[kind])(nullptr);
        }
        (void)doc.AppendItemNode(node, false);
        return ItemPosition::Last(doc.m_items);
    }
    void SetText(ItemPosition node, const std::string& text) {
        switch (node->Kind) {
            case ITEM_COMMENT: {
                CommentRecord r;
                doc.GetCommentRecord(node->RecordIndex, r);
                r.Text = text;
                doc.SetCommentRecord(node->RecordIndex, r);
                break;
            }
            case ITEM_SENTENCE: {
                SentenceRecord r;
                doc.GetSentenceRecord(node->RecordIndex, r);
                r.Text = text;
                doc.SetSentenceRecord(node->RecordIndex, r);
                break;
            }
            default: {
                HintRecord r;
                doc.GetHintRecord(node->RecordIndex, r);
                r.Text = text;
                doc.SetHintRecord(node->RecordIndex, r);
                break;
            }
        }
    }
    std::string PagePath() const { return PathText(folder / "large.htm"); }
    std::string ReadPage() const {
        std::ifstream in(folder / "large.htm", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host};
    CKXAuthorDoc doc{app};
    fs::path folder;
};

LargeMaterial& Material() {
    static LargeMaterial material;
    return material;
}

/// Writes the Web page; hint ids of four digits, as on a program's first pages, so that every
/// page has the same bytes.
bool WriteWebPage(LargeMaterial& m) {
    CKXAuthorDoc::s_nHintNumber = 0;
    return m.doc.WriteMaterialPage(m.PagePath(), false, false) == 0;
}

void BM_WebPageOf2000Questions(benchmark::State& state) {
    LargeMaterial& m = Material();
    for (auto _ : state) {
        if (!WriteWebPage(m)) {
            state.SkipWithError("the page was not written");
            return;
        }
    }
    const auto size = static_cast<std::int64_t>(m.ReadPage().size());
    state.counters["page_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WebPageOf2000Questions)->Unit(benchmark::kMillisecond);

void BM_PlainBufferedWriteOfTheSameBytes(benchmark::State& state) {
    LargeMaterial& m = Material();
    if (!WriteWebPage(m)) {
        state.SkipWithError("the page was not written");
        return;
    }
    const std::string page = m.ReadPage();
    const fs::path plain = m.folder / "plain.htm";
    for (auto _ : state) {
        std::FILE* file = std::fopen(plain.c_str(), "wb");
        std::fwrite(page.data(), 1, page.size(), file);
        std::fclose(file);
    }
    state.counters["page_bytes"] = static_cast<double>(page.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_PlainBufferedWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes written as safely as the page writer writes a page: a temporary file, flushed
// to the disk and renamed over the page.
void BM_PlainWriteReplacingThePageSafely(benchmark::State& state) {
    LargeMaterial& m = Material();
    if (!WriteWebPage(m)) {
        state.SkipWithError("the page was not written");
        return;
    }
    const std::string page = m.ReadPage();
    const fs::path plain = m.folder / "plain.htm";
    const fs::path temp = m.folder / "plain.htm.tmp";
    for (auto _ : state) {
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        std::fwrite(page.data(), 1, page.size(), file);
        std::fflush(file);
        ::fsync(fileno(file));
        std::fclose(file);
        fs::rename(temp, plain);
    }
    state.counters["page_bytes"] = static_cast<double>(page.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_PlainWriteReplacingThePageSafely)->Unit(benchmark::kMillisecond);

}  // namespace
