#include "form_views.h"

#include <wx/sizer.h>

#include "builder_texts.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"

namespace kx::sb {
namespace {

constexpr std::uintptr_t SERIES_END = 0x7FFFFFFF;

wxString CaptionOf(int formId) {
    switch (formId) {
    case IDD_MANIFEST_FORM: return ToWxText(KXSB_NODE_CAPTIONS[0]);
    case IDD_ORGANIZATIONS_FORM: return ToWxText(KXSB_NODE_CAPTIONS[1]);
    case IDD_ORGANIZATION_FORM: return ToWxText(KXSB_NODE_CAPTIONS[2]);
    default: return ToWxText(KXSB_NODE_CAPTIONS[3]);
    }
}

wxString LineOf(const NodeRecord& node) {
    std::string line = node.strName;
    for (int i = 0; i < node.nAttributes; ++i) line += " " + node.strAttrNames[i] + "=\"" + node.strAttrValues[i] + "\"";
    if (!node.strText.empty()) line += " : " + node.strText;
    return ToWxText(line);
}

}  // namespace

CParentFormView::CParentFormView(wxWindow* parent, CKXSBuilderApp& app, int formId)
    : wxPanel(parent, formId), m_pApp(&app), m_nFormId(formId) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_caption = new wxStaticText(this, wxID_ANY, CaptionOf(formId));
    m_list = new wxListBox(this, wxID_ANY);
    sizer->Add(m_caption, 0, wxALL, 4);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);
}

std::intptr_t CParentFormView::OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_KXSB_CLEAR) {
        m_nodes.clear();
        m_nStaged = 0;
        m_list->Clear();
        return 0;
    }
    if (message != WM_KXSB_UPDATE_PROPERTY) return 0;
    if (wParam == 0) m_nStaged = 0;
    if (wParam != SERIES_END) {
        if (m_nStaged >= CKXSBuilderApp::STAGING_SIZE) return 1;
        m_pApp->m_nodeData[static_cast<std::size_t>(m_nStaged++)] = NodeDataOf(lParam);
        return 0;
    }
    m_nodes.clear();
    m_list->Clear();
    for (int i = 0; i < m_nStaged; ++i) {
        NodeRecord& node = m_nodes.emplace_back();
        CKXSBuilderApp::SplitNodeData(m_pApp->m_nodeData[static_cast<std::size_t>(i)], node);
        m_list->Append(LineOf(node));
    }
    m_nStaged = 0;
    return 0;
}

CParentFormView* CreateFormView(wxWindow* parent, CKXSBuilderApp& app, int formId) {
    switch (formId) {
    case IDD_ITEM_FORM:
    case IDD_MANIFEST_FORM:
    case IDD_ORGANIZATIONS_FORM:
    case IDD_ORGANIZATION_FORM:
        return new CParentFormView(parent, app, formId);
    default:
        return nullptr;
    }
}

CResourceFormView::CResourceFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : wxPanel(parent, IDD_RESOURCE_FORM), m_pApp(&app), m_pDoc(&doc) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, Wx(u8"リソース")), 0, wxALL, 4);
    m_list = new wxListBox(this, wxID_ANY);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);
}

std::intptr_t CResourceFormView::OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
    case WM_KXSB_CLEAR:
        m_resources.clear();
        m_list->Clear();
        m_nStaged = 0;
        return 0;
    case WM_KXSB_ADD_RESOURCE: {
        if (wParam == 0) m_nStaged = 0;
        if (wParam != SERIES_END) {
            if (m_nStaged >= CKXSBuilderApp::STAGING_SIZE) return 1;
            m_pApp->m_resourceData[static_cast<std::size_t>(m_nStaged++)] = NodeDataOf(lParam);
            return 0;
        }
        if ((lParam & 0xFFFF) > CKXSBuilderApp::STAGING_SIZE) return 1;
        ResourceRecord& record = m_resources.emplace_back();
        m_pDoc->m_manifestLoader.ParseResource(m_nStaged, record);
        m_nStaged = 0;
        m_list->Append(ToWxText(record.strIdentifier + " (" + record.strScormType + ")"));
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace kx::sb
