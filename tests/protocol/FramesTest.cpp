/*
 * Checks the byte layout of the mouse's 64-byte reports in both directions, together with the
 * parsers for numeric JSON fields and for move text. Replies are built by setting single bytes at
 * data offsets, and outgoing frames lose their leading report id before they are compared, so an
 * offset means the same place in a reply and in a write. That shared numbering lets the tests feed
 * written bytes back to the decoders as if the mouse had sent them. No device or event loop takes
 * part; the codec functions are called directly on byte arrays.
 */
#include "protocol/Frames.h"
#include "protocol/MoveText.h"
#include "protocol/NumericField.h"

#include <nlohmann/json.hpp>

#include <limits>

#include <gtest/gtest.h>

using namespace t3orb;

namespace {

// A reply of the given command with bytes set at data offsets.
Report replyWith(quint8 command, std::initializer_list<std::pair<int, int>> bytes) {
    // The zero fill is part of the test data: a case names just the bytes it cares about, and a
    // level or rate byte left at 0 decodes to -1 because those bytes count from 1.
    Report r(64, 0);
    r[0] = char(0xAA);
    r[1] = char(command);
    // Values come in as int so that bytes above 0x7F, such as 0x90, can be listed without a cast;
    // the conversion to char keeps their bit pattern.
    for (auto [offset, value] : bytes)
        r[offset] = char(value);
    return r;
}

QByteArray dataOf(const CommandList &frame) {
    QByteArray bytes;
    // Starting at index 1 drops the report id, so the 65 bytes of a frame become 64 data bytes and
    // frame[10] is data offset 9.
    for (std::size_t i = 1; i < frame.size(); ++i)
        bytes.append(char(frame[i]));
    return bytes;
}

} // namespace

// The two arguments of request land at data offsets 1 and 4, and the rest of the data after the
// header has to be zero.
TEST(Frames, QueryFramesCarryOnlyTheHeader) {
    const CommandList frame = frames::request(0x0E, 0x2E);
    // One report id plus 64 data bytes. ASSERT ends the test here, so a short frame is not indexed
    // below.
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(frame[0], 0); // report id
    EXPECT_EQ(dataOf(frame).left(8), QByteArray::fromHex("550e01002e000000"));
    EXPECT_EQ(dataOf(frame).mid(8), QByteArray(56, 0));
}

TEST(Frames, DecodesTheConfigurationReply) {
    // Level and rate bytes count from 1, so 0x04 at offset 10 decodes to rate 3 and 0x01 at offset
    // 12 to level index 0. DPI values take two bytes, low byte first: 0x20, 0x03 is 0x0320 = 800,
    // and 0x90, 0x65 is 0x6590 = 26000.
    const Report reply = replyWith(0x0E, {{9, 2},
                                          {10, 0x04},
                                          {11, 6},
                                          {12, 0x01},
                                          {13, 0x20},
                                          {14, 0x03},
                                          {23, 0x90},
                                          {24, 0x65},
                                          {48, 1},
                                          {49, 2},
                                          {50, 0x31},
                                          {51, 8},
                                          {52, 3},
                                          {53, 1},
                                          {54, 0x10}});
    const auto config = frames::decodeConfig(reply);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->lighting_effect, 2);
    EXPECT_EQ(config->report_rate, 3); // 1000 Hz
    EXPECT_EQ(config->dpi_count, 6);
    // This field has no byte of its own: it takes the same value as dpi_count from offset 11, the
    // one byte in the reply that is set to 6.
    EXPECT_EQ(config->dpi_flag, 6);
    EXPECT_EQ(config->dpi_index, 0);
    EXPECT_EQ(config->dpi1_value, 800);
    EXPECT_EQ(config->dpi6_value, 26000);
    EXPECT_EQ(config->scroll_flag, 1);
    EXPECT_EQ(config->lod_value, 2);
    EXPECT_EQ(config->sensor_flag, 0x31);
    EXPECT_EQ(config->key_respond, 8);
    EXPECT_EQ(config->sleep_light, 3);
    EXPECT_EQ(config->highspeed_mode, 1);
    // Offset 54 packs two flags, wakeup_flag in the high nibble and move_light_flag in the low
    // one. 0x10 gives 1 and 0, while 0x11 turns both on.
    EXPECT_EQ(config->wakeup_flag, 1);
    EXPECT_EQ(config->move_light_flag, 0);

    EXPECT_EQ(frames::decodeConfig(replyWith(0x0E, {{54, 0x11}}))->move_light_flag, 1);
    EXPECT_FALSE(frames::decodeConfig(replyWith(0x08, {})));
    EXPECT_FALSE(frames::decodeConfig(Report()));
}

