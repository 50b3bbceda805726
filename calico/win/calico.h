#pragma once
// The tray date program's procedures over its state record.
#include "state.h"

#include <string>

namespace calico {

constexpr char kClassName[] = "Calico";
constexpr char kWindowTitle[] = "Calico";

// Registers the window class and creates the hidden window, which reads the
// settings and adds the icon. False when either fails.
bool StartCalico(HINSTANCE instance, Platform& platform, KeyStore& store);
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
void AddIcon();
void ShiftIcon();

// ---- date texts (date_text.cpp) ----
// The date in the short ('S' and anything unknown), long ('L') or user ('U')
// format of the user's locale; empty when the platform cannot format it.
std::string FormatDate(char format, const SYSTEMTIME& date, const std::string& userFormat);
// Puts text on the clipboard as CF_TEXT; false when it could not.
bool PutOnClipboard(HWND owner, const std::string& text);
// Copies the date in a format to the clipboard and, with Auto-Insert, has it
// pasted into the target application shortly after.
void CopyDate(char format);
// Posts the target's Edit/Paste command when its menu bar has one.
void PasteIntoTarget();
bool AnsiLeadByte(unsigned char c);

// ---- the two modeless windows (options.cpp) ----
void OpenOptions();
void OpenOptionsHelp();

} // namespace calico
