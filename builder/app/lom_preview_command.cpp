// The LOM preview of the metadata pages: the location's LOM file read through libKXSLomIO.so
// and shown on the LOM dialog of libKXSLomForm.so.
#include "builder_texts.h"
#include "kxsb_wx_app.h"
#include "kxslomform.h"
#include "lom_metadata_record.h"

namespace kx::sb {

bool KXSBuilderWxApp::PreviewLomFile(wxWindow* page, std::string_view location) {
    static constexpr LomFormExports form{KXSLF_Attach, KXSLF_Disp, KXSLF_Detach};
    return kx::PreviewLomFile(*m_app, m_doc->m_manifestLoader.Library(), form, page, location);
}

void KXSBuilderWxApp::OnLomPreview(wxCommandEvent& event) {
    wxWindow* page = wxDynamicCast(event.GetEventObject(), wxWindow);
    PreviewLomFile(page != nullptr ? page : m_frame.get(), FromWxText(event.GetString()));
}

}  // namespace kx::sb
