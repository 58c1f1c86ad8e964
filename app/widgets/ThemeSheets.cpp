/*
 * Produces the style sheet text for single widgets by filling numbered templates with the shared
 * theme colours. Small helpers turn a colour into text, and the public functions return either
 * bare declarations, which apply to the widget and its descendants, or rules with selectors, which
 * pick out types, object names, properties and states. Nothing here keeps state or touches a
 * widget; the caller sets the returned string. A widget's own sheet overrides the program-wide one
 * property by property, so several functions state just the differences. Selectors depend on
 * object names and dynamic properties that must match those set on the widgets.
 */
#include "ThemeSheets.h"

#include "Assets.h"
#include "Theme.h"

namespace t3orb::theme {

namespace {
// A colour as a style sheet takes it: "#rrggbb", or "#aarrggbb" when it is see-through.
QString hex(const QColor &colour) {
    // Qt puts alpha first in the eight-digit form: Highlight, with alpha 102 (0x66), becomes
    // "#660066ff", while the opaque Accent stays "#0066ff".
    return colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
}

// The same with its alpha as a number from 0 to 255.
QString rgba(const QColor &colour) {
    // MenuButtonFill, for example, gives "rgba(255, 255, 255, 20)", a faint white veil.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// The colour at 40 %, for a control that cannot act now.
QString faded(const QColor &colour) {
    // The 0.4 replaces whatever alpha the colour had rather than scaling it, so a see-through
    // colour does not get fainter still. Text gives "rgba(255, 255, 255, 0.4)".
    return QStringLiteral("rgba(%1, %2, %3, 0.4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// Takes its colour by value, so the shared constant passed in keeps its own alpha. Half strength
// is alpha 128, which hex() then writes as a leading "80": Action becomes "#80006bee".
QColor halfStrength(QColor colour) {
    colour.setAlphaF(0.5);
    return colour;
}

// Common base of the text styles. A weight of 0 or an invalid colour leaves its declaration out,
// so the label keeps what it inherits: size 16, no colour and weight 700 give "font-size: 16px;
// font-weight: 700;". The result has no selector or braces, so callers may append further
// declarations but not whole rules.
QString declarations(int pixelSize, const QColor &colour, int weight) {
    QString text = QStringLiteral("font-size: %1px;").arg(pixelSize);
    if (weight > 0)
        text += QStringLiteral(" font-weight: %1;").arg(weight);
    if (colour.isValid())
        text += QStringLiteral(" color: %1;").arg(hex(colour));
    return text;
}
} // namespace

// --- texts ---

QString textStyle(int pixelSize, const QColor &colour, int weight) {
    return declarations(pixelSize, colour, weight);
}

// The program-wide sheet gives every QWidget the page colour, so a label on a lighter panel would
// otherwise show a black box behind its text.
QString clearTextStyle(int pixelSize, const QColor &colour, int weight) {
    return declarations(pixelSize, colour, weight) + QStringLiteral(" background: transparent;");
}

QString tipTextStyle() {
    return textStyle(12, TextMuted);
}

QString fieldLabelStyle() {
    return textStyle(13, TextSoft);
}

QString noteStyle() {
    return textStyle(13, TextMuted);
}

// The empty braces pass an invalid colour, which leaves the title in the inherited text colour.
QString dialogTitleStyle() {
    return textStyle(16, {}, 700);
}

QString dialogTextStyle() {
    return textStyle(14, TextSoft);
}

// Extends the bare declarations with one more, giving "font-size: 12px; color: #ea5e56;
// padding-top: 6px;". The padding keeps the message clear of the field above it.
QString fieldErrorStyle() {
    return textStyle(12, Error) + QStringLiteral(" padding-top: 6px;");
}

QString counterStyle() {
    return QStringLiteral("QLabel { background: transparent; font-size: 12px; color: %1; }")
        .arg(hex(TextMuted));
}

// Unlike textStyle(), this needs selectors because the disabled state has its own colour, and it
// writes a colour in every case, with no form that inherits one. The size goes in through its own
// arg() call, since the call that takes several values at once accepts strings only; that leaves
// %2 to %4 for the second call. The bold declaration brings its own leading space and semicolon.
QString editorLabelStyle(int pixelSize, const QColor &colour, bool bold) {
    return QStringLiteral("QLabel { background: transparent; font-size: %1px; color: %2;%3 }"
                          "QLabel:disabled { color: %4; }")
        .arg(pixelSize)
        .arg(colour.name(QColor::HexArgb), bold ? " font-weight: 700;" : "", hex(TextDisabled));
}

// --- surfaces ---

QString ruleStyle() {
    return QStringLiteral("background-color: %1;").arg(hex(PanelBorder));
}

// Differs from ruleStyle() in also clearing a border that a rule from an ancestor or the
// program-wide sheet would draw around the line.
QString borderlessRuleStyle() {
    return QStringLiteral("background-color: %1; border: none;").arg(hex(PanelBorder));
}

QString titleDividerStyle() {
    return QStringLiteral("QFrame { background-color: %1; border: none; }").arg(hex(TopBarBorder));
}

// A type selector also matches subclasses, so this clears buttons and fields below the widget as
// well as plain containers. The narrower variants that follow limit the effect to labels, lists or
// scroll areas.
QString clearStyle() {
    return QStringLiteral("QWidget { background-color: transparent; }");
}

QString clearLabelsStyle() {
    return QStringLiteral("QLabel { background: transparent; }");
}

QString clearListStyle() {
    return QStringLiteral("QListWidget { background: transparent; }");
}

// The child selectors step from the scroll area through its viewport to the content widget, which
// would otherwise be painted in the page colour. Widgets placed inside the content lie one level
// deeper and keep their own backgrounds.
QString clearScrollAreaStyle() {
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                          " { background: transparent; }");
}

QString clearLogoStyle() {
    return QStringLiteral("background: transparent;");
}

QString panelDialogStyle() {
    return QStringLiteral("QDialog, QLabel { background-color: transparent; }");
}

// Matching by object name clears just the row itself; a QWidget selector would also strip the fill
// from the buttons in it.
QString dialogButtonRowStyle() {
    return QStringLiteral("#buttonRow { background-color: transparent; }");
}

// name() without a format drops the alpha, so the dot is drawn opaque whatever colour comes in.
// The dot is a circle when the radius is half the widget's side, for example 6 for a 12-pixel
// square.
QString dotStyle(const QColor &colour, int radius) {
    return QStringLiteral("background-color: %1; border-radius: %2px;")
        .arg(colour.name())
        .arg(radius);
}

// --- buttons ---

QString dialogCloseStyle() {
    return QStringLiteral("QToolButton { background: transparent; border: none; "
                          "border-radius: 6px; font-size: 18px; color: %1; }"
                          "QToolButton:hover { background-color: %2; }")
        .arg(hex(TextSoft), hex(RaisedHover));
}

QString editorIconButtonStyle() {
    return QStringLiteral("QToolButton { background: transparent; border: none;"
                          " border-radius: 6px; }"
                          "QToolButton:hover { background-color: %1; }")
        .arg(hex(RaisedHover));
}

QString moreButtonStyle() {
    return QStringLiteral("QToolButton { background: transparent; border: none;"
                          " border-radius: 6px; font-size: 18px; color: %1; }"
                          "QToolButton:hover { background-color: %2; color: %3; }")
        .arg(hex(TextMuted), hex(RaisedHover), hex(Text));
}

// A radius of 10 makes a circle on a button of 20 by 20 pixels; on a larger one it gives a rounded
// square, so size and radius have to change together. For the 14 in combinationClearStyle() the
// matching size is 28.
QString nameClearStyle() {
    return QStringLiteral("QToolButton { background-color: %1; border: none;"
                          " border-radius: 10px; }"
                          "QToolButton:hover { background-color: %2; }")
        .arg(hex(Raised), hex(RaisedHover));
}

QString combinationClearStyle() {
    return QStringLiteral("QToolButton { border: none; border-radius: 14px;"
                          " background: transparent; color: %1; }"
                          "QToolButton:hover, QToolButton[keyFocus=\"true\"] { background-color:"
                          " %2; color: %3; }")
        .arg(hex(TextMuted), hex(RaisedHover), hex(Text));
}

// Hover and keyboard focus change the text colour alone, because there is no fill or border that
// could show them.
QString linkButtonStyle() {
    return QStringLiteral("QPushButton { background: transparent; border: none; padding: 2px 4px;"
                          " color: %1; font-size: 13px; }"
                          "QPushButton:hover, QPushButton[keyFocus=\"true\"] { color: %2; }"
                          "QPushButton:disabled { color: %3; }")
        .arg(hex(Accent), hex(FocusRing), hex(TextDisabled));
}

// The object name gives the delete rule more weight than the hover rule, and the two set different
// properties, so the delete entry keeps its red text while its background lights up.
QString macroRowMenuStyle() {
    return QStringLiteral(
               "QPushButton { background: transparent; border: none; border-radius: 6px;"
               " padding: 0 14px; min-height: 32px; min-width: 96px; font-size: 13px;"
               " text-align: left; }"
               "QPushButton:hover, QPushButton[keyFocus=\"true\"] { background-color: %1; }"
               "QPushButton#delete { color: %2; }")
        .arg(hex(RaisedHover), hex(Error));
}

QString hotspotMenuStyle() {
    return QStringLiteral(
               "QPushButton { background: transparent; border: none; border-radius: 6px;"
               " padding: 0 14px; min-height: 32px; font-size: 13px; text-align: left; }"
               "QPushButton:hover, QPushButton[keyFocus=\"true\"] { background-color: %1; }")
        .arg(hex(RaisedHover));
}

// The numbers follow the argument list, not the order in the text: %6 is the normal text colour
// although it stands in the first rule. The disabled fill and text are half-transparent versions
// of the normal ones, so what lies behind the button shows through.
QString systemRowButtonStyle() {
    return QStringLiteral("QPushButton { background-color: %1; color: %6; border: none; "
                          "border-radius: 8px; padding: 8px 20px; font-size: 14px; }"
                          "QPushButton:hover, QPushButton:pressed { background-color: %2; }"
                          "QPushButton[keyFocus=\"true\"] { border: 2px solid %3; }"
                          "QPushButton:disabled { background-color: %4; color: %5; }")
        .arg(hex(Action), hex(ActionActive), hex(FocusRing), hex(halfStrength(Action)),
             hex(halfStrength(Text)), hex(Text));
}

QString offlineBackStyle() {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: %3; border: none; border-radius: 6px;"
               " padding: 0 20px; font-size: 14px; font-weight: 600; }"
               "QPushButton:hover, QPushButton:pressed { background-color: %2; }")
        .arg(hex(DeepBlue), hex(DeepBlueActive), hex(Text));
}

// Keyboard focus is shown by a line under the text, so a button with no frame still has a visible
// focus mark.
QString topBarBackStyle() {
    return QStringLiteral(
               "QPushButton { background: transparent; border: none; padding: 6px 4px; color: %1; }"
               "QPushButton:hover { color: %2; }"
               "QPushButton[keyFocus=\"true\"] { outline: none; border-bottom: 2px solid %2; }")
        .arg(hex(Text), hex(Accent));
}

// Just the padding is replaced; fill, border and hover still come from the program-wide sheet. Its
// 16 pixels on each side would take 32 from the width of a small button and squeeze its text.
QString tightButtonStyle() {
    return QStringLiteral("QPushButton { padding: 0; }");
}

// The enabled look takes its fill and border from the program-wide sheet. Disabled, text, border
// and fill all fade to 40 % together, where the general rule would leave the fill at full
// strength.
QString restoreAllStyle() {
    return QStringLiteral("QPushButton { border-radius: 8px; padding: 0 24px; font-size: 14px; }"
                          "QPushButton:disabled { color: %1; border-color: %2;"
                          " background-color: %3; }")
        .arg(faded(Text), faded(PanelBorder), faded(Panel));
}

// The border has the colour of the fill and so cannot be seen, but it already takes up its pixel.
// Keyboard focus then merely recolours it, and the key's content does not move.
QString modifierKeyStyle(bool on) {
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 8px; font-size: 14px; }"
                          "QPushButton[keyFocus=\"true\"] { border-color: %4; }"
                          "QPushButton:disabled { color: %5; }")
        .arg(on ? hex(Action) : hex(KeyOff), on ? hex(Text) : hex(KeyOffText),
             on ? hex(Action) : hex(KeyOff), hex(FocusRing), hex(TrackInactive));
}

