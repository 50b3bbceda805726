#pragma once
// Drives a real property dialog in the application's own modal loop: the
// test's script runs inside the loop once the dialog is on screen, feeds it
// real input and reads back what changed.
#include "app.h"
#include "gui_helpers.h"
#include "property_sheet.h"
#include "resource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace proptest {

// The application with a message table that counts timer ticks.
class TestApp : public winlayer::Application {
  public:
    int ticks = 0;

  protected:
    void InitInstance() override {}

  private:
    LRESULT EvTimer(WPARAM, LPARAM) {
        ++ticks;
        return 0;
    }
    WL_MESSAGE_TABLE(TestApp, winlayer::Application);
};

// What the pages did, in order ("save Schedule", "after Keys", "click 322").
using Log = std::vector<std::string>;

// A page on one of the event sheet's templates that records its calls and
// can be told to refuse OK at any of its three steps. Its Next and Previous
// buttons step through the tabs.
class TestPage : public tempra::TPropertyPage {
  public:
    TestPage(UINT templateId, std::string name, Log& log);

    bool refuseMayClose = false;
    bool refuseSave = false;
    bool refuseCheck = false; // the controls' validators

    bool MayClose() override;
    bool SaveData() override;
    void AfterSelected() override;
    const std::string& Name() const { return name_; }

  protected:
    bool CanClose() override;

  private:
    void CmNextButton() { SelectNext(); }
    void CmPreviousButton() { SelectPrevious(); }
    void CmTestButton() { log_.push_back("click Test " + name_); }
    void CmNowButton() { log_.push_back("click Now " + name_); }

    std::string name_;
    Log& log_;

    WL_MESSAGE_TABLE(TestPage, tempra::TPropertyPage);
};

// The six pages of the event sheet on its frame.
class Sheet {
  public:
    explicit Sheet(HWND owner = nullptr);
    tempra::TPropertyDialog& Dialog() { return dialog_; }
    TestPage& Page(int index) { return *pages_.at(static_cast<size_t>(index)); }
    tempra::TPropertyTab& Tab() { return dialog_.Tab(); }
    HWND PageHandle(int index) { return Page(index).Handle(); }
    HWND Item(int page, int id) { return ::GetDlgItem(PageHandle(page), id); }
    Log log;

    // Creates the dialog's windows without showing them or running a loop
    // (a visible top-level window takes seconds to go under Wine without a
    // window manager); OK and Cancel then destroy it.
    HWND Open();

    // Runs the dialog; the script runs inside its modal loop. A dialog the
    // script leaves open is cancelled, and the result is then kLeftOpen.
    static constexpr INT_PTR kLeftOpen = 99;
    INT_PTR Run(TestApp& app, const std::function<void()>& script);

  private:
    tempra::TPropertyDialog dialog_;
    std::vector<TestPage*> pages_;
    bool leftOpen_ = false;
};

// Handles the messages waiting until the condition holds (true) or the time
// is up (false).
bool PumpUntil(TestApp& app, const std::function<bool()>& done, int milliseconds = 3000);
// Handles what is waiting, injected input included, until the queue is quiet.
void Settle(TestApp& app);

// Real key input, as the keyboard gives it: the modifiers go down, the key
// is pressed and released, the modifiers come up; then the queue settles.
void Press(TestApp& app, WORD vk, std::initializer_list<WORD> modifiers = {});

using viewtest::Centre;
using viewtest::ClickAt;
using viewtest::WindowText;

// The pages switched on (their own visible style), by index.
std::vector<int> ShownPages(Sheet& sheet);

} // namespace proptest
