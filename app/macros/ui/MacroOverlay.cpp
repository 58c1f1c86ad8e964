/*
 * Covers a window with a layer for creating or editing a macro: a blurred picture of the window
 * under a shade, a header, and a stack of pages for name, loop mode and action list. Input goes to
 * the macro model, whose changed signal runs refresh() to write the model's state back into the
 * widgets. An application-wide event filter keeps the keyboard inside the layer and, during a
 * recording, turns keys and mouse buttons into recorded input. The model's closeRequested signal
 * calls close(), which returns the focus and schedules deletion. The model can go before the
 * overlay, so late handlers test m_model first.
 */
#include "MacroOverlay.h"

#include "MacroActionList.h"
#include "MacroPictures.h"
#include "MouseButtonNumber.h"
#include "MoveDialog.h"
#include "widgets/EnterClicks.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "keys/KeyEventCode.h"
#include "macros/MacroKeyboard.h"
#include "macros/MacrosLogging.h"
#include "macros/actions/MacroEditorModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/Assets.h"
#include "widgets/CentredField.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/KeepFocus.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/TickBox.h"
#include "widgets/Toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {

// Room for the 38 px buttons between the header row's 12 px margins: 12 + 38 + 12 = 62, which
// leaves 2 px over.
constexpr int HeaderHeight = 64;

// A loop-mode card of the creator's second step: its icon, label and explanation.
class LoopCard : public QAbstractButton {
public:
    LoopCard(int mode, QWidget *parent) : QAbstractButton(parent), m_mode(mode) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(236, 224);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The card paints both texts itself and leaves the button's own text empty, so a screen reader
    // has to get them through the accessible name and description.
    void setTexts(const QString &label, const QString &tip) {
        m_label = label;
        m_tip = tip;
        setAccessibleName(label);
        setAccessibleDescription(tip);
        update();
    }

protected:
    // The hover look is read from underMouse() while painting, so entering and leaving have
    // nothing to store and just ask for a repaint.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    // Return and Enter press the card as a click would; other keys, Space among them, are left to
    // the base class.
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hot = underMouse() || showsFocus(*this);
        // Inset by 1 px because the pen is centred on the outline: the 1.6 px hot border reaches
        // 0.8 px outwards and would otherwise be cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(hot ? theme::Accent : theme::PanelBorder, hot ? 1.6 : 1));
        painter.setBrush(hot ? theme::LoopCardHot : theme::Panel);
        painter.drawRoundedRect(box, theme::PanelRadius, theme::PanelRadius);
        const QRectF badge(24, 24, 48, 48);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hot ? theme::Accent : theme::Raised);
        painter.drawRoundedRect(badge, 12, 12);
        macropictures::loopMode(painter, badge.adjusted(8, 8, -8, -8), m_mode, theme::Text);
        QFont font = this->font();
        font.setPixelSize(16);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(theme::Text);
        // The vertical positions follow from the fixed height of 224: the label has 84 to 128, the
        // tip starts at 128 and is 224 - 140 = 84 high, so it ends at 212, 12 px above the bottom
        // edge. A label that wraps beyond 44 px would run into the tip.
        const QRectF label(24, 84, width() - 48, 44);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_label);
        font.setPixelSize(13);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(theme::TextMuted);
        painter.drawText(QRectF(24, 128, width() - 48, height() - 140),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_tip);
    }

private:
    int m_mode;
    QString m_label;
    QString m_tip;
};

// A loop-mode icon of the body header: highlighted for the macro's mode.
// The icons are one choice: a screen reader hears radio buttons, and the arrows pick the
// neighbour as in any radio group.
class LoopIcon : public QToolButton {
public:
    LoopIcon(int mode, QWidget *parent) : QToolButton(parent), m_mode(mode) {
        setCheckable(true);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleRole(this, QAccessible::RadioButton);
        clickOnEnter(this);
    }
    // The icons of the group, in order; set by the overlay.
    QList<QToolButton *> *group = nullptr;

protected:
    // Moves the choice with the arrows: Left and Up go back, Right and Down go on. An arrow with a
    // modifier, another key, or an icon without a group falls through to the normal tool button
    // handling.
    void keyPressEvent(QKeyEvent *event) override {
        const int key = event->key();
        const int step = key == Qt::Key_Left || key == Qt::Key_Up      ? -1
                         : key == Qt::Key_Right || key == Qt::Key_Down ? 1
                                                                       : 0;
        if (!group || step == 0 || event->modifiers() != Qt::NoModifier) {
            QToolButton::keyPressEvent(event);
            return;
        }
        // Icons of modes the model does not offer stay in the group but are hidden by refresh(),
        // so the neighbour is looked for among the visible, enabled ones.
        QList<QToolButton *> shown;
        for (QToolButton *icon : *group) {
            if (icon->isVisibleTo(parentWidget()) && icon->isEnabled())
                shown.append(icon);
        }
        // With no neighbour to go to, the arrow is still used up here and does not travel on to
        // the parent.
        const qsizetype at = shown.indexOf(this);
        if (at < 0 || shown.size() < 2)
            return;
        // Adding the size keeps the index from going negative and the remainder wraps it: with 4
        // icons, Left from 0 gives (0 - 1 + 4) % 4 = 3, and Right from 3 gives (3 + 1 + 4) % 4 =
        // 0.
        QToolButton *next = shown[(at + step + shown.size()) % shown.size()];
        next->setFocus(Qt::TabFocusReason);
        // A real click, so the mode reaches the model through the same clicked connection as with
        // the mouse.
        next->click();
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Being checked outranks hovering: the chosen icon keeps the accent colour under the
        // pointer, and a disabled one shows no hover colour.
        const bool on = isChecked();
        drawBorderedRect(painter, rect(), 8,
                         on ? theme::Accent
                            : (underMouse() && isEnabled() ? theme::RaisedHover : theme::Raised),
                         on ? QColor(Qt::transparent) : theme::PanelBorder);
        macropictures::loopMode(painter, QRectF(rect()).adjusted(7, 7, -7, -7), m_mode,
                                isEnabled() ? theme::Text : theme::TextDisabled);
    }

private:
    int m_mode;
};

