// The test the Root item's form runs when the author picks another target browser.
#pragma once

namespace kx {

class CKXAuthorDoc;

/// What becomes of a browser picked in the Root form's browser box.
enum class BrowserChange {
    Unchanged,  ///< the material's own browser: no check runs, nothing changes
    Refused,    ///< items the browser cannot show: the box goes back, the Error Report lists them
    Allowed     ///< the form stores the browser and runs its browser change
};

/// Compares candidate with the browser of the material's settings (Root record 0); for another
/// browser runs the target-browser check with the application's browser set to candidate for
/// the time of the check only (it is put back whatever the result).
[[nodiscard]] BrowserChange TestBrowserChange(CKXAuthorDoc& doc, int candidate);

}  // namespace kx
