// The record bodies of the media and control items in a version 310 file: Image, Animation,
// Sound and Control, every field in memory order. Their file paths are stored relative to the
// file (or as the bare name of the database copy) and resolved again on reading.
#include "docfile/body_io.h"
#include "docfile/container_layout.h"
#include "docfile/record_sections.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

template <class Io>
void ImageBody(Io& io, ImageRecord& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Int(r.Align);
    io.Int(r.ImageEffect);
    MediaSizeBody(io, r.Size);
    io.Int(r.ClickAnswer);
    io.Int(r.LineBreakAfter);
}

template <class Io>
void AnimationBody(Io& io, AnimationRecord& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Int(r.Align);
    io.Int(r.ImageEffect);
    MediaSizeBody(io, r.Size);
    io.Int(r.PlayForever);
    io.Int(r.PlayCount);
    io.Int(r.ShowControlPanel);
    io.Int(r.LineBreakAfter);
}

template <class Io>
void SoundBody(Io& io, SoundRecord& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Int(r.Align);
    io.Int(r.PlayForever);
    io.Int(r.PlayCount);
    io.Int(r.AutoPlay);
    io.Int(r.Display);
    io.Path(r.ImagePath);
    MediaSizeBody(io, r.ImageSize);
    io.Int(r.LineBreakAfter);
}

/// The class id goes out in the field order of a GUID: 32 bits, 16, 16, then eight bytes.
template <class Io>
void ControlBody(Io& io, ControlRecord& r) {
    io.Int(r.Created);
    io.Int(r.ClassId.Data1);
    io.Word(r.ClassId.Data2);
    io.Word(r.ClassId.Data3);
    for (std::uint8_t& byte : r.ClassId.Data4) io.Byte(byte);
    io.Int(r.NaturalWidth);
    io.Int(r.NaturalHeight);
    MediaSizeBody(io, r.Size);
    for (int k = 0; k < CONTROL_PARAM_COUNT; ++k) {  // every slot, used or not
        io.Text(r.ParamNames[k]);
        io.ParamValue(r.ParamValues[k], r.ParamIsFile[k]);
    }
    io.Int(r.FileIsLocal);
    io.Int(r.LineBreakAfter);
    io.Int(r.Align);
}

}  // namespace

KX_RECORD_SECTIONS_310(Image)
KX_RECORD_SECTIONS_310(Animation)
KX_RECORD_SECTIONS_310(Sound)
KX_RECORD_SECTIONS_310(Control)

}  // namespace kx
