#pragma once
// Edits for paths and command lines, each with companion push buttons over
// its right end: browse for a directory or a program, or edit the batch file
// that a command line names.
#include "control_edit.h"
#include "gdi.h"
#include "launch_effects.h"

#include <functional>
#include <memory>
#include <string>

namespace tempra {

// An owner-drawn push button (id 32489, no text) that belongs to an edit and
// shows one of two bitmaps, released or pressed.
class TEditBtn : public winlayer::Window {
  public:
    TEditBtn(TControlEdit& edit, UINT releasedBitmap, UINT pressedBitmap);
    // Creates the button at the edit's right end; the edit narrows.
    void Create();
    TControlEdit& Edit() const { return edit_; }
    // What a reader hears the button called (it shows only a picture).
    virtual std::string AccessibleName() const;

  protected:
    // The click.
    virtual void Clicked() {}
    void DrawItem(DRAWITEMSTRUCT& dis) override;
    bool ChildNotify(UINT code) override;

  private:
    LRESULT EvGetObject(WPARAM, LPARAM);

    TControlEdit& edit_;
    UINT releasedId_, pressedId_;
    winlayer::Bitmap released_, pressed_;
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TEditBtn, winlayer::Window);
};

// The base of the path edits: an edit with its button(s).
class TBaseEdit : public TControlEdit {
  public:
    using TControlEdit::TControlEdit;

    // Shows or hides the edit with its buttons; true when all succeeded.
    bool ShowWindow(int show);
    // Enables or disables the edit, and each button whose state differs.
    void EnableWindow(bool enable);
    // Sets the text and repaints the buttons.
    void SetText(const std::string& text);

    TEditBtn* Button() const { return button_.get(); }

  protected:
    // Adds a companion button (the first is the rightmost).
    void AddButton(std::unique_ptr<TEditBtn> button);
    std::unique_ptr<TEditBtn> button_;
    std::unique_ptr<TEditBtn> second_;
};

// ---- browse buttons ----

class TDirectoryBtn : public TEditBtn {
  public:
    explicit TDirectoryBtn(TBaseEdit& edit);

  protected:
    void Clicked() override;

  private:
    TBaseEdit& path_;
};

class TCommandLineBtn : public TEditBtn {
  public:
    explicit TCommandLineBtn(TBaseEdit& edit);

  protected:
    void Clicked() override;

  private:
    TBaseEdit& path_;
};

class TSelectEditorBtn : public TEditBtn {
  public:
    explicit TSelectEditorBtn(TBaseEdit& edit);

  protected:
    void Clicked() override;

  private:
    TBaseEdit& path_;
};

// What the edit button needs from the program: the batch file editor setting
// (read at each click) and the effects that start programs and show errors
// (the program's own when null).
struct EditorContext {
    std::function<std::string()> batchFileEditor;
    LaunchEffects* effects = nullptr;
};

// Starts an editor for the batch (or pif) file named in the command line.
class TEditorBtn : public TEditBtn {
  public:
    TEditorBtn(TBaseEdit& edit, EditorContext context);
    std::string AccessibleName() const override;

  protected:
    void Clicked() override;

  private:
    TBaseEdit& path_;
    EditorContext context_;
};

// ---- the edits ----

class TDirectoryEdit : public TBaseEdit {
  public:
    using TBaseEdit::TBaseEdit;

  protected:
    void CreateCompanions() override;
};

class TCommandLineEdit : public TBaseEdit {
  public:
    TCommandLineEdit(int id, unsigned textLimit, EditorContext context = EditorContext());
    TEditBtn* EditorButton() const { return second_.get(); }

  protected:
    void CreateCompanions() override;

  private:
    EditorContext context_;
};

class TEditorEdit : public TBaseEdit {
  public:
    using TBaseEdit::TBaseEdit;

  protected:
    void CreateCompanions() override;
};

} // namespace tempra
