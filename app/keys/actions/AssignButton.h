#pragma once

#include <QCoroTask>
#include <QString>

namespace t3orb {

class DeviceContext;

// What a button is given: the label it shows and the four bytes the mouse stores.
struct Assignment {
    QString keyName;
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    bool operator==(const Assignment &) const = default;
};

// Gives button `index` a new assignment: the context's key list, the current profile and, when a
// mouse is open, the mouse's whole key table. The list and the profile change before this
// returns; the write runs on. Callers that only start it may drop the task (a failure is then
// only logged); the key-combination editor awaits it and learns whether the mouse took it. True
// when nothing was to be written. An index outside the list changes nothing.
QCoro::Task<bool> assignButton(DeviceContext &context, int index, Assignment assignment);

} // namespace t3orb
