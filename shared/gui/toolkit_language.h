// The language of the toolkit's own texts in both programs.
#pragma once

class wxMessageDialog;

namespace kx {

/// Where the Japanese locale (ja_JP.UTF-8) is installed, the toolkit's own texts (the file and
/// colour choosers, the labels of its buttons) are taken from its Japanese catalogue, in UTF-8:
/// the locale's messages and characters become the process's. Numbers, times and sorting keep
/// the C locale the program has always run in. Without the locale nothing changes. Called once
/// at start-up, before the toolkit starts.
void UseJapaneseLocaleWhereInstalled();

/// The interface is Japanese whatever the desktop's language: the toolkit's own texts (the
/// labels of its stock buttons, its message boxes' buttons and its generic dialogs) are taken
/// from its Japanese catalogue, so that no dialog of ours mixes two languages. Called once at
/// start-up.
void UseJapaneseToolkitTexts();

/// Gives box Japanese buttons ("はい(Y)", "いいえ(N)", "OK", "キャンセル", "ヘルプ") unless it names
/// buttons of its own: the toolkit would label them in the desktop's language.
void GiveJapaneseButtons(wxMessageDialog& box);

}  // namespace kx
