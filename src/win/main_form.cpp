/*
 * Builds the main window as a plain Win32 window from the shared control table in form: fonts,
 * brush and glyphs are made at the screen's DPI, then the window, then one control per table
 * entry. Each control is kept in controls_ at its entry's index, so handleOf and controlOf map
 * between table ids and window handles. windowProc finds the MainForm through the pointer stored
 * at WM_NCCREATE and hands messages to handle, which sends button presses to steps_ and colours
 * labels and the chooser. The FormView methods at the end are what steps_ calls back into.
 * FormCreate places the controls for the model's panels only once every control exists.
 */
#include "win/main_form.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/messages.h"
#include "front_end/shortened_folder.h"
#include "platform/document_viewer.h"
#include "platform/files.h"
#include "charset/unicode.h"
#include "platform/wide_text.h"
#include "win/panel.h"
#include "win/resource_ids.h"
#include "win/restore_dialog.h"

namespace tht::win {
namespace {

using form::Control;
using form::Role;

// No sizing frame and no minimize box, so the window keeps the client size set in createWindow;
// WS_CLIPCHILDREN keeps the form from painting over its controls.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets dialog keyboard navigation reach the form's child controls.
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// A negative height asks for a character height of that many pixels rather than a cell height, and
// width 0 lets the font choose its own.
Font makeFont(int pixels, bool bold, const wchar_t* face) {
    return Font(::CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face));
}

// Reads the weight the system actually realises for the font, restoring the DC's old object before
// the DC is released.
bool drawsBold(HFONT font) {
    const ScreenDc dc;
    const HGDIOBJ old = ::SelectObject(dc.get(), font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    ::SelectObject(dc.get(), old);
    return metrics.tmWeight >= FW_BOLD;
}

// Where MS Sans Serif is a bitmap font that the system does not embolden
// (Wine), Tahoma, its TrueType successor, draws the form's bold.
Font makeFont(const form::FontLook& look, int pixels) {
    const std::wstring face = widen(look.face);
    Font font = makeFont(pixels, look.bold, face.c_str());
    // Only a bold look in MS Sans Serif that comes out lighter than FW_BOLD is replaced; the pixel
    // size stays the same.
    if (!look.bold || face != L"MS Sans Serif" || drawsBold(font.get())) return font;
    return makeFont(pixels, true, L"Tahoma");
}

// The width is in device pixels. Callers divide by the DPI to get table units, or compare it with
// scaled widths.
int textWidth(HFONT font, const std::wstring& text) {
    const ScreenDc dc;
    const HGDIOBJ old = ::SelectObject(dc.get(), font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc.get(), old);
    return size.cx;
}

// The path is shortened as UTF-32, so a cut never splits a character, and each candidate is
// measured in the label's font against maxWidth in device pixels, with the backslash as separator.
std::wstring shortenedFolder(const std::wstring& folder, HFONT font, int maxWidth) {
    const auto width = [font](const std::u32string& text) { return textWidth(font, widen(toUtf8(text))); };
    return widen(toUtf8(shortenFolder(fromUtf8(narrow(folder)), U'\\', width, maxWidth)));
}

// Gives a control the name a screen reader tells (Microsoft Active
// Accessibility's dynamic annotation) where its text says less: "OK" for
// the panel's direction. The GUIDs are spelled out: mingw's import libraries
// hold no data for them.
void nameForScreenReaders(HWND control, const std::string& name) {
    static constexpr GUID kPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    static constexpr GUID kIPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
    static constexpr GUID kName = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
    // Starting at null lets the check below also catch a success that hands back no pointer.
    IAccPropServices* services = nullptr;
    if (FAILED(::CoCreateInstance(kPropServices, nullptr, CLSCTX_INPROC_SERVER, kIPropServices,
                                  reinterpret_cast<void**>(&services))) ||
        !services)
        return;  // without the service the control keeps its text as its name
    // OBJID_CLIENT with CHILDID_SELF names the control's own client object, which a screen reader
    // reads for the control.
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kName, widen(name).c_str());
    services->Release();
}

// A function-local static is built once and lives for the whole program, so the pointer given to
// RegisterClassExW and CreateWindowExW stays valid.
const std::wstring& formClass() {
    static const std::wstring name = widen(form::kFormClass);
    return name;
}

}  // namespace

