#include "document/picture_refusal.h"

#include "document/document_host.h"
#include "pagegen/media_size_probe.h"

namespace kx {

bool PictureFitsOrTell(DocumentHost& host, std::string_view path) {
    if (CMediaSizeProbe::PictureFits(path)) return true;
    host.ShowMessage(CMediaSizeProbe::PictureTooLargeMessage(path), MessageIcon::Exclamation);
    return false;
}

}  // namespace kx
