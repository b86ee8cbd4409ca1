/*
 * Tests ReadSwfHeader on movies built in memory. CBitWriter and MovieBody lay out the stage
 * rectangle as packed bit fields, followed by the little-endian frame rate and frame count. Movie
 * wraps that body behind an F, C or Z signature, storing it plain or compressing it with zlib or
 * LZMA. The tests check the parsed fields for each signature and at bit-field limits, and check
 * that cut or damaged input is refused.
 */
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/identify/swf_header.h"

namespace vorlix {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes bit fields most significant bit first, as a RECT stores them.
class CBitWriter {
public:
    // Writes the low count bits of value from the highest bit down; a new zero byte starts
    // whenever m_nBit wraps to 0, so fields pack across byte borders with no gap, e.g. a 5-bit
    // width and then 15-bit fields.
    void Write(int count, uint32_t value)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_nBit == 0)
                m_bytes.push_back(0);
            m_bytes.back() |= ((value >> i) & 1) << (7 - m_nBit);
            m_nBit = (m_nBit + 1) % 8;
        }
    }
    // The last byte is padded with zero bits; m_nBit is not reset, so each writer here builds one
    // body only.
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
    int m_nBit = 0;
};

// RECT, frame rate (8.8) and frame count, then some tag bytes.
Bytes MovieBody(int bits, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax, uint16_t rate,
                uint16_t count)
{
    CBitWriter writer;
    // Five bits give the field width, then four signed fields of that width; a negative value is
    // written as the low bits of its two's complement.
    writer.Write(5, bits);
    for (int32_t value : {xMin, xMax, yMin, yMax})
        writer.Write(bits, static_cast<uint32_t>(value));
    Bytes body = writer.Take();
    // Rate and count follow the RECT in little-endian order; the rate is 8.8 fixed point, so 24 <<
    // 8 is 24 fps and 0x0C80 is 12.5.
    body.insert(body.end(), {uint8_t(rate), uint8_t(rate >> 8), uint8_t(count), uint8_t(count >> 8)});
    // Forty filler bytes stand in the place of the tags.
    body.insert(body.end(), 40, 0x3F);
    return body;
}

void PutLe32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length field always counts the uncompressed body plus the 8-byte head, whichever way the
// body is stored.
Bytes Movie(char kind, uint8_t version, const Bytes& body)
{
    Bytes out = {uint8_t(kind), 'W', 'S', version};
    PutLe32(out, static_cast<uint32_t>(8 + body.size()));
    if (kind == 'F') {
        out.insert(out.end(), body.begin(), body.end());
    } else if (kind == 'C') {
        // compress writes a zlib-wrapped stream and sets size to its real length, so only that
        // many bytes of the compressBound-sized buffer are appended.
        Bytes packed(compressBound(body.size()));
        uLongf size = packed.size();
        compress(packed.data(), &size, body.data(), body.size());
        out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(size));
    } else {
        // An .lzma stream: 5 bytes of properties, 8 of size, then the data;
        // a movie keeps the properties and the data, with its own length.
        lzma_options_lzma options;
        lzma_lzma_preset(&options, 6);
        lzma_stream stream = LZMA_STREAM_INIT;
        lzma_alone_encoder(&stream, &options);
        Bytes packed(body.size() + 1024);
        stream.next_in = body.data();
        stream.avail_in = body.size();
        stream.next_out = packed.data();
        stream.avail_out = packed.size();
        // Called with LZMA_FINISH until it returns anything other than LZMA_OK, normally
        // LZMA_STREAM_END once all input is encoded.
        while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
        }
        packed.resize(stream.total_out);
        lzma_end(&stream);
        // The compressed data length leaves out the 13-byte .lzma head; of that head only the 5
        // property bytes are kept, and its 8-byte size field is dropped.
        PutLe32(out, static_cast<uint32_t>(packed.size() - 13));
        out.insert(out.end(), packed.begin(), packed.begin() + 5);
        out.insert(out.end(), packed.begin() + 13, packed.end());
    }
    return out;
}

TEST(SwfHeaderTest, ReadsEachSignature)
{
    // 550 x 400 pixels at 24 fps, 120 frames: 15 bits per field.
    const Bytes body = MovieBody(15, 0, 11000, 0, 8000, 24 << 8, 120);
    for (char kind : {'F', 'C', 'Z'}) {
        SWF_HEADER header;
        ASSERT_TRUE(ReadSwfHeader(Movie(kind, 10, body), header)) << kind;
        EXPECT_EQ(std::string(header.signature), std::string(1, kind) + "WS");
        EXPECT_EQ(header.version, 10);
        EXPECT_EQ(header.fileLength, 8 + body.size());
        // The RECT is in twips: 11000 / 20 = 550 and 8000 / 20 = 400.
        EXPECT_EQ(header.Width(), 550);
        EXPECT_EQ(header.Height(), 400);
        EXPECT_DOUBLE_EQ(header.FramesPerSecond(), 24.0);
        EXPECT_EQ(header.frameCount, 120);
    }
}

