#pragma once

namespace kelmo {

// The forms name the fonts of the old desktop (Tahoma, Verdana, MS Sans Serif,
// Courier New, Times New Roman, Arial, Bookman Old Style); each is drawn with its
// installed metric twin, the one the page printer uses too.
void instalaSubstitutosDeFonte();

} // namespace kelmo
