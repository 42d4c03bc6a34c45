// The look every push button of the preferences, the layout dialog and the small dialogs shares:
// blue-grey face, pale hot face, white text turning black while hot, a border only while the
// pointer is over the button, and the focus rectangle. Called on the button's own thread.
#pragma once

class CImageButton;

void ApplyStandardButtonLook(CImageButton& button);
