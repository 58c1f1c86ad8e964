/*
 * Turns what a user types in the macro editors into values that can be stored: names, repeat
 * counts, delays, pauses and move fields. Typed text is read in two ways: clampedDigits drops
 * everything but digits and keeps an empty text empty, while leadingNumber takes a signed number
 * from the start and ignores what follows it. moveFieldsOf builds the dialog's fields from a move
 * text, and moveTextOf and moveDelayOf turn them back. Nothing is kept between calls, so a result
 * depends on the arguments alone.
 */
#include "MacroEditRules.h"

#include "MacroRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace t3orb {

namespace {

// Signs are dropped too, so "-3" gives "3"; digits of other scripts do not count.
QString digitsOf(const QString &typed) {
    QString digits;
    for (QChar c : typed) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

// Digits only, held to [low, high]; an empty text stays empty.
QString clampedDigits(const QString &typed, qint64 low, qint64 high) {
    const QString digits = digitsOf(typed);
    if (digits.isEmpty())
        return digits;
    // Long runs of digits saturate instead of wrapping.
    bool ok = false;
    // Twelve digits fit a qint64, so the conversion is tried for those lengths alone; a longer run
    // leaves ok false, which is why the next test repeats the size check.
    qint64 value = digits.size() > 12 ? high : digits.toLongLong(&ok);
    if (digits.size() <= 12 && !ok)
        value = high;
    // Going through the number also removes leading zeros: with 0..15, "007" becomes "7" and "99"
    // becomes "15".
    return QString::number(std::clamp(value, low, high));
}

} // namespace

QList<int> offeredLoopModes(bool hasMacroType4) {
    return hasMacroType4 ? QList<int>{2, 4, 3, 0} : QList<int>{2, 3, 0};
}

// A mode without a case, such as 1, gives an empty key.
QString loopModeLabelKey(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("cyclicRepetition");
    case 2:
        return QStringLiteral("cycleWhileHolding");
    case 3:
        return QStringLiteral("loopOtherKeysPressed");
    case 4:
        return QStringLiteral("loopSameKeysPressed");
    default:
        return {};
    }
}

QString loopModeTipKey(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("onceMacro");
    case 2:
        return QStringLiteral("cycleWhileHoldingTip");
    case 3:
        return QStringLiteral("loopOtherKeysPressedTip");
    case 4:
        return QStringLiteral("loopSameKeysPressedTip");
    default:
        return {};
    }
}

QString macroNameToSave(const QString &typed) {
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? UnnamedMacro : trimmed;
}

bool macroNameTaken(const MacroList &macros, const QString &name, std::optional<int> except) {
    for (qsizetype i = 0; i < macros.size(); ++i) {
        // The macro being renamed does not clash with its own old name.
        if (except && i == *except)
            continue;
        if (macros[i].name == name)
            return true;
    }
    return false;
}

std::optional<qint64> leadingNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?)([0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const QString digits = match.captured(2);
    // Fifteen digits fit a qint64. A longer run takes the 32-bit maximum, far above the bounds the
    // callers here clamp to, and can still be negated below.
    qint64 value = digits.size() > 15 ? std::numeric_limits<qint32>::max() : digits.toLongLong(&ok);
    if (digits.size() <= 15 && !ok)
        value = std::numeric_limits<qint32>::max();
    return match.captured(1) == u"-" ? -value : value;
}

int repeatCountOf(const QString &text) {
    const std::optional<qint64> value = leadingNumber(text);
    if (!value)
        return MinRepeatCount;
    // The clamp runs on 64 bits before the cast, since a 15-digit number would not fit an int:
    // "300" gives 255 and "-5" gives 1.
    return int(std::clamp<qint64>(*value, MinRepeatCount, MaxRepeatCount));
}

qint64 standardDelayOf(const QString &text) {
    const std::optional<qint64> value = leadingNumber(text);
    return value ? clampEditorDelay(*value) : DefaultStandardDelay;
}

qint64 committedPauseOf(const QString &text) {
    const qint64 value = leadingNumber(text).value_or(0);
    // Tested before the clamp, whose lower bound of 1 would otherwise hide the 0.
    if (value == 0)
        return ZeroPauseReplacement;
    return clampEditorDelay(value);
}

MoveFields moveFieldsOf(const std::optional<QString> &text, std::optional<qint64> delay) {
    MoveFields fields;
    // A missing text is parsed as an empty one. A move of -3, 20 gives x 3 with left set and y 15
    // with up unset.
    if (const auto move = parseMoveText(text.value_or(QString()), true)) {
        // Widened: a saturated value must not overflow when its sign is dropped.
        const qint64 x = move->first;
        const qint64 y = move->second;
        fields.x = int(std::min<qint64>(std::abs(x), MaxMoveAmount));
        fields.left = x < 0;
        fields.y = int(std::min<qint64>(std::abs(y), MaxMoveAmount));
        fields.up = y < 0;
    }
    fields.delay = QString::number(delay ? clampEditorDelay(*delay) : DefaultMoveDelay);
    return fields;
}

QString amountFieldText(const QString &typed) {
    return clampedDigits(typed, 0, MaxMoveAmount);
}

QString delayFieldText(const QString &typed) {
    return clampedDigits(typed, MinEditorDelay, MaxEditorDelay);
}

QString moveTextOf(const MoveFields &fields) {
    // The fields may hold any int, so they are held to the range again before the sign is put on:
    // x 20 with left gives -15.
    const int x = std::clamp(fields.x, 0, MaxMoveAmount);
    const int y = std::clamp(fields.y, 0, MaxMoveAmount);
    return moveText(fields.left ? -x : x, fields.up ? -y : y);
}

qint64 moveDelayOf(const MoveFields &fields) {
    // Filtering again keeps the result in bounds even if the field was never passed through
    // delayFieldText.
    const QString digits = delayFieldText(fields.delay);
    return digits.isEmpty() ? DefaultMoveDelay : digits.toLongLong();
}

std::optional<std::pair<int, int>> shownMove(const QVariant &webCode) {
    return parseMoveText(webCode.toString(), true);
}

} // namespace t3orb
