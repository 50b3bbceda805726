// The dialogs of alarm.exe, calico.exe and tempra.exe as built: every
// template read back from the executable, each control's mnemonic (the
// letter after '&' of a label, button, check box or group) unique in its
// dialog, and every edit, list and combo box led by a label a reader and
// the keyboard can use.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

struct Item {
    std::wstring className; // "#128".."#133" for the predefined ones
    std::wstring text;
    DWORD style = 0;
    int id = 0;
};

struct Dialog {
    std::string name;
    std::vector<Item> items;
};

class Reader {
  public:
    explicit Reader(const BYTE* at) : at_(at) {}
    WORD Word() {
        WORD w;
        std::memcpy(&w, at_, sizeof w);
        at_ += sizeof w;
        return w;
    }
    DWORD Dword() {
        DWORD d;
        std::memcpy(&d, at_, sizeof d);
        at_ += sizeof d;
        return d;
    }
    // A name or ordinal field: 0xFFFF and a number, or a string.
    std::wstring NameOrOrdinal() {
        WORD first = Word();
        if (first == 0xFFFF)
            return L"#" + std::to_wstring(Word());
        std::wstring text;
        for (; first; first = Word())
            text += static_cast<wchar_t>(first);
        return text;
    }
    std::wstring String() {
        std::wstring text;
        for (WORD c = Word(); c; c = Word())
            text += static_cast<wchar_t>(c);
        return text;
    }
    void Skip(size_t bytes) { at_ += bytes; }
    void AlignDword(const BYTE* base) {
        while ((at_ - base) % 4)
            ++at_;
    }

  private:
    const BYTE* at_;
};

// Both template forms, DIALOG and DIALOGEX.
std::vector<Item> ReadItems(const BYTE* base) {
    Reader r(base);
    const bool extended = r.Word() == 1 && r.Word() == 0xFFFF;
    r = Reader(base);
    DWORD style;
    WORD count;
    if (extended) {
        r.Skip(4 + 4 + 4); // version and signature, help id, extended style
        style = r.Dword();
    } else {
        style = r.Dword();
        r.Skip(4); // extended style
    }
    count = r.Word();
    r.Skip(4 * 2);     // x, y, cx, cy
    r.NameOrOrdinal(); // menu
    r.NameOrOrdinal(); // class
    r.String();        // caption
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        r.Word(); // point size
        if (extended)
            r.Skip(2 + 1 + 1); // weight, italic, character set
        r.String();
    }
    std::vector<Item> items;
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword(base);
        Item item;
        if (extended) {
            r.Skip(4 + 4); // help id, extended style
            item.style = r.Dword();
            r.Skip(4 * 2);
            item.id = static_cast<int>(r.Dword());
        } else {
            item.style = r.Dword();
            r.Skip(4 + 4 * 2);
            item.id = static_cast<short>(r.Word());
        }
        item.className = r.NameOrOrdinal();
        item.text = r.NameOrOrdinal();
        r.Skip(r.Word()); // creation data
        items.push_back(item);
    }
    return items;
}

bool IsClass(const Item& item, const wchar_t* ordinal, const wchar_t* name) {
    return item.className == ordinal || _wcsicmp(item.className.c_str(), name) == 0;
}

bool IsButton(const Item& item) {
    return IsClass(item, L"#128", L"Button");
}

// A static that shows text, and underlines its mnemonic.
bool IsLabel(const Item& item) {
    if (!IsClass(item, L"#130", L"Static") || (item.style & SS_NOPREFIX))
        return false;
    const DWORD type = item.style & SS_TYPEMASK;
    return type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// The mnemonic of a caption, upper case, or 0 for none ("&&" is a plain '&').
wchar_t MnemonicOf(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return static_cast<wchar_t>(std::towupper(text[i + 1]));
        ++i;
    }
    return 0;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A frame or separator drawn around or between the boxes of one field, or
// one of those boxes.
bool IsPartOfField(const Item& item) {
    if (IsClass(item, L"#129", L"Edit"))
        return true;
    if (!IsClass(item, L"#130", L"Static"))
        return false;
    for (wchar_t c : item.text)
        if (std::iswalnum(c))
            return false;
    return true;
}

BOOL CALLBACK CollectDialog(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param) {
    auto* dialogs = reinterpret_cast<std::vector<Dialog>*>(param);
    HRSRC found = ::FindResourceA(module, name, MAKEINTRESOURCEA(5));
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    if (!data)
        return TRUE;
    Dialog dialog;
    dialog.name = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name))
                                       : std::string(name);
    dialog.items = ReadItems(data);
    dialogs->push_back(dialog);
    return TRUE;
}

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
    {"alarm.exe", ALARM_EXE},
    {"calico.exe", CALICO_EXE},
    {"tempra.exe", TEMPRA_EXE},
};

class ProgramDialogs : public ::testing::TestWithParam<Program> {
  protected:
    void SetUp() override {
        module_ = ::LoadLibraryExA(GetParam().path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << GetParam().path;
        ::EnumResourceNamesA(module_, MAKEINTRESOURCEA(5), CollectDialog,
                             reinterpret_cast<LONG_PTR>(&dialogs_));
        ASSERT_FALSE(dialogs_.empty());
    }
    void TearDown() override {
        if (module_)
            ::FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    std::vector<Dialog> dialogs_;
};

TEST_P(ProgramDialogs, EachMnemonicLeadsToOneControl) {
    for (const Dialog& dialog : dialogs_) {
        std::map<wchar_t, std::wstring> taken;
        for (const Item& item : dialog.items) {
            if (!IsButton(item) && !IsLabel(item))
                continue;
            const wchar_t letter = MnemonicOf(item.text);
            if (!letter)
                continue;
            const auto [at, fresh] = taken.emplace(letter, item.text);
            EXPECT_TRUE(fresh) << GetParam().name << " dialog " << dialog.name << ": \""
                               << Narrow(item.text) << "\" and \"" << Narrow(at->second)
                               << "\" share " << static_cast<char>(letter);
        }
    }
}

// What the dialog manager takes a label's mnemonic to: the next control in
// the template that takes the focus. An edit, list or combo box needs one
// before it (a label, or the radio button or check box that chooses it),
// with a mnemonic; frames, separators and the other boxes of one field (a
// time's hours and minutes) lie between.
TEST_P(ProgramDialogs, EachTextBoxAndListHasALabelWithAMnemonic) {
    for (const Dialog& dialog : dialogs_) {
        for (size_t i = 0; i < dialog.items.size(); ++i) {
            const Item& item = dialog.items[i];
            const bool input = IsClass(item, L"#129", L"Edit") ||
                               IsClass(item, L"#131", L"ListBox") ||
                               IsClass(item, L"#133", L"ComboBox");
            if (!input || (item.style & ES_READONLY && IsClass(item, L"#129", L"Edit")) ||
                !(item.style & WS_VISIBLE))
                continue;
            size_t before = i;
            while (before > 0 && IsPartOfField(dialog.items[before - 1]))
                --before;
            const Item* label = before > 0 ? &dialog.items[before - 1] : nullptr;
            EXPECT_TRUE(label && (IsLabel(*label) || IsButton(*label)) && MnemonicOf(label->text))
                << GetParam().name << " dialog " << dialog.name << ": control " << item.id
                << " has no label with a mnemonic before it"
                << (label ? " (\"" + Narrow(label->text) + "\")" : std::string());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramDialogs, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
