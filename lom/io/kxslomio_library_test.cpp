// libKXSLomIO.so as its caller sees it: loaded with dlopen, every export found by name and
// called through C, node messages through the installed sender.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "kxslomio.h"

namespace {

/// The library loaded once for all tests, with its exports looked up by name.
struct Library {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. This member has to
    // stay first: the initializers below run in declaration order and look names up through it.
    void* handle = dlopen(KX_LOM_IO_LIBRARY, RTLD_NOW | RTLD_LOCAL);

    template <typename Fn>
    Fn Get(const char* name) const {
        // Without the check a null handle would make dlsym search the process's default scope on
        // Linux, and a failed load could go unnoticed.
        void* symbol = handle ? dlsym(handle, name) : nullptr;
        // A non-fatal check, so one run reports each missing export by name.
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    // The pointer types come from the declarations in the header, so a changed signature there
    // reaches these calls without an edit here.
    decltype(&KXSLI_Load) Load = Get<decltype(&KXSLI_Load)>("KXSLI_Load");
    decltype(&KXSLI_Find) Find = Get<decltype(&KXSLI_Find)>("KXSLI_Find");
    decltype(&KXSLI_Receive) Receive = Get<decltype(&KXSLI_Receive)>("KXSLI_Receive");
    decltype(&KXSLI_Attribute) Attribute = Get<decltype(&KXSLI_Attribute)>("KXSLI_Attribute");
    decltype(&KXSLI_Update) Update = Get<decltype(&KXSLI_Update)>("KXSLI_Update");
    decltype(&KXSLI_Save) Save = Get<decltype(&KXSLI_Save)>("KXSLI_Save");
    decltype(&KXSLI_Remove) Remove = Get<decltype(&KXSLI_Remove)>("KXSLI_Remove");
    decltype(&KXSLI_GetLastError) GetLastError = Get<decltype(&KXSLI_GetLastError)>("KXSLI_GetLastError");
    decltype(&KXSLI_GetLastErrorEx) GetLastErrorEx = Get<decltype(&KXSLI_GetLastErrorEx)>("KXSLI_GetLastErrorEx");
    decltype(&KXSLI_GetErrorReport) GetErrorReport = Get<decltype(&KXSLI_GetErrorReport)>("KXSLI_GetErrorReport");
    decltype(&KXSLI_GetErrorReportEx) GetErrorReportEx =
        Get<decltype(&KXSLI_GetErrorReportEx)>("KXSLI_GetErrorReportEx");
    decltype(&KXSLI_GetAllItem) GetAllItem = Get<decltype(&KXSLI_GetAllItem)>("KXSLI_GetAllItem");
    decltype(&KXSLI_FindCloneInfo) FindCloneInfo = Get<decltype(&KXSLI_FindCloneInfo)>("KXSLI_FindCloneInfo");
    decltype(&KXSLI_GetResources) GetResources = Get<decltype(&KXSLI_GetResources)>("KXSLI_GetResources");
    decltype(&KXSLI_GetResource) GetResource = Get<decltype(&KXSLI_GetResource)>("KXSLI_GetResource");
    decltype(&KXSLI_SetMessageSender) SetMessageSender =
        Get<decltype(&KXSLI_SetMessageSender)>("KXSLI_SetMessageSender");
};

// The library stays loaded for the whole run, and its single application object with it.
// Documents, hits and the sender therefore carry over from one test to the next unless a test
// removes them.
const Library& Lib() {
    static Library library;
    return library;
}

std::string Fixture(const char* name) {
    return std::string(KX_LOM_TESTDATA) + "/" + name;
}

/// What the caller's window kept of each message: the node data copied, or the end count.
struct Received {
    KXSLI_HWND window;
    uintptr_t wParam;
    // Copied, since the pointers in the message are valid just while the window procedure runs.
    std::vector<std::string> items;
    intptr_t count = 0;
};
// A global because the sender is a plain function pointer with no room for a context argument.
std::vector<Received> g_received;
// The answer given for organization nodes; 0 links nothing.
intptr_t g_linkAnswer = 0;

intptr_t WindowProc(KXSLI_HWND window, unsigned int, uintptr_t wParam, intptr_t lParam) {
    Received r{window, wParam, {}};
    // wParam has to be looked at first: it decides whether lParam is a count or a pointer.
    if (wParam == KXSLI_SERIES_END) {
        r.count = lParam;
    } else {
        const auto* data = reinterpret_cast<const KXSLI_NodeData*>(lParam);
        for (int i = 0; i < data->nCount; ++i) r.items.emplace_back(data->ppszItems[i]);
    }
    g_received.push_back(r);
    // Link the first organization element to a handle of the window's own.
    if (g_linkAnswer != 0 && !r.items.empty() && r.items[0] == "organization") return g_linkAnswer;
    return 0;
}

// Expects a library with no document loaded, then goes through the LOM exports from loading to
// removal.
TEST(KXSLomIOLibrary, LomFileThroughTheExports) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    EXPECT_EQ(lib.Find("general/title"), 0);  // nothing loaded yet
    ASSERT_EQ(lib.Load(Fixture("lom_course.xml").c_str(), KXSLI_KIND_LOM), 1);
    EXPECT_EQ(lib.GetLastError(), 0);
    ASSERT_EQ(lib.Find("general/catalogentry/catalog"), 2);
    char value[KXSLI_VALUE_SIZE];
    char position[KXSLI_VALUE_SIZE];
    EXPECT_EQ(lib.Receive(0, value, position), 1);
    EXPECT_STREQ(value, "ISBN");
    // Four digits for each path level: first general, first catalogentry, first catalog.
    EXPECT_STREQ(position, "000100010001");
    // Two hits have the indexes 0 and 1, so 2 is already out of range and sets the module error.
    EXPECT_EQ(lib.Receive(2, value, position), 0);
    EXPECT_EQ(lib.GetLastError(), KXSLI_ERROR_MODULE);
    // Empties the two catalog hits. Without this the next search would answer 3 instead of 1,
    // because hits accumulate.
    EXPECT_EQ(lib.Receive(-1, value, position), 1);

