/*
 * Turns DesktopSettings into the bytes of a desktop file and back: an object-stream header, a tag
 * chosen from what the default event needs, then every field in a fixed order, ending with the
 * default event. Reading goes through exactly the same order into a copy, and the caller's
 * settings change only if the tag is known and the stream stayed good to the end. The window
 * rectangle and the font sizes are scaled between the file's 96-dpi figures and the screen's DPI
 * with rounding. The file wrappers only add reading or safe writing of the whole file.
 */
#include "desktop_file.h"

#include "object_stream.h"
#include "safe_file.h"

namespace tempra {

bool DesktopFont::operator==(const DesktopFont& o) const {
    return height == o.height && width == o.width && escapement == o.escapement &&
           orientation == o.orientation && weight == o.weight && italic == o.italic &&
           underline == o.underline && strikeOut == o.strikeOut && charSet == o.charSet &&
           outPrecision == o.outPrecision && clipPrecision == o.clipPrecision &&
           quality == o.quality && pitchAndFamily == o.pitchAndFamily && faceName == o.faceName;
}

namespace {

// value * to / from, rounded to the nearest integer, halves away from zero.
int64_t ScaledRounded(int64_t value, int from, int to) {
    // A DPI of zero or below, or the same DPI both ways, leaves the value as it is.
    if (from <= 0 || to <= 0 || from == to)
        return value;
    const int64_t product = value * to;
    const int64_t half = from / 2;
    // For example, 11 from 96 to 144 dpi is (1584 + 48) / 96 = 17, and -11 gives -17; back from
    // 144 to 96, (1632 + 72) / 144 = 11 again.
    return product >= 0 ? (product + half) / from : -((-product + half) / from);
}

DesktopRect ScaledRect(const DesktopRect& r, int from, int to) {
    // Width and height go through the signed 64-bit product and are cast back to unsigned.
    return DesktopRect{static_cast<int32_t>(ScaledRounded(r.x, from, to)),
                       static_cast<int32_t>(ScaledRounded(r.y, from, to)),
                       static_cast<uint32_t>(ScaledRounded(r.width, from, to)),
                       static_cast<uint32_t>(ScaledRounded(r.height, from, to))};
}

DesktopFont ScaledFont(DesktopFont f, int from, int to) {
    // The font comes by value; only its height and width are scaled.
    f.height = static_cast<int32_t>(ScaledRounded(f.height, from, to));
    f.width = static_cast<int32_t>(ScaledRounded(f.width, from, to));
    return f;
}

} // namespace

DesktopRect RectAtDpi(const DesktopRect& stored, int dpi) {
    return ScaledRect(stored, kDesktopDpi, dpi);
}
DesktopRect RectForFile(const DesktopRect& shown, int dpi) {
    return ScaledRect(shown, dpi, kDesktopDpi);
}
DesktopFont FontAtDpi(const DesktopFont& stored, int dpi) {
    return ScaledFont(stored, kDesktopDpi, dpi);
}
DesktopFont FontForFile(const DesktopFont& shown, int dpi) {
    return ScaledFont(shown, dpi, kDesktopDpi);
}

namespace {

void WriteFlag(ObjectOutStream& out, bool flag) {
    // A flag takes a whole word; ReadFlag reads any nonzero word as true.
    out.WriteWord(flag ? 1 : 0);
}
void WriteSigned(ObjectOutStream& out, int32_t value) {
    // The bit pattern is kept, so ReadSigned's cast turns -11 back into -11.
    out.WriteWord(static_cast<uint32_t>(value));
}

void WriteFont(ObjectOutStream& out, const DesktopFont& f) {
    // Five words, eight bytes, then the face name; ReadFont must take them in this same order.
    WriteSigned(out, f.height);
    WriteSigned(out, f.width);
    WriteSigned(out, f.escapement);
    WriteSigned(out, f.orientation);
    WriteSigned(out, f.weight);
    for (uint8_t b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                      f.clipPrecision, f.quality, f.pitchAndFamily})
        out.WriteByte(b);
    out.WriteString(f.faceName);
}

bool ReadFlag(ObjectInStream& in) {
    return in.ReadWord() != 0;
}
int32_t ReadSigned(ObjectInStream& in) {
    return static_cast<int32_t>(in.ReadWord());
}

void ReadFont(ObjectInStream& in, DesktopFont& f) {
    f.height = ReadSigned(in);
    f.width = ReadSigned(in);
    f.escapement = ReadSigned(in);
    f.orientation = ReadSigned(in);
    f.weight = ReadSigned(in);
    for (uint8_t* b : {&f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision,
                       &f.clipPrecision, &f.quality, &f.pitchAndFamily})
        *b = in.ReadByte();
    in.ReadString(f.faceName);
}

// Header and tag; false for a file of another kind or layout.
bool ReadPreamble(ObjectInStream& in) {
    if (!in.ReadHeader())
        return false;
    const uint32_t tag = in.ReadWord();
    // Good() is checked as well, so a tag read past the end is not accepted. Any of the three tags
    // is followed by the same field sequence in ReadFields.
    return in.Good() && (tag == kDesktopTag || tag == kWideDesktopTag || tag == kJobDesktopTag);
}

// Fields 2 to 39 into `s`. The stream's state tells whether all were read.
void ReadFields(ObjectInStream& in, DesktopSettings& s) {
    s.window.x = ReadSigned(in);
    s.window.y = ReadSigned(in);
    s.window.width = in.ReadWord();
    s.window.height = in.ReadWord();
    s.saveSettingsOnExit = ReadFlag(in);
    s.sortKey = in.ReadWord();
    ReadFont(in, s.font);
    s.controlBarShown = ReadFlag(in);
    s.statusBarShown = ReadFlag(in);
    s.controlBarPosition = in.ReadWord();
    s.compact = ReadFlag(in);
    s.alwaysOnTop = ReadFlag(in);
    s.bAutoLoadChanges = ReadFlag(in);
    s.nScheduleInterval = in.ReadWord();
    s.labelBarShown = ReadFlag(in);
    s.bDisplayFrequency = ReadFlag(in);
    s.bDisplayNextScheduled = ReadFlag(in);
    // The array's four names are always read, empty ones included, just as WriteDesktop writes all
    // four.
    for (std::string& name : s.recentFiles)
        in.ReadString(name);
    s.schedulingDisabled = ReadFlag(in);
    in.ReadString(s.sBatchFileEditor);
    in.ReadString(s.sLogFileViewer);
    // The default event comes last.
    readRef(in, s.defaultEvent);
}

} // namespace