// A mouse with the right header and nonsense values: the record keeps what it said, the readers
// that index level and rate lists stay inside them.
TEST(Frames, OutOfRangeLevelAndRateAreKeptButReadInsideTheirLists) {
    // Valid level indexes are 0 to 5 and rate codes 0 to 3. The record holds the byte minus one,
    // and the reader clamps that: 0xFF is kept as 254 but read as level 5 and rate 3, while 0x00
    // is kept as -1 and read as 0.
    struct Case {
        int levelByte, rateByte;
        int dpiIndex, reportRate; // as kept in the record
        int level, rate;          // as read for indexing
    };
    for (const Case &c : {Case{0x01, 0x04, 0, 3, 0, 3}, Case{0x00, 0x00, -1, -1, 0, 0},
                          Case{0x07, 0x05, 6, 4, 5, 3}, Case{0xFF, 0xFF, 254, 254, 5, 3}}) {
        const auto config =
            frames::decodeConfig(replyWith(0x0E, {{10, c.rateByte}, {12, c.levelByte}}));
        ASSERT_TRUE(config);
        EXPECT_EQ(config->dpi_index, c.dpiIndex) << c.levelByte;
        EXPECT_EQ(config->report_rate, c.reportRate) << c.rateByte;
        EXPECT_EQ(config->dpiLevel(), c.level) << c.levelByte;
        EXPECT_EQ(config->reportRateCode(), c.rate) << c.rateByte;
        // The JSON form must carry -1 and 254 unclamped, or a stored profile would no longer equal
        // the record it was made from.
        EXPECT_EQ(MouseConfig::fromJson(config->toJson()), *config); // stored as read
    }
}

TEST(Frames, EncodesTheConfigurationWriteAtTheOffsetsItIsReadFrom) {
    MouseConfig config;
    config.report_rate = 3;
    config.dpi_index = 1;
    config.dpi_count = 6;
    config.dpi_flag = 99; // never written
    config.dpi1_value = 800;
    config.dpi6_value = 26000;
    config.wakeup_flag = 1;
    config.move_light_flag = 1;
    config.key_respond = 300; // by the byte rule on the way out

    const CommandList frame = frames::configWrite(config);
    const QByteArray data = dataOf(frame);
    EXPECT_EQ(data.left(5), QByteArray::fromHex("550f01002f"));
    EXPECT_EQ(quint8(data[10]), 0x04);
    EXPECT_EQ(quint8(data[11]), 6);
    EXPECT_EQ(quint8(data[12]), 0x02);
    EXPECT_EQ(data.mid(13, 2), QByteArray::fromHex("2003"));
    EXPECT_EQ(data.mid(23, 2), QByteArray::fromHex("9065"));
    // Offsets 25 to 47 lie between the sixth DPI value and scroll_flag at 48, and the write leaves
    // them zero.
    EXPECT_EQ(data.mid(25, 23), QByteArray(23, 0));
    EXPECT_EQ(quint8(data[54]), 0x11);

    // What is written reads back the same (the reply repeats the payload at the same offsets).
    Report reply = data;
    // A write starts with 0x55 and command 0x0F. Both are exchanged for those of a configuration
    // reply, since decodeConfig gives no record for another command.
    reply[0] = char(0xAA);
    reply[1] = 0x0E;
    reply[51] = char(300 % 256);
    // Two fields cannot survive the trip, so the expected record is adjusted. dpi_flag is decoded
    // from the count byte and turns from 99 into 6; key_respond has one byte, so 300 comes back as
    // 44.
    config.dpi_flag = 6;
    config.key_respond = 300 % 256;
    EXPECT_EQ(frames::decodeConfig(reply), config);
}

