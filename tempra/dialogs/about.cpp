/*
 * Centres the about dialog over its parent and fills its text from the module's version resource;
 * each field whose resource entry is missing keeps the template's text.
 */
#include "about.h"

#include "dialog_placement.h"
#include "resource.h"
#include "version_resource.h"

namespace tempra {

DlgAbout::DlgAbout(HWND parent) : DlgBase(winlayer::ModuleInstance(), IDD_ABOUT), parent_(parent) {}

void DlgAbout::SetupWindow() {
    CenterOverParent(hwnd_);
    const ProjectRCVersion version(winlayer::ModuleInstance());
    const auto name = version.GetProductName();
    const auto number = version.GetProductVersion();
    // Both are needed: with name "X" and number "1.0" the line reads "X Version 1.0 for
    // Windows/95", and without either it stays as in the template.
    if (name && number) {
        // The template's own word ("Version") sits between name and number.
        SetItemText(IDC_ABOUT_VERSION, *name + " " + GetItemText(IDC_ABOUT_VERSION) + " " +
                                           *number + " for Windows/95");
    }
    if (const auto copyright = version.GetCopyright())
        SetItemText(IDC_ABOUT_COPYRIGHT, *copyright);
    if (const auto special = version.GetDebug())
        SetItemText(IDC_ABOUT_DEBUG, *special);
}

} // namespace tempra
