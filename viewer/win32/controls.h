// Drawing and behaviour of the main window's controls beyond what the common controls
// give: the pictures and fonts, the date field, the grid's cells and heading, the flat
// buttons.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace orvex::viewer::win32 {

// A font of that face, 11 pixels high, with Cyrillic letters.
HFONT PixelFont(const wchar_t* family, int pitch);
// A PNG of the Qt viewer, compiled in as data, as an icon of the given size.
HICON Picture(HINSTANCE instance, int id, int size);

// The date field takes its date from its calendar only, and the calendar marks weekends.
void SubclassDateField(HWND field);
// Marks the weekends of the months the dropped calendar shows.
void MarkWeekends(HWND calendar);

// The grid's heading drawn as its cells are (its items must be owner-drawn).
void SubclassGridHeading(HWND list);
// Custom drawing of the grid's cells: a narrow margin, the time column in the colours of a
// fixed column, of a selected row only the programme cell marked; a reminded programme
// with a dot before its title, a series match with a ring.
LRESULT DrawGridCell(HWND list, NMLVCUSTOMDRAW& draw);

// A grid row's reminder mark (a core::TMarkKind), kept as the row's item data.
int RowMark(HWND list, int row);
void SetRowMark(HWND list, int row, int mark);

// A flat button: its picture, and an edge only while it is pressed.
void DrawFlatButton(const DRAWITEMSTRUCT& item, HICON picture);

}  // namespace orvex::viewer::win32