// model_ is declared before steps_, so it is built first, as steps_ needs it.
MainForm::MainForm(HINSTANCE instance, FormOptions options)
    : instance_(instance),
      options_(std::move(options)),
      model_(options_.arguments, {{}, options_.iniFile}),
      steps_(model_, *this) {
    {
        // The block releases the screen DC as soon as the DPI is read.
        const ScreenDc dc;
        // LOGPIXELSY is the vertical DPI. Table units are pixels at 96, and scale converts them
        // with it.
        dpi_ = ::GetDeviceCaps(dc.get(), LOGPIXELSY);
    }
    // One font per form::Font value, at its enum index in the three slots of fonts_.
    for (form::Font which : {form::Font::Form, form::Font::Bold, form::Font::Direction}) {
        const form::FontLook look = form::fontLook(which);
        fonts_[static_cast<int>(which)] = makeFont(look, scale(look.pixels));
    }
    chooserBackground_.reset(::CreateSolidBrush(colourRef(form::kChooserBackground)));
    // Glyphs must exist before buildControls, because makeControl attaches them to buttons.
    okGlyph_ = std::make_unique<ButtonGlyph>(form::Glyph::Ok, scale(16));
    closeGlyph_ = std::make_unique<ButtonGlyph>(form::Glyph::Close, scale(16));
    // The window must exist before the controls, which are its children. FormCreate runs last
    // because it moves and hides every control.
    createWindow();
    buildControls();
    FormCreate();
}

MainForm::~MainForm() {
    // The user-data pointer is cleared first, so messages sent while the window is destroyed get
    // default handling instead of reaching a form being torn down. After a WM_CLOSE, WM_NCDESTROY
    // has already nulled window_.
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

void MainForm::createWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance_;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(THT_ICON_PROGRAM));
    // The small icon is loaded at the system's small-icon size instead of being shrunk from the
    // large one.
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(THT_ICON_PROGRAM), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    // A system colour index plus one is how Win32 takes a system colour as a class brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = formClass().c_str();
    ::RegisterClassExW(&windowClass);
    // Registered here, before buildControls creates any panel.
    registerPanelClass(instance_);

    // The table's client size is scaled, then grown to the outer frame, so the client area is
    // exactly that size. At 144 DPI a client width of 400 becomes 600 before the frame is added.
    RECT frame{0, 0, scale(form::kClientWidth), scale(form::kClientHeight)};
    ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred in the work area, which leaves out the taskbar. In a work area 1000 wide starting at
    // 0, a frame 600 wide gets left = 200.
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    // this is passed as the creation parameter. windowProc stores it at WM_NCCREATE, so window_ is
    // set before CreateWindowExW returns.
    window_ = ::CreateWindowExW(kFormExStyle, formClass().c_str(), widen(msg::window::kCaption).c_str(), kFormStyle,
                                left, top, width, height, nullptr, nullptr, instance_, this);
    // A dialog frame shows no icon in its title bar unless the window is given one itself.
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowClass.hIcon));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowClass.hIconSm));
    ::SetWindowContextHelpId(window_, form::kWindowHelpContext);
}

// MulDiv computes at double width and rounds: 16 becomes 20 at 120 DPI and 24 at 144 DPI, and
// stays 16 at 96.
int MainForm::scale(int pixels) const { return ::MulDiv(pixels, dpi_, 96); }

