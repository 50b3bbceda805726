// A key held down and repeating, swallowed until it is released: the
// platform keyboard's low-level hook, fed by the system's input queue. A
// hook of the test's own, installed first and so asked last, sees what
// reaches the programs.
#include "keyboard.h"
#include "support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

struct Seen {
    DWORD vk;
    bool up;
};

std::vector<Seen>* seen = nullptr;

LRESULT CALLBACK Observe(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && seen) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (event->vkCode == 'D' || event->vkCode == 'E')
            seen->push_back({event->vkCode, (event->flags & LLKHF_UP) != 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Types from another thread, as the keyboard would, while this one pumps
// (a low-level hook runs on the thread that set it, from its messages).
void RunWhilePumping(const std::function<void()>& typing) {
    std::atomic<bool> done{false};
    std::thread typist([&] {
        typing();
        done = true;
    });
    const DWORD start = GetTickCount();
    while (!done && GetTickCount() - start < 30000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    typist.join();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void TypeWhilePumping(const std::vector<std::pair<WORD, bool>>& keys) {
    RunWhilePumping([&] {
        for (const auto& [vk, up] : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            SendInput(1, &input, sizeof input);
        }
    });
}

int Count(const std::vector<Seen>& events, DWORD vk, bool up) {
    int n = 0;
    for (const Seen& e : events)
        n += e.vk == vk && e.up == up;
    return n;
}

TEST(HeldKey, AHeldDRepeatingIsSwallowedUntilReleasedThenTypesAgain) {
    std::vector<Seen> events;
    seen = &events;
    HHOOK observer = SetWindowsHookExA(WH_KEYBOARD_LL, Observe, GetModuleHandleA(nullptr), 0);
    ASSERT_TRUE(observer != nullptr);
    calico::Win32Keyboard keyboard;

    // D goes down (with the hotkey); held, it repeats thirty times.
    TypeWhilePumping({{'D', false}});
    ASSERT_EQ(Count(events, 'D', false), 1);
    ASSERT_TRUE(keyboard.IsDown('D'));
    keyboard.SwallowUntilReleased('D');
    ASSERT_TRUE(keyboard.Swallowing());
    // Calico's own Ctrl+V, typed meanwhile, does not end it.
    std::size_t typed = 0;
    RunWhilePumping([&] { typed = keyboard.Send(calico::CtrlVStrokes({})); });
    EXPECT_EQ(typed, 4u);
    EXPECT_TRUE(keyboard.Swallowing()) << "ended by calico's own keys";
    std::vector<std::pair<WORD, bool>> repeats(30, {WORD('D'), false});
    TypeWhilePumping(repeats);
    EXPECT_EQ(Count(events, 'D', false), 1) << "a repeat reached the programs";
    // The release goes through and ends it: the next D is typed.
    TypeWhilePumping({{'D', true}});
    EXPECT_FALSE(keyboard.Swallowing());
    EXPECT_EQ(Count(events, 'D', true), 1);
    TypeWhilePumping({{'D', false}, {'D', true}});
    EXPECT_EQ(Count(events, 'D', false), 2);

    // Another key pressed while D is held ends it as well: D no longer repeats.
    TypeWhilePumping({{'D', false}});
    keyboard.SwallowUntilReleased('D');
    TypeWhilePumping({{'D', false}, {'E', false}, {'E', true}, {'D', false}, {'D', true}});
    EXPECT_FALSE(keyboard.Swallowing());
    EXPECT_EQ(Count(events, 'E', false), 1);
    EXPECT_EQ(Count(events, 'D', false), 4);

    // A key let go already is not held back at all.
    keyboard.SwallowUntilReleased('D');
    EXPECT_FALSE(keyboard.Swallowing());

    UnhookWindowsHookEx(observer);
    seen = nullptr;
}

} // namespace
