#pragma once
// Names for a screen reader on the controls of Wakely's dialogs that say
// nothing of their own (readers.cpp).
#include <windows.h>

namespace wakely {

// A box that holds one part of a field ("Event time, hours"): read by that
// name, its text as value.
void NameBox(HWND dialog, int id, const char* name);
// Up and down arrows: read by the field's name, the box they serve's text as
// value.
void NameArrows(HWND dialog, int id, const char* name);
// A picture a double-click acts on: read by its name, the double-click as its
// default action.
void NamePicture(HWND dialog, int id, const char* name, const char* action);
// An owner-drawn list of icons: read as a list named so, of items "Icon n".
void NamePictureList(HWND dialog, int id, const char* name);

} // namespace wakely
