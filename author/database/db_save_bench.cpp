// The DB save of one changed question of a material of 500 pages, into its own category, against
// SQLite in a folder of this computer and, when the run has one, the private PostgreSQL server
// (db_pg_test_server.sh around the program). What another program may have saved since is told
// by the count of the category's saves: the save reads no page but the one it writes, however
// many pages the material has and however large they are.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "database/db_material_test_support.h"
#include "database/db_test_store.h"
#include "docfile/db_page_test_support.h"
#include "docfile/docfile_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr int kPages = 500;
/// The text of each question's explanation: pages of about 64 KB.
constexpr std::size_t kExplanationBytes = 64 * 1024;

/// A material of kPages pages saved as category 1 of a new store of kind, and opened again as a
/// DB material by a second program, whose saves the benchmark times.
struct LargeMaterial {
    testing::ScratchFolder scratch;
    testing::Author first;
    testing::Author author;
    bool ready = false;

    explicit LargeMaterial(DbKind kind) {
        const std::filesystem::path folder = NativePath(scratch.Text() + "db");
        std::filesystem::create_directories(folder);
        db_test::ConfigureTestStore(first.t.app, first.t.app.Secrets(), folder, kind);
        testing::MakeEmptyMaterial(first.t);
        first.t.doc.m_items.front().Name = "Large";
        CommentRecord explanation;
        explanation.Text.assign(kExplanationBytes, 'x');
        for (int i = 1; i < kPages; ++i) {
            testing::AddDbQuestion(first.t, i * 10);
            testing::AddWithRecord(first.t, 2, "c", explanation);
        }
        first.dialogs.newCode = "1";
        first.t.host.askAnswers = {AskAnswer::No};  // no check before the save
        first.t.doc.OnSaveAsDbMaterial();
        if (first.t.doc.m_bDbSaveDone != 1) return;
        author.UseStoreOf(first);
        author.dialogs.openCode = "1";
        author.t.doc.OnNewDocument();
        author.t.doc.OnOpenDbMaterial();
        ready = author.t.app.m_bDbMaterial == 1;
    }

    /// The first question's score changed to score and the material saved into its own category.
    bool SaveOneChangedQuestion(int score) {
        for (ItemPosition pos = ItemPosition::Begin(author.t.doc.m_items); pos.IsNode(); pos = pos.Next()) {
            if (pos->Kind != ITEM_QUESTION) continue;
            QuestionRecord question;
            author.t.doc.GetQuestionRecord(pos->RecordIndex, question);
            question.Score = score;
            author.t.doc.SetQuestionRecord(pos->RecordIndex, question);
            author.t.doc.MarkQuestionChanged(pos);
            author.t.doc.SetModifiedFlag(true);
            break;
        }
        author.t.host.askAnswers = {AskAnswer::No};
        author.t.doc.m_bDbSaveDone = 0;
        author.t.doc.OnSaveAsDbMaterial();
        return author.t.doc.m_bDbSaveDone == 1;
    }
};

void SaveOneChangedQuestion(benchmark::State& state, DbKind kind) {
    if (kind == DbKind::Postgresql && !db_test::PostgresTestServer()) {
        state.SkipWithError("no PostgreSQL server for this run");
        return;
    }
    const auto material = std::make_unique<LargeMaterial>(kind);
    if (!material->ready) {
        state.SkipWithError("the material of 500 pages could not be saved and opened");
        return;
    }
    int score = 50;
    for (auto _ : state) {
        if (!material->SaveOneChangedQuestion(++score % 90 + 10)) {
            state.SkipWithError(("the save failed: " + material->author.LastMessage()).c_str());
            return;
        }
    }
    state.counters["pages"] = kPages;
}

BENCHMARK_CAPTURE(SaveOneChangedQuestion, sqlite, DbKind::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveOneChangedQuestion, postgresql, DbKind::Postgresql)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
