// tempra's main window: making it with its bars and splash picture, the
// texts of its status bar, and the list's font at the window's DPI.
#include "art.h"
#include "file_exists.h"
#include "resource.h"
#include "splash.h"
#include "tempra.h"
#include "win/dpi.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tempra {

namespace {

constexpr UINT kSplashMilliseconds = 5000;
constexpr int kClockFieldChars = 14;

// The clock at its widest in each digit (fonts may give digits different
// widths): two-digit month, day and hour, and a four-digit year, shown for a
// date whose two-digit year would not read back as that date.
std::vector<std::string> ClockSamples() {
    std::vector<std::string> samples;
    for (char d = '0'; d <= '9'; ++d) {
        const std::string two(2, d);
        for (const char* half : {"am", "pm"})
            samples.push_back(two + "/" + two + "/" + two + two + " " + two + ":" + two + ":" +
                              two + " " + half);
    }
    return samples;
}

} // namespace

// ---- start ----

void Tempra::InitMainWindow() {
    HINSTANCE module = winlayer::ModuleInstance();
    HMENU menu = ::LoadMenuA(module, MAKEINTRESOURCEA(IDM_TEMPRA));
    HICON icon = ::LoadIconA(module, MAKEINTRESOURCEA(IDI_TEMPRA));
    frame_.Create("Tempra", GetDesktopSize(), menu, icon, &client_);
    if (!frame_.Handle())
        throw std::runtime_error("The main window cannot be created.");
    client_.Create(frame_.Handle());
    client_.SetCommandTarget(this);
    client_.SetDropHandler([this](const std::vector<TFileDrop>& files) { AddFiles(files); });
    SetMainWindow(&frame_);
    suite::AnswerClaimsIn(frame_.Handle());
    accelerators_ = ::LoadAcceleratorsA(module, MAKEINTRESOURCEA(IDA_TEMPRA));
    SetAccelerators(accelerators_);

    SetupSpeedBar(frame_);
    frame_.GetStatusBar().Create(frame_.Handle(), IDW_STATUSBAR, {kClockFieldChars});
    // Fourteen average characters are narrower than the widest clock text.
    frame_.GetStatusBar().SetFieldSamples(1, ClockSamples());
    ClearStatusBar();
    frame_.Layout();

    // Owned by the main window: a timer without a window posts thread
    // messages, which the modal loops of message boxes and dialogs drop.
    timer_ = ::SetTimer(frame_.Handle(), ID_SCHEDULER_TIMER, 1000, nullptr);
}

void Tempra::SetupSpeedBar(SchedulerFrame& frame) {
    using G = winlayer::ControlBar::Gadget;
    frame.GetControlBar().Create(frame.Handle(), IDW_CONTROLBAR,
                                 {G{0, 0}, G{IDB_OPEN, CM_FILEOPEN}, G{IDB_SAVE, CM_FILESAVE},
                                  G{0, 0}, G{IDB_ADD, CM_EVENTADD}, G{IDB_EDIT, CM_EVENTEDIT},
                                  G{IDB_DELETE, CM_EVENTDELETE}, G{IDB_COPY, CM_EVENTCOPY},
                                  G{IDB_ENABLE, CM_EVENTENABLE}, G{IDB_INFO, CM_EVENTINFO}, G{0, 0},
                                  G{IDB_LAUNCH, CM_EVENTLAUNCH}, G{0, 0},
                                  G{IDB_BARPOSITION, CM_TOGGLEBAR}, G{IDB_HELP, CM_HELPCONTENTS}},
                                 [](UINT bitmap, int dpi) { return ArtId(bitmap, dpi); });
    frame.InsertControlBar(winlayer::DecoratedFrame::Top);
}

void Tempra::InitInstance() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    InitMainWindow();
    ::ShowWindow(frame_.Handle(), showCmd_);
    ::UpdateWindow(frame_.Handle());
    ShowSplash();
    RestoreDesktop();
    restoring_ = false;
    ::DragAcceptFiles(frame_.Handle(), TRUE);
    // The schedule shows as soon as the window does, not at the first tick a
    // second later.
    scheduler_->Start();
    // A schedule named at start (the Run value at log-on) that has gone is
    // said, without a box that would hold the clock; the name stays wherever
    // it was given.
    if (!startupFile_.empty() && file_.FileName().empty() && !suite::FileExists(startupFile_))
        SetStatusText("Schedule not found: " + startupFile_);
}

void Tempra::ShowSplash() {
    if (!showSplash_)
        return;
    auto splash = std::make_unique<TSplashWindow>();
    if (splash->Show(ArtId(IDB_SPLASH, dpi::ForSystem()), kSplashMilliseconds))
        splash_ = std::move(splash);
}

void Tempra::IdleAction() {
    frame_.IdleAction();
}

// ---- status bar ----

void Tempra::ClearStatusBar() {
    SetStatusText(std::string());
}

// An empty message area tells the runs missed since the start, if any.
void Tempra::SetStatusText(const std::string& text) {
    if (!frame_.GetStatusBar().IsBound())
        return;
    if (text.empty() && missedRuns_ > 0)
        frame_.GetStatusBar().SetMessage(std::to_string(missedRuns_) +
                                         (missedRuns_ == 1 ? " run" : " runs") +
                                         " missed since Tempra started");
    else
        frame_.GetStatusBar().SetMessage(text);
}

void Tempra::SetClockText(const std::string& text) {
    if (frame_.GetStatusBar().IsBound())
        frame_.GetStatusBar().SetField(1, text);
}

// ---- font ----

void Tempra::SetListFont(const LOGFONTA& font) {
    winlayer::Font made(::CreateFontIndirectA(&font));
    if (!made)
        return;
    // The client gets the new font before the old one goes.
    client_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(made.Get()), TRUE);
    listFont_ = std::move(made);
    listFontDpi_ = Dpi();
}

int Tempra::Dpi() const {
    return dpi::ForWindow(frame_.Handle());
}

void Tempra::DpiChanged(int dpi) {
    client_.LabelBar().SetDpi(dpi);
    LOGFONTA lf{};
    if (HFONT f = client_.GetListFont(); f && ::GetObjectA(f, sizeof lf, &lf)) {
        const int from = listFontDpi_;
        lf.lfHeight = ::MulDiv(lf.lfHeight, dpi, from);
        lf.lfWidth = ::MulDiv(lf.lfWidth, dpi, from);
        ClearEventList();
        SetListFont(lf);
        listFontDpi_ = dpi;
        FillEventList();
    }
    client_.UpdateDisplay();
}

void Tempra::CmSelectFont() {
    LOGFONTA lf{};
    if (HFONT f = client_.GetListFont())
        ::GetObjectA(f, sizeof lf, &lf);
    if (!prompts_->AskFont(frame_.Handle(), lf))
        return;
    // The list is emptied first: the new font makes the lines as they stand
    // overflow their columns until the refill measures them anew, and
    // measuring them so would be wasted.
    ClearEventList();
    SetListFont(lf);
    FillEventList();
}

} // namespace tempra
