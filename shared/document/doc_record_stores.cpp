// The per-kind get, set and append operations of the record stores, and the appending of nodes
// by the document readers.
#include "document/kx_author_doc.h"

#include <exception>
#include <utility>

namespace kx {

template <class R>
void CKXAuthorDoc::GetRecord(int index, R& out) const {
    const std::deque<R>& store = m_records.Of<R>();
    if (index >= 0 && static_cast<std::size_t>(index) < store.size()) {
        out = store[static_cast<std::size_t>(index)];
    } else {
        out = R{};  // no record there: the zero record
    }
}

template <class R>
void CKXAuthorDoc::SetRecord(int index, R&& record) {
    if constexpr (RecordKind<R>::kMarksQuestion) MarkQuestionChanged(m_posCurrentItem);
    std::deque<R>& store = m_records.Of<R>();
    if (index >= 0 && static_cast<std::size_t>(index) < store.size()) {
        store[static_cast<std::size_t>(index)] = std::move(record);
    }
}

template <class R>
int CKXAuthorDoc::AppendRecord(R&& record) {
    try {
        m_records.Of<R>().push_back(std::move(record));
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

bool CKXAuthorDoc::CanResolvePaths() const { return CKXAuthorApp::FileExists(GetPathName()); }

std::string CKXAuthorDoc::ResolvedPath(std::string_view stored) const {
    if (stored.size() <= 3) return std::string(stored);
    return ToAbsolutePath(GetPathName(), stored);
}

template <std::size_t N>
void CKXAuthorDoc::ResolvePathField(FixedText<N>& field) const {
    std::string resolved = ResolvedPath(field);
    // A resolved path that does not fit the field is of no use cut short: keep the stored one.
    if (FixedText<N>::Fits(resolved)) field = resolved;
}

// ---- Root ------------------------------------------------------------------------------------

void CKXAuthorDoc::GetRootRecord(int index, RootRecord& out) const {
    GetRecord(index, out);
    if (CanResolvePaths()) ResolvePathField(out.BackgroundImage);
}

void CKXAuthorDoc::SetRootRecord(int index, RootRecord record) { SetRecord(index, std::move(record)); }

int CKXAuthorDoc::AppendRootRecord(RootRecord record) {
    if (record.MaterialId.empty()) record.MaterialId = m_pApp->FormatNextContentId();
    if (record.CreationTime == 0) record.CreationTime = CKXAuthorApp::GetCurrentTimeValue();
    m_pApp->m_tDocCreated = record.CreationTime;
    return AppendRecord(std::move(record));
}

// ---- The other kinds ---------------------------------------------------------------------------

#define KX_RECORD_SET_APPEND(NAME)                                                       \
    void CKXAuthorDoc::Set##NAME##Record(int index, NAME##Record record) {               \
        SetRecord(index, std::move(record));                                             \
    }                                                                                    \
    int CKXAuthorDoc::Append##NAME##Record(NAME##Record record) {                        \
        return AppendRecord(std::move(record));                                          \
    }
KX_RECORD_SET_APPEND(Unit)
KX_RECORD_SET_APPEND(Question)
KX_RECORD_SET_APPEND(Comment)
KX_RECORD_SET_APPEND(Sentence)
KX_RECORD_SET_APPEND(Answer)
KX_RECORD_SET_APPEND(Image)
KX_RECORD_SET_APPEND(Animation)
KX_RECORD_SET_APPEND(Sound)
KX_RECORD_SET_APPEND(Hint)
KX_RECORD_SET_APPEND(Line)
KX_RECORD_SET_APPEND(Horizon)
KX_RECORD_SET_APPEND(Html)
KX_RECORD_SET_APPEND(Link)
KX_RECORD_SET_APPEND(Control)
KX_RECORD_SET_APPEND(KxaFile)
#undef KX_RECORD_SET_APPEND

// Kinds whose getters have no path to resolve.
#define KX_PLAIN_RECORD_GET(NAME)                                                        \
    void CKXAuthorDoc::Get##NAME##Record(int index, NAME##Record& out) const {           \
        GetRecord(index, out);                                                           \
    }
KX_PLAIN_RECORD_GET(Unit)
KX_PLAIN_RECORD_GET(Question)
KX_PLAIN_RECORD_GET(Comment)
KX_PLAIN_RECORD_GET(Sentence)
KX_PLAIN_RECORD_GET(Answer)
KX_PLAIN_RECORD_GET(Hint)
KX_PLAIN_RECORD_GET(Line)
KX_PLAIN_RECORD_GET(Horizon)
KX_PLAIN_RECORD_GET(Html)
KX_PLAIN_RECORD_GET(Link)
KX_PLAIN_RECORD_GET(KxaFile)
#undef KX_PLAIN_RECORD_GET

// Media and controls: the getters resolve their file paths.

void CKXAuthorDoc::GetImageRecord(int index, ImageRecord& out) const {
    GetRecord(index, out);
    if (CanResolvePaths()) ResolvePathField(out.Path);
}

void CKXAuthorDoc::GetAnimationRecord(int index, AnimationRecord& out) const {
    GetRecord(index, out);
    if (CanResolvePaths()) ResolvePathField(out.Path);
}

void CKXAuthorDoc::GetSoundRecord(int index, SoundRecord& out) const {
    GetRecord(index, out);
    if (!CanResolvePaths()) return;
    ResolvePathField(out.Path);
    ResolvePathField(out.ImagePath);
}

void CKXAuthorDoc::GetControlRecord(int index, ControlRecord& out) const {
    GetRecord(index, out);
    if (!CanResolvePaths()) return;
    // Any value may name a file, whatever its is-file flag says.
    for (std::string& value : out.ParamValues) value = ResolvedPath(value);
}

// ---- Nodes -------------------------------------------------------------------------------------

int CKXAuthorDoc::AppendItemNode(ItemNode node, bool toPartsList) {
    ItemNodeList& list = toPartsList ? m_partsItems : m_items;
    try {
        if (node.Kind == ITEM_KXAFILE && node.RecordIndex >= 0) {
            // Document files carry no KxaFile records: give the node the zero record at its
            // index, so that the store keeps pace with the KxaFile counter and the node's
            // record can be set. An index far beyond any node is left to the bounds checks.
            std::deque<KxaFileRecord>& store = m_records.Of<KxaFileRecord>();
            const std::size_t wanted = static_cast<std::size_t>(node.RecordIndex) + 1;
            const std::size_t nodes = m_items.size() + m_partsItems.size() + 1;
            if (wanted > store.size() && wanted - store.size() <= nodes) store.resize(wanted);
        }
        list.push_back(std::move(node));
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

}  // namespace kx
