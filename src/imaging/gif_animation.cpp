// Animated GIF through giflib, one frame per call: each frame is drawn on the
// logical screen after the previous one's disposal (keep, clear its
// rectangle, or restore what was there before it).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "imaging/animation.h"

namespace vorlix {

namespace {

// GIF disposal methods: 2 clears the frame's rectangle (here to transparent), 3 restores the
// screen as it was before the frame.
enum : int { DISPOSE_CLEAR = 2, DISPOSE_RESTORE = 3 };

struct FRAME_RECT {
    int left = 0, top = 0, width = 0, height = 0;
};

// Holds the whole file in memory and lets giflib read it through Read; Rewind reopens the decoder
// at byte 0 whenever the frames must start over, and the canvas carries the composed screen from
// frame to frame.
class CGifAnimation : public CAnimation {
public:
    explicit CGifAnimation(std::vector<uint8_t> data) : m_data(std::move(data)) {}
    ~CGifAnimation() override { Close(); }

    bool Open()
    {
        if (!Rewind())
            return false;
        m_nWidth = m_pGif->SWidth;
        m_nHeight = m_pGif->SHeight;
        // Counting stops at two frames, enough to tell an animation from a still; counting
        // consumes the stream, so it is rewound before the first real frame.
        if (!CImage::IsSizeAllowed(m_nWidth, m_nHeight) || int64_t{m_nWidth} * m_nHeight > MAX_ANIMATION_PIXELS ||
            CountFrames(2) < 2 || !Rewind())
            return false;
        return m_canvas.Allocate(m_nWidth, m_nHeight);
    }

    bool NextFrame(CImage& frame, int& delayMs) override
    {
        // A pass that ends (or breaks off) after some frames starts over;
        // one that gives none ends the animation.
        for (int pass = 0; pass < 2; ++pass) {
            if (ReadFrame(delayMs)) {
                frame.Copy(m_canvas);
                return frame.IsValid();
            }
            // A pass that gave no frame would give none again, so only a pass with frames is
            // rewound, and the loop bound stops after one retry.
            if (m_nFramesThisPass == 0 || !Rewind())
                return false;
        }
        return false;
    }

private:
    static int Read(GifFileType* gif, GifByteType* out, int count)
    {
        auto* self = static_cast<CGifAnimation*>(gif->UserData);
        // Never more than is left: at the end of the data it returns 0 bytes, and giflib treats
        // the short read as failure; a negative count reads nothing.
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(count, 0)), self->m_data.size() - self->m_nAt);
        std::memcpy(out, self->m_data.data() + self->m_nAt, n);
        self->m_nAt += n;
        return static_cast<int>(n);
    }

    void Close()
    {
        if (m_pGif)
            DGifCloseFile(m_pGif, nullptr);
        m_pGif = nullptr;
    }

    bool Rewind()
    {
        Close();
        m_nAt = 0;
        int error = 0;
        m_pGif = DGifOpen(this, Read, &error);
        m_nFramesThisPass = 0;
        // Zeroed so the first frame of a new pass disposes nothing left from the last pass, which
        // starts on a canvas cleared to transparent black.
        m_nDisposal = 0;
        if (m_canvas.IsValid())
            std::memset(m_canvas.Bits(), 0, m_canvas.ByteSize());
        return m_pGif != nullptr;
    }

