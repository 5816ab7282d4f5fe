// The version 253 container: the container of version 310 with the version 253 Root and Link
// bodies. It is written on request (Shift held on an interactive save) and read for document
// files of versions 253 to 299 and for parts and database page files of version 253.
#include "archive/archive.h"
#include "docfile/container_layout.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"

namespace kx {
namespace {

ContainerLayout MakeLayout253() {
    ContainerLayout layout = Layout310();
    layout.version = DOC_VERSION_COMPAT;
    layout.writeRoot = &CKXAuthorDoc::WriteRootRecords253;
    layout.readRoot = &CKXAuthorDoc::ReadRootRecords253;
    layout.writers[CONTAINER_SLOT_BY_KIND[ITEM_LINK]] = &CKXAuthorDoc::WriteLinkRecords253;
    layout.writersAt[CONTAINER_SLOT_BY_KIND[ITEM_LINK]] = &WriteLinkRecordsAt253;
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_LINK]] = &CKXAuthorDoc::ReadLinkRecords253;
    return layout;
}

}  // namespace

const ContainerLayout& Layout253() {
    static const ContainerLayout layout = MakeLayout253();
    return layout;
}

void CKXAuthorDoc::SaveVersion253(Archive& ar) { WriteDocument253(ar, m_items, false, false); }

void CKXAuthorDoc::WriteDocument253(Archive& ar, const ItemNodeList& list, bool bParts,
                                    bool bForDB) {
    WriteDocumentInLayout(*this, Layout253(), ar, list, bParts, bForDB);
}

void CKXAuthorDoc::LoadVersion253(Archive& ar) { ReadDocument253(ar, false, false, -1); }

void CKXAuthorDoc::ReadDocument253(Archive& ar, bool bParts, bool bMerge, int nQuestionId) {
    ReadDocumentInLayout(*this, Layout253(), ar, bParts, bMerge, nQuestionId);
}

}  // namespace kx
