#pragma once
// The tray date program's procedures over its state record.
#include "state.h"

#include <string>

namespace calico {

constexpr char kClassName[] = "Calico";
constexpr char kWindowTitle[] = "Calico";

// Registers the window class and creates the hidden window, which reads the
// settings, adds the icon and registers the hotkey. False when either fails.
// Without a Run key the registry's is used.
bool StartCalico(HINSTANCE instance, Platform& platform, Keyboard& keyboard, KeyStore& store,
                 suite::RunKey* runKey = nullptr);
// Runs the message loop until the quit message; returns its code.
int RunCalico();
// Ends a started window without a message loop (tests).
void StopCalico();

// ---- the icon (tray.cpp) ----
LRESULT CALLBACK CalicoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Reads the clock; when the day of the month changed, updates the tip and the image.
void DateCheck();
// Shows the image for (style, day); day 32 is the copy feedback picture.
void ShowDayImage(int day);
// Image `number` drawn for the notification area at the hidden window's DPI.
HICON LoadDayImage(int number);
void AddIcon();
void ShiftIcon();
// The day's number in the scheme's colours (the selection's for the copy
// feedback), size pixels square: the icon in a high-contrast scheme.
HICON DrawContrastDayIcon(int day, int size, bool feedback);
// A balloon from the icon: why something the user asked for did not happen.
void ShowNotice(const std::string& text);
bool IsOwnWindow(HWND window);
// A window the date may be pasted into: neither calico's own nor the shell's
// task bar around the icon.
bool IsTargetCandidate(HWND window);
// Shows the copy feedback picture and copies the date in the double-click
// format, handing it to the target (none: copy only).
void CopyWithFeedback(HWND target, int heldKey);

// ---- date texts (date_text.cpp) ----
// The date in the short ('S' and anything unknown), long ('L') or user ('U')
// format of the user's locale; empty when the platform cannot format it.
std::string FormatDate(char format, const SYSTEMTIME& date, const std::string& userFormat);
// Puts text on the clipboard as CF_TEXT; false when it could not.
bool PutOnClipboard(HWND owner, const std::string& text);
// Copies the date in a format to the clipboard and, with Auto-Insert, has it
// pasted into the remembered target application shortly after.
void CopyDate(char format);
// The same for a given target; heldKey is a key besides the modifiers that
// the paste waits to see released (0: none).
void CopyDateInto(char format, HWND target, int heldKey);
bool AnsiLeadByte(unsigned char c);

// ---- Auto-Insert (paste.cpp) ----
// Starts timer 4, whose ticks run PasteIntoTarget until the paste is done.
void StartPaste(HWND target, int heldKey);
// One tick: the target's Edit/Paste command, or Ctrl+V once it is in front
// and the user's keys are free; a notice when it cannot be reached.
void PasteIntoTarget();

// ---- the hotkey (hotkey.cpp) ----
// Registers Ctrl+Alt+D; a notice when another program holds it.
void RegisterDateHotkey();
void UnregisterDateHotkey();
// The tray menu's Hotkey item: switches, registers and stores the setting.
void ToggleHotkey();
// Sets the Hotkey item's check mark and text before the menu opens.
void ShowHotkeyItem(HMENU menu);
void OnHotkey(int id);

// ---- starting at log-on (logon.cpp) ----
// The tray menu's item: switches the Run value that starts Calico at log-on.
void ToggleLogon();
// Sets its check mark before the menu opens.
void ShowLogonItem(HMENU menu);

// ---- the two modeless windows (options.cpp) ----
void OpenOptions();
void OpenOptionsHelp();

} // namespace calico