TEST(SwfHeaderTest, BitFieldsAndRatesAtTheirLimits)
{
    struct Case {
        const char* what;
        int bits;
        int32_t xMin, xMax, yMin, yMax;
        uint16_t rate;
        int64_t width, height;
        double fps;
    };
    // Width and height are (max - min) / 20: -200 to 1800 is 2000 twips, giving 100; 0x3FFFFFFF -
    // (-0x40000000) = 2147483647, giving 107374182; an inverted rectangle gives 0, not a negative
    // size; rate 0xFFFF is 65535 / 256 fps.
    const Case cases[] = {
        {"no bits: an empty frame", 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
        {"negative origin", 12, -200, 1800, -400, 400, 0x0C80, 100, 40, 12.5},
        {"31-bit fields", 31, -0x40000000, 0x3FFFFFFF, 0, 0x3FFFFFFF, 0xFFFF, 107374182, 53687091, 65535 / 256.0},
        {"inverted rectangle", 16, 2000, 100, 500, 0, 0x1E00, 0, 0, 30.0},
    };
    for (const Case& c : cases) {
        SWF_HEADER header;
        ASSERT_TRUE(ReadSwfHeader(Movie('F', 6, MovieBody(c.bits, c.xMin, c.xMax, c.yMin, c.yMax, c.rate, 7)),
                                  header))
            << c.what;
        EXPECT_EQ(header.xMin, c.xMin) << c.what;
        EXPECT_EQ(header.yMax, c.yMax) << c.what;
        EXPECT_EQ(header.Width(), c.width) << c.what;
        EXPECT_EQ(header.Height(), c.height) << c.what;
        EXPECT_DOUBLE_EQ(header.FramesPerSecond(), c.fps) << c.what;
        EXPECT_EQ(header.frameCount, 7) << c.what;
    }
}

TEST(SwfHeaderTest, RefusesWhatIsNotAWholeHeader)
{
    const Bytes body = MovieBody(15, 0, 11000, 0, 8000, 24 << 8, 120);
    const Bytes plain = Movie('F', 10, body);
    const Bytes packed = Movie('C', 10, body);
    const Bytes lzma = Movie('Z', 13, body);
    Bytes wrongSignature = plain;
    wrongSignature[0] = 'X';
    Bytes brokenDeflate = packed;
    // The 8-byte head and the 2-byte zlib header stay intact, and every deflate byte after them
    // becomes 0xFF.
    for (size_t i = 10; i < brokenDeflate.size(); ++i)
        brokenDeflate[i] = 0xFF;
    Bytes hugeDictionary = lzma;  // 4 GB asked for: decoded with a small one anyway
    // After the 8-byte head, bytes 8 to 11 hold the compressed length, byte 12 the first property
    // byte, and bytes 13 to 16 the dictionary size.
    for (int i = 13; i < 17; ++i)
        hugeDictionary[i] = 0xFF;
    // With 15-bit fields the RECT takes 5 + 4 × 15 = 65 bits, which is 9 bytes, so 8 + 9 + 3 keeps
    // the rate but only one byte of the frame count; 10 bytes of the packed movie hold just the
    // zlib header, and 17 bytes of the LZMA movie end right after its properties.
    const struct {
        const char* what;
        Bytes data;
        bool valid;
    } cases[] = {
        {"empty", {}, false},
        {"signature only", Bytes(plain.begin(), plain.begin() + 8), false},
        {"rect cut short", Bytes(plain.begin(), plain.begin() + 12), false},
        {"frame count cut short", Bytes(plain.begin(), plain.begin() + 8 + 9 + 3), false},
        {"wrong signature", wrongSignature, false},
        {"zlib stream cut short", Bytes(packed.begin(), packed.begin() + 10), false},
        {"broken deflate data", brokenDeflate, false},
        {"lzma properties only", Bytes(lzma.begin(), lzma.begin() + 17), false},
        {"huge lzma dictionary", hugeDictionary, true},
    };
    for (const auto& c : cases) {
        SWF_HEADER header;
        EXPECT_EQ(ReadSwfHeader(c.data, header), c.valid) << c.what;
    }
}

}  // namespace
}  // namespace vorlix
