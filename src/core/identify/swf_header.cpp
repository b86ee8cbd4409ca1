#include "core/identify/swf_header.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vorlix {

namespace {

// Signature, version and file length come before the (maybe compressed) rest.
constexpr size_t kPlainHeaderBytes = 8;
// RECT: 5 bits of field size, four fields of up to 31 bits (17 bytes), then
// frame rate and frame count.
constexpr size_t kBodyBytes = 17 + 4;
// ZWS: compressed length (4) and LZMA properties (5) follow the plain part.
constexpr size_t kLzmaPropsAt = 12;
constexpr size_t kLzmaDataAt = 17;
// Matches in the few bytes we decode cannot reach further back than this.
constexpr uint32_t kLzmaDictionary = 1u << 16;

using Bytes = std::span<const uint8_t>;

uint32_t LoadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

size_t InflateHead(Bytes packed, uint8_t* out, size_t outSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(outSize);
    inflate(&stream, Z_SYNC_FLUSH);
    const size_t produced = outSize - stream.avail_out;
    inflateEnd(&stream);
    return produced;
}

size_t UnpackLzmaHead(Bytes data, uint8_t* out, size_t outSize)
{
    if (data.size() < kLzmaDataAt)
        return 0;
    // An .lzma header: properties with a small dictionary, unknown size.
    std::array<uint8_t, 13> header{};
    header[0] = data[kLzmaPropsAt];
    for (int i = 0; i < 4; ++i)
        header[1 + i] = static_cast<uint8_t>(kLzmaDictionary >> (8 * i));
    std::fill(header.begin() + 5, header.end(), 0xFF);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, 1u << 24) != LZMA_OK)
        return 0;
    stream.next_out = out;
    stream.avail_out = outSize;
    stream.next_in = header.data();
    stream.avail_in = header.size();
    lzma_ret rc = lzma_code(&stream, LZMA_RUN);
    if (rc == LZMA_OK) {
        stream.next_in = data.data() + kLzmaDataAt;
        stream.avail_in = data.size() - kLzmaDataAt;
        // A cut or damaged stream still yields what it decoded before the
        // fault, and that is all the header needs: the result does not matter.
        rc = lzma_code(&stream, LZMA_RUN);
    }
    const size_t produced = outSize - stream.avail_out;
    lzma_end(&stream);
    return produced;
}

// Reads bit fields most significant bit first.
class CBitReader {
public:
    CBitReader(const uint8_t* data, size_t size) : m_pData(data), m_nBits(size * 8) {}
    bool Read(int count, uint32_t& value)
    {
        if (m_nAt + count > m_nBits)
            return false;
        value = 0;
        for (int i = 0; i < count; ++i, ++m_nAt)
            value = value << 1 | ((m_pData[m_nAt / 8] >> (7 - m_nAt % 8)) & 1);
        return true;
    }
    bool ReadSigned(int count, int32_t& value)
    {
        uint32_t bits = 0;
        if (!Read(count, bits))
            return false;
        if (count > 0 && count < 32 && (bits >> (count - 1)) & 1)
            bits |= ~0u << count;
        value = static_cast<int32_t>(bits);
        return true;
    }
    size_t ByteAfter() const { return (m_nAt + 7) / 8; }

private:
    const uint8_t* m_pData;
    size_t m_nBits;
    size_t m_nAt = 0;
};

bool ParseBody(const uint8_t* body, size_t size, SWF_HEADER& header)
{
    CBitReader bits(body, size);
    uint32_t fieldBits = 0;
    if (!bits.Read(5, fieldBits) || !bits.ReadSigned(fieldBits, header.xMin) ||
        !bits.ReadSigned(fieldBits, header.xMax) || !bits.ReadSigned(fieldBits, header.yMin) ||
        !bits.ReadSigned(fieldBits, header.yMax))
        return false;
    const size_t at = bits.ByteAfter();
    if (at + 4 > size)
        return false;
    header.frameRate = static_cast<uint16_t>(body[at] | body[at + 1] << 8);
    header.frameCount = static_cast<uint16_t>(body[at + 2] | body[at + 3] << 8);
    return true;
}

int64_t Pixels(int32_t from, int32_t to) { return std::max<int64_t>(int64_t(to) - from, 0) / 20; }

}  // namespace

int64_t SWF_HEADER::Width() const { return Pixels(xMin, xMax); }
int64_t SWF_HEADER::Height() const { return Pixels(yMin, yMax); }

bool ReadSwfHeader(Bytes data, SWF_HEADER& header)
{
    header = SWF_HEADER{};
    if (data.size() < kPlainHeaderBytes || data[1] != 'W' || data[2] != 'S')
        return false;
    const uint8_t kind = data[0];
    if (kind != 'F' && kind != 'C' && kind != 'Z')
        return false;
    data = data.first(std::min(data.size(), SWF_HEADER_READ_BYTES));
    std::memcpy(header.signature, data.data(), 3);
    header.version = data[3];
    header.fileLength = LoadLe32(data.data() + 4);
    uint8_t body[kBodyBytes] = {};
    size_t size = 0;
    if (kind == 'F') {
        size = std::min(data.size() - kPlainHeaderBytes, kBodyBytes);
        std::memcpy(body, data.data() + kPlainHeaderBytes, size);
    } else if (kind == 'C') {
        size = InflateHead(data.subspan(kPlainHeaderBytes), body, kBodyBytes);
    } else {
        size = UnpackLzmaHead(data, body, kBodyBytes);
    }
    return ParseBody(body, size, header);
}

bool ReadSwfHeaderOfFile(const std::string& path, const FILE_BODY& body, SWF_HEADER& header)
{
    std::vector<uint8_t> bytes;
    return ReadBody(path, body, SWF_HEADER_READ_BYTES, bytes) && ReadSwfHeader(bytes, header);
}

}  // namespace vorlix
