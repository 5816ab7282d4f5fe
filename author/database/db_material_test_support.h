// The DB save and open commands of one document over a store of the run, with scripted dialogs
// that do what the dialogs do on OK, for the tests of the two commands.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/db_material_dialogs.h"
#include "database/db_save_steps.h"
#include "database/db_settings.h"
#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "document/test_document.h"
#include "publish/publish_test_support.h"
#include "text/cp932.h"

namespace kx::testing {

/// What the two dialogs do on OK, without windows: the save goes into a new category (newCode),
/// over another one (overCode, when set) or, for a DB material, into its own; the open reads
/// the rows of openCode.
class ScriptedDbDialogs final : public DbMaterialDialogs {
public:
    explicit ScriptedDbDialogs(CKXAuthorApp& app) : tables_(app, app.Secrets()) {}
    std::optional<DbSaveOutcome> RunSaveDialog(const DbSaveRequest& request) override {
        requests.push_back(request);
        DbSaveTarget target;
        target.scoreText = "10";
        if (request.bDbMaterial) {
            target = {DbSaveTarget::Kind::OwnCategory, request.categoryCode, request.materialName, "10"};
        } else if (!overCode.empty()) {
            target = {DbSaveTarget::Kind::OtherCategory, overCode, newName, "10"};
        } else {
            target = {DbSaveTarget::Kind::NewCategory, newCode, newName, "10"};
        }
        DbSaveOutcome out;
        tables_.m_onStep = onStep;
        tables_.m_nExclusiveWaitSeconds = exclusiveWaitSeconds;
        if (!SaveDbMaterial(tables_, request, target, out)) return std::nullopt;
        return out;
    }
    std::optional<DbOpenChoice> RunOpenDialog() override {
        DbOpenChoice choice{.code = openCode, .name = openName, .pages = {}, .state = {}};
        if (!tables_.ReadMaterialPages(openCode, choice.pages, &choice.state)) return std::nullopt;
        if (headerLast && !choice.pages.empty()) std::rotate(choice.pages.begin(), choice.pages.begin() + 1, choice.pages.end());
        return choice;
    }
    void BeginProgress(const std::string& caption, int maximum) override {
        progress.push_back(caption + " 0-" + std::to_string(maximum));
        open = true;
    }
    void EndProgress() override { open = false; }

    std::string newCode = "7";
    std::string newName = "Quiz";
    std::string overCode;
    std::string openCode = "7";
    std::string openName = "Quiz";
    bool headerLast = false;  // the first row moved to the end, as an unordered result might give it
    /// Called at each step of the save (CDbMaterialTables::m_onStep).
    std::function<void(DbSaveStep)> onStep;
    /// CDbMaterialTables::m_nExclusiveWaitSeconds of the save.
    int exclusiveWaitSeconds = kDbExclusiveWaitSeconds;
    std::vector<DbSaveRequest> requests;
    std::vector<std::string> progress;
    bool open = false;

private:
    CDbMaterialTables tables_;
};

/// One document of the program with the delivered support files and the real output library;
/// its DB settings are set by the test.
struct Author {
    Author() {
        t.app.SetProgramFolder(KX_PROGRAM_DIR);
        t.doc.SetOutputDialogs(&output);
        t.doc.SetDbMaterialDialogs(&dialogs);
        output.confirm = true;
    }
    /// The DB settings: an SQLite database "kx.db" beside the DB folder "db" of scratch.
    explicit Author(const ScratchFolder& scratch) : Author() {
        t.profile.WriteString("DB", "Connection",
                              MakeDbConnectionString({.kind = DbKind::Sqlite, .database = scratch.Text() + "kx.db"}));
        t.profile.WriteString("DB", "Path", scratch.Text() + "db");
    }
    /// The DB settings of other, password included.
    void UseStoreOf(Author& other) {
        DbSettings theirs(other.t.app, other.t.app.Secrets());
        const std::optional<DbConnectionSpec> spec = theirs.GetConnection();
        ASSERT_TRUE(spec.has_value());
        std::string folder;
        other.t.app.GetDBPath(folder);
        const std::optional<std::string> password = theirs.GetPassword();
        ASSERT_TRUE(password.has_value());
        ASSERT_TRUE(DbSettings(t.app, t.app.Secrets()).Save(*spec, *password, folder, true));
    }
    /// The DB material of code in the store of other, opened from a new document as the author
    /// does; fails the case when it does not open.
    void OpenMaterialOf(Author& other, const std::string& code = "1") {
        ASSERT_NO_FATAL_FAILURE(UseStoreOf(other));
        dialogs.openCode = code;
        t.doc.OnNewDocument();
        t.doc.OnOpenDbMaterial();
        ASSERT_EQ(t.app.m_bDbMaterial, 1) << LastMessage();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& call : t.host.calls) {
            if (call.kind == RecordingDocumentHost::CallKind::ShowMessage) texts.push_back(call.text);
        }
        return texts;
    }
    std::string LastMessage() const {
        const std::vector<std::string> texts = Messages();
        return texts.empty() ? std::string() : ToUtf8(texts.back());
    }

    TestDocument t;
    FakeOutputDialogs output;
    ScriptedDbDialogs dialogs{t.app};
};

}  // namespace kx::testing
