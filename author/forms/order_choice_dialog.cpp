#include "forms/order_choice_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "forms/answer_dialog_support.h"
#include "shell/cp932_checks_wx.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"
#include "text/cp932.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

const char8_t* const CONNECTIVES[] = {u8"<", u8">", u8"→", u8"↓", u8"←", u8"↑"};

wxString Numbered(const char8_t* format, int number) {
    return wxString::Format(WxLiteral(format), number);
}

}  // namespace

COrderChoiceDlg::COrderChoiceDlg(CKXAuthorDoc& doc, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"順番選択の設定")), m_pDoc(&doc) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              WxLiteral(u8"順番選択形式の問題の正解を設定してください...\n"
                                        u8"※上から下の方向へ正解の順番を選択してください。")),
             0, wxALL, 8);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* countBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"正解数(&A)"));
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    m_editAnswerCount = new CNumberEdit(countBox->GetStaticBox(), IDC_ANSWER_COUNT);
    m_editAnswerCount->SetMaxLength(2);
    m_editAnswerCount->SetToolTip(WxLiteral(u8"正解を複数にしたいときは正解数を入力してください。"));
    m_spin = m_editAnswerCount->MakeSpin(countBox->GetStaticBox(), IDC_ANSWER_COUNT_SPIN, 1, ORDER_ANSWER_SLOTS);
    countRow->Add(m_editAnswerCount, 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(m_spin, 0, wxALIGN_CENTER_VERTICAL);
    countBox->Add(countRow, 0, wxALL, 4);
    m_answerList = new wxChoice(countBox->GetStaticBox(), IDC_ANSWER_LIST);
    m_answerList->SetToolTip(WxLiteral(u8"正解順を設定する正解を選択してください。"));
    countBox->Add(m_answerList, 0, wxEXPAND | wxALL, 4);
    left->Add(countBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* connectiveBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"接続句(&J)"));
    m_connective = new wxComboBox(connectiveBox->GetStaticBox(), IDC_CONNECTIVE, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    for (const char8_t* entry : CONNECTIVES) m_connective->Append(WxLiteral(entry));
    m_connective->SetToolTip(WxLiteral(u8"接続句を入力または選択してください。"));
    KeepHeldText(*m_connective);
    connectiveBox->Add(m_connective, 0, wxEXPAND | wxALL, 4);
    left->Add(connectiveBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* layoutBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"配置"));
    m_horizontal = new wxRadioButton(layoutBox->GetStaticBox(), IDC_HORIZONTAL, WxLiteral(u8"横に並べる(&H)"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_vertical = new wxRadioButton(layoutBox->GetStaticBox(), IDC_VERTICAL, WxLiteral(u8"縦に並べる(&V)"));
    m_horizontal->SetToolTip(WxLiteral(u8"順番選択のコンボボックスを横に並べて配置します。"));
    m_vertical->SetToolTip(WxLiteral(u8"順番選択のコンボボックスを縦に並べて配置します。"));
    layoutBox->Add(m_horizontal, 0, wxALL, 4);
    layoutBox->Add(m_vertical, 0, wxALL, 4);
    left->Add(layoutBox, 0, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, 8);

    auto* orderBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"正解順(&T)"));
    for (int j = 0; j < ORDER_POSITION_SLOTS; ++j) {
        auto* list = new wxChoice(orderBox->GetStaticBox(), IDC_FIRST_POSITION + j, wxDefaultPosition,
                                  wxSize(ConvertDialogToPixels(wxSize(140, 0)).GetWidth(), -1));
        list->Disable();
        list->SetToolTip(Numbered(u8"%d番目の項目を選択してください。", j + 1));
        list->Bind(wxEVT_CHOICE, [this, j](wxCommandEvent&) { OnSelChangePosition(j); });
        m_positions[static_cast<std::size_t>(j)] = list;
        orderBox->Add(list, 0, wxEXPAND | wxALL, 2);
    }
    columns->Add(orderBox, 1, wxEXPAND);
    top->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    top->Add(MakeOkCancelButtons(*this), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);

    m_editAnswerCount->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeAnswerCount(); });
    m_answerList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowAnswerOrder(std::max(0, m_answerList->GetSelection())); });
    m_connective->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeConnective(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    OnInitDialog();
}

