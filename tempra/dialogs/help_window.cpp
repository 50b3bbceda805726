/*
 * Keeps one help window for the whole program: a list box of every topic on the left and a
 * read-only multiline edit with the chosen topic on the right. ShowHelp builds the window when
 * none is bound and then shows the asked topic, so the controls exist before ShowTopic fills them.
 * Picking a list entry goes through EvTopicChosen back into ShowTopic, which keeps the selection,
 * the text, the caption and the shown context number in step. The static pointer in TheHelpWindow
 * is the state the free functions share, and CloseHelp drops it.
 */
#include "help_window.h"

#include "help_topics.h"
#include "resource.h"
#include "win/dpi.h"
#include "window.h"

#include <algorithm>
#include <memory>
#include <string>

namespace tempra {

namespace {

const char kClassName[] = "TempraHelp";
constexpr UINT kTopicList = 100;
constexpr UINT kTopicText = 101;
// The sizes below are 100 % pixels, scaled to the window's DPI.
constexpr int kListWidth = 190;
constexpr int kMargin = 6;

// A multiline edit breaks lines only at "\r\n", so each '\n' gets a '\r' before it: "a\n\nb"
// becomes "a\r\n\r\nb".
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

class THelpWindow : public winlayer::Window {
  public:
    HWND Create(HWND owner) {
        RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW,
                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                      ::LoadIconA(winlayer::ModuleInstance(), MAKEINTRESOURCEA(IDI_TEMPRA)));
        // With no owner, or when its root window's rectangle can't be read, the system places the
        // window; otherwise it opens 40 scaled pixels right of and below the owner's top-level
        // window.
        int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
        dpi_ = dpi::ForWindow(owner);
        RECT nearby;
        if (owner && ::GetWindowRect(::GetAncestor(owner, GA_ROOT), &nearby)) {
            x = nearby.left + dpi::Scale(40, dpi_);
            y = nearby.top + dpi::Scale(40, dpi_);
        }
        // No larger than the screen's work area, at a large scale on a small screen.
        RECT work{0, 0, dpi::Scale(560, dpi_), dpi::Scale(380, dpi_)};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // If SystemParametersInfo fails, work keeps its full-size start value, so the min leaves
        // 560 by 380 scaled.
        const int width = std::min<int>(dpi::Scale(560, dpi_), work.right - work.left);
        const int height = std::min<int>(dpi::Scale(380, dpi_), work.bottom - work.top);
        return CreateWin(0, kClassName, "Tempra Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y,
                         width, height, nullptr, 0);
    }

    // Unknown numbers come back as the contents, so shown_ holds the found topic's own context
    // rather than the one asked for. The list index is the topic's offset in the array; it matches
    // because SetupWindow added the titles in array order to a list without LBS_SORT.
    void ShowTopic(unsigned context) {
        const HelpTopic& topic = FindHelpTopic(context);
        shown_ = topic.context;
        const int index = static_cast<int>(&topic - HelpTopicsBegin());
        ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        std::string body = std::string(topic.title) + "\n\n" + std::string(topic.text);
        ::SetWindowTextA(text_, WithCrLf(body).c_str());
        SetText("Tempra Help - " + std::string(topic.title));
    }

    unsigned Shown() const { return shown_; }

  protected:
    // Both children start 10 by 10 at the origin, and EvSize gives them their place.
    void SetupWindow() override {
        HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
        list_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                      LBS_NOINTEGRALHEIGHT,
                                  0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(kTopicList),
                                  winlayer::ModuleInstance(), nullptr);
        text_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                      ES_READONLY | ES_AUTOVSCROLL,
                                  0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(kTopicText),
                                  winlayer::ModuleInstance(), nullptr);
        for (HWND child : {list_, text_})
            ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        for (const HelpTopic* t = HelpTopicsBegin(); t != HelpTopicsEnd(); ++t) {
            std::string title(t->title);
            ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
        }
    }

  private:
    // Example at 96 DPI with a client 560 wide: the list sits at x 6 and is 190 wide; the text
    // starts at x 202 and is 352 wide. Both are as tall as the client less two margins.
    LRESULT EvSize(WPARAM, LPARAM lParam) {
        const int width = LOWORD(lParam), height = HIWORD(lParam);
        const int margin = dpi::Scale(kMargin, dpi_), listWidth = dpi::Scale(kListWidth, dpi_);
        ::MoveWindow(list_, margin, margin, listWidth, height - 2 * margin, TRUE);
        const int textLeft = 2 * margin + listWidth;
        ::MoveWindow(text_, textLeft, margin, width - textLeft - margin, height - 2 * margin, TRUE);
        return 0;
    }

    void EvTopicChosen() {
        // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and the range check skips it.
        LRESULT index = ::SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (index >= 0 && index < HelpTopicsEnd() - HelpTopicsBegin())
            ShowTopic(HelpTopicsBegin()[index].context);
    }

    HWND list_ = nullptr;
    HWND text_ = nullptr;
    int dpi_ = 96;
    unsigned shown_ = HELPCTX_CONTENTS;

    WL_MESSAGE_TABLE(THelpWindow, winlayer::Window);
};

// clang-format off
WL_BEGIN_TABLE(THelpWindow)
    WL_EV(WM_SIZE, EvSize),
    WL_NOTIFY(kTopicList, LBN_SELCHANGE, EvTopicChosen),
WL_END_TABLE
// clang-format on

// The one help window of the program; it goes with the program.
std::unique_ptr<THelpWindow>& TheHelpWindow() {
    // Created on first use and destroyed at program exit.
    static std::unique_ptr<THelpWindow> window;
    return window;
}

} // namespace

HWND ShowHelp(HWND owner, unsigned context) {
    auto& window = TheHelpWindow();
    // An object whose window is gone is replaced by a fresh one; a failed Create drops it again
    // and returns null.
    if (!window || !window->IsBound()) {
        window = std::make_unique<THelpWindow>();
        if (!window->Create(owner)) {
            window.reset();
            return nullptr;
        }
    }
    window->ShowTopic(context);
    HWND hwnd = window->Handle();
    // SW_SHOW would leave a minimized window minimized, so it is restored instead.
    if (::IsIconic(hwnd))
        ::ShowWindow(hwnd, SW_RESTORE);
    else
        ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
    return hwnd;
}

HWND HelpWindow() {
    auto& window = TheHelpWindow();
    return window && window->IsBound() ? window->Handle() : nullptr;
}

unsigned HelpTopicShown() {
    auto& window = TheHelpWindow();
    return window && window->IsBound() ? window->Shown() : HELPCTX_CONTENTS;
}

void CloseHelp() {
    TheHelpWindow().reset();
}

} // namespace tempra
