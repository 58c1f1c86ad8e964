#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace t3orb {

class DeviceContext;

// The programs each profile follows and the switch that turns following on, without widgets:
// the rules behind the programs dialog and the command line's `profile programs` and
// `profile follow`. Every change is stored at once; one that could not be stored says so.
class ProfileProgramsModel {
public:
    enum class Outcome {
        Done,
        AlreadyNamed,   // this profile names the program already: nothing changes
        NamedElsewhere, // another profile names it (`otherProfile`): one program, one profile
        NotNamed,       // remove: this profile does not name it
        NoSuchProfile,
        NoProgram, // an empty name
        NotStored, // the local store refused the change
    };
    struct Result {
        Outcome outcome = Outcome::Done;
        int otherProfile = -1;
    };

    explicit ProfileProgramsModel(DeviceContext &context) : m_context(context) {}

    QStringList programs(int index) const;
    // Adds a program by its path or name; only its file name is kept.
    Result add(int index, const QString &pathOrName);
    Result remove(int index, const QString &program);

    bool following() const;
    bool setFollowing(bool on);
    // The profile that comes back when no named program is in front; none: the last one chosen
    // by hand.
    std::optional<int> returnProfile() const;
    bool setReturnProfile(std::optional<int> index);

    // Whether this desktop tells which window is in front; where it does not, a profile follows
    // its program while it runs.
    static bool frontWindowKnown();

    // What a person is told of an outcome other than Done, in the current language.
    QString outcomeText(const Result &result, const QString &program) const;

private:
    DeviceContext &m_context;
};

} // namespace t3orb