// While recording, the hover border equals the normal one, so the pointer changes nothing; when
// idle, hovering turns the border from PanelBorder to Accent. The sheet depends on the state
// passed in, so it has to be set again whenever recording starts or stops.
QString recordButtonStyle(bool recording) {
    return QStringLiteral(
               "QPushButton#recordButton { background-color: %1; border: 1px solid %2;"
               " border-radius: 10px; padding: 0 18px; font-size: 14px; font-weight: 600;"
               " text-align: center; }"
               "QPushButton#recordButton:hover { border-color: %3; }")
        .arg(recording ? hex(Recording) : hex(Raised), recording ? hex(Remove) : hex(PanelBorder),
             recording ? hex(Remove) : hex(Accent));
}

// --- fields and lists ---

QString macroPageStyle() {
    // Rule order matters here, because a property selector and a state selector weigh the same and
    // the later rule then wins. The accent rule follows the plain hover rule, so its "border:
    // none" holds under the pointer. The danger rule follows the plain disabled rule and would
    // keep a disabled button red, which is why the last rule greys it again with two conditions.
    // Rules added for another kind of button need the same care.
    return QStringLiteral(
               "QLineEdit { background-color: %1; border: 1px solid %2; border-radius: 8px;"
               " padding: 0 12px; font-size: 14px; }"
               "QLineEdit:focus { border-color: %3; }"
               "QPushButton { background-color: %4; border: 1px solid %2; border-radius: 8px;"
               " padding: 0 8px; font-size: 13px; }"
               "QPushButton:hover, QPushButton[keyFocus=\"true\"] { border-color: %3; }"
               "QPushButton:disabled { color: %5; border-color: %2; }"
               "QPushButton[accent=\"true\"] { background-color: %3; border: none; }"
               "QPushButton[accent=\"true\"]:hover, QPushButton[accent=\"true\"][keyFocus=\"true\"]"
               " { background-color: %6; }"
               "QPushButton[accent=\"true\"]:disabled { background-color: %7; color: %5; }"
               "QPushButton[danger=\"true\"] { color: %8; }"
               "QPushButton[danger=\"true\"]:hover, QPushButton[danger=\"true\"][keyFocus=\"true\"]"
               " { border-color: %8; }"
               "QPushButton[danger=\"true\"]:disabled { color: %5; }")
        .arg(hex(Field), hex(Track), hex(Accent), hex(Raised), hex(TextDisabled), hex(AccentActive),
             hex(AccentDisabled), hex(Error));
}

