#include "shell/scanner_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/dib_routines.h"
#include "shell/sane_scanner.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

CScannerDlg::CScannerDlg(wxWindow* parent, bool selectSource, CKXAuthorApp& app)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"スキャナ - Kexomind Author")), m_bSelectSource(selectSource), m_app(app) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    if (selectSource) {
        top->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"イメージを取り込むスキャナを選択してください。")), 0,
                 wxALL, 8);
        m_sources = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(360, 140));
        top->Add(m_sources, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* ok = new wxButton(this, wxID_OK, "OK");
        ok->SetDefault();
        buttons->Add(ok, 0, wxRIGHT, 4);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSourceChosen(); }, wxID_OK);
        m_sources->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnSourceChosen(); });
    } else {
        top->Add(new wxStaticText(this, 1159, WxLiteral(u8"スキャナからイメージを取り込んでください...")), 0, wxALL, 8);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(300, -1));
        top->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    buttons->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_MENU, &CScannerDlg::OnScanStart, this, static_cast<int>(ID_KX_SCAN_START));
    Bind(wxEVT_MENU, &CScannerDlg::OnSelectSource, this, static_cast<int>(ID_KX_SCAN_SELECT_SOURCE));
}

CScannerDlg::~CScannerDlg() { StopScan(); }

int CScannerDlg::ShowModal() {
    // The operation starts once the dialog shows.
    auto* start = new wxCommandEvent(wxEVT_MENU, static_cast<int>(m_bSelectSource ? ID_KX_SCAN_SELECT_SOURCE
                                                                                   : ID_KX_SCAN_START));
    GetEventHandler()->QueueEvent(start);
    return wxDialog::ShowModal();
}

void CScannerDlg::OnScanStart(wxCommandEvent&) {
    std::string scanFile;
    if (!m_app.CreateTempScanFile(scanFile)) {
        wxMessageBox(WxLiteral(u8"スキャナ イメージの格納パスが作成できません。"), AppTitle(), wxOK, this);
        EndModal(wxID_CANCEL);
        return;
    }
    m_bScanDone = false;
    m_bNotReady = false;
    m_session = std::make_unique<SaneSession>();
    m_scanner = std::make_unique<SaneScanner>(*m_session);
    const std::string source = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    if (!m_scanner->Open(source)) {
        m_bNotReady = true;
        EndModal(wxID_CANCEL);
        return;
    }
    // The page is read on a thread of its own; the dialog keeps answering (Cancel) meanwhile.
    m_scan = std::thread([this, path = NativePath(scanFile)] {
        RgbPicture page;
        const ScanResult result = m_scanner->Scan(page, [this](int percent) {
            CallAfter([this, percent] { m_gauge->SetValue(percent); });
        });
        const bool done = result == ScanResult::Done && WriteDibFile(path, page);
        CallAfter([this, done] { OnScanFinished(done); });
    });
}

void CScannerDlg::OnScanFinished(bool done) {
    StopScan();
    m_bScanDone = done;
    EndModal(done ? wxID_OK : wxID_CANCEL);
}

void CScannerDlg::OnCancel() {
    if (m_scan.joinable()) {
        m_scanner->Cancel();  // the scan thread ends and closes the dialog
        return;
    }
    EndModal(wxID_CANCEL);
}

void CScannerDlg::StopScan() {
    if (m_scan.joinable()) {
        m_scanner->Cancel();
        m_scan.join();
    }
    m_scanner.reset();
    m_session.reset();
}

void CScannerDlg::OnSelectSource(wxCommandEvent&) {
    m_session = std::make_unique<SaneSession>();
    if (!m_session->IsOk()) {
        m_session.reset();
        EndModal(-1);
        return;
    }
    const std::string chosen = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    for (const ScannerDevice& device : m_session->Devices()) {
        m_sourceNames.push_back(device.name);
        m_sources->Append(wxString::FromUTF8(device.vendor + " " + device.model + " (" + device.name + ")"));
        if (device.name == chosen) m_sources->SetSelection(static_cast<int>(m_sourceNames.size()) - 1);
    }
    if (m_sources->GetSelection() == wxNOT_FOUND && !m_sourceNames.empty()) m_sources->SetSelection(0);
    m_session.reset();
    FindWindow(wxID_OK)->Enable(!m_sourceNames.empty());
}

void CScannerDlg::OnSourceChosen() {
    const int selection = m_sources->GetSelection();
    if (selection == wxNOT_FOUND) return;
    if (!m_app.WriteProfileStringValue(SOURCE_SECTION, SOURCE_ENTRY, m_sourceNames[static_cast<std::size_t>(selection)])) {
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace kx