    ASSERT_EQ(lib.Find("general/title/langstring"), 1);
    // The preset text shows whether an absent attribute leaves the buffer alone.
    char lang[KXSLI_VALUE_SIZE] = "unchanged";
    EXPECT_EQ(lib.Attribute(0, "nosuch", lang), 1);
    EXPECT_STREQ(lang, "unchanged");
    EXPECT_EQ(lib.Attribute(0, "xml:lang", lang), 1);
    EXPECT_STREQ(lang, "ja");
    EXPECT_EQ(lib.Attribute(-1, "", lang), 1);

    EXPECT_EQ(lib.Update(1, 2, 3), 1);
    EXPECT_EQ(lib.Save(0), 1);
    EXPECT_EQ(lib.Remove(KXSLI_KIND_LOM), 1);
    // The first removal dropped the reader, so there is nothing left to remove.
    EXPECT_EQ(lib.Remove(KXSLI_KIND_LOM), 0);
}

TEST(KXSLomIOLibrary, LongValuesAreCutToTheCallersBuffer) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    // The process id keeps test processes running at the same time from writing the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kx_lom_long_" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream out(file, std::ios::binary);
        // 2,006 ASCII bytes then a two-byte character: the cut may not split it.
        out << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><lom><general><title>" << std::string(2006, 'a')
            << "\x82\xA0" << std::string(100, 'b') << "</title></general></lom>";
    }
    ASSERT_EQ(lib.Load(file.c_str(), KXSLI_KIND_LOM), 1);
    ASSERT_EQ(lib.Find("general/title"), 1);
    std::vector<char> value(KXSLI_VALUE_SIZE + 16, 'x');
    std::vector<char> position(KXSLI_VALUE_SIZE, 'x');
    EXPECT_EQ(lib.Receive(0, value.data(), position.data()), 1);
    // The double-byte character is left out whole, leaving 2,006 letters. A length of 2,007 would
    // mean that its lead byte had been kept alone.
    EXPECT_EQ(std::strlen(value.data()), 2006u);
    // The first byte past the size given to the library must still hold the fill; the 16 extra
    // bytes make it legal to look there.
    EXPECT_EQ(value[KXSLI_VALUE_SIZE], 'x');
    EXPECT_STREQ(position.data(), "00010001");
    // Index -1 needs no buffers, so null is accepted for both.
    lib.Receive(-1, nullptr, nullptr);
    lib.Remove(KXSLI_KIND_LOM);
    std::filesystem::remove(file);
}

TEST(KXSLomIOLibrary, ErrorReportsAreCutToTheBuffer) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    ASSERT_EQ(lib.Load(Fixture("not_xml.txt").c_str(), KXSLI_KIND_MANIFEST), 0);
    EXPECT_EQ(lib.GetLastError(), KXSLI_ERROR_NOT_XML);
    EXPECT_EQ(lib.GetLastErrorEx(), 0);
    char report[KXSLI_REPORT_SIZE + 8];
    // Filled without any zero byte, so the string checks below pass only if the library writes the
    // terminator itself.
    std::memset(report, 'x', sizeof report);
    lib.GetErrorReport(report);
    // Position 0 means that the report starts with the ASCII part of the syntax message.
    EXPECT_EQ(std::string(report).find("XML "), 0u);
    // The second report is empty, yet it must still be written: the buffer holds the first report
    // at this point.
    lib.GetErrorReportEx(report);
    EXPECT_STREQ(report, "");

    // A long path gives a long reason: the report arrives cut, its terminating zero within 256.
    const std::string longName = Fixture("") + std::string(300, 'n') + ".xml";
    ASSERT_EQ(lib.Load(longName.c_str(), KXSLI_KIND_LOM), 0);
    std::memset(report, 'x', sizeof report);
    lib.GetErrorReport(report);
    // The text takes all bytes but one and the zero takes the last, so the byte after it keeps its
    // fill.
    EXPECT_EQ(std::strlen(report), KXSLI_REPORT_SIZE - 1u);
    EXPECT_EQ(report[KXSLI_REPORT_SIZE], 'x');
    EXPECT_EQ(lib.Load(nullptr, KXSLI_KIND_LOM), 0);  // no path: an error, no crash
}

