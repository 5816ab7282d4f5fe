// The language of the toolkit's own texts in both programs.
#pragma once

namespace kx {

/// The interface is Japanese whatever the desktop's language: the toolkit's own texts (the
/// labels of its stock buttons, its message boxes' buttons and its generic dialogs) are taken
/// from its Japanese catalogue, so that no dialog of ours mixes two languages. The file
/// choosers of the desktop keep the desktop's language. Called once at start-up.
void UseJapaneseToolkitTexts();

}  // namespace kx
