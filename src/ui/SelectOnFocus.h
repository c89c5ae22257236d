#pragma once
// A box selected whole as it takes the focus, so what the operator types
// replaces the figure it held. Selected in the focus event itself: keys
// already queued (typed ahead of a slow window, or from a keyboard wedge)
// come after it and replace the text too.

class QEvent;
class QLineEdit;

namespace SelectOnFocus {

// Call from the box's FocusIn handler. A mouse click places the cursor after
// the focus event, so for it the box is selected once more right after,
// unless typing has already changed the text.
void selectWhole(QLineEdit *box, QEvent *focusIn);

}  // namespace SelectOnFocus
