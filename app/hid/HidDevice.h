#pragma once

#include "HidTypes.h"

#include <QObject>

#include <functional>
#include <memory>

namespace t3orb {

// One HID interface of an attached device, as the platform's HID layer offers it. Backends
// (hidapi, the virtual mouse, test fakes) fill the properties and implement the I/O; input
// reports always arrive on the main thread, through deliverInputReport().
class HidDevice : public QObject {
    Q_OBJECT
public:
    using InputHandler = std::function<void(const Report &)>;

    // -1 where the platform gives no id.
    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    // No value where the platform gives no collection list at all.
    const std::optional<QList<HidCollection>> &collections() const { return m_collections; }
    virtual bool opened() const = 0;

    // Both throw HidError when the platform refuses.
    virtual void open() = 0;
    virtual void close() = 0;

    // Throw HidError when the device is not open or the platform refuses the report.
    virtual void sendReport(quint8 reportId, const QByteArray &data) = 0;
    virtual void sendFeatureReport(quint8 reportId, const QByteArray &data) = 0;
    virtual QByteArray receiveFeatureReport(quint8 reportId) = 0;

    // The single handler slot: a new handler replaces the previous one. Added listeners are
    // plain connections to inputReport().
    void setInputReportHandler(InputHandler handler) { m_inputHandler = std::move(handler); }

signals:
    void inputReport(const t3orb::Report &data);

protected:
    HidDevice(int vendorId, int productId, QString productName,
              std::optional<QList<HidCollection>> collections)
        : m_vendorId(vendorId), m_productId(productId), m_productName(std::move(productName)),
          m_collections(std::move(collections)) {}

    // Hands one input report to every added listener and to the handler slot.
    void deliverInputReport(const Report &data) {
        emit inputReport(data);
        if (m_inputHandler) {
            auto handler = m_inputHandler; // the handler may replace itself while it runs
            handler(data);
        }
    }

    void clearInputReportHandler() { m_inputHandler = nullptr; }

private:
    int m_vendorId;
    int m_productId;
    QString m_productName;
    std::optional<QList<HidCollection>> m_collections;
    InputHandler m_inputHandler;
};

using HidDevicePtr = std::shared_ptr<HidDevice>;
using HidDeviceList = QList<HidDevicePtr>;

} // namespace t3orb
