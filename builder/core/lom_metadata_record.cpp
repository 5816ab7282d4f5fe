/*
 * Fills a LOM record from a metadata file and lends it to a form for display. The record is one
 * heap allocation divided into category blocks, with a struct of pointers to them that the
 * accessors follow. Allocation must therefore come before reading or showing. Reading is
 * table-driven: tables pair element paths with destination arrays, and one loop queries the reader
 * for each path and copies the hits into fixed-size slots. The preview function runs allocation,
 * path lookup, reading and display in that order, and its local record frees the memory on return.
 */
#include "lom_metadata_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "builder_host.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxslomio.h"
#include "manifest_library.h"

namespace kx {
namespace {

/// Where the hits of one LOM path go: slots fields of fieldSize bytes back to back, hit j into
/// slot j. byPosition: a vCard, placed by the contribution and entity of its position string.
struct LomPathTarget {
    const char* path;
    char* first;
    std::size_t fieldSize;
    int slots;
    bool byPosition = false;
};

// N comes from the array type, so the size used for cutting follows the field's declaration; a
// plain pointer does not compile here.
template <std::size_t N>
LomPathTarget One(const char* path, char (&field)[N]) {
    return {path, field, N, 1};
}

template <std::size_t Count, std::size_t N>
LomPathTarget Each(const char* path, char (&fields)[Count][N]) {
    return {path, fields[0], N, static_cast<int>(Count)};
}

std::vector<LomPathTarget> GeneralTargets(LomGeneral& g) {
    return {
        One("general/title", g.title),
        Each("general/catalogentry/catalog", g.catalog),
        Each("general/catalogentry/entry", g.entry),
        Each("general/language", g.language),
        Each("general/description", g.description),
        Each("general/keyword", g.keyword),
        Each("general/coverage", g.coverage),
        One("general/structure/value", g.structure),
        One("general/aggregationlevel/value", g.aggregationLevel),
    };
}

constexpr int CONTRIBUTIONS = 30;
constexpr int ENTITIES = 40;
// Slot arithmetic treats the two-dimensional array as one flat run, so a changed dimension has to
// fail here and not misplace vCards.
static_assert(sizeof(LomLifeCycle::vcard) == CONTRIBUTIONS * ENTITIES * sizeof(LomLifeCycle::vcard[0][0]));

std::vector<LomPathTarget> LifeCycleTargets(LomLifeCycle& l) {
    return {
        One("lifecycle/version", l.version),
        One("lifecycle/status/value", l.status),
        Each("lifecycle/contribute/role/value", l.role),
        {"lifecycle/contribute/centity/vcard", l.vcard[0][0], sizeof l.vcard[0][0], CONTRIBUTIONS * ENTITIES, true},
        Each("lifecycle/contribute/date", l.date),
    };
}

/// The number in 4-digit field `index` of a position string, 0 when there is none.
int PositionField(std::string_view position, std::size_t index) {
    // Field 2 covers characters 8 to 11, so it needs at least 12 characters.
    if (position.size() < (index + 1) * 4) return 0;
    int number = 0;
    for (char c : position.substr(index * 4, 4)) {
        // One non-digit voids the whole field. The 0 is unambiguous to VCardSlot, which counts
        // from 1 and rejects it.
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

/// The slot of a vCard hit: contribution n (field 1) and entity m (field 2), counted from 1;
/// -1 outside the record's 30 contributions of 40 entities.
int VCardSlot(std::string_view position) {
    const int n = PositionField(position, 1);
    const int m = PositionField(position, 2);
    if (n < 1 || n > CONTRIBUTIONS || m < 1 || m > ENTITIES) return -1;
    // Position "000100020003" gives n = 2 and m = 3, so slot 1 * 40 + 2 = 42, which is
    // vcard[1][2].
    return (n - 1) * ENTITIES + (m - 1);
}

void ReadCategory(ManifestLibrary& reader, const std::vector<LomPathTarget>& targets) {
    std::string value;
    std::string position;
    for (const LomPathTarget& t : targets) {
        const int hits = reader.Find(t.path);
        if (hits == 0) continue;
        // A single value is hit 0 even after a reader error; a repeated one every hit.
        const int count = t.slots == 1 ? 1 : std::max(hits, 0);
        // Runs over the hits, not the slots: a vCard's slot comes from its position, so one
        // rejected hit says nothing about the next.
        for (int j = 0; j < count; ++j) {
            if (reader.Receive(j, value, position) != 1) continue;
            const int slot = t.byPosition ? VCardSlot(position) : j;
            if (slot < 0 || slot >= t.slots) continue;  // beyond the record: left out
            CopyToFixedField(t.first + static_cast<std::size_t>(slot) * t.fieldSize, t.fieldSize, value);
        }
        reader.Receive(-1, value, position);
    }
}

}  // namespace

CLomMetadataRecord::~CLomMetadataRecord() { Free(); }

bool CLomMetadataRecord::Allocate() {
    Free();
    const std::size_t total = LomMetadataTotalBytes();
    m_pHeap = static_cast<unsigned char*>(std::calloc(total, 1));
    if (m_pHeap == nullptr) {
        ReportNoMemory(total);
        return false;
    }
    // Each block starts where the previous one ends, so the layout table must follow the pointer
    // order in LomMetadata and its sizes must add up to total.
    void* blocks[LOM_CATEGORY_COUNT];
    std::size_t offset = 0;
    for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) {
        blocks[i] = m_pHeap + offset;
        offset += LOM_CATEGORY_LAYOUT[i].entryCount * LOM_CATEGORY_LAYOUT[i].entrySize;
    }
    static_assert(sizeof(LomMetadata) == sizeof(blocks));
    std::memcpy(&m_record, blocks, sizeof blocks);
    return true;
}

bool CLomMetadataRecord::ReadLomFile(ManifestLibrary& reader, std::string_view path) {
    // General() and LifeCycle() dereference block pointers, which are null until Allocate
    // succeeds.
    if (m_pHeap == nullptr) return false;
    if (reader.Load(path, KXSLI_KIND_LOM) != 1) return false;
    ReadCategory(reader, GeneralTargets(General()));
    ReadCategory(reader, LifeCycleTargets(LifeCycle()));
    reader.Remove(KXSLI_KIND_LOM);
    return true;
}

bool CLomMetadataRecord::ShowDialog(const LomFormExports& form, void* parent, std::string_view title) {
    if (m_pHeap == nullptr || form.attach(&m_record) != 1) return false;
    // A string_view need not end in a null character, which the form's C interface needs.
    const std::string text(title);
    static_cast<void>(form.disp(parent, text.c_str()));
    return form.detach() == 1;
}

void CLomMetadataRecord::Free() {
    std::free(m_pHeap);
    m_pHeap = nullptr;
    // Clears the block pointers too, so none is left pointing into freed memory.
    m_record = LomMetadata{};
}

void CLomMetadataRecord::ReportNoMemory(std::size_t size) {
    m_pHost->ShowMessage(LomNoMemoryText(size), BuilderIcon::None);
}

bool PreviewLomFile(CKXSBuilderApp& app, ManifestLibrary& reader, const LomFormExports& form, void* parent,
                    std::string_view location) {
    BuilderHost& host = app.Host();
    CLomMetadataRecord record(host);
    if (!record.Allocate()) {
        host.ShowMessage(MSG_KXSB_LOM_FAILED, BuilderIcon::None);
        return false;
    }
    // Only a file inside the work folder is read.
    const std::string path = app.FindPackageFile(location);
    // No box here: FindPackageFile has already shown one naming the location.
    if (path.empty()) return false;
    if (!record.ReadLomFile(reader, path) || !record.ShowDialog(form, parent, "")) {
        host.ShowMessage(MSG_KXSB_LOM_FAILED, BuilderIcon::None);
        return false;
    }
    return true;
}

std::string LomNoMemoryText(std::size_t size) {
    // Integer division drops the remainder: 11,436,536 bytes become 11,168, then 10, shown as
    // "(10MB)".
    std::size_t n = size;
    if (n > 1024) {
        n /= 1024;
        if (n > 1024) n /= 1024;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s (%dMB)", MSG_KXSB_LOM_NO_MEMORY.c_str(), static_cast<int>(n));
    return text;
}

}  // namespace kx
