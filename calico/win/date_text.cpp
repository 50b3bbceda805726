// The date as text, the clipboard, and handing the date to the target
// application.
#include "calico.h"
#include "resource.h"
#include "user_format.h"

#include <cstring>

namespace calico {

namespace {

int FormatInto(DWORD flags, const SYSTEMTIME& date, const char* picture, char* out, int size) {
    return ::GetDateFormatA(LOCALE_USER_DEFAULT, flags, &date, picture, out, size);
}

// Another program (a clipboard viewer or manager, one just pasting) may hold
// the clipboard open for a moment; a copy that gave up at once would be lost
// without a word, so it asks again for up to a second.
bool OpenClipboardPatiently(HWND owner) {
    const DWORD start = ::GetTickCount();
    while (!::OpenClipboard(owner)) {
        if (::GetTickCount() - start >= 1000)
            return false;
        ::Sleep(10);
    }
    return true;
}

} // namespace

bool AnsiLeadByte(unsigned char c) {
    return ::IsDBCSLeadByte(c) != FALSE;
}

std::string FormatDate(char format, const SYSTEMTIME& date, const std::string& userFormat) {
    DWORD flags = 0;
    std::string picture;
    if (format == 'U')
        picture = ExpandUserFormat(userFormat, date.wDay, AnsiLeadByte);
    else
        flags = format == 'L' ? DATE_LONGDATE : DATE_SHORTDATE;
    const char* pictureText = format == 'U' ? picture.c_str() : nullptr;

    char text[kExpandedMaxChars + 1];
    int n = FormatInto(flags, date, pictureText, text, sizeof text);
    if (n > 0)
        return std::string(text, n - 1);
    // Longer than the usual buffer (long names in a long user format): the
    // whole text, never a part of one.
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::string();
    n = FormatInto(flags, date, pictureText, nullptr, 0);
    if (n <= 0)
        return std::string();
    std::string whole(n, '\0');
    n = FormatInto(flags, date, pictureText, whole.data(), n);
    if (n <= 0)
        return std::string();
    whole.resize(n - 1);
    return whole;
}

bool PutOnClipboard(HWND owner, const std::string& text) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (!block)
        return false;
    if (void* data = ::GlobalLock(block)) {
        std::memcpy(data, text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
    } else {
        ::GlobalFree(block);
        return false;
    }
    if (!OpenClipboardPatiently(owner)) {
        ::GlobalFree(block);
        return false;
    }
    ::EmptyClipboard();
    bool handed = ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
    if (!handed)
        ::GlobalFree(block);
    return handed;
}

void CopyDate(char format) {
    CopyDateInto(format, Calico().target, 0);
}

void CopyDateInto(char format, HWND target, int heldKey) {
    CalicoState& s = Calico();
    // A fresh reading: a copy just after midnight gives the new day.
    DateCheck();
    std::string text = FormatDate(format, s.now, s.options.userFormat);
    // Nothing is pasted unless this date is what the clipboard holds.
    if (text.empty() || !PutOnClipboard(s.window, text))
        return;
    if (!target)
        return;
    if (!::IsWindow(target)) {
        if (target == s.target)
            s.target = nullptr;
        return;
    }
    s.platform->BringToForeground(target);
    if (!::IsIconic(target) && s.options.settings.AutoInsert())
        StartPaste(target, heldKey);
}

} // namespace calico
