#pragma once

#include "HidDevice.h"

#include <atomic>
#include <thread>

struct hid_device_;

namespace t3orb {

// One hidapi interface path. A reader thread blocks in hid_read_timeout while the device is open
// and posts each input report to the main thread.
class HidapiDevice : public HidDevice {
    Q_OBJECT
public:
    HidapiDevice(QByteArray path, int vendorId, int productId, QString productName,
                 QList<HidCollection> collections);
    ~HidapiDevice() override;

    const QByteArray &path() const { return m_path; }
    // The operating system refuses this user the node (Unix: no udev rule applied to it yet).
    bool lacksPermission() const;

    bool opened() const override { return m_handle != nullptr; }
    void open() override;
    void close() override;
    void sendReport(quint8 reportId, const QByteArray &data) override;
    void sendFeatureReport(quint8 reportId, const QByteArray &data) override;
    QByteArray receiveFeatureReport(quint8 reportId) override;

    // The device went away: stop reading and release the handle.
    void markRemoved() { close(); }

private:
    void readLoop();
    hid_device_ *requireHandle() const;

    QByteArray m_path;
    hid_device_ *m_handle = nullptr;
    // Its input reports begin with their report id, which the reader takes off: a report's
    // data never includes its id, whichever backend delivers it.
    bool m_numberedReports = false;
    int m_readFd = -1; // Linux: the reader thread's own file of the node
    std::thread m_reader;
    std::atomic<bool> m_stopReading{false};
};

} // namespace t3orb
