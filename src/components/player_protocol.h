// The two records the program and the player exchange, byte for byte: the
// command (dwData 1021, 1064 bytes) and the notification (dwData 1020, 1520
// bytes), little-endian. Block fields the program reads are fixed; the rest
// of each block is the player's own (docs/player-protocol.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/copydata_channel.h"

namespace vorlix {

enum : uint32_t { PLAYER_NOTIFY_DATA = 1020, PLAYER_COMMAND_DATA = 1021 };
enum : uint32_t { WM_PLAYER_INPUT = 2024 };
constexpr size_t PLAYER_COMMAND_SIZE = 1064;
constexpr size_t PLAYER_NOTIFY_SIZE = 1520;

enum : int32_t { PLAYER_CMD_PAUSE = 1, PLAYER_CMD_STOP = 2, PLAYER_CMD_SEEK = 10, PLAYER_CMD_VOLUME = 30 };
enum : int32_t {
    PLAYER_NOTIFY_STREAM = 1,
    PLAYER_NOTIFY_OPENED = 2,
    PLAYER_NOTIFY_PROGRESS = 3,
    PLAYER_NOTIFY_PAUSE = 4,
    PLAYER_NOTIFY_STOPPED = 5,
};
enum : int32_t { PLAYER_STREAM_VIDEO = 1, PLAYER_STREAM_AUDIO = 2 };

constexpr size_t MEDIA_BLOCK_SIZE = 104;
constexpr size_t STREAM_BLOCK_SIZE = 136;
constexpr size_t STATUS_BLOCK_SIZE = 72;
using MEDIA_BLOCK = std::array<uint8_t, MEDIA_BLOCK_SIZE>;
using STREAM_BLOCK = std::array<uint8_t, STREAM_BLOCK_SIZE>;
using STATUS_BLOCK = std::array<uint8_t, STATUS_BLOCK_SIZE>;

// Offsets inside the blocks.
enum : size_t {
    MEDIA_FORMAT = 0,        // text, 64 bytes, NUL-terminated (ours)
    MEDIA_STREAMS = 64,      // int32 (ours)
    MEDIA_DURATION = 72,     // int64 microseconds
    MEDIA_START = 80,        // int64 microseconds (ours)
    STREAM_CODEC = 0,        // text, 64 bytes (ours)
    AUDIO_CHANNELS = 100,    // int32 (ours)
    AUDIO_SAMPLE_RATE = 104, // int32 (ours)
    VIDEO_WIDTH = 108,
    VIDEO_HEIGHT = 112,
    VIDEO_ASPECT_NUM = 116,
    VIDEO_ASPECT_DEN = 120,
    VIDEO_RATE_NUM = 124,    // int32 (ours)
    VIDEO_RATE_DEN = 128,    // int32 (ours)
    STATUS_STATE = 0,        // int32: 1 playing, 2 paused (ours)
    STATUS_DURATION = 8,     // int64 microseconds (ours)
    STATUS_POSITION = 16,    // int64 microseconds
    STATUS_VOLUME = 24,      // int32 percent (ours)
};

struct PLAYER_COMMAND {
    int32_t context = 0;
    int32_t code = 0;
    int64_t value1 = 0;
    int64_t value2 = 0;
    std::array<char, 1024> text{};
};

struct PLAYER_NOTIFY {
    int32_t context = 0;
    int32_t type = 0;
    int32_t argument = 0;
    uint32_t window = 0;  // the player's video window (opened)
    MEDIA_BLOCK media{};
    STREAM_BLOCK video{};
    STREAM_BLOCK audio{};
    STATUS_BLOCK status{};
};

std::vector<uint8_t> EncodePlayerCommand(const PLAYER_COMMAND& command);
std::vector<uint8_t> EncodePlayerNotify(const PLAYER_NOTIFY& notify);
// False unless the record is a WM_COPYDATA of the right code and size.
bool DecodePlayerCommand(const COPYDATA_RECORD& record, PLAYER_COMMAND& command);
bool DecodePlayerNotify(const COPYDATA_RECORD& record, PLAYER_NOTIFY& notify);

// Little-endian fields of byte blocks; the offset must leave room.
int32_t GetBlockI32(const uint8_t* block, size_t offset);
int64_t GetBlockI64(const uint8_t* block, size_t offset);
void SetBlockI32(uint8_t* block, size_t offset, int32_t value);
void SetBlockI64(uint8_t* block, size_t offset, int64_t value);

}  // namespace vorlix
