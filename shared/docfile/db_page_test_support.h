// A small material cut into database page files, for the tests of page files and of the tool
// that reads them back.
#pragma once

#include <string>
#include <vector>

#include "docfile/docfile_test_support.h"

namespace kx::testing {

/// Adds a question with two answers, their records filled from seed on (no file names).
ItemPosition AddDbQuestion(TestDocument& t, int seed);

/// The material "Quiz" with two questions, each holding two filled answers.
void MakeTwoQuestionMaterial(TestDocument& t);

/// Writes doc as database page files into folder (a path text ending with '/'): "h.kxa" holds
/// the material alone, "q1.kxa", "q2.kxa", ... one question each. Returns their path texts,
/// the header page first.
std::vector<std::string> WriteDbPages(CKXAuthorDoc& doc, const std::string& folder);

}  // namespace kx::testing