QLabel *label(const QString &text, QWidget *parent, int pixelSize, const QColor &colour,
              bool bold = false) {
    auto *l = new QLabel(text, parent);
    // Greyed while disabled: the header's texts are, during a recording.
    l->setStyleSheet(theme::editorLabelStyle(pixelSize, colour, bold));
    return l;
}

// The name is for screen readers alone; the caller supplies a visible caption, if there is one.
// Length is the sole limit set here, so the text still has to be checked where it is used.
QLineEdit *smallField(QWidget *parent, int width, int maxLength, const QString &name) {
    auto *field = new QLineEdit(parent);
    field->setFixedSize(width, 32);
    field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignCenter);
    field->setAccessibleName(name);
    field->setStyleSheet(theme::editorFieldStyle());
    return field;
}

QToolButton *iconButton(QWidget *parent, const QString &name,
                        void (*draw)(QPainter &, const QRectF &, const QColor &)) {
    auto *button = new QToolButton(parent);
    button->setFixedSize(26, 26);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // Drawn at twice the size for sharp edges on dense screens: 52 pixels at ratio 2 are 26
    // logical units, in which the 18 unit drawing has a margin of 4 on either side.
    QPixmap picture(QSize(52, 52));
    picture.setDevicePixelRatio(2);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the icon; a pixmap should
        // not be copied while a painter is still active on it.
        QPainter painter(&picture);
        draw(painter, QRectF(4, 4, 18, 18), theme::TextSoft);
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(26, 26));
    button->setStyleSheet(theme::editorIconButtonStyle());
    button->setFocusPolicy(Qt::StrongFocus);
    clickOnEnter(button);
    return button;
}

// The window's picture, blurred by scaling down and up again.
QPixmap blurred(QWidget *window) {
    // An empty result is allowed: paintEvent() then draws the shade without a picture.
    if (!window || window->size().isEmpty())
        return {};
    const QImage shot = window->grab().toImage();
    // Averaging down to a twelfth loses the detail and the two steps up smooth what is left: 1200
    // x 840 becomes 100 x 70, then 400 x 280, then 1200 x 840 again. The lower bound of 1 x 1
    // matters for very small windows, where the division can round to 0 and scaling would yield a
    // null image.
    const QSize small = (shot.size() / 12).expandedTo(QSize(1, 1));
    QImage image = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .scaled(shot.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(image);
    // The sizes above count device pixels, so the ratio is set again for the picture to have the
    // window's logical size.
    pixmap.setDevicePixelRatio(shot.devicePixelRatio());
    return pixmap;
}

} // namespace