TEST(Frames, ButtonListsGoOutAndComeBackFourBytesPerButton) {
    // Button n occupies the four bytes from offset 8 + 4n, so the third record starts at offset
    // 16.
    MouseKeyList keys{{0, 0, "leftButton", "", 0x20, 0x01, 0, 0},
                      {1, 1, "", "", 0x10, 0x02, 0x04, 0},
                      {2, 2, "", "", 0x70, 3, 1, 4}};
    const QByteArray data = dataOf(frames::keysWrite(keys));
    EXPECT_EQ(data.left(5), QByteArray::fromHex("550901002c"));
    EXPECT_EQ(data.mid(8, 12), QByteArray::fromHex("20010000"
                                                   "10020400"
                                                   "70030104"));

    Report reply = replyWith(0x08, {});
    // Twelve bytes replace twelve, which keeps the report at 64 bytes and every later offset in
    // place.
    reply.replace(8, 12, data.mid(8, 12));
    const auto decoded = frames::decodeKeys(reply, 3);
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)[1], (MouseKey{1, 1, "", "", 0x10, 0x02, 0x04, 0}));
    EXPECT_EQ((*decoded)[2].code3, 4);

    EXPECT_FALSE(frames::decodeKeys(replyWith(0x0E, {}), 8)); // a stray configuration reply
    // The room after the header is (64 - 8) / 4 = 14 records, so a list of 20 must not make the
    // frame grow.
    MouseKeyList many(20);
    EXPECT_EQ(dataOf(frames::keysWrite(many)).size(), 64); // 14 records fill the frame
}

TEST(Frames, ReadsVersionAndIdTexts) {
    // Offsets 23 to 25 each hold one ASCII digit. A byte that is not a digit reads as 0, as 0x00,
    // 'a' and 0xFF do here, so the text keeps its three-part form.
    EXPECT_EQ(frames::versionText(replyWith(0x03, {{23, 0x31}, {24, 0x30}, {25, 0x35}})), "1.0.5");
    EXPECT_EQ(frames::versionText(replyWith(0x03, {{23, 0x31}, {24, 0x00}, {25, 0x37}})), "1.0.7");
    EXPECT_EQ(frames::versionText(replyWith(0x03, {{23, 'a'}, {24, 0xFF}, {25, '9'}})), "0.0.9");

    // The text runs from offset 2 to the end of the report, 64 - 2 = 62 characters, and is read as
    // Latin-1, which turns 0xE9 into the character with that code.
    Report dongle = replyWith(0x04, {{2, 'R'}, {3, 'X'}, {63, 0xE9}});
    const QString text = frames::dongleVersionText(dongle);
    EXPECT_EQ(text.size(), 62); // every byte counts, zeros included
    EXPECT_EQ(text.left(2), "RX");
    EXPECT_EQ(text.back(), QChar(0xE9));

    // The id field is 14 bytes long. White space is trimmed from both ends, the no-break space
    // included, but zero bytes are not white space, so the second id keeps its eight trailing
    // zeros and has 12 characters.
    const struct {
        const char *what;
        QByteArray idBytes; // offsets 9..22
        std::optional<QString> id;
    } ids[] = {
        {"plain id", "20251124094022", QStringLiteral("20251124094022")},
        {"spaces and zeros", QByteArray("  ABCD") + QByteArray(8, 0),
         QStringLiteral("ABCD") + QString(8, QChar(0))},
        {"tabs, breaks and no-break spaces", QByteArray("\t\nAB\xA0\x0B\x0C\r      ", 14),
         QStringLiteral("AB")},
    };
    for (const auto &c : ids) {
        Report reply = replyWith(0x52, {{8, 1}});
        reply.replace(9, c.idBytes.size(), c.idBytes);
        EXPECT_EQ(frames::deviceIdText(reply), c.id) << c.what;
    }
    // Offset 8 says whether an id is present. While it is 0, the 'A' at offset 9 is ignored.
    EXPECT_FALSE(frames::deviceIdText(replyWith(0x52, {{8, 0}, {9, 'A'}}))); // no id yet
}

