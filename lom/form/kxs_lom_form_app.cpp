/*
 * Keeps one binder per LOM category over a lent record and passes itself to the dialog runner,
 * which reaches the data through Binder. Attach has to come before Disp for the dialog to have
 * data. After Detach, Binder answers null for every category.
 */
#include "kxs_lom_form_app.h"

#include "text/cp932.h"

namespace kx {

int CKXSLomFormApp::Attach(const LomMetadata* record) {
    if (record == nullptr) {  // nothing to bind: the dialog shows no data, as after Detach
        Detach();
        return 1;
    }
    auto binders = MakeLomBinders(*record);
    // Moving a new binder in deletes the one left by an earlier Attach, so no Detach is needed
    // between two records.
    for (std::size_t i = 0; i < m_pData.size(); ++i) m_pData[i] = std::move(binders[i]);
    return 1;
}

int CKXSLomFormApp::Detach() {
    for (auto& binder : m_pData) binder.reset();
    return 1;
}

int CKXSLomFormApp::Disp(void* parent, std::string_view title) {
    m_hParent = parent;
    m_strTitle = std::string(title);
    if (m_runner == nullptr) return 0;
    return m_runner->RunLomDialog(parent, title, *this) ? 1 : 0;
}

CParentData* CKXSLomFormApp::Binder(int category) const {
    if (category < 0 || category >= LOM_CATEGORY_COUNT) return nullptr;
    return m_pData[static_cast<std::size_t>(category)].get();
}

const std::string& LomFormUndefinedExceptionText() {
    static const std::string text = Cp932Literal(u8"未定義の例外です。");
    return text;
}

const std::string& LomFormSystemExceptionText() {
    static const std::string text = Cp932Literal(u8"システムの例外です。");
    return text;
}

const std::string& LomFormCommandFailedText() {
    static const std::string text = Cp932Literal(u8"コマンドの実行に失敗しました。");
    return text;
}

}  // namespace kx
