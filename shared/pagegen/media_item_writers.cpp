// The item writers of figures, movies and sounds.
#include <string>
#include <utility>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/program_file.h"

namespace kx {
namespace {

/// The play count of an endless loop.
constexpr int kEndless = -1;

/// Width and height in pixels when the size is given, else -1 each.
std::pair<int, int> GivenSize(const MediaSize& size, bool given) {
    // The writer leaves out an attribute whose size is -1, so the page then states no size.
    if (!given) return {-1, -1};
    return {size.WidthPx, size.HeightPx};
}

}  // namespace

// Returns 0 when the item is done and 1 on failure, as the other item writers here do. When
// FileIsLocal is not 0, the recorded path goes into the page as it is.
int CKXAuthorDoc::WriteImageItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    ImageRecord record;
    GetImageRecord(node->RecordIndex, record);
    std::string src = record.Path.str();
    if (record.FileIsLocal == 0 && !PlaceOutputFile(record.Path.str(), src)) return 1;
    // The picture of a click answer is shown by the answer; its file is placed all the same.
    if (record.ClickAnswer == 1) return 0;
    const auto [width, height] = GivenSize(record.Size, record.Size.SizeGiven == 1);
    return writer->WriteImage(src, width, height, record.LineBreakAfter == 1, record.Align,
                              record.ImageEffect)
               ? 0
               : 1;
}

// ShowControlPanel chooses between the player and the plain movie. On a Netscape page the player
// writes nothing but reports success, so the item still returns 0.
int CKXAuthorDoc::WriteAnimationItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    AnimationRecord record;
    GetAnimationRecord(node->RecordIndex, record);
    std::string src = record.Path.str();
    if (record.FileIsLocal == 0 && !PlaceOutputFile(record.Path.str(), src)) return 1;
    const int loop = record.PlayForever == 1 ? kEndless : record.PlayCount;
    const auto [width, height] = GivenSize(record.Size, record.Size.SizeGiven == 1);
    const bool lineBreak = record.LineBreakAfter == 1;
    const bool written =
        record.ShowControlPanel != 0
            ? writer->WriteMoviePlayer(src, loop, width, height, lineBreak, record.Align,
                                       record.ImageEffect)
            : writer->WriteMovie(src, loop, width, height, lineBreak, record.Align,
                                 record.ImageEffect);
    return written ? 0 : 1;
}

// Files are placed before anything is written, so a failure there leaves no half-written sound in
// the page.
int CKXAuthorDoc::WriteSoundItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    SoundRecord record;
    GetSoundRecord(node->RecordIndex, record);
    const bool picture = record.Display == SOUND_DISPLAY_IMAGE;
    // Panel and hidden sounds take the program's icon as well, because the writer puts out an icon
    // tag for them too.
    std::string iconSrc = picture ? record.ImagePath.str() : ProgramFilePath(*m_pApp, SOUND_ICON_FILE);
    std::string soundSrc = record.Path.str();
    if (record.FileIsLocal == 0) {
        if (!PlaceOutputFile(record.Path.str(), soundSrc)) return 1;
        if (picture) {
            if (!PlaceOutputFile(record.ImagePath.str(), iconSrc)) return 1;
        } else if (m_bOutPreview == 0) {
            iconSrc = SOUND_ICON_FILE;  // the save puts the icon beside the page
        }
    }
    // Auto play is held back only in a preview with m_bPlaySound at 0; a saved page follows the
    // record.
    const bool autoStart = record.AutoPlay == 1 && !(m_bOutPreview != 0 && m_pApp->m_bPlaySound == 0);
    // The recorded size belongs to the author's own picture, so the program's icon gets -1 and
    // keeps its natural size.
    const auto [width, height] = GivenSize(record.ImageSize, record.ImageSize.SizeGiven == 1 && picture);
    const int loop = record.PlayForever == 1 ? kEndless : record.PlayCount;
    if (!writer->WriteSound(m_nSoundCount, iconSrc, soundSrc, loop, width, height, autoStart,
                            record.Display == SOUND_DISPLAY_PANEL,
                            record.Display == SOUND_DISPLAY_NONE, record.LineBreakAfter == 1,
                            record.Align)) {
        return 1;
    }
    // Counted only after a successful write, so the icon numbers run on without gaps. Sounds on
    // Netscape pages count too, although they show no icon.
    ++m_nSoundCount;
    return 0;
}

}  // namespace kx