QString macroTabStyle() {
    // arg() belongs to the second text alone, so its %1 is Field and the page's sheet, already
    // filled in, is not searched for numbers again.
    return macroPageStyle() +
           QStringLiteral("#batchBar { background-color: %1; border-radius: 8px; }")
               .arg(hex(Field));
}

QString emptyListStyle() {
    return QStringLiteral("color: %1; font-size: 13px; padding: 24px 16px;"
                          " border: 1px dashed %2; border-radius: 8px;")
        .arg(hex(TextMuted), hex(Track));
}

QString moveFieldStyle() {
    return QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2;"
                          " border-radius: 8px; padding: 0 10px; font-size: 14px; }"
                          "QLineEdit:focus { border-color: %3; }")
        .arg(hex(Field), hex(Track), hex(Accent));
}

// Sets no padding, so the fields using it keep their full width for text; editorNameFieldStyle()
// adds 10 pixels on each side by appending a rule.
QString editorFieldStyle() {
    return QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2;"
                          " border-radius: 8px; font-size: 14px; }"
                          "QLineEdit:focus { border-color: %3; }"
                          "QLineEdit:disabled { color: %4; }")
        .arg(hex(Field), hex(Track), hex(Accent), hex(TextDisabled));
}

QString editorNameFieldStyle() {
    return editorFieldStyle() + QStringLiteral("QLineEdit { padding: 0 10px; }");
}

