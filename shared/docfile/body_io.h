// The two directions of a record body: one body template lists the fields of a record in file
// order and is run with a BodyWriter to store them or with a BodyReader to load them, so that a
// reader can never disagree with its writer about the order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "document/kx_author_doc.h"
#include "document/text_records.h"

namespace kx {

/// How many record paths the saves of this program run made name a copy (a template's medium
/// put beside the material): a save that changes the count changed paths a form may show.
[[nodiscard]] std::size_t RecordPathsMovedBySaves();
void CountRecordPathMoved();

/// The layouts of the record bodies: that of the current version, and that of version 253, in
/// which the Root body lacks ten values and the Link body its last one.
enum class BodyLayout { V253, V310 };

/// Says, for its lifetime on this thread, whether what is written is the material's own file
/// (not a parts file or a database page): only its writers copy the media of the material's
/// template beside the file. Nests.
class MaterialFileWriting {
public:
    explicit MaterialFileWriting(bool materialFile);
    ~MaterialFileWriting();
    MaterialFileWriting(const MaterialFileWriting&) = delete;
    MaterialFileWriting& operator=(const MaterialFileWriting&) = delete;
    [[nodiscard]] static bool Now();

private:
    bool before_;
};

/// Stores record fields into a storing archive. File paths go out relative to the file being
/// written where they lie in its folder; in database mode each named file is copied into the
/// database material folder and goes out as its bare name. The media beside the template a
/// material was started from are copied beside the material's own file when that is what is
/// being written (MaterialFileWriting, template_media.h).
/// Archive errors pass through.
class BodyWriter {
public:
    BodyWriter(CKXAuthorDoc& doc, Archive& ar, bool forDatabase);

    void Int(std::int32_t& value) { ar_.WriteInt32(value); }
    void Int(std::uint32_t& value) { ar_.WriteInt32(static_cast<std::int32_t>(value)); }
    void Word(std::uint16_t& value) { ar_.WriteWord(value); }
    void Byte(std::uint8_t& value) { ar_.WriteByte(value); }
    void Double(double& value) { ar_.WriteDouble(value); }
    void Text(std::string& text) { ar_.WriteString(text); }
    template <std::size_t N>
    void Text(FixedText<N>& text) {
        ar_.WriteString(text.str());
    }

    /// A file path of a record. The record names a copy made for it afterwards.
    template <std::size_t N>
    void Path(FixedText<N>& path) {
        std::string copy;
        ar_.WriteString(Stored(path, forDatabase_, copy));
        if (!copy.empty() && FixedText<N>::Fits(copy) && path.str() != copy) {
            path = copy;
            CountRecordPathMoved();
        }
    }
    /// A file path that is never copied (the next material).
    template <std::size_t N>
    void PathNeverCopied(FixedText<N>& path) {
        std::string copy;
        ar_.WriteString(Stored(path, false, copy, false));
    }
    /// The picture of an answer comment element: converted like a path, but the record keeps
    /// the path it had, even in database mode.
    void CommentImage(std::string& path) {
        std::string copy;
        ar_.WriteString(Stored(path, forDatabase_, copy));
    }
    /// A control parameter value and its is-file flag: the value is a path only when the flag
    /// is 1.
    void ParamValue(std::string& value, std::int32_t& isFile);
    /// A field that the body's layout does not hold: nothing is written.
    template <class T, class V>
    void Missing(T& /*field*/, const V& /*value*/) {}

private:
    /// The stored form of path; copy becomes the full path of a copy made or kept in the
    /// database material folder or beside the file being written (a template's medium, unless
    /// media is false), else empty.
    std::string Stored(std::string_view path, bool forDatabase, std::string& copy, bool media = true);

    CKXAuthorDoc& doc_;
    Archive& ar_;
    std::string documentPath_;
    bool forDatabase_;
};

/// Loads record fields from a loading archive into a fresh record. A text longer than its fixed
/// field is cut on a character boundary; stored relative paths whose file exists below the
/// folder of the file being read become absolute. Archive errors pass through.
class BodyReader {
public:
    explicit BodyReader(Archive& ar);

    void Int(std::int32_t& value) { value = ar_.ReadInt32(); }
    void Int(std::uint32_t& value) { value = static_cast<std::uint32_t>(ar_.ReadInt32()); }
    void Word(std::uint16_t& value) { value = ar_.ReadWord(); }
    void Byte(std::uint8_t& value) { value = ar_.ReadByte(); }
    void Double(double& value) { value = ar_.ReadDouble(); }
    void Text(std::string& text) { ar_.ReadString(text); }
    template <std::size_t N>
    void Text(FixedText<N>& text) {
        ar_.ReadString(scratch_);
        text = scratch_;
    }

    template <std::size_t N>
    void Path(FixedText<N>& path) {
        ar_.ReadString(scratch_);
        path = scratch_;
        std::string resolved = Resolved(path);
        // An absolute path that no longer fits the field is of no use cut short.
        if (FixedText<N>::Fits(resolved)) path = resolved;
    }
    template <std::size_t N>
    void PathNeverCopied(FixedText<N>& path) {
        Path(path);
    }
    void CommentImage(std::string& path) { path = Resolved(ar_.ReadString()); }
    void ParamValue(std::string& value, std::int32_t& isFile);
    /// A field that the body's layout does not hold: it gets value.
    template <class T, class V>
    void Missing(T& field, const V& value) {
        field = value;
    }

private:
    [[nodiscard]] std::string Resolved(std::string_view stored) const;

    Archive& ar_;
    std::string documentPath_;
    std::string scratch_;  // a text on its way into a fixed field, kept for its storage
};

/// The seven fields of a medium's size in memory order, as every version from 200 stores them.
template <class Io>
void MediaSizeBody(Io& io, MediaSize& size) {
    io.Int(size.SizeGiven);
    io.Int(size.WidthPx);
    io.Int(size.HeightPx);
    io.Int(size.WidthPercent);
    io.Int(size.HeightPercent);
    io.Int(size.KeepAspect);
    io.Int(size.SizeUnit);
}

/// The seven fields of a FontStyle with FontSize last, as the Root title, Unit, Question,
/// Comment, Sentence and Hint bodies store them.
template <class Io>
void FontStyleSizeLast(Io& io, FontStyle& font) {
    io.Int(font.Heading);
    io.Int(font.Bold);
    io.Int(font.Italic);
    io.Int(font.Underline);
    io.Int(font.ColorSpecified);
    io.Int(font.Color);
    io.Int(font.FontSize);
}

/// The seven fields of a FontStyle in memory order, as the Html and Link bodies store them.
template <class Io>
void FontStyleInMemoryOrder(Io& io, FontStyle& font) {
    io.Int(font.Heading);
    io.Int(font.FontSize);
    io.Int(font.Bold);
    io.Int(font.Italic);
    io.Int(font.Underline);
    io.Int(font.ColorSpecified);
    io.Int(font.Color);
}

}  // namespace kx