std::string WriteDesktop(const DesktopSettings& s) {
    ObjectOutStream out;
    out.WriteHeader();
    // The job-option tag wins over the wide tag when both apply; an event needing neither gets
    // kDesktopTag.
    out.WriteWord(s.defaultEvent.UsesJobOptions()  ? kJobDesktopTag
                  : NeedsWideTimes(s.defaultEvent) ? kWideDesktopTag
                                                   : kDesktopTag);
    WriteSigned(out, s.window.x);
    WriteSigned(out, s.window.y);
    out.WriteWord(s.window.width);
    out.WriteWord(s.window.height);
    WriteFlag(out, s.saveSettingsOnExit);
    out.WriteWord(s.sortKey);
    WriteFont(out, s.font);
    WriteFlag(out, s.controlBarShown);
    WriteFlag(out, s.statusBarShown);
    out.WriteWord(s.controlBarPosition);
    WriteFlag(out, s.compact);
    WriteFlag(out, s.alwaysOnTop);
    WriteFlag(out, s.bAutoLoadChanges);
    out.WriteWord(s.nScheduleInterval);
    WriteFlag(out, s.labelBarShown);
    WriteFlag(out, s.bDisplayFrequency);
    WriteFlag(out, s.bDisplayNextScheduled);
    // All four slots are written, empty or not, so the reader's fixed count matches.
    for (const std::string& name : s.recentFiles)
        out.WriteString(name);
    WriteFlag(out, s.schedulingDisabled);
    out.WriteString(s.sBatchFileEditor);
    out.WriteString(s.sLogFileViewer);
    writeRef(out, s.defaultEvent);
    return out.Bytes();
}

bool ReadDesktop(std::string_view bytes, DesktopSettings& settings) {
    ObjectInStream in(bytes);
    if (!ReadPreamble(in))
        return false;
    // Read into a copy: a file cut short must not leave half its values behind.
    DesktopSettings read = settings;
    ReadFields(in, read);
    if (!in.Good())
        return false;
    // For example, 0 or 61 read as 10, while 60 is kept though the dialog offers only up to 59.
    if (read.nScheduleInterval < kMinScheduleInterval ||
        read.nScheduleInterval > kMaxStoredScheduleInterval)
        read.nScheduleInterval = kDefaultScheduleInterval;
    settings = std::move(read);
    return true;
}

DesktopRect ReadDesktopSize(std::string_view bytes) {
    // Default settings are read into, so that only the window rectangle is taken from the image; a
    // failed read gives all zeros rather than kDefaultDesktopRect.
    DesktopSettings settings;
    if (!ReadDesktop(bytes, settings))
        return DesktopRect{};
    return settings.window;
}

bool LoadDesktopFile(const std::string& path, DesktopSettings& settings) {
    std::string bytes, error;
    // The error text is dropped; a file that cannot be read leaves settings as they were.
    return ReadWholeFile(path, bytes, error) && ReadDesktop(bytes, settings);
}

DesktopRect GetDesktopSize(const std::string& path) {
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, error))
        return DesktopRect{};
    return ReadDesktopSize(bytes);
}

bool SaveDesktopFile(const std::string& path, const DesktopSettings& settings, std::string& error) {
    // The image is built in full first; error receives WriteFileSafely's message when it returns
    // false.
    return WriteFileSafely(path, WriteDesktop(settings), error);
}

} // namespace tempra
