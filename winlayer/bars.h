#pragma once
// The bars of a decorated frame: a control bar of bitmap buttons with tool
// tips, and a status bar with a message area and fixed text fields.
#include "gdi.h"
#include "win/accessible.h"
#include "window.h"

#include <memory>
#include <string>
#include <vector>

namespace winlayer {

// The text of string resource id: the status hint before "\n", the tool tip after it.
std::string LoadResString(UINT id);
std::string HintText(UINT id);
std::string TipText(UINT id);

class ControlBar : public Window {
  public:
    struct Gadget {
        UINT bitmap; // 0 for a separator
        UINT command;
    };

    // The bitmap resource that shows a button's picture at a DPI (art drawn
    // for that size); without one, the gadget's own bitmap at every DPI.
    using ArtChooser = UINT (*)(UINT bitmap, int dpi);

    ControlBar() = default;
    ~ControlBar() override;

    // Creates the bar (child id) on parent with the buttons in order, their
    // pictures for the parent's DPI.
    HWND Create(HWND parent, UINT id, const std::vector<Gadget>& gadgets,
                ArtChooser chooser = nullptr);
    // The pictures and buttons for another DPI (the frame moved to a screen
    // of another scale).
    void SetDpi(int dpi);
    // The side of the button pictures now shown.
    int GlyphSize() const { return glyph_.cx; }
    // Horizontal (top) or vertical (left, right).
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }
    // A vertical bar taller than the room it has is laid out in as many
    // columns as it takes to keep every button reachable.
    void FitHeight(int height);
    // The size the bar needs in its orientation (the other extent is the frame's).
    SIZE NeededSize() const;
    // Asks the enablers of every button (the handler routes along its targets).
    void UpdateButtons(EventHandler& router);
    const std::vector<Gadget>& Gadgets() const { return gadgets_; }

  private:
    // A key pressed anywhere in the program hides the tool tip.
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    // Puts the buttons in anew with row breaks for one row (horizontal) or
    // the given number of columns (vertical); separators go in one column only.
    void Rewrap(int columns);
    // The pictures of every button, as an image list for the bar.
    void LoadPictures(int dpi);
    std::vector<Gadget> gadgets_;
    ArtChooser chooser_ = nullptr;
    HIMAGELIST images_ = nullptr;
    SIZE glyph_{16, 16};
    bool vertical_ = false;
    int columns_ = 1;
    int oneColumnHeight_ = 0; // the height of the bar in one column
    HHOOK keyHook_ = nullptr;
    HWND tips_ = nullptr;
    int dpi_ = 96;
};

class StatusBar : public Window {
  public:
    StatusBar();
    ~StatusBar() override;
    // Creates the bar with a message area and fields of the given widths in
    // characters, its font for the parent's DPI.
    HWND Create(HWND parent, UINT id, const std::vector<int>& fieldChars);
    // The font and fields for another DPI.
    void SetDpi(int dpi);
    // The message area: the text shown when no hint is.
    void SetMessage(const std::string& text);
    std::string Message() const { return message_; }
    // A hint covers the message area until it is cleared with an empty text.
    void SetHint(const std::string& text);
    // A field is at least as wide as each of these texts in the bar's font.
    void SetFieldSamples(int index, const std::vector<std::string>& samples);
    // Field 1.. (0 is the message area); shown centred.
    void SetField(int index, const std::string& text);
    std::string FieldText(int index) const;
    // Places the fields for the current width.
    void Resize();
    // The height the bar needs for its font.
    int PreferredHeight() const;

  private:
    void MakeFont();
    void Show(int part, const std::string& text, bool centred);
    std::vector<int> fieldChars_;
    std::vector<std::string> fields_;
    std::vector<std::vector<std::string>> samples_;
    std::string message_;
    int dpi_ = 96;
    bool hinting_ = false;
    Font font_;
    std::unique_ptr<a11y::Facts> reader_;

    LRESULT EvGetObject(WPARAM, LPARAM);
    WL_MESSAGE_TABLE(StatusBar, Window);
};

} // namespace winlayer
