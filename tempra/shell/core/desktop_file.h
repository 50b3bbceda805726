#pragma once
// The desktop file "tempra.dsk": window placement, list font, bars, switches,
// system options, recent files and the default event, kept between runs.
// A file that is missing, of another layout, or cut short is ignored as a
// whole: the caller keeps its defaults.
#include "event.h"
#include "system_options_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tempra {

constexpr const char* kDesktopFileName = "tempra.dsk";
constexpr uint32_t kDesktopTag = 104;
// Written instead when the default event is a wide record (a time past
// 6 February 2037), so that readers of old ignore the file as a whole.
constexpr uint32_t kWideDesktopTag = 105;
// And when the default event uses a job option (a record of class version 5).
constexpr uint32_t kJobDesktopTag = 106;

// The list font as the platform's LOGFONT holds it.
struct DesktopFont {
    int32_t height = -11;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 1;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName = "MS Sans Serif";

    bool operator==(const DesktopFont& o) const;
    bool operator!=(const DesktopFont& o) const { return !(*this == o); }
};

// The main window's rectangle: left, top, width, height in screen pixels.
struct DesktopRect {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const DesktopRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const DesktopRect& o) const { return !(*this == o); }
};

// The placement used when there is no usable desktop file.
constexpr DesktopRect kDefaultDesktopRect{305, 132, 314, 245};

// The file holds the window's rectangle and the list font's sizes in 100 %
// pixels (96 dpi): the programs that wrote it ran unaware of scaling, so
// Windows stretched what they drew and what they stored meant 96-dpi pixels.
// These turn the file's figures into pixels at a DPI and back, rounding to
// the nearest pixel, so that a file keeps its look between a 100 % and a
// 200 % screen, and a file saved unchanged at any DPI of 96 or more holds
// the figures it was read with.
constexpr int kDesktopDpi = 96;
DesktopRect RectAtDpi(const DesktopRect& stored, int dpi);
DesktopRect RectForFile(const DesktopRect& shown, int dpi);
// Only the height and the width: the angles and the rest mean the same at
// every DPI.
DesktopFont FontAtDpi(const DesktopFont& stored, int dpi);
DesktopFont FontForFile(const DesktopFont& shown, int dpi);

// Everything the desktop file holds, in file order. The initial values are
// the program's start-up state and the default look.
struct DesktopSettings {
    DesktopRect window = kDefaultDesktopRect;
    bool saveSettingsOnExit = true;
    uint32_t sortKey = 0; // 0 description, 1 frequency, 2 next scheduled
    DesktopFont font;
    bool controlBarShown = true;
    bool statusBarShown = true;
    uint32_t controlBarPosition = 0; // 0 top, 1 left, 2 right
    bool compact = false;
    bool alwaysOnTop = false;
    bool bAutoLoadChanges = true;
    uint32_t nScheduleInterval = kDefaultScheduleInterval;
    bool labelBarShown = true;
    bool bDisplayFrequency = true;
    bool bDisplayNextScheduled = true;
    std::array<std::string, 4> recentFiles;
    bool schedulingDisabled = false;
    std::string sBatchFileEditor = "notepad.exe";
    std::string sLogFileViewer = "notepad.exe";
    Event defaultEvent;
};

// The bytes of a desktop file: the stream header, the tag and the fields.
std::string WriteDesktop(const DesktopSettings& settings);

// Reads a desktop file image into `settings`. False, with `settings`
// untouched, when the image lacks the stream header or the tag, or ends or
// fails anywhere after the tag. A schedule resolution outside 1..60 reads as 10.
bool ReadDesktop(std::string_view bytes, DesktopSettings& settings);

// The window rectangle of a desktop file image that reads in full, else
// (0, 0, 0, 0).
DesktopRect ReadDesktopSize(std::string_view bytes);

// The same for the named file; nothing is written.
bool LoadDesktopFile(const std::string& path, DesktopSettings& settings);
DesktopRect GetDesktopSize(const std::string& path);

// Writes the file so that a failed write leaves the previous one intact.
bool SaveDesktopFile(const std::string& path, const DesktopSettings& settings, std::string& error);

} // namespace tempra
