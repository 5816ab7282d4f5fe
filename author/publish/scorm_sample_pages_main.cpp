// Writes the SCORM sample pages of a target browser into a folder, for the browser checks: a
// plain page given the SCORM interface ("lesson.htm"), a plain page ("content.htm") with its
// standard-type frame file and CMI page, the quiz page of a material that reports to the
// learning-management system ("quiz.htm": the material of the answer forms, border scores 60
// and 30 giving passed, completed and failed), and the run-time page and images beside them.
//   kx_scorm_sample_pages FOLDER IE|NN
#include <iostream>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "pagegen/sample_material.h"
#include "path/path_codec.h"
#include "publish/formatted_lines.h"
#include "publish/output_names.h"
#include "publish/scorm_frame_file.h"
#include "publish/scorm_interface.h"
#include "publish/scorm_texts.h"
#include "publish/support_file_copy.h"
#include "text/cp932.h"

namespace {

std::string PlainPage(const char8_t* title) {
    return kx::Cp932Literal(u8"<html>\r\n<head>\r\n"
                            u8"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                            u8"<title>") +
           kx::Cp932Literal(title) +
           kx::Cp932Literal(u8"</title>\r\n</head>\r\n<body>\r\n<p>日本の首都は東京です。</p>\r\n</body>\r\n</html>\r\n");
}

int Fail(const std::string& what) {
    std::cerr << "kx_scorm_sample_pages: " << what << "\n";
    return 1;
}

/// Writes the quiz page into folder (its media files into folder/media). False with the
/// reasons on stderr when it could not be written.
bool WriteQuizPage(const std::string& folder, int browser) {
    kx::SampleDocument sample(KX_PROGRAM_DIR, browser);
    kx::CKXAuthorDoc& doc = sample.doc;
    const std::string media = kx::JoinFolder(folder, "media") + "/";
    if (!kx::WriteSampleMediaFiles(media)) {
        std::cerr << "kx_scorm_sample_pages: cannot write the media files into " << media << "\n";
        return false;
    }
    kx::BuildAnswerMaterial(doc, media);
    const kx::ItemPosition root = kx::ItemPosition::Begin(doc.m_items);
    kx::RootRecord record;
    doc.GetRootRecord(root->RecordIndex, record);
    record.ScormEnabled = 1;
    record.ProjectType = kx::SCORM_PROJECT_TYPE_STANDARD;
    record.BorderScore1 = 60;
    record.BorderScore2 = 30;
    record.UseBorderScore2 = 1;
    record.StatusAboveBorder1 = kx::LESSON_PASSED;
    record.StatusBetweenBorders = kx::LESSON_COMPLETED;
    record.StatusBelowBorder2 = kx::LESSON_FAILED;
    doc.SetRootRecord(root->RecordIndex, record);

    const std::string page = kx::JoinFolder(folder, "quiz.htm");
    doc.m_strOutputPath = page;
    if (doc.WriteMaterialPage(page, false, false) != 0) {
        for (const auto& call : sample.host.calls) std::cerr << call.text << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[2]) != "IE" && std::string(argv[2]) != "NN")) {
        std::cerr << "usage: kx_scorm_sample_pages FOLDER IE|NN\n";
        return 2;
    }
    const std::string folder = kx::PathText(argv[1]) + "/";
    const int browser = std::string(argv[2]) == "NN" ? kx::BROWSER_NETSCAPE : kx::BROWSER_IE;

    const std::string lesson = kx::JoinFolder(folder, "lesson.htm");
    if (!kx::ReplaceFileText(lesson, PlainPage(u8"学習ページ"))) return Fail("cannot write " + lesson);
    const int inserted = kx::InsertScormInterface(lesson, kx::SCORM_DEFAULT_CAPTION, false,
                                                  kx::SCORM_PROJECT_TYPE_STANDARD, browser);
    if (inserted != kx::SCORM_INSERTED) return Fail("interface not inserted: " + std::to_string(inserted));

    const std::string content = kx::JoinFolder(folder, "content.htm");
    if (!kx::ReplaceFileText(content, PlainPage(u8"フレームの中のページ"))) return Fail("cannot write " + content);
    const std::string frameName = kx::ScormFrameFileName("content.htm", kx::SCORM_PROJECT_TYPE_STANDARD);
    if (kx::WriteScormFrameFiles(folder, "content.htm", frameName, kx::SCORM_FRAME_DEFAULT_TITLE,
                                 kx::SCORM_DEFAULT_CAPTION, "/kxwbt", kx::SCORM_PROJECT_TYPE_STANDARD, browser) != 0) {
        return Fail("frame files not written");
    }

    if (!WriteQuizPage(folder, browser)) return Fail("quiz page not written");

    const std::string support[] = {kx::RUNTIME_ASP_PAGES[browser], kx::CORRECT_MARK_IMAGE,
                                   kx::WRONG_MARK_IMAGE, kx::SPACER_IMAGE};
    for (const std::string& name : support) {
        if (!kx::CopySupportFile(kx::JoinFolder(KX_PROGRAM_DIR, name), folder + name)) {
            return Fail("cannot copy " + name);
        }
    }
    return 0;
}
