/*
 * Holds the rapid-fire settings as numbers and turns typed text into them through the rapidfire
 * rules, so the fields are redrawn from m_settings and not from what was typed. Changes of the
 * selected key, the mouse keys or the language are passed on as changed(), which has the view read
 * text(), canSave() and the numbers again. save() hands a copy of the settings to the core
 * operation, waits for it and turns its result into one notice. m_saving, raised for that time,
 * blocks a second save.
 */
#include "RapidFireModel.h"

#include "macros/MacroMemory.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"

#include <QPointer>

namespace t3orb {

RapidFireModel::RapidFireModel(DeviceContext &context, QObject *parent)
    : QObject(parent), m_context(context) {
    connect(&context, &DeviceContext::selKeyIndexChanged, this, &RapidFireModel::changed);
    connect(&context, &DeviceContext::mouseKeysChanged, this, &RapidFireModel::changed);
    connect(&context.translator(), &Translator::languageChanged, this, &RapidFireModel::changed);
}

RapidFireModel::~RapidFireModel() = default;

QString RapidFireModel::text(const QString &key) const {
    return m_context.t(key);
}

void RapidFireModel::show() {
    if (m_shown)
        return;
    m_shown = true;
    // Read once, so coming back to the tab keeps what was typed and not yet saved.
    m_settings = rapidfire::readSettings(m_context.localStore());
    emit changed();
}

void RapidFireModel::editInterval(const QString &typed) {
    m_settings.interval = rapidfire::intervalFromText(typed);
    emit changed(); // also when unchanged: the field shows the kept value again
}

void RapidFireModel::editCount(const QString &typed) {
    m_settings.count = rapidfire::countFromText(typed);
    emit changed();
}

bool RapidFireModel::canSave() const {
    const int selected = m_context.selKeyIndex();
    // Index 0 is excluded because save() answers it with LeftButton; with five keys, 1 to 4 can be
    // saved.
    return !m_saving && selected > 0 && selected < m_context.mouseKeys().size();
}

QCoro::Task<rapidfire::SaveResult> RapidFireModel::save() {
    using rapidfire::SaveResult;
    if (m_saving)
        co_return SaveResult::Failed;
    // The model may be destroyed during the wait, so no member may be touched afterwards until
    // this pointer is checked.
    QPointer<RapidFireModel> self(this);
    m_saving = true;
    emit changed();
    QCoro::Task<SaveResult> task = rapidfire::save(m_context, m_settings);
    const SaveResult result = co_await std::move(task);
    if (!self)
        co_return result;
    // Lowered before the final changed(), so that canSave() is already true again when the view
    // asks.
    m_saving = false;
    switch (result) {
    case SaveResult::Saved:
        say(Notice::Kind::Success, QStringLiteral("fireKeyConfigSuccess"));
        break;
    case SaveResult::NoButtonSelected:
        say(Notice::Kind::Warning, QStringLiteral("fireKeySelectFirst"));
        break;
    case SaveResult::LeftButton:
        say(Notice::Kind::Error, QStringLiteral("fireKeyNotLeftBtn"));
        break;
    case SaveResult::ListFull:
        say(Notice::Kind::Warning, QStringLiteral("maxLimit"));
        break;
    case SaveResult::DoesNotFit:
        emit notice(Notice{Notice::Kind::Error,
                           macroMemoryFullText(m_context.translator(), std::nullopt), NoticeMs,
                           text(QStringLiteral("tips"))});
        break;
    case SaveResult::Failed:
        say(Notice::Kind::Error, QStringLiteral("fireKeyConfigFail"));
        break;
    }
    emit changed();
    co_return result;
}

void RapidFireModel::say(Notice::Kind kind, const QString &key) {
    emit notice(Notice{kind, text(key), NoticeMs, text(QStringLiteral("tips"))});
}

} // namespace t3orb