// Takes ownership of the model, which must not be null as it is used at once. The widget with the
// focus is noted in the initialiser list, before a control of the overlay can take the focus, so
// that close() can hand it back.
MacroOverlay::MacroOverlay(QWidget *window, DeviceContext &context,
                           std::unique_ptr<MacroEditorModel> model)
    : QWidget(window), m_window(window), m_context(context), m_model(std::move(model)),
      m_opener(QApplication::focusWidget()) {
    setObjectName(QStringLiteral("macroOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Not a stop of its own: the focus goes straight to its controls.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_model->text(m_model->mode() == MacroEditorModel::Mode::Editor
                                        ? QStringLiteral("macroEditorName")
                                        : QStringLiteral("macroCreatorName")));
    setStyleSheet(theme::macroOverlayStyle());
    // Taken while the overlay is still hidden, so that it is not in its own picture. It is taken
    // once; after a resize paintEvent() stretches the same picture.
    m_backdrop = blurred(window);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_pages = new QStackedWidget(this);
    m_pages->setProperty("clear", true);
    // The order of the pages must match the numeric values of the model's Step, since refresh()
    // uses the step directly as the page index.
    m_pages->addWidget(buildNameStep());
    m_pages->addWidget(buildLoopStep());
    m_pages->addWidget(buildBody());
    column->addWidget(m_pages, 1);

    connect(m_model.get(), &MacroEditorModel::changed, this, &MacroOverlay::refresh);
    // The toast is given the window and not the overlay.
    connect(m_model.get(), &MacroEditorModel::notice, this, [this](const Notice &notice) {
        if (m_window)
            Toast::show(m_window, notice);
    });
    connect(m_model.get(), &MacroEditorModel::closeRequested, this, &MacroOverlay::close);
    // A session rebuilt under the window takes its context along: the overlay goes first.
    connect(&context, &QObject::destroyed, this, [this] {
        // The order matters: without a model, refresh() and the event handlers return early, and
        // with m_closing set a later close() does nothing. The focus is not handed back and
        // closed() is not emitted on this path.
        m_model.reset();
        m_closing = true;
        hide();
        deleteLater();
    });

    // The filter on the window serves to follow its size, as no layout does that for the overlay.
    // The one on the application sees events before the widgets get them, which keepKeyboard() and
    // record() depend on.
    window->installEventFilter(this);
    qApp->installEventFilter(this);
    setGeometry(window->rect());
    // Fills texts and visibility before the first show, so that the empty widgets from the build
    // methods are not seen.
    refresh();
    show();
    raise();
    // The creator's first step starts in the name field; a model that opens at another step starts
    // in the action list.
    if (m_model->step() == MacroEditorModel::Step::Name)
        m_nameInput->setFocus();
    else
        m_actions->focusFirst();
}

MacroOverlay::~MacroOverlay() {
    // After close() the filter is already gone and this does nothing; it is needed when the
    // overlay is destroyed another way, such as together with its window or after its context.
    qApp->removeEventFilter(this);
    // Every widget with a style sheet of its own gets a palette of its own, and the style keeps
    // the pictures it draws for it (button faces, frames) in the program's picture cache under
    // that palette's key, which no later widget has: each overlay left some kilobytes there that
    // nothing would use again, growing up to the cache's 10 MB. They go with the overlay; the
    // pictures still shown elsewhere are drawn again when next needed.
    QPixmapCache::clear();
}

// Builds the header with its shown name and its name editor side by side in one row; refresh()
// shows at most one of the two. The stretches on both sides keep that part between Exit and the
// buttons on the right. Button texts are left empty here, because refresh() sets them.
QWidget *MacroOverlay::buildHeader() {
    auto *header = new QWidget(this);
    header->setProperty("clear", true);
    header->setFixedHeight(HeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);

    m_exit =
        new QPushButton(assets::icon(QStringLiteral("svgs/arrow-left.svg")), QString(), header);
    m_exit->setObjectName(QStringLiteral("exitMacro"));
    m_exit->setCursor(Qt::PointingHandCursor);
    m_exit->setMinimumHeight(38);
    m_exit->setIconSize(QSize(16, 16));
    connect(m_exit, &QPushButton::clicked, this, &MacroOverlay::exitAsked);
    row->addWidget(m_exit);
    row->addStretch(1);

    // The name, its counter and the pencil; or, while renaming, the input with its two icons.
    m_nameShown = new QWidget(header);
    m_nameShown->setProperty("clear", true);
    auto *shownRow = new QHBoxLayout(m_nameShown);
    shownRow->setContentsMargins(0, 0, 0, 0);
    shownRow->setSpacing(8);
    m_nameLabel = label({}, m_nameShown, 18, theme::Text, true);
    m_nameCount = label({}, m_nameShown, 13, theme::TextMuted);
    m_pencil =
        iconButton(m_nameShown, m_model->text(QStringLiteral("rename")), &macropictures::pencil);
    connect(m_pencil, &QToolButton::clicked, this, [this] {
        // The model goes first: the field sits in a part that refresh() shows once the model
        // reports an open editor. Selecting all lets the first typed letter replace the old name.
        m_model->openNameEditor();
        m_nameEditField->setFocus();
        m_nameEditField->selectAll();
    });
    shownRow->addWidget(m_nameLabel);
    shownRow->addWidget(m_nameCount);
    shownRow->addWidget(m_pencil);
    row->addWidget(m_nameShown);

    m_nameEdit = new QWidget(header);
    m_nameEdit->setProperty("clear", true);
    auto *editColumn = new QVBoxLayout(m_nameEdit);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(2);
    auto *editRow = new QHBoxLayout;
    editRow->setSpacing(6);
    // Created without an accessible name, because refresh() gives both name fields their label and
    // placeholder.
    m_nameEditField = smallField(m_nameEdit, 220, MaxMacroNameLength, {});
    m_nameEditField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameEditField->setStyleSheet(theme::editorNameFieldStyle());
    // textEdited reports typing but not setText(), so refresh() can write the model's text into
    // the field without it coming back here as input.
    connect(m_nameEditField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model->typeInNameEditor(text); });
    connect(m_nameEditField, &QLineEdit::returnPressed, this, [this] { m_model->confirmName(); });
    auto *confirm =
        iconButton(m_nameEdit, m_model->text(QStringLiteral("confirm")), &macropictures::tick);
    auto *cancel =
        iconButton(m_nameEdit, m_model->text(QStringLiteral("cancel")), &macropictures::cross);
    connect(confirm, &QToolButton::clicked, this, [this] { m_model->confirmName(); });
    connect(cancel, &QToolButton::clicked, this, [this] { m_model->cancelNameEditor(); });
    editRow->addWidget(m_nameEditField);
    editRow->addWidget(confirm);
    editRow->addWidget(cancel);
    editColumn->addLayout(editRow);
    m_nameEditTaken =
        label(m_model->text(QStringLiteral("isHave")), m_nameEdit, 12, theme::NameTaken);
    editColumn->addWidget(m_nameEditTaken);
    row->addWidget(m_nameEdit);
    row->addStretch(1);

    m_reset = new QPushButton(header);
    m_reset->setObjectName(QStringLiteral("resetMacro"));
    m_save = new QPushButton(header);
    m_save->setObjectName(QStringLiteral("saveMacro"));
    m_save->setProperty("accent", true);
    for (QPushButton *button : {m_reset, m_save}) {
        button->setMinimumSize(104, 38);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
    }
    for (QPushButton *button : {m_exit, m_reset, m_save})
        clickOnEnter(button);
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model->reset(); });
    // save() hands back work that the context runs, so the click returns without waiting for the
    // result. While the model reports saving(), refresh() keeps the button disabled against a
    // second start.
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_context.work().start(m_model->save(), lcMacros(), "saving a macro"); });
    return header;
}

