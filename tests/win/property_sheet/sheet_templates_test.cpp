// The event sheet's dialog templates read back from the compiled resources:
// every control's id, kind, caption, position and style, in order.
#include "resource.h"
#include "windefs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// `KindOf` sorts each compiled control into one of these kinds by class atom and style, and
// `want.kind` is compared against it.
enum Kind { Label, RightLabel, Edit, MultiLineEdit, DropList, Group, Radio, Check, Push, DefPush };

// The expected state of one control; `id` -1 marks a label without its own id, and positions and
// sizes are in dialog units.
struct Control {
    int id;
    Kind kind;
    std::string caption;
    short x, y, cx, cy;
};

// What a compiled template holds.
struct ParsedControl {
    DWORD style = 0;
    int id = 0;
    // Set only when the class is given as an ordinal; a class given by name leaves 0, which
    // `KindOf` treats as a button.
    WORD atom = 0; // 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box
    std::string caption;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct ParsedTemplate {
    DWORD style = 0;
    short cx = 0, cy = 0;
    std::string caption;
    std::string font;
    WORD pointSize = 0;
    std::vector<ParsedControl> controls;
};

// A forward-only cursor over raw template bytes; each `Take` copies a value out and moves past it.
class Reader {
  public:
    explicit Reader(const BYTE* p) : p_(p) {}
    template <class T> T Take() {
        T value;
        // `memcpy` is used because template fields need not sit at an address aligned for `T`.
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    // A string or an ordinal (0xFFFF then the number): "" for an empty
    // string, "#n" for an ordinal.
    std::string TakeText(WORD* ordinal = nullptr) {
        // The first WORD decides the form: 0xFFFF introduces an ordinal, and any other value is
        // the first UTF-16 unit of a zero-terminated string.
        WORD first = Take<WORD>();
        if (first == 0xFFFF) {
            const WORD n = Take<WORD>();
            if (ordinal)
                *ordinal = n;
            return "#" + std::to_string(n);
        }
        std::string text;
        // Each UTF-16 unit is narrowed to one `char`, so only ASCII captions come back unchanged.
        for (WORD c = first; c; c = Take<WORD>())
            text += static_cast<char>(c);
        return text;
    }
    // Padding is counted from `base`, the start of the resource, because every control entry
    // begins on a DWORD boundary within it.
    void AlignTo4(const BYTE* base) {
        while ((p_ - base) % 4)
            ++p_;
    }

  private:
    const BYTE* p_;
};

// Reads the plain (non-extended) dialog template layout from resource type 5, dialogs, of the
// running executable; when nothing is locked, the default `ParsedTemplate`, with zero sizes and no
// controls, comes back.
ParsedTemplate Parse(UINT id) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    const auto* base = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    ParsedTemplate t;
    if (!base)
        return t;
    Reader r(base);
    t.style = r.Take<DWORD>();
    r.Take<DWORD>(); // extended style
    const WORD count = r.Take<WORD>();
    // The dialog's own x and y are skipped; only its size is checked.
    r.Take<short>();
    r.Take<short>();
    t.cx = r.Take<short>();
    t.cy = r.Take<short>();
    // Menu and window class may be either strings or ordinals, and both are read only to move past
    // them.
    r.TakeText(); // menu
    r.TakeText(); // class
    t.caption = r.TakeText();
    // The point size and face name are present only when `DS_SETFONT` is in the style.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Take<WORD>();
        t.font = r.TakeText();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignTo4(base);
        ParsedControl c;
        c.style = r.Take<DWORD>();
        r.Take<DWORD>();
        c.x = r.Take<short>();
        c.y = r.Take<short>();
        c.cx = r.Take<short>();
        c.cy = r.Take<short>();
        // The id is read as an unsigned WORD and then made signed, so 0xFFFF becomes -1, which
        // matches the -1 used for labels in `Pages`.
        c.id = static_cast<short>(r.Take<WORD>());
        // The class ordinal goes into `atom`, for example 0x81 for an edit, while the returned
        // "#129" text is dropped.
        r.TakeText(&c.atom);
        c.caption = r.TakeText();
        // The creation-data count gives the number of bytes to skip before the next control's
        // padding.
        const WORD extra = r.Take<WORD>();
        for (WORD b = 0; b < extra; ++b)
            r.Take<BYTE>();
        t.controls.push_back(c);
    }
    return t;
}

