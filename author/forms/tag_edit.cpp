/*
 * Turns menu commands into rewrites of an edit's text. A right click pops up the tag menu on the
 * owning form, and the chosen command ends in OnCommand, which picks a tag pair to insert or
 * starts the removal of tags. The string work is left to the free functions of tag_text, so the
 * text is taken out as CP932, rewritten as a whole and put back through ReplaceText. Custom
 * colours live in the application, not in the edit. A WM_TAG_EDIT_MENU message beforehand makes
 * the next right click bring the toolkit's menu instead.
 */
#include "forms/tag_edit.h"

#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "document/document_host.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "forms/chase_focus_form_view.h"
#include "forms/form_command_ids.h"
#include "forms/tag_text.h"
#include "shell/kx_message_event.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The style commands of the tag menu with their texts, in menu order.
struct StyleItem {
    int command;
    const char8_t* text;
};
// MakeTagMenu puts a separator before index 3, so bold, italic and underline must stay the first
// three. A command added here also needs its tags in WRAP_TAGS, or OnCommand passes it on
// unhandled.
constexpr StyleItem STYLE_ITEMS[] = {
    {ID_HTML_BOLD, u8"太字(B)"},          {ID_HTML_ITALIC, u8"斜体(&I)"},       {ID_HTML_UNDERLINE, u8"下線(&U)"},
    {ID_HTML_STRIKE, u8"取り消し線(&K)"}, {ID_HTML_SUP, u8"上付き(&P)"},        {ID_HTML_SUB, u8"下付き(&X)"},
    {ID_HTML_STRONG, u8"強調(太字)(&G)"}, {ID_HTML_EM, u8"強調(斜体)(&E)"},     {ID_HTML_SAMP, u8"サンプル(&S)"},
    {ID_HTML_DFN, u8"定義(&N)"},          {ID_HTML_CITE, u8"引用(&T)"},         {ID_HTML_VAR, u8"変数(&V)"},
    {ID_HTML_KBD, u8"キーボード(&R)"},    {ID_HTML_CODE, u8"コード(&D)"},
};
constexpr const char8_t* SIZE_ITEMS[] = {u8"&1 ( 8 ポイント)", u8"&2 (10 ポイント)", u8"&3 (12 ポイント)",
                                         u8"&4 (14 ポイント)", u8"&5 (18 ポイント)", u8"&6 (24 ポイント)",
                                         u8"&7 (36 ポイント)"};

/// The tag menu ("EDIT_HTML").
wxMenu* MakeTagMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_HTML_EDIT, WxLiteral(u8"編集(&E)..."));
    menu->AppendSeparator();
    auto* sizes = new wxMenu;
    // The size ids must be consecutive: entry i sends ID_HTML_SIZE_1 + i, and OnCommand takes the
    // size back as that offset plus 1, so i = 2 gives size 3.
    for (int i = 0; i < 7; ++i) sizes->Append(ID_HTML_SIZE_1 + i, WxLiteral(SIZE_ITEMS[i]));
    menu->AppendSubMenu(sizes, WxLiteral(u8"サイズ(&P)"));
    auto* styles = new wxMenu;
    for (std::size_t i = 0; i < std::size(STYLE_ITEMS); ++i) {
        if (i == 3) styles->AppendSeparator();
        styles->Append(STYLE_ITEMS[i].command, WxLiteral(STYLE_ITEMS[i].text));
    }
    menu->AppendSubMenu(styles, WxLiteral(u8"スタイル(&S)"));
    auto* effects = new wxMenu;
    effects->Append(ID_HTML_RUBY, WxLiteral(u8"ルビ(&R)"));
    effects->Append(ID_HTML_MARQUEE, WxLiteral(u8"マーキー(&M)"));
    menu->AppendSubMenu(effects, WxLiteral(u8"効果(&K)"));
    menu->AppendSeparator();
    menu->Append(ID_HTML_COLOR, WxLiteral(u8"文字色(C)..."));
    menu->Append(ID_HTML_BGCOLOR, WxLiteral(u8"背景色(&B)..."));
    menu->AppendSeparator();
    menu->Append(ID_HTML_PLAIN, WxLiteral(u8"書式解除(&D)"));
    return menu;
}

// Packs red into the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF. ColourOf is the
// inverse and ignores the bits above the lowest 24.
std::uint32_t ColorRefOf(const wxColour& colour) {
    return static_cast<std::uint32_t>(colour.Red()) | (static_cast<std::uint32_t>(colour.Green()) << 8) |
           (static_cast<std::uint32_t>(colour.Blue()) << 16);
}

wxColour ColourOf(std::uint32_t colorRef) {
    return wxColour(colorRef & 0xFFu, (colorRef >> 8) & 0xFFu, (colorRef >> 16) & 0xFFu);
}

}  // namespace

