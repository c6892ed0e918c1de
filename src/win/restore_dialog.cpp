#include "win/restore_dialog.h"

#include <algorithm>
#include <cstddef>

#include "base/messages.h"
#include "platform/wide_text.h"
#include "win/gdi.h"

namespace tht::win {
namespace {

enum : int { kIntroId = 300, kListLabelId, kListId, kDetailsId };

// The dialog's client area and its parts, in pixels at 96 dots per inch.
constexpr int kWidth = 600, kHeight = 336, kMargin = 10, kButtonWidth = 89, kButtonHeight = 25;

struct State {
    HINSTANCE instance;
    HFONT font;
    int dpi;
    const std::string* intro;
    const std::vector<KeptSetEntry>* sets;
    std::optional<std::size_t> chosen;
};

int scaled(const State& s, int pixels) { return ::MulDiv(pixels, s.dpi, 96); }

// A static control shows a line break only as CR LF.
std::wstring withCrLf(const std::string& text) {
    std::wstring out;
    for (wchar_t c : widen(text)) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

HWND add(HWND dialog, const State& s, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id,
         RECT at) {
    HWND control = ::CreateWindowExW(id == kListId ? WS_EX_CLIENTEDGE : 0, windowClass, text.c_str(),
                                     WS_CHILD | WS_VISIBLE | style, scaled(s, at.left), scaled(s, at.top),
                                     scaled(s, at.right - at.left), scaled(s, at.bottom - at.top), dialog,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), s.instance, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    return control;
}

void showDetails(HWND dialog, const State& s) {
    const LRESULT line = ::SendDlgItemMessageW(dialog, kListId, LB_GETCURSEL, 0, 0);
    const bool any = line != LB_ERR && static_cast<std::size_t>(line) < s.sets->size();
    ::SetDlgItemTextW(dialog, kDetailsId, any ? withCrLf((*s.sets)[static_cast<std::size_t>(line)].details).c_str() : L"");
    ::EnableWindow(::GetDlgItem(dialog, IDOK), any);
}

// The controls in the order of Tab; the list's label just before the list
// gives it its name for a screen reader and its underlined letter.
void build(HWND dialog, const State& s) {
    namespace k = msg::kept;
    ::SetWindowTextW(dialog, widen(k::kTitle).c_str());
    const int right = kWidth - kMargin;
    add(dialog, s, L"STATIC", withCrLf(*s.intro), SS_LEFT | SS_NOPREFIX, kIntroId, {kMargin, 10, right, 62});
    add(dialog, s, L"STATIC", widen(k::kListLabel), SS_LEFT, kListLabelId, {kMargin, 68, right, 82});
    // The list shows no text of its own: its name is for a screen reader that does not look for the label.
    HWND list = add(dialog, s, L"LISTBOX", widen(k::kListName),
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, kListId,
                    {kMargin, 84, right, 196});
    add(dialog, s, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kDetailsId, {kMargin, 204, right, 296});
    const int top = kHeight - kMargin - kButtonHeight;
    add(dialog, s, L"BUTTON", widen(k::kRestore), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
        {right - 2 * kButtonWidth - 8, top, right - kButtonWidth - 8, top + kButtonHeight});
    add(dialog, s, L"BUTTON", widen(k::kCancel), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
        {right - kButtonWidth, top, right, top + kButtonHeight});

    int widest = 0;
    {
        const ScreenDc dc;
        const HGDIOBJ old = ::SelectObject(dc.get(), s.font);
        for (const KeptSetEntry& set : *s.sets) {
            const std::wstring line = widen(set.line);
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            SIZE size{};
            ::GetTextExtentPoint32W(dc.get(), line.c_str(), static_cast<int>(line.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        ::SelectObject(dc.get(), old);
    }
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + scaled(s, 8)), 0);
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    showDetails(dialog, s);

    // The client area of the size laid out above, centred on the window that opened it.
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(dialog, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(dialog, GWL_EXSTYLE));
    RECT frame{0, 0, scaled(s, kWidth), scaled(s, kHeight)};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT owner{};
    ::GetWindowRect(::GetWindow(dialog, GW_OWNER), &owner);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ::SetWindowPos(dialog, nullptr, owner.left + (owner.right - owner.left - width) / 2,
                   owner.top + (owner.bottom - owner.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetFocus(list);
}

void choose(HWND dialog, State& s) {
    const LRESULT line = ::SendDlgItemMessageW(dialog, kListId, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR) return;
    s.chosen = static_cast<std::size_t>(line);
    ::EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        build(dialog, *reinterpret_cast<State*>(lParam));
        return FALSE;  // the focus is set: on the list
    }
    auto* s = reinterpret_cast<State*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (!s || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case kListId:
            if (HIWORD(wParam) == LBN_SELCHANGE) showDetails(dialog, *s);
            if (HIWORD(wParam) == LBN_DBLCLK) choose(dialog, *s);
            return TRUE;
        case IDOK:  // the default button, and Enter in the list
            choose(dialog, *s);
            return TRUE;
        case IDCANCEL:  // Cancelar, Escape and the close box
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

// A dialog of the system with no control of its own: the controls are made
// when it starts, so that their texts come from the catalogue.
struct alignas(4) EmptyTemplate {
    DLGTEMPLATE head;
    WORD menu, windowClass, title;
};
static_assert(offsetof(EmptyTemplate, menu) == 18, "a dialog template's menu follows its 18-byte head");

}  // namespace

std::optional<std::size_t> chooseKeptSet(HINSTANCE instance, HWND owner, HFONT font, int dpi, const std::string& intro,
                                         const std::vector<KeptSetEntry>& sets) {
    EmptyTemplate empty{};
    empty.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    empty.head.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    State state{instance, font, dpi, &intro, &sets, std::nullopt};
    const INT_PTR ended =
        ::DialogBoxIndirectParamW(instance, &empty.head, owner, dialogProc, reinterpret_cast<LPARAM>(&state));
    if (ended != IDOK) return std::nullopt;
    return state.chosen;
}

}  // namespace tht::win