    // Image descriptors up to `enough`, skipping their data undecoded.
    int CountFrames(int enough)
    {
        int frames = 0;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        while (frames < enough && DGifGetRecordType(m_pGif, &type) == GIF_OK) {
            int code = 0;
            GifByteType* block = nullptr;
            if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(m_pGif) != GIF_OK || DGifGetCode(m_pGif, &code, &block) != GIF_OK)
                    break;
                // Sub-blocks are drained until giflib hands back a null block, so the next record
                // type can be read.
                while (block && DGifGetCodeNext(m_pGif, &block) == GIF_OK) {
                }
                ++frames;
            } else if (type == EXTENSION_RECORD_TYPE) {
                if (DGifGetExtension(m_pGif, &code, &block) != GIF_OK)
                    break;
                while (block && DGifGetExtensionNext(m_pGif, &block) == GIF_OK) {
                }
            } else {
                // The trailer, or any unknown record, ends counting.
                break;
            }
        }
        return frames;
    }

    // Notes disposal, delay and transparent index of a graphic control block.
    bool ReadExtension(int& disposal, int& delayMs, int& transparent)
    {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(m_pGif, &code, &block) != GIF_OK)
            return false;
        // block[0] is the block's length; byte 1 packs the disposal in bits 2 to 4 and the
        // transparency flag in bit 0, and bytes 2 and 3 hold the delay in hundredths of a second,
        // so 5 becomes 50 ms.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            disposal = (block[1] >> 2) & 0x07;
            delayMs = (block[2] | block[3] << 8) * 10;
            transparent = (block[1] & 0x01) ? block[4] : -1;
        }
        // The rest of the extension must be consumed before the next record.
        while (block)
            if (DGifGetExtensionNext(m_pGif, &block) != GIF_OK)
                return false;
        return true;
    }

    // Undoes the previous frame by the disposal saved in m_nDisposal; disposal 0 or 1 leaves the
    // canvas as it is.
    void DisposePrevious()
    {
        if (m_nDisposal == DISPOSE_RESTORE && m_previous.IsValid()) {
            std::memcpy(m_canvas.Bits(), m_previous.Bits(), m_canvas.ByteSize());
        } else if (m_nDisposal == DISPOSE_CLEAR) {
            for (int y = m_rect.top; y < m_rect.top + m_rect.height; ++y)
                std::memset(m_canvas.Bits() + size_t(y) * m_canvas.BytesPerLine() + size_t(m_rect.left) * 4, 0,
                            size_t(m_rect.width) * 4);
        }
    }

    bool ReadFrame(int& delayMs)
    {
        int disposal = 0, transparent = -1;
        delayMs = 0;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        while (DGifGetRecordType(m_pGif, &type) == GIF_OK) {
            if (type == EXTENSION_RECORD_TYPE) {
                if (!ReadExtension(disposal, delayMs, transparent))
                    return false;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (!DrawFrame(disposal, transparent))
                    return false;
                // A frame without a graphic control block keeps delay 0 and shows for 100 ms.
                delayMs = FrameDelay(delayMs);
                ++m_nFramesThisPass;
                return true;
            } else {
                return false;  // the trailer
            }
        }
        return false;
    }

    bool DrawFrame(int disposal, int transparent)
    {
        if (DGifGetImageDesc(m_pGif) != GIF_OK)
            return false;
        const GifImageDesc& desc = m_pGif->Image;
        // The frame's own palette wins over the global one.
        const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : m_pGif->SColorMap;
        // A frame larger than the screen is not drawn from a real file.
        if (!palette || desc.Width <= 0 || desc.Height <= 0 ||
            int64_t{desc.Width} * desc.Height > int64_t{m_nWidth} * m_nHeight)
            return false;
        // Order matters: the previous frame is disposed first, so a restoring frame saves the
        // canvas it is about to be drawn on.
        DisposePrevious();
        if (disposal == DISPOSE_RESTORE)
            m_previous.Copy(m_canvas);
        m_nDisposal = disposal;
        // Example: on a screen 100 wide, Left 90 and Width 20 give a rectangle from 90 of width
        // min(110, 100) - 90 = 10, so a later clear stays on the canvas.
        m_rect.left = std::clamp(desc.Left, 0, m_nWidth);
        m_rect.top = std::clamp(desc.Top, 0, m_nHeight);
        m_rect.width = std::min(desc.Left + desc.Width, m_nWidth) - m_rect.left;
        m_rect.height = std::min(desc.Top + desc.Height, m_nHeight) - m_rect.top;
        m_rect.width = std::max(m_rect.width, 0);
        m_rect.height = std::max(m_rect.height, 0);

        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = desc.Interlace ? kStep[pass] : 1;
            for (int row = desc.Interlace ? kStart[pass] : 0; row < desc.Height; row += step) {
                // Every line is read, even off-screen ones, to keep giflib's stream in step.
                if (DGifGetLine(m_pGif, line.data(), desc.Width) != GIF_OK)
                    return false;
                const int y = desc.Top + row;
                if (y < 0 || y >= m_nHeight)
                    continue;
                uint8_t* dst = m_canvas.Bits() + static_cast<size_t>(y) * m_canvas.BytesPerLine();
                for (int col = 0; col < desc.Width; ++col) {
                    const int x = desc.Left + col;
                    const int index = line[col];
                    // Transparent pixels leave the canvas beneath showing.
                    if (x < 0 || x >= m_nWidth || index == transparent)
                        continue;
                    const GifColorType c =
                        index < palette->ColorCount ? palette->Colors[index] : GifColorType{0, 0, 0};
                    uint8_t* p = dst + static_cast<size_t>(x) * 4;
                    p[0] = c.Red;
                    p[1] = c.Green;
                    p[2] = c.Blue;
                    p[3] = 255;
                }
            }
        }
        return true;
    }

    std::vector<uint8_t> m_data;
    size_t m_nAt = 0;
    GifFileType* m_pGif = nullptr;
    CImage m_canvas;
    CImage m_previous;  // the canvas before a frame that restores it
    FRAME_RECT m_rect;  // of the previous frame
    int m_nDisposal = 0;
    int m_nFramesThisPass = 0;
};

}  // namespace

std::unique_ptr<CAnimation> OpenGifAnimation(std::vector<uint8_t> data)
{
    auto animation = std::make_unique<CGifAnimation>(std::move(data));
    // A file that fails Open is freed here and null returned.
    return animation->Open() ? std::move(animation) : nullptr;
}

}  // namespace vorlix
