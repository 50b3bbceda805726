// The desktop file of the application and the commands that show, hide and
// move the bars.
#include "resource.h"
#include "tempra.h"
#include "win/dpi.h"

namespace tempra {

namespace {

LOGFONTA ToLogFont(const DesktopFont& f) {
    LOGFONTA lf{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    lf.lfCharSet = f.charSet;
    lf.lfOutPrecision = f.outPrecision;
    lf.lfClipPrecision = f.clipPrecision;
    lf.lfQuality = f.quality;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    lstrcpynA(lf.lfFaceName, f.faceName.c_str(), LF_FACESIZE);
    return lf;
}

DesktopFont FromLogFont(const LOGFONTA& lf) {
    DesktopFont f;
    f.height = lf.lfHeight;
    f.width = lf.lfWidth;
    f.escapement = lf.lfEscapement;
    f.orientation = lf.lfOrientation;
    f.weight = lf.lfWeight;
    f.italic = lf.lfItalic;
    f.underline = lf.lfUnderline;
    f.strikeOut = lf.lfStrikeOut;
    f.charSet = lf.lfCharSet;
    f.outPrecision = lf.lfOutPrecision;
    f.clipPrecision = lf.lfClipPrecision;
    f.quality = lf.lfQuality;
    f.pitchAndFamily = lf.lfPitchAndFamily;
    f.faceName = lf.lfFaceName;
    return f;
}

winlayer::DecoratedFrame::Side SideOf(uint32_t position) {
    switch (position) {
    case 1:
        return winlayer::DecoratedFrame::Left;
    case 2:
        return winlayer::DecoratedFrame::Right;
    default:
        return winlayer::DecoratedFrame::Top;
    }
}

void MoveTo(HWND hwnd, const DesktopRect& r) {
    if (!::IsIconic(hwnd)) {
        ::MoveWindow(hwnd, r.x, r.y, static_cast<int>(r.width), static_cast<int>(r.height), TRUE);
        return;
    }
    // Started minimized (at log-on): the rectangle is where it comes back to,
    // given in work-area coordinates.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ::GetWindowPlacement(hwnd, &wp);
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    wp.rcNormalPosition =
        RECT{r.x - work.left, r.y - work.top, r.x - work.left + static_cast<LONG>(r.width),
             r.y - work.top + static_cast<LONG>(r.height)};
    ::SetWindowPlacement(hwnd, &wp);
}

} // namespace

// The file holds 100 % pixels; the window does not exist yet, so the
// system's DPI stands for its own.
RECT Tempra::GetDesktopSize() {
    DesktopRect r = RectAtDpi(tempra::GetDesktopSize(kDesktopFileName), dpi::ForSystem());
    return RECT{r.x, r.y, r.x + static_cast<LONG>(r.width), r.y + static_cast<LONG>(r.height)};
}

void Tempra::SetDefaultDesktop() {
    MoveTo(frame_.Handle(), RectAtDpi(kDefaultDesktopRect, Dpi()));
    SetListFont(ToLogFont(FontAtDpi(DesktopFont{}, Dpi())));
}

// A file that is missing, of another layout or cut short is ignored as a
// whole: the look is the default one and every setting keeps its value.
void Tempra::RestoreDesktop() {
    DesktopSettings read = settings_;
    if (!LoadDesktopFile(kDesktopFileName, read)) {
        SetDefaultDesktop();
        return;
    }
    const bool compact = read.compact;
    const bool alwaysOnTop = read.alwaysOnTop;
    const bool schedulingDisabled = read.schedulingDisabled;
    read.schedulingDisabled = settings_.schedulingDisabled;
    settings_ = read;
    recent_ = RecentFiles(settings_.recentFiles);

    // The file's sizes are 100 % pixels.
    MoveTo(frame_.Handle(), RectAtDpi(settings_.window, Dpi()));
    SetListFont(ToLogFont(FontAtDpi(settings_.font, Dpi())));
    if (!settings_.statusBarShown)
        frame_.ToggleStatus();
    if (settings_.controlBarShown)
        ControlBarToSide();
    else
        frame_.ToggleControl();
    client_.ToggleLabel(settings_.labelBarShown);
    client_.SetDisplayFrequency(settings_.bDisplayFrequency);
    client_.SetDisplayNextScheduled(settings_.bDisplayNextScheduled);
    client_.UpdateDisplay();

    // The frame starts with its switches off: each command turns one on.
    if (compact)
        frame_.Send(WM_SYSCOMMAND, SC_TOGGLECOMPACT, 0);
    if (alwaysOnTop)
        frame_.Send(WM_SYSCOMMAND, SC_ALWAYSONTOP, 0);
    if (schedulingDisabled)
        frame_.Send(WM_SYSCOMMAND, SC_ENABLESCHEDULING, 0);

    ApplyMenuChanges(recent_.MenuChangesAtStartup());
}

void Tempra::SaveDesktop() {
    HWND hwnd = frame_.Handle();
    if (hwnd) {
        // The last rectangle while neither minimized nor maximized.
        RECT r;
        if (::IsIconic(hwnd) || ::IsZoomed(hwnd)) {
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            ::GetWindowPlacement(hwnd, &wp);
            r = wp.rcNormalPosition;
            // The placement is in work-area coordinates; the file holds screen ones.
            RECT work;
            if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
                ::OffsetRect(&r, work.left, work.top);
        } else {
            ::GetWindowRect(hwnd, &r);
        }
        settings_.window =
            RectForFile(DesktopRect{r.left, r.top, static_cast<uint32_t>(r.right - r.left),
                                    static_cast<uint32_t>(r.bottom - r.top)},
                        Dpi());
    }
    LOGFONTA lf{};
    if (HFONT f = client_.GetListFont(); f && ::GetObjectA(f, sizeof lf, &lf))
        settings_.font = FontForFile(FromLogFont(lf), listFontDpi_);
    settings_.compact = frame_.Compact();
    settings_.alwaysOnTop = frame_.AlwaysOnTop();
    settings_.labelBarShown = client_.IsBound() ? client_.LabelShown() : settings_.labelBarShown;
    settings_.recentFiles = recent_.GetNames();
    std::string error;
    SaveDesktopFile(kDesktopFileName, settings_, error);
}

void Tempra::ControlBarToSide() {
    frame_.InsertControlBar(SideOf(settings_.controlBarPosition));
}

void Tempra::CmToggleControl() {
    settings_.controlBarShown = !settings_.controlBarShown;
    frame_.ToggleControl();
}

void Tempra::CmToggleStatus() {
    settings_.statusBarShown = !settings_.statusBarShown;
    frame_.ToggleStatus();
}

void Tempra::CmToggleLabel() {
    settings_.labelBarShown = !settings_.labelBarShown;
    client_.ToggleLabel(settings_.labelBarShown);
    ::InvalidateRect(client_.Handle(), nullptr, TRUE);
}

void Tempra::CmToggleBar() {
    settings_.controlBarPosition = (settings_.controlBarPosition + 1) % 3;
    ControlBarToSide();
}

void Tempra::CmSaveSettings() {
    settings_.saveSettingsOnExit = !settings_.saveSettingsOnExit;
}

void Tempra::CmSaveSettingsNow() {
    SaveDesktop();
}

} // namespace tempra