// The accent border is there at all times, not just in focus, and is 2 pixels wide where the other
// editor fields have 1.
QString pauseFieldStyle() {
    return QStringLiteral("QLineEdit { background-color: %1; border: 2px solid"
                          " %2; border-radius: 8px; font-size: 14px; }")
        .arg(hex(Field), hex(Accent));
}

QString nameStepInputStyle() {
    return QStringLiteral("QLineEdit { background: transparent; border: none;"
                          " font-size: 24px; font-weight: 600; }");
}

// NameStepBox is see-through, with alpha 220 (0xdc), and becomes "#dc141414". The object name
// keeps the fill and border off other frames inside the box, labels included, since QLabel is a
// QFrame.
QString nameStepBoxStyle() {
    return QStringLiteral("QFrame#nameStepBox { background-color: %1; border: 1px"
                          " solid %2; border-radius: 16px; }")
        .arg(NameStepBox.name(QColor::HexArgb), hex(Track));
}

// Chained arg() calls each fill the lowest numbers left: the two colours take %1 and %2, then the
// radius, a number and so in a call of its own, takes %3 and gives 12. Swapping the calls would
// put the radius where the fill belongs.
QString macroBodyStyle() {
    return QStringLiteral("QFrame#macroBody { background-color: %1; border: 1px"
                          " solid %2; border-radius: %3px; }")
        .arg(MacroBody.name(QColor::HexArgb), hex(PanelBorder))
        .arg(PanelRadius);
}

