// The desktop secret store against a real keyring daemon. These tests are run by CTest through
// run_with_keyring.sh (a private bus and a throw-away keyring) or with a bus address that leads
// nowhere; see platform/CMakeLists.txt.
#include "secret/secret_service_store.h"

#include "secret/password_schema.h"
#include "secret/prompting_secret_service.h"
#include "secret/secret_store_checks.h"
#include "secret/silent_secret_service.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace kx {
namespace {

/// The keyring these tests may write to: only the private one run_with_keyring.sh sets up.
bool InPrivateSession(std::string_view keyring) {
    const char* value = std::getenv("KX_TEST_KEYRING");
    return value != nullptr && keyring == value;
}

class SecretServiceKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InPrivateSession("private")) << "run through platform/secret/run_with_keyring.sh";
    }
    SecretServiceStore store_;
};

TEST_F(SecretServiceKeyring, StoresLooksUpOverwritesAndClears) {
    EXPECT_TRUE(store_.IsAvailable()) << store_.LastError();
    secret_checks::RoundTrip(store_);
}

TEST_F(SecretServiceKeyring, BuiltInDefaultServesUntilASecretIsStored) {
    secret_checks::DefaultUntilStored(store_);
}

TEST_F(SecretServiceKeyring, KeepsUtf8UnderTheSchemaInTheDefaultCollection) {
    ASSERT_TRUE(store_.Store("KXAuthor", "FTP Information", "Password", secret_checks::JapaneseSecret()));
    GError* error = nullptr;
    gchar* raw = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "program", "KXAuthor", "section",
                                             "FTP Information", "entry", "Password", nullptr);
    ASSERT_EQ(error, nullptr) << error->message;
    ASSERT_NE(raw, nullptr);
    EXPECT_STREQ(raw, reinterpret_cast<const char*>(u8"パス①ワード～髙"));
    secret_password_free(raw);

    SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    SecretCollection* login =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_LOAD_ITEMS, nullptr, nullptr);
    ASSERT_NE(login, nullptr);
    GList* items = secret_collection_get_items(login);
    ASSERT_EQ(g_list_length(items), 1u);
    gchar* label = secret_item_get_label(SECRET_ITEM(items->data));
    EXPECT_STREQ(label, "KXAuthor: FTP Information Password");
    g_free(label);
    g_list_free_full(items, g_object_unref);
    g_object_unref(login);
    g_object_unref(service);

    EXPECT_TRUE(store_.Clear("KXAuthor", "FTP Information", "Password"));
}

TEST_F(SecretServiceKeyring, SecretWithoutCp932FormIsAFailureNotAWrongPassword) {
    // Another program may keep a character CP932 lacks under the same names.
    GError* error = nullptr;
    ASSERT_TRUE(secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, "foreign",
                                           reinterpret_cast<const char*>(u8"key😀"), nullptr, &error, "program",
                                           "KXAuthor", "section", "DB", "entry", "Password", nullptr));
    EXPECT_EQ(store_.Lookup("KXAuthor", "DB", "Password"), std::nullopt);
    EXPECT_EQ(store_.LastError(), SecretLookupFailedText() + "\n" +
                                      Cp932Literal(u8"保管されているパスワードに、扱えない文字が含まれています。"));
    EXPECT_TRUE(store_.Clear("KXAuthor", "DB", "Password"));
}

/// Run on a keyring of its own: the keyring cannot be unlocked again once it is locked here.
TEST(SecretServiceLockedKeyring, PasswordInALockedKeyringIsAFailureNotAMissingPassword) {
    ASSERT_TRUE(InPrivateSession("private")) << "run through platform/secret/run_with_keyring.sh";
    SecretServiceStore store;
    ASSERT_TRUE(store.Store("KXAuthor", "P2P", "Password", "S3cret-Value")) << store.LastError();

    SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    GList* collections = secret_service_get_collections(service);
    const gint locked = secret_service_lock_sync(service, collections, nullptr, nullptr, nullptr);
    g_list_free_full(collections, g_object_unref);
    g_object_unref(service);
    ASSERT_GT(locked, 0);

    // Unlocking needs a prompt, and there is no one to answer it here.
    const std::string lockedText = Cp932Literal(u8"パスワードを保管しているキーリングがロックされています。");
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), std::nullopt);
    EXPECT_EQ(store.LastError(), SecretLookupFailedText() + "\n" + lockedText);
    EXPECT_EQ(LookupOrDefault(store, "KXAuthor", kP2pPasswordDefault), "ZELQ4N");
    EXPECT_EQ(store.LastError(), SecretLookupFailedText() + "\n" + lockedText);
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), std::nullopt);
    EXPECT_EQ(store.LastError(), "") << "nothing of this name is stored, locked or not";

    EXPECT_FALSE(store.Store("KXAuthor", "P2P", "Password", "other"));
    EXPECT_NE(store.LastError(), "");
    EXPECT_EQ(store.LastError().find("other"), std::string::npos);
}