// The kind a compiled control has, from its class and style.
Kind KindOf(const ParsedControl& c) {
    // Atom 0x80 and any atom not listed fall through to the button style switch.
    switch (c.atom) {
    case 0x81:
        return (c.style & ES_MULTILINE) ? MultiLineEdit : Edit;
    case 0x82:
        // The full type field is compared, so only `SS_RIGHT` gives `RightLabel`; left, centred
        // and other statics are all `Label`.
        return (c.style & SS_TYPEMASK) == SS_RIGHT ? RightLabel : Label;
    case 0x85:
        return DropList;
    default:
        // `BS_TYPEMASK` isolates the button type; `BS_PUSHBUTTON` and every type not listed become
        // `Push`.
        switch (c.style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            return Group;
        case BS_AUTORADIOBUTTON:
            return Radio;
        case BS_AUTOCHECKBOX:
            return Check;
        case BS_DEFPUSHBUTTON:
            return DefPush;
        default:
            return Push;
        }
    }
}

// The button column of every page; the page's own button (if any) at y 41.
std::vector<Control> Buttons(int pageButton = 0, const char* caption = nullptr) {
    // The buttons are in template order, because the test compares controls by index: Next at y 6,
    // Previous at 22, the optional page button at 41, then OK at 60, Cancel at 76 and Help at 92,
    // all at x 215 and 40×14.
    std::vector<Control> buttons = {{IDC_PAGE_NEXT, Push, "&Next", 215, 6, 40, 14},
                                    {IDC_PAGE_PREVIOUS, Push, "&Previous", 215, 22, 40, 14}};
    if (pageButton)
        buttons.push_back({pageButton, Push, caption, 215, 41, 40, 14});
    buttons.push_back({IDOK, DefPush, "OK", 215, 60, 40, 14});
    buttons.push_back({IDCANCEL, Push, "Cancel", 215, 76, 40, 14});
    buttons.push_back({IDC_HELPBUTTON, Push, "Help", 215, 92, 40, 14});
    return buttons;
}