TEST(KXSLomIOLibrary, ManifestNodesReachTheWindowThroughTheSender) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    ASSERT_EQ(lib.Load(Fixture("imsmanifest_scorm12.xml").c_str(), KXSLI_KIND_MANIFEST), 1);
    // A made-up handle. It is passed through to the window procedure and compared, not
    // dereferenced.
    KXSLI_HWND window = reinterpret_cast<KXSLI_HWND>(0x42);

    // With no sender installed every message is answered 0.
    EXPECT_EQ(lib.GetAllItem("manifest", window, 0x8301), 1);

    ASSERT_EQ(lib.SetMessageSender(&WindowProc), 1);
    g_received.clear();
    // A non-zero answer makes the library remember the organization node under this handle, which
    // FindCloneInfo uses below.
    g_linkAnswer = 0x7777;
    EXPECT_EQ(lib.GetAllItem("manifest", window, 0x8301), 1);
    // One message for each node of the manifest, with no series end after them.
    ASSERT_EQ(g_received.size(), 46u);
    EXPECT_EQ(g_received[0].window, window);
    EXPECT_EQ(g_received[9].items[0], "organization");
    // In this walk wParam is the depth: the root has 0, its children 1, so 2 is a grandchild of
    // the root.
    EXPECT_EQ(g_received[9].wParam, 2u);

    g_received.clear();
    // Has to be 0 again before the next call. A clone series stops at any non-zero answer, so
    // returning the handle for the organization would make FindCloneInfo fail.
    g_linkAnswer = 0;
    EXPECT_EQ(lib.FindCloneInfo(0x7777, window, 0x8301), 1);
    ASSERT_EQ(g_received.size(), 3u);
    // The leading element of a series comes without its text, so the second item is empty and the
    // attribute pairs follow.
    EXPECT_EQ(g_received[0].items, (std::vector<std::string>{"organization", "", "identifier", "ORG_1"}));
    EXPECT_EQ(g_received[1].items[0], "title");
    EXPECT_EQ(g_received[2].wParam, static_cast<uintptr_t>(KXSLI_SERIES_END));
    // The count includes the element itself: organization plus title makes 2.
    EXPECT_EQ(g_received[2].count, 2);

    g_received.clear();
    EXPECT_EQ(lib.GetResource("resource", "adlcp:scormtype", "SCO", window, 0x8301), 1);
    ASSERT_EQ(g_received.size(), 5u);
    // Item 3 is the value of the first attribute, after the node name, the text and the
    // attribute's name.
    EXPECT_EQ(g_received[0].items[3], "R_S100001");
    g_received.clear();
    EXPECT_EQ(lib.GetResources("dependency", window, 0x8301), 1);
    // An element without children costs two messages, its own and the series end.
    EXPECT_EQ(g_received.size(), 4u);

    // The name does not match the root element, so the call fails before a node is sent.
    EXPECT_EQ(lib.GetAllItem("package", window, 0x8301), 0);
    EXPECT_EQ(lib.GetLastError(), KXSLI_ERROR_MODULE);
    EXPECT_EQ(lib.Remove(KXSLI_KIND_MANIFEST), 1);
    // The application object outlives this test, so the sender is taken out and later tests do not
    // add to g_received.
    lib.SetMessageSender(nullptr);
}


// A process that ends with both readers still loaded, a find list and an error report held (no
// KXSLI_Remove) exits cleanly: the library's state is released at exit without harm.
TEST(KXSLomIOLibrary, AProcessEndingWithoutRemoveExitsCleanly) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    // The statement runs in a child process, so its loads do not touch this process's library
    // state. std::exit runs the destructors of static objects, which returning from the statement
    // would not test.
    EXPECT_EXIT(
        {
            lib.Load(Fixture("imsmanifest_scorm12.xml").c_str(), KXSLI_KIND_MANIFEST);
            lib.Load(Fixture("lom_shift_jis_declared.xml").c_str(), KXSLI_KIND_LOM);
            lib.Find("general/title/langstring");
            lib.Load(Fixture("manifest_damaged.xml").c_str(), KXSLI_KIND_MANIFEST);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
