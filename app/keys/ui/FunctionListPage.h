#pragma once

#include "keys/FunctionCatalogue.h"
#include "keys/actions/ButtonScreenModel.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace t3orb::ui {

class FunctionEntryButton;
class GroupHeading;

// One catalogue tab of the assignment panel: its tip line over the groups, each a heading that
// folds and unfolds it and the entries under it. The widgets are made when the tab is first
// shown; the search and the folding only show and hide them.
class FunctionListPage : public QWidget {
    Q_OBJECT
public:
    FunctionListPage(ButtonScreenModel &model, keys::FunctionTab tab, QWidget *parent = nullptr);

    keys::FunctionTab tab() const { return m_tab; }
    bool isBuilt() const { return m_built; }
    // Builds the widgets now (they are otherwise made on first show).
    void build();
    // The entry's button at its unfiltered position; null before the page is built.
    FunctionEntryButton *entryButton(ButtonScreenModel::EntryPosition position) const;
    GroupHeading *heading(qsizetype group) const { return m_headings.value(group); }
    // Groups with at least one entry the search keeps.
    int shownGroupCount() const;
    QLabel *tipLabel() const { return m_tip; }

    void retranslate();
    void refresh();

signals:
    // The headings and entries were made (they come after the rest of the window in Tab order).
    void built();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeCaps(qsizetype group);

    ButtonScreenModel &m_model;
    keys::FunctionTab m_tab;
    bool m_built = false;
    QLabel *m_tip;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column = nullptr;
    QList<GroupHeading *> m_headings;
    QList<QWidget *> m_bodies;
    QList<QList<FunctionEntryButton *>> m_entries;
};

// A group's heading: its name and a chevron that points down while the group is unfolded.
class GroupHeading : public QAbstractButton {
    Q_OBJECT
public:
    explicit GroupHeading(QWidget *parent = nullptr);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_expanded = true;
};

} // namespace t3orb::ui