// Containers opt in through their "clear" property, so others in the overlay keep their fill. Qt
// evaluates such selectors when it polishes a widget; set the property before that, or repolish
// the widget afterwards.
QString macroOverlayStyle() {
    return QStringLiteral("QLabel { background: transparent; }"
                          "QWidget[clear=\"true\"] { background: transparent; }"
                          "QScrollArea { background: transparent; border: none; }");
}

QString nameBoxStyle() {
    return QStringLiteral("QFrame#nameBox { background-color: %1; border: 1px solid"
                          " %2; border-radius: 8px; margin-right: 8px; }"
                          "QFrame#nameBox:focus-within { border-color: %3; }")
        .arg(hex(Field), hex(Track), hex(Accent));
}

// Removes the field's own fill and border so that the box around it looks like the edge of the
// input.
QString bareFieldStyle() {
    return QStringLiteral("QLineEdit { background: transparent; border: none;"
                          " font-size: 14px; }");
}

// The accent rules set no text colour, so the shared disabled rule greys the save button's label
// too. Values go by number, not by position: %5, the disabled fill, stands last in the text but is
// Raised, the fifth argument.
QString combinationStyle() {
    return QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2;"
                          " border-radius: 8px; padding: 0 12px; font-size: 14px; }"
                          "QLineEdit:focus { border-color: %3; }"
                          "QLineEdit:disabled, QPushButton:disabled { color: %4; }"
                          "QPushButton[accent=\"true\"] { background-color: %6;"
                          " border: none; border-radius: 8px; font-size: 14px; }"
                          "QPushButton[accent=\"true\"]:hover { background-color: %7; }"
                          "QPushButton[accent=\"true\"]:disabled { background-color: %5; }")
        .arg(hex(Field), hex(Track), hex(Accent), hex(TrackInactive), hex(Raised), hex(Accent),
             hex(AccentActive));
}

