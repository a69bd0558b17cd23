#pragma once

class QWidget;

// Texts kept whole in a window laid out by hand, with controls at fixed
// places and sizes, whatever font the desktop draws its font names with.
//
// A label, check box, radio button or tool button whose text needs more
// width than its place gives, and a box with a layout of its own (a radio
// group) whose layout needs more than its width, grows to the width it
// needs: into the free space beside it, and where the controls to its right
// stand in the way, it pushes them along as far as they have room. Right-
// aligned labels grow to the left. A control whose text fits keeps its
// size and place. The fit holds whenever a text, a font or a style changes.
namespace TextFit {

void keepWhole(QWidget *window);

} // namespace TextFit