CTagEdit::CTagEdit(wxWindow* parent, wxWindowID id, CKXAuthorApp& app, long style)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style), m_app(app) {
    // One binding covers the whole range, so a new tag command needs an id between these two to
    // reach OnCommand.
    Bind(wxEVT_MENU, &CTagEdit::OnCommand, this, ID_HTML_SIZE_1, ID_HTML_BGCOLOR);
    Bind(wxEVT_CONTEXT_MENU, &CTagEdit::OnContextMenu, this);
    Bind(KX_EVT_MESSAGE, &CTagEdit::OnTagEditMenu, this, static_cast<int>(WM_TAG_EDIT_MENU));
}

void CTagEdit::ReplaceText(const std::string& cp932) {
    if (IsMultiLine()) {
        ChangeValue(ToWx(cp932));  // a multi-line edit reports no change of its own
    } else {
        // SetValue sends wxEVT_TEXT, through which a form such as CUnitNameForm stores the new
        // title.
        SetValue(ToWx(cp932));
    }
}

void CTagEdit::InsertTags(const TagPair& tags) {
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // The kx:: is needed because the member of the same name hides the free function.
    const TaggedText result = kx::InsertTags(FromWx(GetValue()), static_cast<int>(start), static_cast<int>(end), tags);
    ReplaceText(result.text);
    // The returned positions count in the rewritten text, so they can be set only after
    // ReplaceText.
    SetSelection(result.selStart, result.selEnd);
    ShowPosition(result.selStart);
}

void CTagEdit::WrapSelection(int command) {
    if (const std::optional<TagPair> tags = StyleTagsOf(command)) InsertTags(*tags);
}

void CTagEdit::OnFontSize(int size) { InsertTags(FontSizeTags(size)); }

void CTagEdit::RemoveTags() {
    const RemovedTags result = RemoveFormattingTags(FromWx(GetValue()));
    // The removal has been worked out on a copy, so declining leaves the edit as it was. One bold
    // pair counts 2 and goes without a question; two pairs count 4 and ask.
    if (result.removals > 2 &&
        m_app.Host().AskDefaultNo(Cp932Literal(u8"すべての書式を解除してよろしいですか?"), MessageIcon::Question) !=
            AskAnswer::Yes) {
        return;
    }
    // Returning before ReplaceText keeps a single-line edit from reporting a change when its text
    // is the same.
    if (result.removals == 0) {
        wxBell();
        return;
    }
    ReplaceText(result.text);
}

bool CTagEdit::ChooseColour(std::uint32_t& colorRef) {
    wxColourData data;
    for (int i = 0; i < CKXAuthorApp::CUSTOM_COLOR_COUNT; ++i) {
        data.SetCustomColour(i, ColourOf(m_app.m_customColors[static_cast<std::size_t>(i)]));
    }
    wxColourDialog dialog(wxGetTopLevelParent(this), &data);
    // On cancel neither colorRef nor the application's custom colours are touched, so custom
    // colours edited in the dialog are dropped too.
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxColourData& chosen = dialog.GetColourData();
    for (int i = 0; i < CKXAuthorApp::CUSTOM_COLOR_COUNT; ++i) {
        m_app.m_customColors[static_cast<std::size_t>(i)] = ColorRefOf(chosen.GetCustomColour(i));
    }
    colorRef = ColorRefOf(chosen.GetColour());
    return true;
}

void CTagEdit::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    std::uint32_t colour = 0;
    if (id >= ID_HTML_SIZE_1 && id <= ID_HTML_SIZE_7) {
        OnFontSize(id - ID_HTML_SIZE_1 + 1);
    } else if (id == ID_HTML_RUBY) {
        InsertTags(RubyTags());
    } else if (id == ID_HTML_MARQUEE) {
        InsertTags(MarqueeTags());
    } else if (id == ID_HTML_COLOR) {
        if (ChooseColour(colour)) InsertTags(TextColorTags(colour));
    } else if (id == ID_HTML_BGCOLOR) {
        if (ChooseColour(colour)) InsertTags(BackColorTags(colour));
    } else if (id == ID_HTML_PLAIN) {
        RemoveTags();
    } else if (StyleTagsOf(id)) {
        WrapSelection(id);
    } else {
        event.Skip();
    }
}

void CTagEdit::OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint point = ContextMenuPoint(*this, event.GetPosition());
    if (m_bStandardMenu != 0) {
        // Cleared before the standard menu opens, so one message is good for one right click.
        m_bStandardMenu = 0;
        event.Skip();  // the toolkit's own edit menu
        return;
    }
    // Popping up on the form makes it the first receiver of the command. Without a form the edit
    // owns the menu and its own binding takes the command.
    wxWindow* owner = OwningForm(this);
    if (owner == nullptr) owner = this;
    wxMenu* menu = MakeTagMenu();
    owner->PopupMenu(menu, owner->ScreenToClient(point));
    // PopupMenu returns after the menu has closed and leaves ownership here; deleting the menu
    // frees its submenus too.
    delete menu;
}

void CTagEdit::OnTagEditMenu(KXMessageEvent& event) {
    m_bStandardMenu = 1;
    event.SetResult(0);
}

}  // namespace kx
