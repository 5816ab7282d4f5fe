// The small sample material of the golden-page tests and the browser check.
#pragma once

#include <filesystem>
#include <string>

#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"

namespace kx {

/// A document of its own for writing a sample page: the application over an empty profile in
/// memory and a host that records what it is told, with the program folder and the target
/// browser set, and the default material strings.
struct SampleDocument {
    SampleDocument(const std::string& programFolder, int browser);

    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app;
    CKXAuthorDoc doc;
};

/// The sample material's items that the tests select.
struct SampleMaterial {
    ItemPosition root;
    ItemPosition question1;
    ItemPosition sentence1;  ///< the question text of question 1
};

/// Appends to an empty document a material with a unit, two questions, an explanation,
/// question texts (one vertical), a hint, line breaks and a rule, all in Japanese, with its
/// settings fixed (time limit 1:30:05, border scores 60 and 40, right/wrong marks and results
/// shown) so that its
/// pages never change. Records not set here take the defaults of the application's format
/// state.
SampleMaterial BuildSampleMaterial(CKXAuthorDoc& doc);

/// Appends to an empty document a material of ten questions of 10 points, one per answer form
/// that pages carry: a combo box (with a comment per candidate), single choice, multiple choice
/// (scored per candidate, 5 points each), free input, numeric range, a hyperlink answer whose
/// linked page "link_answer.htm" hands back its output "answer.txt", answer sending, a click
/// answer on the figure "areas.bmp" of folder (see WriteSampleMediaFiles; a comment per area),
/// an order choice and a matching answer that asks for all three combinations. Marks and
/// results shown. The right answers: 東京, 木星, 2 and 4, 富士山, a number from 3 to 5, the
/// output 東京, the first and third area, the order 1 → 2 → 3, and 日本-東京, フランス-パリ,
/// イタリア-ローマ in any order of the rows.
void BuildAnswerMaterial(CKXAuthorDoc& doc, const std::string& folder);

/// The media files of the media and answer materials, written into folder (CP932 path text
/// ending in a separator; made when missing): a figure "figure.gif" (a GIF of one pixel), a
/// sound "sound.wav" (a short silent WAV), a movie "movie.avi" (a RIFF header only) and the
/// click figure "areas.bmp" (120 x 60 pixels, three squares). False when a file could not be
/// written.
bool WriteSampleMediaFiles(const std::string& folder);

/// Appends to an empty document a material with a figure, a movie, a movie player, a sound in
/// each of its four displays, raw HTML that shows the figure, a link, a control with a file
/// parameter and an inserted document, their files in folder (see WriteSampleMediaFiles).
void BuildMediaMaterial(CKXAuthorDoc& doc, const std::string& folder);

/// Copies what a save puts beside a page of browser from programFolder into folder: the
/// run-time page, the sound icon and the three mark images. False, with the reason in error,
/// at the first copy that fails.
bool CopyPageSupportFiles(const std::filesystem::path& programFolder,
                          const std::filesystem::path& folder, int browser, std::string& error);

}  // namespace kx