// The first rule matches every widget in the panel, the search field included. The field keeps its
// fill because a selector with an object name outweighs one with a type alone.
QString assignmentPanelStyle() {
    return QStringLiteral("QWidget { background: transparent; }"
                          "QLineEdit#search { background-color: %1; border: 1px solid %2;"
                          " border-radius: 8px; padding: 0 12px; font-size: 14px; }"
                          "QLineEdit#search:focus { border-color: %3; }")
        .arg(hex(Field), hex(Track), hex(Accent));
}

// Filled in three steps: two colours for %1 and %2, the radius for %3, then text colour, weight
// and focus colour for %4 to %6. An emphasised field gets Text at weight 700, any other TextSoft
// at 400. The choice is fixed in the returned text, so the sheet must be set again when the chosen
// value changes.
QString numberFieldStyle(bool emphasised) {
    return QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; "
                          "border-radius: %3px; padding: 0 8px; color: %4; font-size: "
                          "15px; font-weight: %5; }"
                          "QLineEdit:focus { border-color: %6; }")
        .arg(hex(Field), hex(PanelBorder))
        .arg(ControlRadius)
        .arg(emphasised ? hex(Text) : hex(TextSoft),
             emphasised ? QStringLiteral("700") : QStringLiteral("400"), hex(Accent));
}

// The object name limits fill and border to the popup, so the list inside does not get a second
// frame.
QString dropDownPopupStyle() {
    return QStringLiteral("#dropDownPopup { background-color: %1; border: 1px solid "
                          "%2; border-radius: 8px; }")
        .arg(hex(Raised), hex(PanelBorder));
}

// Hovered and selected rows look the same, so the pointer and the arrow keys mark a row alike.
// "outline: none" removes the focus rectangle Qt would draw around the current row.
QString dropDownListStyle() {
    return QStringLiteral("QListWidget { background: transparent; outline: none; }"
                          "QListWidget::item { padding-left: 10px; border-radius: 6px; color: %1; }"
                          "QListWidget::item:hover, QListWidget::item:selected { background: %2; }")
        .arg(hex(Text), hex(RaisedHover));
}

QString deviceChooserStyle() {
    return QStringLiteral(
               "QDialog#deviceChooser { background-color: %1; border: 1px solid %2; }"
               "QLabel { background: transparent; font-size: 16px; font-weight: 600; }"
               "QListWidget { background-color: %3; border: 1px solid %2; border-radius: 8px;"
               " padding: 4px; outline: none; }"
               "QListWidget::item { padding: 10px 8px; border-radius: 6px; }"
               "QListWidget::item:selected, QListWidget::item:hover { background-color: %4; }")
        .arg(hex(Panel), hex(PanelBorder), hex(Field), hex(Raised));
}

QString homeStyle() {
    // Labels show the background through them; the menu buttons carry a chevron as their arrow.
    return QStringLiteral("QLabel { background: transparent; }"
                          "QLabel#countLine { color: %1; font-size: 13px; }"
                          "QPushButton#homeMenuButton { background-color: %4;"
                          " border: 1px solid %5; border-radius: 8px;"
                          " padding: 6px 30px 6px 12px; min-height: 22px; }"
                          "QPushButton#homeMenuButton:hover,"
                          " QPushButton#homeMenuButton[keyFocus=\"true\"] { border-color: %2; }"
                          "QPushButton#homeMenuButton::menu-indicator { image: url(%3);"
                          " subcontrol-origin: padding; subcontrol-position: center right;"
                          " width: 12px; height: 12px; right: 10px; }")
        .arg(hex(Text), hex(Accent),
             ui::assets::resourcePath(QStringLiteral("svgs/chevron-down.svg")),
             rgba(MenuButtonFill), rgba(MenuButtonBorder));
}

