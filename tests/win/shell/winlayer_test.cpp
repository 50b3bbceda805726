// The window layer under the application: where errors are caught, and which
// message loops hand the window-less timer ticks to the application.
#include "gui_support.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace guitest;

namespace {

class TickCounter : public winlayer::Application {
  public:
    int ticks = 0;
    int stopAt = 0; // the tick that ends a modal loop
    bool done = false;
    bool failAtStart = false;
    void InitInstance() override {
        if (failAtStart)
            throw std::runtime_error("cannot start");
    }
    LRESULT EvTimer(WPARAM, LPARAM) {
        done = ++ticks == stopAt;
        return 0;
    }
    WL_MESSAGE_TABLE(TickCounter, winlayer::Application);
};

// clang-format off
WL_BEGIN_TABLE(TickCounter)
    WL_EV(WM_TIMER, EvTimer),
WL_END_TABLE
// clang-format on

class Thrower : public winlayer::Window {
  public:
    HWND Create() {
        RegisterClass("WinlayerTestThrower");
        return CreateWin(0, "WinlayerTestThrower", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, 0);
    }
    void CmFail() { throw std::runtime_error("command failed"); }
    WL_MESSAGE_TABLE(Thrower, winlayer::Window);
};

// clang-format off
WL_BEGIN_TABLE(Thrower)
    WL_CM(42, CmFail),
WL_END_TABLE
// clang-format on

TEST(WindowLayer, AnErrorThatEscapesTheRunIsShownAndEndsIt) {
    TickCounter app;
    app.failAtStart = true;
    BoxAnswerer answers({IDOK});
    EXPECT_EQ(app.Run(), -1);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].caption, "Exception");
    EXPECT_EQ(answers.Seen()[0].text, "cannot start");
}

TEST(WindowLayer, AnErrorInACommandIsShownWhereTheCommandBegins) {
    Thrower w;
    ASSERT_TRUE(w.Create());
    BoxAnswerer answers({IDOK});
    w.Send(WM_COMMAND, 42, 0);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].caption, "Error");
    EXPECT_EQ(answers.Seen()[0].text, "command failed");
    EXPECT_TRUE(::IsWindow(w.Handle()));
}

// Ticks of a timer without a window reach the application only through its
// own loop; a message box's loop drops them, so the clock stands still.
TEST(WindowLayer, MessageBoxesDropTheWindowlessTicks) {
    TickCounter app;
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    app.PumpWaitingMessages();
    EXPECT_EQ(app.ticks, 1);

    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    {
        BoxAnswerer answers({IDOK});
        ::MessageBoxA(nullptr, "waiting", "Tempra", MB_OK);
    }
    app.PumpWaitingMessages();
    EXPECT_EQ(app.ticks, 1);

    // The application's own modal loop hands them on.
    app.stopAt = 3;
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_TIMER, ID_SCHEDULER_TIMER, 0);
    app.ModalLoop(app.done);
    EXPECT_EQ(app.ticks, 3);
}

// A modeless dialog that frees itself once its window is gone. Its memory is
// a page of its own, released on delete: any later touch of the object faults.
class SelfFreeingDialog : public winlayer::DlgBase {
  public:
    SelfFreeingDialog() : DlgBase(winlayer::ModuleInstance(), IDD_MESSAGE) {}
    static void* operator new(size_t size) {
        void* p = ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { ::VirtualFree(p, 0, MEM_RELEASE); }
    static int freed;

  protected:
    void OnDestroyed() override {
        ++freed;
        delete this;
    }
};
int SelfFreeingDialog::freed = 0;

TEST(WindowLayer, AModelessDialogMayFreeItselfWhenItsOkButtonClosesIt) {
    auto* dialog = new SelfFreeingDialog;
    HWND hwnd = dialog->CreateModeless(nullptr);
    ASSERT_TRUE(hwnd);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDOK)));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(SelfFreeingDialog::freed, 1);
}

// A dialog that takes OK itself and, while doing so, has a message sent to it
// that nobody takes: OK is still its own, not also the layer's default.
class OwnOkDialog : public winlayer::DlgBase {
  public:
    OwnOkDialog() : DlgBase(winlayer::ModuleInstance(), IDD_MESSAGE) {}
    int ownOk = 0;
    int defaultOk = 0;

  protected:
    void CmOk() override { ++defaultOk; }

  private:
    void CmTakeOk() {
        ++ownOk;
        Send(WM_USER + 7);
    }
    WL_MESSAGE_TABLE(OwnOkDialog, winlayer::DlgBase);
};

// clang-format off
WL_BEGIN_TABLE(OwnOkDialog)
    WL_CM(IDOK, CmTakeOk),
WL_END_TABLE
// clang-format on

TEST(WindowLayer, AMessageHandledInsideAnotherLeavesTheOuterOnesResult) {
    OwnOkDialog dialog;
    HWND hwnd = dialog.CreateModeless(nullptr);
    ASSERT_TRUE(hwnd);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDOK)));
    EXPECT_EQ(dialog.ownOk, 1);
    EXPECT_EQ(dialog.defaultOk, 0);
}

TEST(WindowLayer, ExitClosesTheFrameAndEndsTheLoop) {
    ScratchDir dir;
    AppUnderTest ui;
    ui.Command(CM_EXIT);
    EXPECT_FALSE(::IsWindow(ui.Frame()));
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
