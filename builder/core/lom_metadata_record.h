// The LOM metadata record of the LOM preview: the nine zeroed category blocks, the General and
// Life Cycle categories filled from a LOM file through the LOM reader, lent to the LOM form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lom_metadata.h"
#include "text/cp932.h"

namespace kx {

class BuilderHost;
class CKXSBuilderApp;
class ManifestLibrary;

inline constexpr int IDS_KXSB_LOM_FAILED = 61207;
inline const std::string MSG_KXSB_LOM_FAILED = Cp932Literal(u8"SCORM LOM 情報の設定に失敗しました。");
inline constexpr int IDS_KXSB_LOM_NO_MEMORY = 61208;
inline const std::string MSG_KXSB_LOM_NO_MEMORY =
    Cp932Literal(u8"SCORM LOM 情報の設定に必要な空メモリがありません。");

/// The exports of the LOM form library that lend it a record and show it.
struct LomFormExports {
    int (*attach)(void* record);
    int (*disp)(void* parent, const char* title);
    int (*detach)();
};

/// Owns one LOM record for one preview command. Every value read goes into its field cut to the
/// field's size on a character boundary; hits beyond the record's slots are left out.
class CLomMetadataRecord {
public:
    explicit CLomMetadataRecord(BuilderHost& host) : m_pHost(&host) {}
    virtual ~CLomMetadataRecord();
    CLomMetadataRecord(const CLomMetadataRecord&) = delete;
    CLomMetadataRecord& operator=(const CLomMetadataRecord&) = delete;

    /// Makes the nine zeroed blocks (all texts empty, every index 0); false after the
    /// out-of-memory box when the memory cannot be had. A second call starts a new record.
    bool Allocate();
    /// Loads the LOM file with the reader and fills General and Life Cycle; false when the file
    /// cannot be loaded (the reader keeps its report) or nothing is allocated.
    bool ReadLomFile(ManifestLibrary& reader, std::string_view path);
    /// Lends the record to the LOM form library and shows its dialog over parent: true when it
    /// was attached and detached again (whatever the dialog's answer), false when not attached.
    bool ShowDialog(const LomFormExports& form, void* parent, std::string_view title);
    /// Releases the blocks; harmless when there are none.
    void Free();
    /// The out-of-memory box for size bytes: "%s (%dMB)".
    void ReportNoMemory(std::size_t size);

    /// The nine block pointers in LOM order (null before Allocate and after Free).
    [[nodiscard]] LomMetadata& Record() { return m_record; }
    [[nodiscard]] LomGeneral& General() { return *m_record.general; }
    [[nodiscard]] LomLifeCycle& LifeCycle() { return *m_record.lifeCycle; }

private:
    BuilderHost* m_pHost;
    LomMetadata m_record{};
    unsigned char* m_pHeap = nullptr;
};

/// The preview of the LOM file that a metadata location names in the work folder: the record
/// filled from the file and shown on the LOM form over parent. Every failure is shown in its box;
/// false then.
bool PreviewLomFile(CKXSBuilderApp& app, ManifestLibrary& reader, const LomFormExports& form, void* parent,
                    std::string_view location);

/// The text of the out-of-memory box for size bytes (string 61208 with the size in MB).
[[nodiscard]] std::string LomNoMemoryText(std::size_t size);

}  // namespace kx