HWND MainForm::child(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, int id,
                     const form::Bounds& b, HFONT font) {
    // A child window's id is passed in the menu-handle argument. Bounds come from the table and
    // are scaled here.
    HWND control = ::CreateWindowExW(0, windowClass, widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, scale(b.left),
                                     scale(b.top), scale(b.width), scale(b.height), parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Created in the table's order, which is the order of Tab.
void MainForm::buildControls() {
    // controls_ keeps table order, which handleOf and controlOf depend on. A parent must come
    // before its children in the table, or handleOf's at() throws out_of_range.
    for (const Control& c : form::kControls) {
        HWND control = makeControl(c, c.parent == form::kNoControl ? window_ : handleOf(c.parent));
        controls_.push_back(control);
        if (c.helpContext > 0) ::SetWindowContextHelpId(control, static_cast<DWORD>(c.helpContext));
        // The annotation is set only where the accessible name says more than the spoken caption.
        if (const std::string name = form::accessibleName(c); !name.empty() && name != form::spokenText(c.caption))
            nameForScreenReaders(control, name);
    }
    const form::ControlId chooserPanel = form::control(form::kDirectoriesId).parent;
    // Built on the panel that holds the directory list, once both the list and the drive box
    // exist. showFolder then fills in the current-folder label.
    chooser_ = std::make_unique<FolderChooser>(handleOf(chooserPanel), form::kDirectoriesId, form::kDrivesId);
    chooser_->start();
    showFolder();
}

// The Win32 control for each role of the table.
HWND MainForm::makeControl(const Control& c, HWND parent) {
    const std::string caption(c.caption);
    // Only entries with a positive tab position are Tab stops.
    const DWORD tabStop = c.tabPosition > 0 ? WS_TABSTOP : 0;
    const form::Bounds& b = c.bounds;
    switch (c.role) {
        case Role::GradientPanel:
        case Role::RaisedPanel:
            return createPanel(parent, c.id, c.role == Role::GradientPanel ? PanelLook::Gradient : PanelLook::Raised,
                               scale(b.left), scale(b.top), scale(b.width), scale(b.height));
        case Role::Caption:
            return child(parent, L"STATIC", caption, SS_LEFT | SS_NOPREFIX, c.id, b, font(c.font));
        case Role::Label:
        case Role::FolderLabel: {
            // The measured width is turned back into table units so form::fitted works in the
            // table's terms; child scales it again. 150 pixels at 144 DPI gives 100 units.
            const int width = ::MulDiv(textWidth(font(c.font), widen(caption)), 96, dpi_);
            return child(parent, L"STATIC", caption, SS_LEFTNOWORDWRAP | SS_NOPREFIX, c.id, form::fitted(c, width),
                         font(c.font));
        }
        case Role::Button: {
            HWND button = child(parent, L"BUTTON", caption, (c.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | tabStop,
                                c.id, b, font(c.font));
            // Any glyph other than None and Ok gets the close glyph.
            if (c.glyph != form::Glyph::None) (c.glyph == form::Glyph::Ok ? okGlyph_ : closeGlyph_)->showOn(button);
            return button;
        }
        case Role::DirectoryList:
            // A list shows no text of its own: its window text is its name for a screen reader.
            return child(parent, L"LISTBOX", form::accessibleName(c),
                         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | tabStop, c.id, b,
                         font(c.font));
        case Role::DriveBox: {
            // A drop-down list's text is its value: a screen reader names it
            // after the label just before it, here one that is not shown.
            ::ShowWindow(child(parent, L"STATIC", form::accessibleName(c), SS_LEFT | SS_NOPREFIX, 0, b, font(c.font)),
                         SW_HIDE);
            // A drop-down list's height is its closed field; the list it opens is ours to size.
            form::Bounds open = b;
            // 120 units covers the closed field and the list it opens. child scales this like any
            // other bound.
            open.height = 120;
            HWND drives = child(parent, L"COMBOBOX", caption, CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | tabStop,
                                c.id, open, font(c.font));
            // The closed field is its text line and a 3-pixel frame above and below.
            ::SendMessageW(drives, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, scale(b.height) - 6));
            return drives;
        }
    }
    // Reached only for a role the switch does not cover; the null handle is still stored so
    // indexes stay aligned.
    return nullptr;
}

HWND MainForm::handleOf(form::ControlId id) const {
    // form::find gives a pointer into kControls, and its distance from the start is the index in
    // controls_.
    return controls_.at(static_cast<std::size_t>(form::find(id) - std::begin(form::kControls)));
}

// The table's control that is, or holds, this window, if any.
const form::Control* MainForm::controlOf(HWND window) const {
    // Walks up through parents until it reaches the form, so a child window inside a control, such
    // as a combo's list, maps to that control's entry.
    for (; window && window != window_; window = ::GetParent(window))
        if (const auto at = std::find(controls_.begin(), controls_.end(), window); at != controls_.end())
            return &form::kControls[at - controls_.begin()];
    return nullptr;
}

void MainForm::FormCreate() {
    // The model decides the panels. Each control is hidden or moved for them and for command-line
    // mode, and moved only when its bounds differ from the table.
    const Panels panels = model_.start().panels;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const form::Placement placed = form::place(form::kControls[i], panels, model_.commandLineMode());
        const form::Bounds& b = placed.bounds;
        if (placed.hidden) ::ShowWindow(controls_[i], SW_HIDE);
        if (b != form::kControls[i].bounds)
            ::SetWindowPos(controls_[i], nullptr, scale(b.left), scale(b.top), scale(b.width), scale(b.height),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    // With a null start, GetNextDlgTabItem gives the first Tab stop in the window.
    if (HWND first = ::GetNextDlgTabItem(window_, nullptr, FALSE)) ::SetFocus(first);
}

bool MainForm::takeKey(MSG& message) {
    // Messages for windows outside the form, such as an open message box, go on untouched.
    if (!window_ || (message.hwnd != window_ && !::IsChild(window_, message.hwnd))) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
        // Help is asked for the table control that has the focus or holds it. It is null when the
        // focus is on none of them.
        steps_.helpFor(controlOf(::GetFocus()));
        return true;
    }
    // This handles Tab, the arrows and mnemonics. Enter becomes WM_COMMAND with IDOK, which
    // command handles.
    return ::IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK MainForm::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameters. Messages before it
    // find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<MainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<MainForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is zero before WM_NCCREATE, after WM_NCDESTROY and once the destructor has
    // cleared it.
    if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT MainForm::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // LOWORD is the control id and HIWORD is the notification code.
            command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return labelColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
            ::SetBkColor(reinterpret_cast<HDC>(wParam), colourRef(form::kChooserBackground));
            // The returned brush fills the list's background, and SetBkColor gives the text cells
            // the same colour.
            return reinterpret_cast<LRESULT>(chooserBackground_.get());
        case WM_SETCURSOR:
            // During a run the wait cursor covers the whole window. Returning TRUE stops
            // DefWindowProcW from putting the class cursor back.
            if (running_) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            // Give the focus back to the control that had it before a box or another program took it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                savedFocus_ = ::GetFocus();
            } else if (savedFocus_ && ::IsWindow(savedFocus_) && ::IsChild(window_, savedFocus_)) {
                ::SetFocus(savedFocus_);
                // Returning 0 after restoring the focus keeps DefWindowProcW from moving it again.
                return 0;
            }
            break;
        case WM_CLOSE:
            // steps_ hears of the close before the window goes. DestroyWindow leads to WM_DESTROY,
            // whose quit message ends the loop in wWinMain.
            FormClose();
            ::DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT MainForm::labelColours(HDC dc, HWND label) {
    // Only table controls with a text colour get one; others keep the system's colour.
    if (const Control* c = controlOf(label); c && c->text) ::SetTextColor(dc, colourRef(*c->text));
    ::SetBkMode(dc, TRANSPARENT);
    // On a transfer panel the gradient shows through the caption.
    if (isGradientPanel(::GetParent(label))) return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void MainForm::command(int id, int code) {
    // For any table button only BN_CLICKED presses. The return keeps button ids out of the switch
    // below.
    if (const Control* c = form::find(id); c && c->role == Role::Button) {
        if (code == BN_CLICKED) steps_.press(c->action);
        return;
    }
    switch (id) {
        case form::kDirectoriesId:
            // The label is refreshed only when the chooser reports that it opened a folder.
            if (code == LBN_DBLCLK && chooser_->openHighlighted()) showFolder();
            break;
        case form::kDrivesId:
            if (code == CBN_SELCHANGE && chooser_->openChosenDrive()) showFolder();
            break;
        case IDOK: {  // Enter: it presses the button with the focus; in the directory list it opens the highlighted folder
            HWND focused = ::GetFocus();
            const Control* at = controlOf(focused);
            // Enter presses a button only while it is enabled.
            if (at && at->role == Role::Button && ::IsWindowEnabled(focused))
                steps_.press(at->action);
            else if (::GetDlgCtrlID(focused) == form::kDirectoriesId && chooser_->openHighlighted())
                showFolder();
            break;
        }
        default:
            break;
    }
}

void MainForm::showFolder() {
    const Control& label = form::control(form::kCurrentFolderId);
    HFONT bold = font(label.font);
    // The path is shortened to fit the label's table width at this DPI, then the label is sized to
    // the shortened text's real width.
    const std::wstring shown = shortenedFolder(chooser_->folder(), bold, scale(label.bounds.width));
    ::SetWindowTextW(handleOf(label.id), shown.c_str());
    ::SetWindowPos(handleOf(label.id), nullptr, 0, 0, textWidth(bold, shown), scale(label.bounds.height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(handleOf(label.parent), nullptr, TRUE);
}

std::string MainForm::chosenFolder() { return narrow(chooser_->folder()); }

void MainForm::setBusy(bool busy) {
    // running_ steers WM_SETCURSOR. The SetCursor call changes the cursor at once, without waiting
    // for the mouse to move.
    running_ = busy;
    ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void MainForm::setEnabled(form::ControlId id, bool enabled) { ::EnableWindow(handleOf(id), enabled); }

void MainForm::focus(form::ControlId id) { ::SetFocus(handleOf(id)); }

void MainForm::closeWindow() { ::SendMessageW(window_, WM_CLOSE, 0, 0); }

std::optional<std::string> MainForm::openHelp(std::optional<int> context) {
    help_.open(options_.helpFile, context, reinterpret_cast<std::uintptr_t>(window_));
    // The viewer is opened here, and nullopt is returned in every case.
    return std::nullopt;
}

form::ProblemsAnswer MainForm::offerReport(const FrontEnd::Click::Problems& problems) {
    const std::wstring title = widen(msg::report::kProblemsTitle);
    // When undo is offered, the task dialog comes first. The message boxes below are used only
    // when it cannot be shown.
    if (problems.undoOffered)
        if (const auto answer = offerUndo(problems, title)) return *answer;
    // Without a report there is nothing to open: a warning with OK, answered as Close.
    if (!problems.reportWritten) {
        ::MessageBoxW(window_, widen(problems.text).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        return form::ProblemsAnswer::Close;
    }
    // A message box has only the system's buttons: the question makes "Sí" the one click to the report.
    const std::string text = problems.text + "\n\n" + std::string(msg::report::kOpenQuestion);
    // Yes opens the report; No, or closing the box, is Close.
    return ::MessageBoxW(window_, widen(text).c_str(), title.c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES
               ? form::ProblemsAnswer::OpenReport
               : form::ProblemsAnswer::Close;
}

// A message box cannot name its buttons; a task dialog can, so the undo is a
// button of its own, reached by Tab and arrows like the others.
std::optional<form::ProblemsAnswer> MainForm::offerUndo(const FrontEnd::Click::Problems& problems,
                                                        const std::wstring& title) {
    // An id outside the system's button ids, so it cannot be taken for IDYES or IDCANCEL.
    constexpr int kUndoButton = 1001;
    // The wide strings stay alive in locals because buttons and config hold their pointers until
    // TaskDialogIndirect returns.
    const std::wstring text = widen(problems.text);
    const std::wstring open = widen(msg::report::kOpenReport);
    const std::wstring undo = widen(msg::report::kUndoExport);
    const std::wstring close = widen(msg::window::kCloseBox);
    std::vector<TASKDIALOG_BUTTON> buttons;
    // The buttons run open report (only when a report was written), then undo, then close.
    if (problems.reportWritten) buttons.push_back({IDYES, open.c_str()});
    buttons.push_back({kUndoButton, undo.c_str()});
    buttons.push_back({IDCANCEL, close.c_str()});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = window_;
    // This lets Esc and the title-bar close answer IDCANCEL, which is read as Close.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = problems.reportWritten ? TD_INFORMATION_ICON : TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cxWidth = 300;  // dialog units: the first problems, one a line, read best wide
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // Enter never undoes: the default stays the harmless choice.
    config.nDefaultButton = problems.reportWritten ? IDYES : IDCANCEL;
    int pressed = 0;
    // Without the task dialog (an old common-controls library), the plain box still tells the problems.
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return std::nullopt;
    // Anything else, IDCANCEL included, is Close.
    if (pressed == IDYES) return form::ProblemsAnswer::OpenReport;
    if (pressed == kUndoButton) return form::ProblemsAnswer::UndoExport;
    return form::ProblemsAnswer::Close;
}

std::optional<std::size_t> MainForm::chooseKeptSet(const std::string& intro, const std::vector<KeptSetEntry>& sets) {
    // The form's font and DPI are passed so the dialog matches the window.
    return win::chooseKeptSet(instance_, window_, font(form::Font::Form), dpi_, intro, sets);
}

bool MainForm::openReport(const std::filesystem::path& report) {
    openInViewer(report);
    // Always reports success once the viewer has been asked to open the report.
    return true;
}

void MainForm::showBox(form::Box kind, const std::string& text) {
    ::MessageBoxW(window_, widen(text).c_str(), widen(msg::window::kApplicationTitle).c_str(),
                  kind == form::Box::Error ? MB_OK | MB_ICONERROR : MB_OK);
}

}  // namespace tht::win
