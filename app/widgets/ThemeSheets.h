#pragma once

#include <QColor>
#include <QString>

namespace t3orb::theme {

// The style sheets of single widgets, by what they style. A widget sets one of these as its own
// sheet; none spells out a style sheet or a colour of its own. The program-wide sheet is
// styleSheet() in Theme.h.

// --- texts ---
// A text of `pixelSize` pixels, in `colour` (none: the inherited one), of `weight` (0: normal).
QString textStyle(int pixelSize, const QColor &colour = {}, int weight = 0);
// The same over whatever lies behind it.
QString clearTextStyle(int pixelSize, const QColor &colour = {}, int weight = 0);
// The grey hint under a panel's title (12 px).
QString tipTextStyle();
// The label beside a field (13 px, soft).
QString fieldLabelStyle();
// A note under a setting or a screen (13 px, muted).
QString noteStyle();
// The title and the text of a dialog.
QString dialogTitleStyle();
QString dialogTextStyle();
// The red line under a field whose input is refused.
QString fieldErrorStyle();
// A character count inside a field.
QString counterStyle();
// A label of the macro editor's header; greyed while disabled.
QString editorLabelStyle(int pixelSize, const QColor &colour, bool bold);

// --- surfaces ---
// A one-pixel rule between parts of a panel.
QString ruleStyle();
QString borderlessRuleStyle();
// The profile panel's short divider under its title.
QString titleDividerStyle();
// A widget (and its children) that shows what lies behind it.
QString clearStyle();
QString clearLabelsStyle();
QString clearListStyle();
QString clearScrollAreaStyle();
QString clearLogoStyle();
// Dialogs and labels of a painted panel, which draws its own background.
QString panelDialogStyle();
// The firmware dialog's button row, over the panel.
QString dialogButtonRowStyle();
// The DPI level's colour dot.
QString dotStyle(const QColor &colour, int radius);

// --- buttons ---
// The cross in a dialog's title row.
QString dialogCloseStyle();
// A small icon button of the macro editor's header.
QString editorIconButtonStyle();
// The "more" button of a profile row.
QString moreButtonStyle();
// The round clear button of a profile name field and of the combination's key field.
QString nameClearStyle();
QString combinationClearStyle();
// A text button that reads like a link (the macro tab's import and export).
QString linkButtonStyle();
// The items of the small hover menus: a macro row's (export, delete) and a hotspot's.
QString macroRowMenuStyle();
QString hotspotMenuStyle();
// The accent button of a system row.
QString systemRowButtonStyle();
// The offline overlay's way back.
QString offlineBackStyle();
// The top bar's back button.
QString topBarBackStyle();
// The DPI level-count buttons.
QString tightButtonStyle();
// The button picture's "restore all".
QString restoreAllStyle();
// A modifier key of the combination editor, pressed (`on`) or not.
QString modifierKeyStyle(bool on);
// The macro editor's record button, while recording or not.
QString recordButtonStyle(bool recording);

// --- fields and lists ---
// The macro tab and the rapid-fire tab: their fields and buttons.
QString macroPageStyle();
// The macro tab: the page and its batch bar.
QString macroTabStyle();
// The empty macro list.
QString emptyListStyle();
// The number fields of the pointer-move dialog.
QString moveFieldStyle();
// A field of the macro editor, and its name field.
QString editorFieldStyle();
QString editorNameFieldStyle();
// The macro editor's pause field over an action.
QString pauseFieldStyle();
// The macro editor's big name input and the box around it.
QString nameStepInputStyle();
QString nameStepBoxStyle();
// The macro editor's body panel.
QString macroBodyStyle();
// The macro editor's page: its labels, clear parts and scroll areas.
QString macroOverlayStyle();
// The profile name dialog's field, and the box around it.
QString nameBoxStyle();
QString bareFieldStyle();
// The combination editor: its key field and its save button.
QString combinationStyle();
// The assignment panel: clear parts and its search field.
QString assignmentPanelStyle();
// A number field, emphasised (the chosen value) or not.
QString numberFieldStyle(bool emphasised);
// A drop-down's list and the popup around it.
QString dropDownPopupStyle();
QString dropDownListStyle();
// The device chooser dialog.
QString deviceChooserStyle();
// The home screen: its labels and menu buttons.
QString homeStyle();
// The offline overlay: its labels and cards.
QString offlineOverlayStyle();

// --- menus ---
// The macro editor's insert menu.
QString insertMenuStyle();
// A profile row's menu.
QString profileMenuStyle();
// The list of a profile's programs.
QString programListStyle();
// A check box and a drop-down list on a dialog's panel.
QString panelCheckBoxStyle();
QString panelComboStyle();

} // namespace t3orb::theme