// `a` is taken by value, so `x + y + z` chains build one new list without touching the operands.
std::vector<Control> operator+(std::vector<Control> a, const std::vector<Control>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The Schedule page's boxes of the dates 1 to 31, seven to a row.
std::vector<Control> DateBoxes() {
    std::vector<Control> boxes;
    // Seven columns, 16 units apart from x 89, and rows 14 units apart from y 20. Day 9 gives (8 %
    // 7) = 1, so x 105, and (8 / 7) = 1, so y 34. Day 31 gives x 121 and y 76.
    for (int day = 1; day <= 31; ++day)
        boxes.push_back({IDC_SCHED_FIRSTDATE + day - 1, Check, std::to_string(day),
                         static_cast<short>(89 + (day - 1) % 7 * 16),
                         static_cast<short>(20 + (day - 1) / 7 * 14), 15, 12});
    return boxes;
}

struct Page {
    UINT id;
    std::vector<Control> controls;
};

// Built once as a function-local static. Each page's list is in the order its controls appear in
// the compiled template, because the test compares them entry by entry.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {IDD_EVENT_DESCRIPTION,
         std::vector<Control>{
             {-1, Label, "D&escription:", 7, 4, 60, 8},
             {323, Edit, "", 7, 14, 180, 12},
             {-1, Label, "Command &Line:", 7, 28, 60, 8},
             {321, Edit, "", 7, 38, 180, 12},
             {-1, Label, "&Working Directory:", 7, 52, 70, 8},
             {320, Edit, "", 7, 62, 180, 12},
             {-1, Label, "&Run Style:", 7, 76, 70, 8},
             {319, DropList, "", 7, 86, 49, 42},
         } + Buttons(322, "&Test")},
        {IDD_EVENT_SCHEDULE,
         std::vector<Control>{
             {-1, Label, "&Frequency:", 18, 9, 60, 8},
             {305, DropList, "", 18, 21, 57, 75},
             {-1, Label, "Dat&e:", 18, 38, 60, 8},
             {306, Edit, "", 18, 50, 55, 12},
             {-1, Label, "&Time:", 18, 66, 60, 8},
             {307, Edit, "", 18, 78, 55, 12},
             {308, Group, "Type", 82, 9, 57, 50},
             {309, Radio, "&Minutes", 89, 19, 37, 12},
             {310, Radio, "&Hours", 89, 31, 37, 12},
             {311, Radio, "Da&ys", 89, 43, 37, 12},
             {313, Label, "&Interval:", 151, 21, 44, 8},
             {312, Edit, "", 151, 33, 31, 12},
             {320, Group, "Reschedule From", 82, 64, 126, 40},
             {314, Radio, "Completed Time", 89, 74, 110, 12},
             {205, Radio, "Scheduled Time", 89, 87, 110, 12},
             {330, Group, "Every Month On", 82, 9, 126, 42},
             {331, Label, "Wee&k:", 89, 20, 50, 8},
             {332, DropList, "", 89, 31, 50, 75},
             {333, Label, "Week&day:", 145, 20, 56, 8},
             {334, DropList, "", 145, 31, 56, 100},
             {335, Group, "Every Month On", 82, 9, 126, 86},
         } + DateBoxes() +
             std::vector<Control>{{336, Check, "&Last day", 137, 76, 63, 12}} +
             Buttons(303, "No&w")},
        {IDD_EVENT_ACTION,
         std::vector<Control>{
             {300, Group, "Type of Action", 11, 6, 101, 64},
             {309, Radio, "&Run Program", 22, 15, 69, 12},
             {308, Radio, "Display &Message", 22, 27, 69, 12},
             {303, Radio, "Sh&utdown System", 22, 39, 69, 12},
             {305, Radio, "Re&boot System", 22, 51, 69, 12},
             {501, RightLabel, "Messa&ge:", 10, 89, 35, 8},
             {500, Edit, "", 48, 88, 149, 12},
         } + Buttons()},
        {IDD_EVENT_OPTIONS,
         std::vector<Control>{
             {310, Check, "Enable this e&vent", 10, 6, 141, 11},
             {316, Check, "Audi&ble alarm", 10, 17, 141, 11},
             {315, Check, "&Log to file", 10, 28, 48, 11},
             {400, RightLabel, "&File:", 71, 29, 15, 8},
             {305, Edit, "", 89, 26, 85, 12},
             {314, Check, "P&rompt before execution", 10, 39, 141, 11},
             {313, Check, "E&xecute if past due", 10, 50, 141, 11},
             {320, Check, "Re-sc&hedule if past due", 10, 61, 141, 11},
             {311, Check, "D&elete after execution", 10, 72, 141, 11},
             {312, Check, "D&isable after execution", 10, 83, 141, 11},
             {303, Check, "Suspend s&chedule until after execution", 10, 94, 141, 11},
         } + Buttons()},
        {IDD_EVENT_KEYS,
         std::vector<Control>{
             {303, Check, "S&end Keys", 22, 16, 60, 12},
             {-1, RightLabel, "Dela&y:", 79, 18, 28, 8},
             {306, Edit, "", 110, 17, 41, 12},
             {-1, Label, "Keys &to Send:", 25, 37, 60, 8},
             {305, MultiLineEdit, "", 25, 48, 157, 54},
         } + Buttons()},
        {IDD_EVENT_DURATION,
         std::vector<Control>{
             {320, Check, "S&chedule Indefinitely", 17, 10, 105, 12},
             {311, Group, "Schedule Until", 17, 28, 82, 73},
             {315, Label, "Dat&e:", 27, 40, 60, 8},
             {306, Edit, "", 27, 52, 60, 12},
             {316, Label, "&Time:", 27, 68, 60, 8},
             {307, Edit, "", 27, 80, 60, 12},
             {341, Group, "Each Run", 106, 10, 103, 91},
             {342, Label, "If the program still &runs:", 112, 21, 94, 8},
             {343, DropList, "", 112, 31, 91, 40},
             {344, Label, "Stop it after (m&inutes):", 112, 48, 94, 8},
             {345, Edit, "", 112, 58, 40, 12},
             {346, Check, "Wake the computer &for it", 112, 79, 94, 12},
         } + Buttons(303, "No&w")},
    };
    // Several Schedule controls share a rectangle, such as the three boxes at (82, 9), so position
    // alone does not identify a control; the index does.
    return pages;
}

TEST(EventSheetTemplates, FrameIsAPopupWithOneHiddenStatic) {
    const ParsedTemplate frame = Parse(IDD_EVENT_FRAME);
    EXPECT_EQ(frame.caption, "Event");
    EXPECT_EQ(frame.cx, 280);
    EXPECT_EQ(frame.cy, 136);
    EXPECT_EQ(frame.font, "MS Sans Serif");
    EXPECT_EQ(frame.pointSize, 8);
    EXPECT_TRUE(frame.style & WS_POPUP);
    // `WS_CAPTION` combines two style bits, so the masked value is compared with the whole
    // constant rather than merely tested for nonzero.
    EXPECT_EQ(frame.style & WS_CAPTION, DWORD(WS_CAPTION));
    ASSERT_EQ(frame.controls.size(), 1u);
    EXPECT_EQ(frame.controls[0].caption, "Dummy control");
    EXPECT_EQ(KindOf(frame.controls[0]), Label);
    EXPECT_FALSE(frame.controls[0].style & WS_VISIBLE);
}