void COrderChoiceDlg::OnInitDialog() {
    m_bInitializing = 1;
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const int candidates = std::clamp(record.CandidateCount, 0, ORDER_POSITION_SLOTS);
    m_order = OrdersForEditing(record);
    const int count = OrderCountForEditing(record);
    m_editAnswerCount->ChangeValue(wxString::Format("%d", count));
    SetAnswerCount(count);
    for (int j = 0; j < candidates; ++j) {
        wxChoice* list = m_positions[static_cast<std::size_t>(j)];
        list->Enable();
        for (int c = 0; c < candidates; ++c) {
            list->Append(wxString::Format("(%d) ", c + 1) + ToWx(MatchGroupText(record, c, 0)));
        }
        const int stored = m_order[0][static_cast<std::size_t>(j)];
        list->SetSelection(stored > 0 ? stored - 1 : wxNOT_FOUND);
    }
    const wxString connective = ToWx(record.OrderConnective.str());
    const int entry = m_connective->FindString(connective, true);
    if (entry != wxNOT_FOUND) {
        m_connective->SetSelection(entry);
    } else {
        m_connective->ChangeValue(connective);
    }
    (record.OrderVertical != 0 ? m_vertical : m_horizontal)->SetValue(true);
    m_bInitializing = 0;
}

void COrderChoiceDlg::SetAnswerCount(int n) {
    m_answerList->Enable(n > 1);
    int selection = m_answerList->GetSelection();
    m_answerList->Clear();
    for (int i = 1; i <= n; ++i) m_answerList->Append(Numbered(u8"正解その%d", i));
    if (m_nAnswerCount > n) selection = n - 1;
    if (selection < 0) selection = 0;
    m_answerList->SetSelection(selection);
    ShowAnswerOrder(selection);
    m_nAnswerCount = n;
}

void COrderChoiceDlg::ShowAnswerOrder(int k) {
    const int candidates = std::clamp(CurrentAnswerRecord(*m_pDoc).CandidateCount, 0, ORDER_POSITION_SLOTS);
    for (int j = 0; j < candidates; ++j) {
        const int value = m_order[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
        wxChoice* list = m_positions[static_cast<std::size_t>(j)];
        list->SetSelection(value > 0 && value <= static_cast<int>(list->GetCount()) ? value - 1 : wxNOT_FOUND);
    }
}

void COrderChoiceDlg::OnSelChangePosition(int j) {
    const int k = std::max(0, m_answerList->GetSelection());
    m_order[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
        m_positions[static_cast<std::size_t>(j)]->GetSelection() + 1;
}

void COrderChoiceDlg::OnChangeAnswerCount() {
    if (m_bInitializing != 0 || m_bPuttingBack != 0) return;
    long value = 0;
    const wxString text = m_editAnswerCount->GetValue();
    if (text.ToLong(&value) && value >= 1 && value <= ORDER_ANSWER_SLOTS) {
        SetAnswerCount(static_cast<int>(value));
        return;
    }
    // Anything else puts the current count back, with the focus on the field.
    m_bPuttingBack = 1;
    m_editAnswerCount->ChangeValue(wxString::Format("%d", m_nAnswerCount));
    m_bPuttingBack = 0;
    m_editAnswerCount->SetFocus();
    m_editAnswerCount->SelectAll();
}

void COrderChoiceDlg::OnChangeConnective() {
    // The connective's field holds 31 bytes: a longer text is cut on a character boundary.
    const std::string text = TakeTypedText(*m_connective, this);  // '?' for what CP932 cannot hold, told
    const std::string kept = ConnectiveFieldText(text);
    if (kept.size() == text.size()) return;
    m_connective->ChangeValue(ToWx(kept));
    m_connective->SetInsertionPointEnd();
}

void COrderChoiceDlg::ShowProblemAt(int order, int position) {
    m_answerList->SetSelection(order);
    ShowAnswerOrder(order);
    m_positions[static_cast<std::size_t>(position)]->SetFocus();
}

void COrderChoiceDlg::OnOK() {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    long count = 0;
    if (!m_editAnswerCount->GetValue().ToLong(&count) || count < 1 || count > ORDER_ANSWER_SLOTS) count = m_nAnswerCount;
    if (const std::optional<OrderProblem> problem = FindOrderProblem(m_order, static_cast<int>(count), record.CandidateCount)) {
        ShowPlainMessage(*m_pDoc, problem->message);
        ShowProblemAt(problem->order, problem->position);
        return;
    }
    const wxString connective = m_connective->GetValue();
    if (connective.empty() && m_connective->GetSelection() == wxNOT_FOUND) {
        ShowPlainMessage(*m_pDoc, Cp932Literal(u8"接続句の設定ができていません。"));
        m_connective->SetFocus();
        return;
    }
    m_nAnswerCount = static_cast<int>(count);
    m_szConnective = ConnectiveFieldText(FromWx(connective));
    m_nLayout = m_horizontal->GetValue() ? 0 : 1;
    EndDialogWith(*this, wxID_OK);
}

}  // namespace kx
