/*
 * Keeps at most one LOM reader and one manifest reader and passes the library's calls on to them.
 * A load clears the error state, puts a new reader in the slot of its kind and lets it read the
 * document. Path searches and their hits then go to the LOM slot, node and resource messages to
 * the manifest slot. A call that finds its slot empty returns a fixed answer and leaves the error
 * state alone.
 */
#include "kxs_lom_io_app.h"

#include "lom_reader.h"
#include "manifest_reader.h"

namespace kx {
namespace {

bool IsKnownKind(int kind) {
    return kind == KXSLI_KIND_LOM || kind == KXSLI_KIND_MANIFEST;
}

}  // namespace

CXmlDomReader* CKXSLomIOApp::Reader(int kind) const {
    // The kind is checked before the cast, since -1 would become a huge index into the two slots.
    return IsKnownKind(kind) ? m_pReader[static_cast<std::size_t>(kind)].get() : nullptr;
}

CXmlDomReader* CKXSLomIOApp::NewReader(int kind) {
    // The reset comes first, so a refused kind leaves just the module error. The slots are
    // untouched in that case.
    ResetErrors();
    if (!IsKnownKind(kind)) {
        SetModuleError();
        return nullptr;
    }
    auto& slot = m_pReader[static_cast<std::size_t>(kind)];
    if (kind == KXSLI_KIND_LOM) {
        // The assignment destroys the reader held before, so the old document is gone even if the
        // load that follows fails.
        slot = std::make_unique<CLomReader>(*this, *m_sink);
    } else {
        slot = std::make_unique<CManifestReader>(*this, *m_sink);
    }
    return slot.get();
}

int CKXSLomIOApp::Load(std::string_view pathText, int kind) {
    CXmlDomReader* reader = NewReader(kind);
    // A failed load leaves its new reader in the slot, so later calls reach a reader without a
    // document, not an empty slot.
    return reader ? reader->Load(pathText) : 0;
}

int CKXSLomIOApp::LoadMemory(std::string_view bytes, int kind) {
    CXmlDomReader* reader = NewReader(kind);
    return reader ? reader->LoadMemory(bytes) : 0;
}

int CKXSLomIOApp::Remove(int kind) {
    CXmlDomReader* reader = Reader(kind);
    if (reader == nullptr) return 0;
    // Both calls need the living reader, so they come before the reset that destroys it.
    reader->ReleaseLinkTree();
    reader->Close();
    m_pReader[static_cast<std::size_t>(kind)].reset();
    return 1;
}

int CKXSLomIOApp::Find(std::string_view path) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_LOM);
    return reader ? reader->Find(path) : 0;
}

int CKXSLomIOApp::Receive(int index, std::string* value, std::string* position) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_LOM);
    // With an empty slot the answer is 1 and the caller's strings stay as they were.
    return reader ? reader->Receive(index, value, position) : 1;
}

int CKXSLomIOApp::Attribute(int index, std::string_view name, std::optional<std::string>* value) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_LOM);
    return reader ? reader->Attribute(index, name, value) : 1;
}

int CKXSLomIOApp::GetAllItem(std::string_view rootName, void* window, unsigned message) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_MANIFEST);
    return reader ? reader->GetAllItem(rootName, window, message) : 1;
}

int CKXSLomIOApp::FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_MANIFEST);
    return reader ? reader->FindCloneInfo(handle, window, message) : 1;
}

int CKXSLomIOApp::GetResources(std::string_view elementName, void* window, unsigned message) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_MANIFEST);
    return reader ? reader->GetResources(elementName, window, message) : 1;
}

int CKXSLomIOApp::GetResource(std::string_view elementName, std::string_view attributeName,
                              std::string_view attributeValue, void* window, unsigned message) {
    CXmlDomReader* reader = Reader(KXSLI_KIND_MANIFEST);
    return reader ? reader->GetResource(elementName, attributeName, attributeValue, window, message) : 1;
}

}  // namespace kx