// Colours are written by rgba() with alpha from 0 to 255, so OverlayText gives "rgba(255, 255,
// 255, 166)". The muted rule wins over the plain label rule because its property condition adds
// weight.
QString offlineOverlayStyle() {
    return QStringLiteral("QLabel { background: transparent; color: %1; }"
                          "QLabel[muted=\"true\"] { color: %2; }"
                          "QWidget#offlineCard { background-color: %3; border: 1px solid %4;"
                          " border-radius: 10px; }")
        .arg(rgba(Text), rgba(OverlayText), rgba(OverlayCard), rgba(OverlayCardBorder));
}

// --- menus ---

QString insertMenuStyle() {
    return QStringLiteral("QMenu { background-color: %1; border: 1px solid %2;"
                          " border-radius: 10px; padding: 6px; }"
                          "QMenu::item { padding: 9px 20px; border-radius: 6px;"
                          " font-size: 14px; }"
                          "QMenu::item:selected { background-color: %3; }")
        .arg(hex(Panel), hex(PanelBorder), hex(Accent));
}

QString profileMenuStyle() {
    return QStringLiteral("QMenu { background-color: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 6px 0; }"
                          "QMenu::item { padding: 8px 28px 8px 20px; color: %3; font-size: 14px; }"
                          "QMenu::item:selected { background-color: %4; }"
                          "QMenu::item:disabled { color: %5; }")
        .arg(hex(Raised), hex(PanelBorder), hex(Text), hex(RaisedHover), hex(TrackInactive));
}

// The selection is the see-through Highlight laid over the list's fill. The text colour is
// repeated for selected rows so that it does not change to the palette's colour for highlighted
// text.
QString programListStyle() {
    return QStringLiteral("QListWidget { background-color: %1; border: 1px solid %2;"
                          " border-radius: 8px; padding: 4px; color: %3; font-size: 14px; }"
                          "QListWidget::item { padding: 6px 10px; border-radius: 6px; }"
                          "QListWidget::item:selected { background-color: %4; color: %3; }")
        .arg(hex(Field), hex(PanelBorder), hex(Text), hex(Highlight));
}

// Once a sheet draws the indicator itself, the style's own tick no longer appears, so the checked
// state has to supply an image. The border stays 1 pixel wide in each state, and only its colour
// changes.
QString panelCheckBoxStyle() {
    return QStringLiteral("QCheckBox { background: transparent; color: %1; font-size: 14px;"
                          " spacing: 10px; }"
                          "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px;"
                          " border: 1px solid %2; background-color: %3; }"
                          "QCheckBox::indicator:hover { border-color: %4; }"
                          "QCheckBox::indicator:checked { background-color: %4; border-color: %4;"
                          " image: url(%5); }")
        .arg(hex(TextSoft), hex(TrackInactive), hex(Field), hex(Accent),
             ui::assets::resourcePath(QStringLiteral("svgs/check.svg")));
}

// The right padding of 30 leaves room for the 28-pixel drop-down area, so long entries do not run
// under the arrow. Removing that area's border also takes away the style's own arrow, hence the
// image. The last rule reaches the list that opens, which has its own selection colour.
QString panelComboStyle() {
    return QStringLiteral("QComboBox { background-color: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 8px; padding: 6px 30px 6px 12px; font-size: 14px; }"
                          "QComboBox:hover, QComboBox:focus { border-color: %4; }"
                          "QComboBox::drop-down { border: none; width: 28px; }"
                          "QComboBox::down-arrow { image: url(%5); width: 12px; height: 12px; }"
                          "QComboBox QAbstractItemView { background-color: %6; color: %2;"
                          " border: 1px solid %3; selection-background-color: %7;"
                          " outline: none; padding: 4px; }")
        .arg(hex(Field), hex(Text), hex(PanelBorder), hex(Accent),
             ui::assets::resourcePath(QStringLiteral("svgs/chevron-down.svg")), hex(Raised),
             hex(RaisedHover));
}

} // namespace t3orb::theme
