// The Keys page: whether keys are typed into the started program, after
// which delay, and the key string itself.
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"
#include "variable_font.h"

namespace tempra {

// The delay edit takes values from kKeysDelayMin to kKeysDelayMax; the key text is limited to
// kKeysToSendLimit.
EventKeysPage::EventKeysPage(Event& event)
    : BasePage(IDD_EVENT_KEYS, event),
      delay_(IDC_KEYS_DELAY, kKeysDelayTextLimit, kKeysDelayMin, kKeysDelayMax),
      keys_(IDC_KEYS_TEXT, kKeysToSendLimit) {}

void EventKeysPage::SetupWindow() {
    BasePage::SetupWindow();
    // Init binds the edits to the page's items, so it must come before the WM_SETFONT sends below.
    delay_.Init(hwnd_);
    keys_.Init(hwnd_);
    const WPARAM font = reinterpret_cast<WPARAM>(VariableFontFor(hwnd_));
    keys_.Send(WM_SETFONT, font, TRUE);
    delay_.Send(WM_SETFONT, font, TRUE);
    // Loads the values after the font is set.
    SetValuesFromEvent();
}

void EventKeysPage::SetValuesFromEvent() {
    SetCheck(IDC_KEYS_SENDKEYS, FlagShown(event_.sendKeys));
    delay_.SetValue(event_.keysDelay, false, false);
    keys_.SetText(event_.keysToSend);
}

void EventKeysPage::SetEventFromDialog() {
    event_.sendKeys = FlagRead(IsChecked(IDC_KEYS_SENDKEYS));
    // KeysDelayRead converts the edit's current value into the stored delay.
    event_.keysDelay = KeysDelayRead(delay_.GetCurrentValue());
    // Read from the dialog item and cut at the limit, not taken from keys_.
    event_.keysToSend = ItemTextUpTo(IDC_KEYS_TEXT, kKeysToSendLimit);
}

bool EventKeysPage::SaveData() {
    SetEventFromDialog();
    // Accepts every state; this page does no validation.
    return true;
}

void EventKeysPage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_KEYS);
}

} // namespace tempra