QWidget *MacroOverlay::buildNameStep() {
    auto *page = new QWidget(this);
    page->setProperty("clear", true);
    auto *column = new QVBoxLayout(page);
    // The bottom margin of 80 with equal stretches above and below lifts the block 40 px over the
    // middle of the page.
    column->setContentsMargins(40, 0, 40, 80);
    column->addStretch(1);
    auto *box = new QFrame(page);
    box->setObjectName(QStringLiteral("nameStepBox"));
    box->setFixedSize(560, 72);
    box->setStyleSheet(theme::nameStepBoxStyle());
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(24, 0, 20, 0);
    m_nameInput = new CentredField(box);
    m_nameInput->setObjectName(QStringLiteral("macroNameInput"));
    m_nameInput->setMaxLength(MaxMacroNameLength);
    m_nameInput->setStyleSheet(theme::nameStepInputStyle());
    // When the model refuses a text, the field is put back to the last one it accepted. This
    // causes no loop, as setText() does not emit textEdited.
    connect(m_nameInput, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_model->typeName(text))
            m_nameInput->setText(m_model->typedName());
    });
    connect(m_nameInput, &QLineEdit::returnPressed, this, [this] { m_model->submitName(); });
    m_nameInputCount = label({}, box, 14, theme::TextMuted);
    boxRow->addWidget(m_nameInput, 1);
    boxRow->addWidget(m_nameInputCount);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *hint = label(m_model->text(QStringLiteral("pleaseEnter")), page, 14, theme::TextSoft);
    hint->setObjectName(QStringLiteral("pleaseEnter"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_nameInputTaken = label(m_model->text(QStringLiteral("isHave")), page, 14, theme::NameTaken);
    column->addWidget(m_nameInputTaken, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *MacroOverlay::buildLoopStep() {
    auto *page = new QWidget(this);
    page->setProperty("clear", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 0, 40, 80);
    column->addStretch(1);
    auto *title =
        label(m_model->text(QStringLiteral("selectMacroType")), page, 22, theme::Text, true);
    title->setObjectName(QStringLiteral("selectMacroType"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    // A card is made for each mode that can be on offer, and refresh() hides those the model's
    // loopModes() leaves out. A mode missing from this list would have no card to show.
    for (int mode : offeredLoopModes(true)) {
        auto *card = new LoopCard(mode, page);
        card->setTexts(m_model->text(loopModeLabelKey(mode)), m_model->text(loopModeTipKey(mode)));
        // The mode is kept as a property too, so that refresh() and loopCard() can read it through
        // a plain QWidget pointer without knowing the card's class.
        card->setProperty("loopMode", mode);
        connect(card, &QAbstractButton::clicked, this,
                [this, mode] { m_model->pickLoopMode(mode); });
        m_loopCards.append(card);
        row->addWidget(card);
    }
    row->addStretch(1);
    column->addLayout(row);
    // Twice the stretch of the top: of 300 px to spare, 100 go above the cards and 200 below.
    column->addStretch(2);
    return page;
}

QWidget *MacroOverlay::buildBody() {
    auto *page = new QWidget(this);
    page->setProperty("clear", true);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(32, 8, 32, 32);
    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("macroBody"));
    panel->setStyleSheet(theme::macroBodyStyle());
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(14);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *createType =
        label(m_model->text(QStringLiteral("createType")), panel, 14, theme::Text, true);
    // Collected so that refresh() can grey the header's texts together while a recording runs.
    m_headerTexts.append(createType);
    head->addWidget(createType);
    for (int mode : offeredLoopModes(true)) {
        auto *icon = new LoopIcon(mode, panel);
        icon->setProperty("loopMode", mode);
        const QString name = m_model->text(loopModeLabelKey(mode));
        icon->setToolTip(name);
        icon->setAccessibleName(name);
        connect(icon, &QToolButton::clicked, this, [this, mode] { m_model->pickLoopMode(mode); });
        // The list is still growing at this point. The icon gets its address and reads it at a key
        // press, by which time all icons are in it.
        icon->group = &m_loopButtons;
        m_loopButtons.append(icon);
        head->addWidget(icon);
    }
    head->addSpacing(14);
    m_repeatRow = new QWidget(panel);
    m_repeatRow->setProperty("clear", true);
    auto *repeatRow = new QHBoxLayout(m_repeatRow);
    repeatRow->setContentsMargins(0, 0, 0, 0);
    repeatRow->setSpacing(8);
    auto *repeatLabel =
        label(m_model->text(QStringLiteral("cyclicRepetition")), m_repeatRow, 14, theme::TextSoft);
    m_repeat = smallField(m_repeatRow, 56, 3, repeatLabel->text());
    // editingFinished comes on Return or when the field loses the focus, so a half-typed number is
    // not sent to the model. Three characters allow at most 999.
    connect(m_repeat, &QLineEdit::editingFinished, this,
            [this] { m_model->setRepeatCount(m_repeat->text()); });
    auto *times =
        label(m_model->text(QStringLiteral("fireKeyText3")), m_repeatRow, 14, theme::TextSoft);
    m_headerTexts << repeatLabel << times;
    repeatRow->addWidget(repeatLabel);
    repeatRow->addWidget(m_repeat);
    repeatRow->addWidget(times);
    head->addWidget(m_repeatRow);
    head->addStretch(1);

    m_delayBox = new TickBox(m_model->text(QStringLiteral("standardDelay")), panel);
    m_delayBox->setCheckable(true);
    m_delayBox->setAccessibleName(m_delayBox->text());
    clickOnEnter(m_delayBox);
    // clicked comes from the user alone, whereas toggled would also fire when refresh() sets the
    // tick from the model.
    connect(m_delayBox, &QAbstractButton::clicked, this,
            [this](bool on) { m_model->setStandardDelayOn(on); });
    head->addWidget(m_delayBox);
    m_delayRow = new QWidget(panel);
    m_delayRow->setProperty("clear", true);
    auto *delayRow = new QHBoxLayout(m_delayRow);
    delayRow->setContentsMargins(0, 0, 0, 0);
    delayRow->setSpacing(6);
    m_delay = smallField(m_delayRow, 72, 5, m_model->text(QStringLiteral("standardDelay")));
    connect(m_delay, &QLineEdit::editingFinished, this,
            [this] { m_model->setStandardDelay(m_delay->text()); });
    auto *ms = label(QStringLiteral("ms"), m_delayRow, 14, theme::TextSoft);
    m_headerTexts.append(ms);
    delayRow->addWidget(m_delay);
    delayRow->addWidget(ms);
    head->addWidget(m_delayRow);
    column->addLayout(head);

    auto *divider = new QFrame(panel);
    divider->setFixedHeight(1);
    divider->setStyleSheet(theme::borderlessRuleStyle());
    column->addWidget(divider);

    // How to stop a recording from the keyboard, said while one runs.
    m_recordingHint =
        label(m_model->text(QStringLiteral("macroRecordingStopHint")), panel, 13, theme::TextSoft);
    m_recordingHint->setObjectName(QStringLiteral("recordingHint"));
    m_recordingHint->setWordWrap(true);
    m_recordingHint->setAccessibleName(m_recordingHint->text());
    m_recordingHint->hide();
    column->addWidget(m_recordingHint);

    auto *scroll = new QScrollArea(panel);
    // The cells are the stops; the area only scrolls to the one that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The list takes the width of the viewport and wraps its cells to it, so it grows in height
    // alone; that is why the horizontal scroll bar can be off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list works on the same model as the header, so a change made there also comes back
    // through changed and refresh().
    m_actions = new MacroActionList(*m_model, m_context.translator(), scroll);
    m_actions->setProperty("clear", true);
    scroll->setWidget(m_actions);
    scroll->viewport()->setProperty("clear", true);
    column->addWidget(scroll, 1);
    return page;
}

// Finds the icon by its stored mode; null when no icon was made for it. A hidden icon is found as
// well.
QToolButton *MacroOverlay::loopButton(int mode) const {
    for (QToolButton *button : m_loopButtons) {
        if (button->property("loopMode").toInt() == mode)
            return button;
    }
    return nullptr;
}

QWidget *MacroOverlay::loopCard(int mode) const {
    for (QWidget *card : m_loopCards) {
        if (card->property("loopMode").toInt() == mode)
            return card;
    }
    return nullptr;
}

int MacroOverlay::shadeAlpha() const {
    // Out of 255: the editor covers about 90 percent of the picture, the creator 60 percent.
    // Without a model the lighter value is used.
    return m_model && m_model->mode() == MacroEditorModel::Mode::Editor ? 230 : 153;
}

// Writes the whole state of the model into the widgets, whatever has changed. It runs on each
// changed signal, also in the middle of typing, so it must be harmless to repeat: it leaves the
// cursor, the focus and half-typed numbers alone where nothing calls for a change.
void MacroOverlay::refresh() {
    if (!m_model)
        return;
    const MacroEditorModel &model = *m_model;
    const bool actions = model.step() == MacroEditorModel::Step::Actions;
    const bool recording = model.recording();
    // Done just when the step has changed; otherwise each change in the model would pull the focus
    // back to the list.
    if (m_pages->currentIndex() != int(model.step())) {
        m_pages->setCurrentIndex(int(model.step()));
        // The page's first field would take the focus by itself; the list is where work starts.
        if (actions)
            m_actions->focusFirst();
    }

    m_exit->setText(QStringLiteral(" ") + model.text(QStringLiteral("exitMacro")));
    m_exit->setAccessibleName(model.text(QStringLiteral("exitMacro")));
    m_save->setText(model.text(QStringLiteral("save")));
    m_reset->setText(model.text(QStringLiteral("reset")));
    m_save->setAccessibleName(m_save->text());
    m_reset->setAccessibleName(m_reset->text());
    m_save->setVisible(actions);
    m_reset->setVisible(actions);
    // Disabling a focused widget makes Qt move the focus on, hence the helper instead of
    // setEnabled(). Save is blocked while a save is running as well, Reset only during a
    // recording.
    setEnabledKeepingFocus(m_save, !recording && !model.saving());
    setEnabledKeepingFocus(m_reset, !recording);

    m_nameShown->setVisible(actions && !model.nameEditorOpen());
    m_nameLabel->setText(model.macro().name);
    m_nameCount->setText(
        QStringLiteral("%1/%2").arg(model.macro().name.size()).arg(MaxMacroNameLength));
    m_pencil->setVisible(!recording);
    // A name editor that closes under the focus hands it back to the pencil that opened it.
    if (!model.nameEditorOpen() && m_nameEdit->isAncestorOf(QApplication::focusWidget()) &&
        m_pencil->isVisibleTo(this))
        m_pencil->setFocus(Qt::OtherFocusReason);
    m_nameEdit->setVisible(actions && model.nameEditorOpen());
    // Set only when different, because setText() moves the cursor to the end, which would disturb
    // typing in the middle of a name.
    if (m_nameEditField->text() != model.nameEditorText())
        m_nameEditField->setText(model.nameEditorText());
    m_nameEditTaken->setVisible(model.nameEditorTaken());

    if (m_nameInput->text() != model.typedName())
        m_nameInput->setText(model.typedName());
    const QString nameLabel = model.text(QStringLiteral("macroName"));
    for (QLineEdit *field : {m_nameInput, m_nameEditField}) {
        field->setPlaceholderText(nameLabel);
        field->setAccessibleName(nameLabel);
    }
    m_nameInputCount->setText(
        QStringLiteral("%1/%2").arg(model.typedName().size()).arg(MaxMacroNameLength));
    // The red text keeps its room, so the hint above it does not jump.
    m_nameInputTaken->setText(model.typedNameTaken() ? model.text(QStringLiteral("isHave"))
                                                     : QString());

    const QList<int> offered = model.loopModes();
    for (QWidget *card : m_loopCards)
        card->setVisible(offered.contains(card->property("loopMode").toInt()));
    for (QToolButton *button : m_loopButtons) {
        const int mode = button->property("loopMode").toInt();
        button->setVisible(offered.contains(mode));
        // The mark comes from the macro's type and not from the click, so it also follows undo,
        // redo and reset when they change the type.
        button->setChecked(model.macro().type == mode);
        button->setEnabled(!recording);
    }
    for (QLabel *text : m_headerTexts)
        text->setEnabled(!recording);
    m_repeatRow->setVisible(model.macro().type == 0);
    // While the user is in the field its text may be ahead of the model, so it is left alone; a
    // refresh after the focus has gone shows the model's number again.
    if (!m_repeat->hasFocus())
        m_repeat->setText(QString::number(model.repeatCount()));
    m_delayBox->setChecked(model.standardDelayOn());
    m_delayBox->setEnabled(!recording);
    m_delayRow->setVisible(model.standardDelayOn());
    if (!m_delay->hasFocus())
        m_delay->setText(QString::number(model.standardDelay()));
    m_recordingHint->setVisible(recording);
    // Announced at the start alone: refresh() can run many times during a recording, and
    // m_wasRecording keeps a screen reader from hearing the hint each time.
    if (recording && !m_wasRecording)
        announce(m_recordingHint);
    m_wasRecording = recording;
    update();
}

// The picture is stretched to the overlay's present size and the page colour laid over it, partly
// transparent, to set the controls off from the window behind.
void MacroOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(rect(), m_backdrop);
    QColor shade = theme::Page;
    shade.setAlpha(shadeAlpha());
    painter.fillRect(rect(), shade);
}

// Asks whether to save before leaving, with one question open at a time. open() returns at once
// and the answers arrive as signals, by which time the model may be gone; both handlers therefore
// test it.
void MacroOverlay::askBeforeExit() {
    if (m_question)
        return;
    auto *question =
        new ConfirmDialog(m_context.translator(), m_model->text(QStringLiteral("isSave")), this,
                          m_model->text(QStringLiteral("tips")));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setConfirmText(m_model->text(QStringLiteral("saveExit")));
    // A third answer between the two: leave without saving.
    QPushButton *direct = question->addButton(m_model->text(QStringLiteral("directExit")));
    direct->setObjectName(QStringLiteral("directExit"));
    connect(direct, &QPushButton::clicked, question, [this, question] {
        // The question is closed before the model is told to leave, so it is no longer open if
        // that leads to close().
        question->done(QDialog::Rejected);
        if (m_model)
            m_model->exitWithoutSaving();
    });
    connect(question, &ConfirmDialog::confirmed, this, [this] {
        if (m_model)
            m_context.work().start(m_model->saveAndExit(), lcMacros(), "saving a macro");
    });
    m_question = question;
    question->open();
}

// Ends the overlay once: m_closing turns a repeated call into nothing, so closed() is emitted a
// single time. The flag is also set before the focus goes back, because eventFilter() would
// otherwise treat the opener as part of the page behind and pull the focus into the overlay again.
void MacroOverlay::close() {
    if (m_closing)
        return;
    m_closing = true;
    qApp->removeEventFilter(this);
    if (m_question)
        m_question->done(QDialog::Rejected);
    // Before hiding: a hidden focus would go to the next control of the window, wherever it is.
    if (m_opener && m_opener->isVisible() && m_opener->isEnabled() && !isAncestorOf(m_opener))
        m_opener->setFocus(Qt::OtherFocusReason);
    hide();
    emit closed();
    // Deferred, because close() can be running inside a signal of the model or of a button that
    // the overlay owns; deleting at once would destroy the sender during its own call.
    deleteLater();
}

// Sorts the events of the whole program. The window's resize comes first and is passed on, as the
// window needs it too. A recording takes precedence over keepKeyboard(), so that keys for the
// overlay's own controls are recorded as well. Objects that are not widgets are left alone.
bool MacroOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        return false;
    }
    if (m_closing || !m_model)
        return false;
    if (m_model->recording())
        return record(watched, event);
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return keepKeyboard(widget, event);
    return false;
}

// Keeps keys and focus from the page behind the overlay; returning true swallows the event. Other
// event types pass at once, which matters because this runs for every event that reaches a widget.
bool MacroOverlay::keepKeyboard(QWidget *widget, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride && type != QEvent::FocusIn)
        return false;
    // A widget in another top-level window, such as a separate dialog, keeps its keys and its
    // focus.
    if (!m_window || !isVisible() || widget->window() != m_window->window())
        return false;
    if (widget == this || isAncestorOf(widget)) {
        // A key the overlay's controls do not use must not fire a shortcut of the page behind:
        // asked first, the overlay claims every key, which then comes as a plain key press.
        if (type == QEvent::ShortcutOverride)
            event->accept();
        return false;
    }
    // The page behind: no key reaches it, and a focus that lands there comes back.
    if (type == QEvent::FocusIn) {
        // The focus is moved to the overlay's first stop, but the event itself still reaches the
        // widget behind.
        const QList<QWidget *> stops = tabStops();
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

QList<QWidget *> MacroOverlay::tabStops() const {
    QList<QWidget *> stops;
    // The window's focus chain, from the overlay on, holds the overlay's controls in order.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Controls on pages not shown count as hidden here. A widget with a focus proxy is left
        // out because its proxy is the one that takes the focus, and would otherwise be counted
        // twice.
        if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        stops.append(w);
    }
    return stops;
}

// Keeps Tab and Shift+Tab going round inside the overlay instead of running on into the window's
// other controls. Returns false when there is nothing to focus.
bool MacroOverlay::focusNextPrevChild(bool next) {
    const QList<QWidget *> stops = tabStops();
    if (stops.isEmpty())
        return false;
    QWidget *current = QApplication::focusWidget();
    qsizetype at = stops.indexOf(current);
    if (at < 0) {
        // The focus is on something that is no stop (a field's inner part): start from it.
        for (qsizetype i = 0; i < stops.size() && at < 0; ++i) {
            if (current && stops[i]->isAncestorOf(current))
                at = i;
        }
    }
    const qsizetype count = stops.size();
    // With no starting point, Tab begins at the first stop and Shift+Tab at the last. Otherwise
    // the index wraps: with 5 stops, Tab from 4 gives (4 + 1 + 5) % 5 = 0 and Shift+Tab from 0
    // gives (0 - 1 + 5) % 5 = 4.
    const qsizetype target =
        at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : -1) + count) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The focused control may lie below the scrolled part of the action list.
    for (QWidget *w = stops[target]->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            area->ensureWidgetVisible(stops[target]);
            break;
        }
    }
    return true;
}

