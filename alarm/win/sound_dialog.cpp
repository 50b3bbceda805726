// The alarm sound dialog (116): the beep, a sound file or none, for every
// alarm; kept in alarm.ini.
#include "readers.h"
#include "resource.h"
#include "wakely.h"

namespace wakely {

namespace {

// Handed to the dialog as the lParam of DialogBoxParamA and kept in DWLP_USER from WM_INITDIALOG
// on; it lives on RunSoundDialog's stack, which outlasts the modal dialog.
struct SoundArgs {
    Wakely* app;
};

// Reads the pointer that WM_INITDIALOG stores, so it serves only the handlers that run after that
// message.
Wakely& App(HWND hwnd) {
    return *reinterpret_cast<SoundArgs*>(GetWindowLongPtrA(hwnd, DWLP_USER))->app;
}

// Indexed by SoundKind: Beep 0, File 1, None 2. ChosenKind and ChooseKind cast between index and
// kind, and CheckRadioButton needs all three IDs inside the range IDC_SOUND_BEEP to
// IDC_SOUND_NONE.
constexpr int kKindButtons[] = {IDC_SOUND_BEEP, IDC_SOUND_FILE, IDC_SOUND_NONE};

// The first checked button gives the kind; when none is checked, Beep.
SoundKind ChosenKind(HWND hwnd) {
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(hwnd, kKindButtons[i]) == BST_CHECKED)
            return static_cast<SoundKind>(i);
    return SoundKind::Beep;
}

std::string PathText(HWND hwnd) {
    // Starts empty, so a failed read returns ""; longer text is cut to fit the buffer.
    char path[MAX_PATH * 2] = "";
    GetDlgItemTextA(hwnd, IDC_SOUND_PATH, path, sizeof path);
    return path;
}

void ChooseKind(HWND hwnd, SoundKind kind) {
    // CheckRadioButton unchecks the other two; the path and Browse are usable only for File.
    CheckRadioButton(hwnd, IDC_SOUND_BEEP, IDC_SOUND_NONE, kKindButtons[static_cast<int>(kind)]);
    EnableWindow(GetDlgItem(hwnd, IDC_SOUND_PATH), kind == SoundKind::File);
    EnableWindow(GetDlgItem(hwnd, IDC_SOUND_BROWSE), kind == SoundKind::File);
}

// The dialog's choice, its file as a full path; false (and said) for a
// file that cannot be played.
bool TakeChoice(HWND hwnd, AlarmSound& sound) {
    // The path is resolved even when the kind is not File, so what is stored is a full path.
    sound.kind = ChosenKind(hwnd);
    sound.file = PathText(hwnd);
    if (!sound.file.empty()) {
        char full[MAX_PATH * 2];
        // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small;
        // either way the typed text stays.
        const DWORD n = GetFullPathNameA(sound.file.c_str(), sizeof full, full, nullptr);
        if (n > 0 && n < sizeof full)
            sound.file = full;
    }
    if (sound.kind != SoundKind::File)
        return true;
    // Only the File kind is checked: a path over kSoundFileMax or one that is not a wave file is
    // refused.
    if (sound.file.size() <= kSoundFileMax && IsWaveFile(sound.file))
        return true;
    MessageBoxWakely(hwnd,
                     sound.file.empty()
                         ? "Choose a sound file (.wav) for the alarms."
                         : "Wakely cannot play " + sound.file +
                               ":\nit is missing or not a sound file (.wav). Choose another one.",
                     MB_OK | MB_ICONINFORMATION);
    // Focus goes back to the path, so the user can correct it.
    SetFocus(GetDlgItem(hwnd, IDC_SOUND_PATH));
    return false;
}

void Browse(HWND hwnd) {
    std::string file = PathText(hwnd);
    // The current text is the starting file; a cancel leaves the field and the buttons as they
    // were.
    if (!App(hwnd).askSoundFile(hwnd, file))
        return;
    SetDlgItemTextA(hwnd, IDC_SOUND_PATH, file.c_str());
    // Picking a file also selects the File button.
    ChooseKind(hwnd, SoundKind::File);
}

void Play(HWND hwnd) {
    Wakely& app = App(hwnd);
    AlarmSound sound;
    if (!TakeChoice(hwnd, sound))
        return;
    // Stops any sound being tried first; with None, stopping is all that happens. The false plays
    // the file once, not looped.
    app.effects->StopSound();
    if (sound.kind == SoundKind::Beep)
        app.effects->Beep();
    else if (sound.kind == SoundKind::File)
        app.effects->PlayFile(sound.file, false);
}

void Accept(HWND hwnd) {
    Wakely& app = App(hwnd);
    AlarmSound sound;
    if (!TakeChoice(hwnd, sound))
        return;
    // The choice is taken, and the dialog ends with 1, even when the write fails; CheckWritten
    // reports that failure.
    app.sound = sound;
    app.ringer.ForgetFailure();
    CheckWritten(app, hwnd, WriteAlarmSound(*app.file, sound));
    EndDialog(hwnd, 1);
}

INT_PTR CALLBACK SoundProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Must come before App is used.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        const AlarmSound& sound = App(hwnd).sound;
        // Caps typing at kSoundFileMax, the same bound TakeChoice checks.
        SendDlgItemMessageA(hwnd, IDC_SOUND_PATH, EM_LIMITTEXT, kSoundFileMax, 0);
        SetDlgItemTextA(hwnd, IDC_SOUND_PATH, sound.file.c_str());
        // Its label is the radio button above it, which a reader does not take for one.
        NameBox(hwnd, IDC_SOUND_PATH, "Sound file");
        ChooseKind(hwnd, sound.kind);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_SOUND_BEEP:
        case IDC_SOUND_FILE:
        case IDC_SOUND_NONE:
            // Only a click resyncs the enabled state to the checked button.
            if (HIWORD(wParam) == BN_CLICKED)
                ChooseKind(hwnd, ChosenKind(hwnd));
            return TRUE;
        case IDC_SOUND_BROWSE:
            Browse(hwnd);
            return TRUE;
        case IDC_SOUND_PLAY:
            Play(hwnd);
            return TRUE;
        case IDOK:
            Accept(hwnd);
            return TRUE;
        case IDCANCEL:
            EndDialog(hwnd, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Runs for OK and Cancel alike, so no tried sound outlives the dialog.
        App(hwnd).effects->StopSound(); // a sound being tried
        return FALSE;
    }
    return FALSE;
}

} // namespace

bool RunSoundDialog(Wakely& app, HWND owner) {
    SoundArgs args{&app};
    // True only when Accept ended the dialog with 1; Cancel gives 0 and a failed dialog -1.
    return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_SOUND), owner, SoundProc,
                           reinterpret_cast<LPARAM>(&args)) == 1;
}

} // namespace wakely
