// The day icon in a high-contrast scheme: the pre-drawn pictures are red on
// white or grey, which a user who chose a scheme for legibility may not
// read; this one is the day's number in the scheme's own colours.
#include "calico.h"
#include "gdi.h"

#include <string>

namespace calico {

using winlayer::Bitmap;
using winlayer::Brush;
using winlayer::Font;
using winlayer::MemoryDC;
using winlayer::SelectObj;
using winlayer::WindowDC;

HICON DrawContrastDayIcon(int day, int size, bool feedback) {
    // The copy's feedback turns the picture over into the selection's colours.
    const COLORREF back = ::GetSysColor(feedback ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF text = ::GetSysColor(feedback ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    WindowDC screen(nullptr);
    MemoryDC dc(screen);
    Bitmap colour(::CreateCompatibleBitmap(screen, size, size));
    Bitmap mask(::CreateBitmap(size, size, 1, 1, nullptr));
    if (!dc.Get() || !colour || !mask)
        return nullptr;
    const RECT all{0, 0, size, size};
    {
        SelectObj select(dc, mask.Get());
        ::PatBlt(dc, 0, 0, size, size, BLACKNESS); // opaque throughout
    }
    SelectObj select(dc, colour.Get());
    Brush backBrush(::CreateSolidBrush(back)), textBrush(::CreateSolidBrush(text));
    ::FillRect(dc, &all, backBrush.Get());
    ::FrameRect(dc, &all, textBrush.Get());
    // Two colours only: no smoothing that would mix them.
    Font font(::CreateFontA(-(size * 3 / 4), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                            DEFAULT_PITCH, "Tahoma"));
    SelectObj selectFont(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    const std::string number = std::to_string(day);
    RECT inside{1, 1, size - 1, size - 1};
    ::DrawTextA(dc, number.c_str(), static_cast<int>(number.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    ICONINFO info{TRUE, 0, 0, mask.Get(), colour.Get()};
    return ::CreateIconIndirect(&info);
}

} // namespace calico
