#pragma once

#include "base/Notice.h"

#include "RapidFireOperation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace t3orb {

class DeviceContext;

// The rapid-fire tab without its widgets: the interval and count fields with their clamps, the
// remembered settings read when the tab is first shown, whether Save works, and the save itself
// through the whole core operation, with its notices.
class RapidFireModel : public QObject {
    Q_OBJECT
public:
    static constexpr int NoticeMs = 3000;

    explicit RapidFireModel(DeviceContext &context, QObject *parent = nullptr);
    ~RapidFireModel() override;

    QString text(const QString &key) const;

    // The tab came into view: the first time, the remembered settings fill the fields.
    void show();

    int interval() const { return m_settings.interval; }
    int count() const { return m_settings.count; }
    // A typed text; the field shows the kept value at once, so it is never empty.
    void editInterval(const QString &text);
    void editCount(const QString &text);

    // A button other than the left one is selected and no save is on its way.
    bool canSave() const;
    bool saving() const { return m_saving; }
    QCoro::Task<rapidfire::SaveResult> save();

signals:
    void changed();
    void notice(const t3orb::Notice &notice);

private:
    void say(Notice::Kind kind, const QString &key);

    DeviceContext &m_context;
    rapidfire::Settings m_settings;
    bool m_shown = false;
    bool m_saving = false;
};

} // namespace t3orb
