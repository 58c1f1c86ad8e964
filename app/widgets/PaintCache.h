#pragma once

class QWidget;

namespace t3orb::ui {

// Keeps what `widget` paints as a picture and lays the picture down again for as long as the
// widget looks the same. Qt paints a widget again whenever anything under it changes: over the
// home screen's moving background that is every frame, and painting a styled button or a line
// of text anew costs far more than laying its picture over the background (QPainter hands the
// rounded fills of a style sheet to helper threads piece by piece and waits for them).
//
// Only the widget's own drawing is kept (its children paint themselves). The picture is made
// again after any event the widget gets other than a paint (hover, focus, a press, a change of
// style, palette, font, size or language…), and when its text, icon, picture or state differs
// from when it was made; a widget whose look changed paints itself once as usual, and the new
// picture is made right after, outside the paint. The cache goes with the widget.
void keepPaintedPicture(QWidget *widget);

} // namespace t3orb::ui
