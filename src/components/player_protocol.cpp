/*
 * Converts between the command and notification structures and the fixed-size little-endian byte
 * records carried in copy-data messages. Encoders allocate a zero-filled record of the exact size
 * and write each field at its offset. Decoders accept a record only when its message, dwData code
 * and length all match, then read the same offsets back. Both sides therefore agree only through
 * the offset table below and the sizes in the header. The block helpers build integers byte by
 * byte, so the layout does not depend on the host's byte order.
 */
#include "components/player_protocol.h"

#include <cstring>

namespace vorlix {

namespace {

// Each region ends where the next begins: media at 1072 plus 104 reaches 1176, video plus 136
// reaches 1312, audio 1448, and status plus 72 reaches 1520, the notification size. Command text
// at 40 plus 1024 reaches 1064.
enum : size_t {
    COMMAND_CONTEXT = 0,
    COMMAND_CODE = 4,
    COMMAND_VALUE1 = 8,
    COMMAND_VALUE2 = 16,
    COMMAND_TEXT = 40,
    NOTIFY_CONTEXT = 0,
    NOTIFY_TYPE = 4,
    NOTIFY_ARGUMENT = 8,
    NOTIFY_WINDOW = 1064,
    NOTIFY_MEDIA = 1072,
    NOTIFY_VIDEO = 1176,
    NOTIFY_AUDIO = 1312,
    NOTIFY_STATUS = 1448,
};

template <size_t N>
void PutBlock(std::vector<uint8_t>& bytes, size_t offset, const std::array<uint8_t, N>& block)
{
    std::memcpy(bytes.data() + offset, block.data(), N);
}

template <size_t N>
void TakeBlock(const std::vector<uint8_t>& bytes, size_t offset, std::array<uint8_t, N>& block)
{
    std::memcpy(block.data(), bytes.data() + offset, N);
}

}  // namespace

int32_t GetBlockI32(const uint8_t* block, size_t offset)
{
    // The top byte is widened to uint32_t before the 24-bit shift so a byte of 0x80 or more does
    // not shift into an int's sign bit.
    return static_cast<int32_t>(block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
                                static_cast<uint32_t>(block[offset + 3]) << 24);
}

int64_t GetBlockI64(const uint8_t* block, size_t offset)
{
    uint64_t value = 0;
    // Walks from the last byte down, so byte 0 ends lowest: 01 followed by seven zero bytes gives
    // 1.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | block[offset + i];
    return static_cast<int64_t>(value);
}

void SetBlockI32(uint8_t* block, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void SetBlockI64(uint8_t* block, size_t offset, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        block[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

std::vector<uint8_t> EncodePlayerCommand(const PLAYER_COMMAND& command)
{
    std::vector<uint8_t> bytes(PLAYER_COMMAND_SIZE, 0);
    SetBlockI32(bytes.data(), COMMAND_CONTEXT, command.context);
    SetBlockI32(bytes.data(), COMMAND_CODE, command.code);
    SetBlockI64(bytes.data(), COMMAND_VALUE1, command.value1);
    SetBlockI64(bytes.data(), COMMAND_VALUE2, command.value2);
    // Copies the whole 1024-byte text, filling the record to its end.
    std::memcpy(bytes.data() + COMMAND_TEXT, command.text.data(), command.text.size());
    bytes.back() = 0;  // the text stays terminated
    return bytes;
}

bool DecodePlayerCommand(const COPYDATA_RECORD& record, PLAYER_COMMAND& command)
{
    if (record.message != WM_COPYDATA_MESSAGE || record.dwData != PLAYER_COMMAND_DATA ||
        record.data.size() != PLAYER_COMMAND_SIZE)
        return false;
    const uint8_t* bytes = record.data.data();
    command.context = GetBlockI32(bytes, COMMAND_CONTEXT);
    command.code = GetBlockI32(bytes, COMMAND_CODE);
    command.value1 = GetBlockI64(bytes, COMMAND_VALUE1);
    command.value2 = GetBlockI64(bytes, COMMAND_VALUE2);
    std::memcpy(command.text.data(), bytes + COMMAND_TEXT, command.text.size());
    // Forces a terminator even when the sender filled all 1024 bytes.
    command.text.back() = '\0';
    return true;
}

std::vector<uint8_t> EncodePlayerNotify(const PLAYER_NOTIFY& notify)
{
    std::vector<uint8_t> bytes(PLAYER_NOTIFY_SIZE, 0);
    SetBlockI32(bytes.data(), NOTIFY_CONTEXT, notify.context);
    SetBlockI32(bytes.data(), NOTIFY_TYPE, notify.type);
    SetBlockI32(bytes.data(), NOTIFY_ARGUMENT, notify.argument);
    SetBlockI32(bytes.data(), NOTIFY_WINDOW, static_cast<int32_t>(notify.window));
    PutBlock(bytes, NOTIFY_MEDIA, notify.media);
    PutBlock(bytes, NOTIFY_VIDEO, notify.video);
    PutBlock(bytes, NOTIFY_AUDIO, notify.audio);
    PutBlock(bytes, NOTIFY_STATUS, notify.status);
    return bytes;
}

bool DecodePlayerNotify(const COPYDATA_RECORD& record, PLAYER_NOTIFY& notify)
{
    if (record.message != WM_COPYDATA_MESSAGE || record.dwData != PLAYER_NOTIFY_DATA ||
        record.data.size() != PLAYER_NOTIFY_SIZE)
        return false;
    const uint8_t* bytes = record.data.data();
    notify.context = GetBlockI32(bytes, NOTIFY_CONTEXT);
    notify.type = GetBlockI32(bytes, NOTIFY_TYPE);
    notify.argument = GetBlockI32(bytes, NOTIFY_ARGUMENT);
    // The 32 bits are taken as unsigned, so a set high bit gives a large window value rather than
    // a negative one.
    notify.window = static_cast<uint32_t>(GetBlockI32(bytes, NOTIFY_WINDOW));
    TakeBlock(record.data, NOTIFY_MEDIA, notify.media);
    TakeBlock(record.data, NOTIFY_VIDEO, notify.video);
    TakeBlock(record.data, NOTIFY_AUDIO, notify.audio);
    TakeBlock(record.data, NOTIFY_STATUS, notify.status);
    return true;
}

}  // namespace vorlix