void MacroOverlay::exitAsked() {
    // The model decides whether a question is needed; with any other answer there is nothing more
    // to do here.
    if (m_model && m_model->exit() == MacroEditorModel::ExitAnswer::AskToSave)
        askBeforeExit();
}

// Handles one event during a recording: true means it was taken and the widget does not get it,
// false lets it through. Widgets of other top-level windows are not recorded.
bool MacroOverlay::record(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || widget->window() != m_window->window())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The way out for the keyboard: recorded, no key could stop the recording.
        if (stopsRecording(key->key())) {
            // Just a fresh press stops. A repeat or release that arrives during the recording, say
            // from a key held since before it began, is swallowed without being recorded or ending
            // it.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                m_model->toggleRecording();
            return true;
        }
        // Scan codes differ between platforms, so the platform's name goes in with the key, its
        // modifiers and its text.
        const keys::KeyEventCode code = keys::keyEventCode(
            keys::KeyEventInfo{key->key(), key->modifiers(), key->nativeScanCode(), key->text(),
                               keys::keyPlatformOf(QGuiApplication::platformName())});
        // Repeats of a held key are not dropped here but passed on with their flag, which leaves
        // the decision to the model.
        m_model->recordKey(code.code, code.key, event->type() == QEvent::KeyPress,
                           key->isAutoRepeat(), key->timestamp());
        return true; // the key's normal effect is prevented
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Buttons and icons keep working, and record nothing: Stop is one of them.
        if (qobject_cast<QAbstractButton *>(widget))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouseButtonNumber(mouse->button());
        // A button without a number comes back negative: it is not recorded, yet its click is
        // still swallowed below so that it does not act on a cell or field.
        if (button >= 0 && event->type() != QEvent::MouseButtonDblClick)
            m_model->recordMouseButton(button, event->type() == QEvent::MouseButtonPress, false);
        return true;
    }
    // A right click that is being recorded must not open a context menu as well, nor a recorded
    // key set off a shortcut event sent to a widget.
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Receives the keys that the focused control did not use, so a text field's own undo comes before
// the macro's. During a recording record() takes the keys before they get here.
void MacroOverlay::keyPressEvent(QKeyEvent *event) {
    if (!m_model)
        return;
    if (event->matches(QKeySequence::Undo)) {
        m_model->undo();
        return;
    }
    // Ctrl+Shift+Z is accepted by name in addition to whatever the platform defines as redo.
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Z &&
         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))) {
        m_model->redo();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape closes the innermost thing: the name editor, else the overlay (as Exit does).
        if (m_model->nameEditorOpen()) {
            m_model->cancelNameEditor();
            // refresh() returns the focus when it was inside the editor; this also covers Escape
            // pressed while another control had it.
            if (m_pencil->isVisible())
                m_pencil->setFocus(Qt::OtherFocusReason);
        } else {
            exitAsked();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens the overlay over the top-level window of the given widget, so a caller can pass a page
// inside it. The overlay belongs to that window and deletes itself after closing, so the caller
// must not delete it or rely on the pointer after closed().
MacroOverlay *openMacroCreator(QWidget *window, DeviceContext &context,
                               MacroRecorder::MonotonicNanos clock) {
    if (!window)
        return nullptr;
    return new MacroOverlay(window->window(), context,
                            MacroEditorModel::creator(context, std::move(clock)));
}

MacroOverlay *openMacroEditor(QWidget *window, DeviceContext &context, int position,
                              MacroRecorder::MonotonicNanos clock) {
    if (!window)
        return nullptr;
    std::unique_ptr<MacroEditorModel> model =
        MacroEditorModel::editor(context, position, std::move(clock));
    // Tested before an overlay is made, since its constructor uses the model at once. The caller
    // gets null and nothing is shown.
    if (!model)
        return nullptr;
    return new MacroOverlay(window->window(), context, std::move(model));
}

} // namespace t3orb::ui
