#pragma once

#include "keys/actions/ButtonScreenModel.h"

#include <QAbstractButton>
#include <QFrame>
#include <QList>

class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace t3orb::ui {

class CombinationEditor;
class FunctionListPage;
class TipListPage;

// A tab title of the assignment panel: blue with a 2 px underline while its tab is open.
class PanelTabButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelTabButton(QWidget *parent = nullptr);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_chosen = false;
};

// The left-hand column of the button screen, 340 px wide: the search box, the six tabs in a
// strip that scrolls sideways, and the open tab's page.
class AssignmentPanel : public QFrame {
    Q_OBJECT
public:
    using Tab = ButtonScreenModel::Tab;
    static constexpr int Width = 340;

    explicit AssignmentPanel(ButtonScreenModel &model, QWidget *parent = nullptr);

    QLineEdit *searchBox() const { return m_search; }
    PanelTabButton *tabButton(Tab tab) const;
    QWidget *page(Tab tab) const;
    FunctionListPage *functionPage(keys::FunctionTab tab) const;
    CombinationEditor *combinationEditor() const { return m_combination; }
    // The macro and rapid-fire tabs' placeholders, until setTabPage() replaces them.
    TipListPage *listPage(Tab tab) const;
    // Shows `page` as the tab's page instead of its placeholder (the macro and rapid-fire tabs,
    // which screens of their own fill); the page brings its tip line. The panel takes it.
    void setTabPage(Tab tab, QWidget *page);

    void retranslate();
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void orderFocus();

    ButtonScreenModel &m_model;
    QLineEdit *m_search;
    QScrollArea *m_strip;
    QList<PanelTabButton *> m_tabButtons;
    QStackedWidget *m_pages;
    QList<FunctionListPage *> m_functionPages;
    TipListPage *m_macros;
    TipListPage *m_rapidFire;
    CombinationEditor *m_combination;
};

} // namespace t3orb::ui
