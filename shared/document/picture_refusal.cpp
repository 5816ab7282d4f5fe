/*
 * Turns the media probe's judgement of a picture into a yes or no, and has the host show why one
 * is refused.
 */
#include "document/picture_refusal.h"

#include "document/document_host.h"
#include "pagegen/media_size_probe.h"

namespace kx {

bool PictureFitsOrTell(DocumentHost& host, std::string_view path) {
    switch (CMediaSizeProbe::JudgePicture(path)) {
        case PictureJudgement::Fits: return true;
        case PictureJudgement::TooLarge:
            host.ShowMessage(CMediaSizeProbe::PictureTooLargeMessage(path), MessageIcon::Exclamation);
            return false;
        case PictureJudgement::SidesNotRead:
            host.ShowMessage(CMediaSizeProbe::PictureSidesNotReadMessage(path), MessageIcon::Exclamation);
            return false;
    }
    // Reached only by a value outside the cases above, which is refused without a message.
    return false;
}

}  // namespace kx
