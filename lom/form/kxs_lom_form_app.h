// The state of the LOM form library: the binders over a borrowed LOM record, the parent of the
// last dialog and the error state. The dialog itself is reached through LomDialogRunner.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "lom_data_binders.h"
#include "lom_metadata.h"

namespace kx {

class CKXSLomFormApp;

/// Shows the LOM dialog over the attached record; the window side implements it.
class LomDialogRunner {
public:
    virtual ~LomDialogRunner() = default;
    /// Runs the dialog modally; true when it was closed with OK.
    virtual bool RunLomDialog(void* parent, std::string_view title, CKXSLomFormApp& app) = 0;
};

/// The application object of the LOM form library. Attach lends it a record, Detach takes it
/// back; without a dialog runner Disp shows nothing and answers 0 (as a cancelled dialog).
class CKXSLomFormApp {
public:
    CKXSLomFormApp() = default;
    explicit CKXSLomFormApp(LomDialogRunner& runner) : m_runner(&runner) {}

    /// Makes the nine binders over the record's blocks (a null block leaves its binder null).
    /// 1; a null record binds nothing and leaves every binder null.
    int Attach(const LomMetadata* record);
    /// Deletes the binders. 1, also when none are attached.
    int Detach();
    /// Remembers the parent and runs the dialog with the title: 1 exactly when closed with OK.
    int Disp(void* parent, std::string_view title);

    int GetLastError() const { return m_nLastError; }
    int GetLastErrorEx() const { return m_nLastErrorEx; }

    /// The binder of category `category` (0 to 8 in LOM order), null when detached.
    [[nodiscard]] CParentData* Binder(int category) const;
    [[nodiscard]] CGeneralData* General() const { return static_cast<CGeneralData*>(Binder(0)); }
    [[nodiscard]] CLifeCycleData* LifeCycle() const { return static_cast<CLifeCycleData*>(Binder(1)); }

    void* m_hParent = nullptr;
    std::string m_strTitle;  // CP932
    int m_nLastError = 0;
    int m_nLastErrorEx = 0;
    std::string m_strErrorReport;    // CP932
    std::string m_strErrorReportEx;  // CP932

private:
    LomDialogRunner* m_runner = nullptr;
    std::array<std::unique_ptr<CParentData>, LOM_CATEGORY_COUNT> m_pData;
};

/// The library's report texts (CP932): "未定義の例外です。", "システムの例外です。",
/// "コマンドの実行に失敗しました。".
[[nodiscard]] const std::string& LomFormUndefinedExceptionText();
[[nodiscard]] const std::string& LomFormSystemExceptionText();
[[nodiscard]] const std::string& LomFormCommandFailedText();

}  // namespace kx