/// Run with no bus (the address leads nowhere) and on a private bus without a Secret Service.
TEST(SecretServiceUnreachable, EveryCallFailsAtOnceWithAReason) {
    SecretServiceStore store;
    // The checks below would write to a reachable store: stop before they run.
    ASSERT_FALSE(store.IsAvailable()) << "a Secret Service is reachable here";
    const auto start = std::chrono::steady_clock::now();
    secret_checks::FailsWithReason(store);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // The author reads the reason in Japanese; the service's own English words go to the log.
    const bool stored = store.Store("KXAuthor", "P2P", "Password", "x");
    const std::string storeFailure = store.LastError();
    const bool cleared = store.Clear("KXAuthor", "P2P", "Password");
    EXPECT_FALSE(stored);
    EXPECT_FALSE(cleared);
    for (const std::string& failure : {storeFailure, store.LastError()}) {
        std::string shown = Utf8FromCp932(failure).text;
        ASSERT_NE(shown.find('\n'), std::string::npos) << "a reason follows the failure";
        for (std::size_t at; (at = shown.find("Secret Service")) != std::string::npos;) shown.erase(at, 14);
        EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << shown;
    }
}

/// Run on a private bus without a Secret Service; the test puts a silent one there.
TEST(SecretServiceSilent, CallIsGivenUpAfterTheTimeLimit) {
    ASSERT_TRUE(InPrivateSession("none")) << "run through platform/secret/run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();

    SecretServiceStore store(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.Store("KXAuthor", "P2P", "Password", "S3cret-Value"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(store.LastError(),
              SecretStoreFailedText() + "\n" + Cp932Literal(u8"応答がないため中止しました (0.5 秒)。"));
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), std::nullopt);
    EXPECT_NE(store.LastError(), "");
}

/// The default limit keeps every call of the program under 5 seconds, and a waiter is asked
/// again and again while the call waits.
TEST(SecretServiceSilent, DefaultLimitStaysUnderFiveSecondsAndTheWaiterIsServed) {
    ASSERT_TRUE(InPrivateSession("none")) << "run through platform/secret/run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();

    int asked = 0;
    const std::unique_ptr<SecretStore> store = OpenSecretStore([&asked](const std::function<bool()>& ready) {
        while (!ready()) {
            ++asked;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store->Lookup("KXAuthor", "P2P", "Password"), std::nullopt);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, kSecretServiceTimeLimit);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_GT(asked, 50);
    EXPECT_EQ(store->LastError(),
              SecretLookupFailedText() + "\n" + Cp932Literal(u8"応答がないため中止しました (4 秒)。"));
}


/// The attributes the store keeps the P2P password under.
const test::PromptingSecretService::Attributes kP2pAttributes{
    {"xdg:schema", kPasswordSchemaName}, {"program", "KXAuthor"}, {"section", "P2P"}, {"entry", "Password"}};

/// Run on a private bus without a Secret Service; each test puts one with a locked keyring there.
class SecretServicePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InPrivateSession("none")) << "run through platform/secret/run_with_keyring.sh --no-keyring";
    }
    // libsecret keeps the service it found (and its session) for the process: the next test's
    // service is another.
    void TearDown() override { secret_service_disconnect(); }
};

/// The prompt takes three times the time limit: the call waits for it through the prompt waiter
/// and goes on once the keyring is unlocked, reading and then writing.
TEST_F(SecretServicePrompt, APromptIsWaitedForPastTheTimeLimitAndTheCallGoesOn) {
    test::PromptingSecretService service(std::chrono::milliseconds(1500));
    ASSERT_TRUE(service.Owned()) << service.Error();
    service.Keep(kP2pAttributes, "kept-secret");

    int promptWaits = 0;
    SecretServiceStore store(std::chrono::milliseconds(500), {}, [&](const std::function<bool()>& promptOver) {
        ++promptWaits;
        while (!promptOver()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), "kept-secret") << store.LastError();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(promptWaits, 1);
    const auto prompts = service.Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].completed.has_value());
    EXPECT_FALSE(prompts[0].dismissed.has_value());

    EXPECT_TRUE(store.Store("KXAuthor", "P2P", "Password", "new-secret")) << store.LastError();
    EXPECT_EQ(service.Kept(kP2pAttributes), "new-secret");
}

/// A prompt the user gave up waiting for is dismissed; the call fails with that reason and the
/// kept password stays.
TEST_F(SecretServicePrompt, APromptGivenUpIsDismissedAndNothingIsWritten) {
    test::PromptingSecretService service(std::chrono::seconds(60));
    ASSERT_TRUE(service.Owned()) << service.Error();
    service.Keep(kP2pAttributes, "kept-secret");

    SecretServiceStore store(std::chrono::milliseconds(500), {}, [](const std::function<bool()>& promptOver) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!promptOver() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    });
    const std::string cancelled = Cp932Literal(u8"キーリングのパスワードの入力を取り消しました。");
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), std::nullopt);
    EXPECT_EQ(store.LastError(), SecretLookupFailedText() + "\n" + cancelled);
    EXPECT_FALSE(store.Store("KXAuthor", "P2P", "Password", "new-secret"));
    EXPECT_EQ(store.LastError(), SecretStoreFailedText() + "\n" + cancelled);
    EXPECT_EQ(service.Kept(kP2pAttributes), "kept-secret");
    EXPECT_EQ(service.Writes(), 0);
    ASSERT_EQ(service.Prompts().size(), 2u);
    for (const auto& prompt : service.Prompts()) {
        EXPECT_TRUE(prompt.dismissed.has_value());
        EXPECT_FALSE(prompt.completed.has_value());
    }
}

}  // namespace
}  // namespace kx
