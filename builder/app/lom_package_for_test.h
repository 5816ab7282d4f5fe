// A package with a LOM file for the builder's GUI tests, built by kxsb-package.
#pragma once

#include <string>

#include "shell/shell_test_support.h"

namespace kx::sb::guitest {

/// A package of one exported page with the LOM file lomFixture (copied as lomName), built by
/// kxsb-package below root; the package's path.
std::string BuildLomPackage(const testing::RunFolder& root, const std::string& lomFixture, const std::string& lomName);

}  // namespace kx::sb::guitest