TEST(EventSheetTemplates, PagesHoldEveryControlAtItsPlace) {
    for (const Page& page : Pages()) {
        const ParsedTemplate t = Parse(page.id);
        // The trace is set after `Parse`, so every failure below names the template id it came
        // from.
        SCOPED_TRACE("template " + std::to_string(page.id));
        EXPECT_EQ(t.cx, 260);
        EXPECT_EQ(t.cy, 111);
        EXPECT_EQ(t.font, "MS Sans Serif");
        EXPECT_EQ(t.pointSize, 8);
        EXPECT_TRUE(t.style & WS_CHILD);
        EXPECT_FALSE(t.style & (WS_VISIBLE | WS_POPUP | WS_CAPTION)); // shown by its tab
        // A count mismatch ends the whole test, not just this page, so any pages after it go
        // unchecked.
        ASSERT_EQ(t.controls.size(), page.controls.size());
        for (size_t i = 0; i < page.controls.size(); ++i) {
            const Control& want = page.controls[i];
            const ParsedControl& got = t.controls[i];
            SCOPED_TRACE(want.caption + " id " + std::to_string(want.id));
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(KindOf(got), want.kind);
            EXPECT_EQ(got.caption, want.caption);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            EXPECT_TRUE(got.style & WS_VISIBLE);
            EXPECT_FALSE(got.style & WS_DISABLED);
            // Tab stops are expected on exactly the controls a user works with, and on none of the
            // labels or group boxes.
            const bool input = want.kind != Label && want.kind != RightLabel && want.kind != Group;
            EXPECT_EQ((got.style & WS_TABSTOP) != 0, input);
            if (want.kind == Edit) {
                EXPECT_TRUE(got.style & ES_AUTOHSCROLL);
            } else if (want.kind == MultiLineEdit) {
                EXPECT_TRUE((got.style & WS_VSCROLL) && (got.style & ES_AUTOVSCROLL));
            } else if (want.kind == DropList) {
                // The low two bits hold the combo box type; `CBS_DROPDOWNLIST` is 3, which tells
                // it apart from simple (1) and drop-down (2).
                EXPECT_EQ(got.style & 3, DWORD(CBS_DROPDOWNLIST));
            } else if (want.kind == Check && page.id == IDD_EVENT_SCHEDULE) {
                EXPECT_TRUE(got.style & BS_PUSHLIKE); // a compact box with its date on it
            }
        }
    }
}

// Returning `FALSE` leaves every message to default dialog handling; the page stays until its host
// is destroyed.
INT_PTR CALLBACK KeepOpen(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The radio buttons of one box uncheck each other, never those of another.
TEST(EventSheetTemplates, RadioButtonsFormOneGroupPerBox) {
    // The pages are `WS_CHILD` templates and need a parent window; this hidden popup serves as
    // parent for both pages.
    HWND host = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    HWND page = ::CreateDialogParamA(::GetModuleHandleA(nullptr),
                                     MAKEINTRESOURCEA(IDD_EVENT_SCHEDULE), host, KeepOpen, 0);
    ASSERT_TRUE(page);
    // `BM_CLICK` goes through the button's normal click path, so an automatic radio button
    // unchecks the others of its own group.
    auto click = [&](int id) { ::SendDlgItemMessageA(page, id, BM_CLICK, 0, 0); };
    auto checked = [&](int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; };
    click(IDC_SCHED_MINUTES);
    // Scheduled Time sits in a different box from Minutes and Days, so clicking Days must clear
    // Minutes while leaving Scheduled Time checked.
    click(IDC_SCHED_SCHEDULED);
    click(IDC_SCHED_DAYS);
    EXPECT_FALSE(checked(IDC_SCHED_MINUTES));
    EXPECT_TRUE(checked(IDC_SCHED_DAYS));
    EXPECT_TRUE(checked(IDC_SCHED_SCHEDULED));
    // Completed Time shares a box only with Scheduled Time, so it clears that one and leaves Days
    // alone.
    click(IDC_SCHED_COMPLETED);
    EXPECT_FALSE(checked(IDC_SCHED_SCHEDULED));
    EXPECT_TRUE(checked(IDC_SCHED_DAYS));

    // A second page under the same host shows the grouping on the Action template too; destroying
    // the host at the end also destroys both child pages.
    HWND action = ::CreateDialogParamA(::GetModuleHandleA(nullptr),
                                       MAKEINTRESOURCEA(IDD_EVENT_ACTION), host, KeepOpen, 0);
    ASSERT_TRUE(action);
    ::SendDlgItemMessageA(action, IDC_ACTION_SHUTDOWN, BM_CLICK, 0, 0);
    ::SendDlgItemMessageA(action, IDC_ACTION_MESSAGE, BM_CLICK, 0, 0);
    // Display Message clears Shutdown System, the two being radios of one box.
    EXPECT_EQ(::IsDlgButtonChecked(action, IDC_ACTION_SHUTDOWN), UINT(BST_UNCHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(action, IDC_ACTION_MESSAGE), UINT(BST_CHECKED));
    ::DestroyWindow(host);
}

} // namespace