TEST(Frames, MacroDataFramesCarryTheirChecksumAndAddress) {
    const QByteArray block = QByteArray::fromHex("0102030405");
    const QByteArray data = dataOf(frames::macroDataWrite(block, 2048 + 112));
    const int address = 2048 + 112;
    // The sum covers the block length, both address bytes, the 0x01 at offset 7 and the data, but
    // not the marker or the command. Address 2160 is 0x0870, so it is 5 + 112 + 8 + 1 + 15 = 141,
    // or 0x8D.
    const int checksum = (5 + (address & 0xFF) + (address >> 8) + 1 + 1 + 2 + 3 + 4 + 5) & 0xFF;
    EXPECT_EQ(quint8(data[1]), 0x0D);
    EXPECT_EQ(quint8(data[3]), checksum);
    EXPECT_EQ(quint8(data[4]), 5);
    EXPECT_EQ(quint8(data[5]), address & 0xFF);
    EXPECT_EQ(quint8(data[6]), address >> 8);
    EXPECT_EQ(quint8(data[7]), 0x01);
    EXPECT_EQ(data.mid(8, 6), QByteArray::fromHex("010203040500"));

    EXPECT_EQ(dataOf(frames::macroCommit()).left(8), QByteArray::fromHex("5510012200000005"));
}

TEST(NumericField, ReadsNumbersAndHexText) {
    using J = nlohmann::ordered_json;
    // Strings are read as hexadecimal with or without a prefix, so "10" is 16, and reading stops
    // at the first character that does not fit, so " 0x1g" is 1. JSON numbers keep their value
    // without the fraction and are held at the limits of long long. Null, booleans and arrays give
    // 0.
    const std::pair<J, long long> cases[] = {
        {"0x20", 32},
        {"20", 32},
        {"0xff", 255},
        {"0XFF", 255},
        {"10", 16},
        {1, 1},
        {"zz", 0},
        {"", 0},
        {J(), 0},
        {true, 0},
        {2.9, 2},
        {" 0x1g", 1},
        {J::array(), 0},
        {"-0x10", -16},
        // Numbers past the range of long long, as a hand-edited profile may hold them.
        {1e300, std::numeric_limits<long long>::max()},
        {-1e300, std::numeric_limits<long long>::min()},
        {J(std::numeric_limits<unsigned long long>::max()), std::numeric_limits<long long>::max()},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(numericField(value), expected) << value.dump();
}

TEST(MoveText, ParsesWhatTheEditorWritesAndMore) {
    using Move = std::optional<std::pair<int, int>>;
    // With brace set, the text must have its opening brace, so "x: 3, y: 4" parses with false and
    // fails with true. Both coordinates are required, and a number too large for int is held at
    // 2147483647 instead of wrapping.
    const struct {
        const char *text;
        bool brace;
        Move move;
    } cases[] = {
        {"{x:3,y:-4}", true, std::pair{3, -4}},
        {"x: 3, y: 4", false, std::pair{3, 4}},
        {"x: 3, y: 4", true, std::nullopt},
        {"{x:3}", true, std::nullopt},
        {"  {x:-0,y:15}  ", true, std::pair{0, 15}},
        {"{X:1,Y:1}", false, std::nullopt}, // lower case only
        {"{x:99999999999,y:-1}", true, std::pair{2147483647, -1}},
        {"", false, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseMoveText(QString::fromLatin1(c.text), c.brace), c.move) << c.text;
    EXPECT_EQ(moveText(-20, 3), "{x:-20,y:3}");
}
