#pragma once

class QWidget;

// Texts kept whole in a window laid out by hand, with controls at fixed
// places and sizes, whatever font the desktop draws its font names with.
//
// A label, check box, radio button or tool button whose text needs more
// width than its place gives, and a group box with a layout of its own (a
// radio group) whose layout needs more than its width, grows to the width
// it needs: into the free space beside it, and where the controls to its
// right stand in the way, it pushes them along (with the controls that
// begin where they begin, so that a column stays a column) as far as the
// container has room. Right-aligned labels grow to the left, into free
// space only. A control whose text fits keeps its designed size and place.
// The fit is made anew from the designed places whenever a text, a font, a
// style or a container's size changes; a place the program gives a control
// becomes its design.
namespace TextFit {

void keepWhole(QWidget *window);

} // namespace TextFit
