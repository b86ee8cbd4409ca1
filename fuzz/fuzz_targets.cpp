/*
 * Gathers the parser entry points into one table of named targets, which the corpus replay test
 * and the libFuzzer driver look up by name. The image, container and settings-file targets come
 * from their own files. The sniffer, SWF-header and update-feed wrappers are defined here, and
 * each builds a fresh object per call, so no state carries over from one input to the next.
 */
#include "fuzz_targets.h"

#include "container_targets.h"
#include "core/identify/swf_header.h"
#include "core/model/found_file.h"
#include "image_targets.h"
#include "net/update_checker.h"
#include "settings_file_targets.h"

namespace vorlix::fuzz {

namespace {

void Sniffers(const uint8_t* data, size_t size)
{
    CFoundFile file;
    // Clamped to SNIFF_BYTES before the cast, so a large input cannot overflow the int count.
    int count = static_cast<int>(size < SNIFF_BYTES ? size : SNIFF_BYTES);
    file.IdentifyBytes(data, count, FIND_ALL, nullptr);
    // The same bytes again with the extra flag set, so both paths of IdentifyBytes see each input.
    file.IdentifyBytes(data, count, FIND_ALL, nullptr, true);
}

void SwfHeader(const uint8_t* data, size_t size)
{
    SWF_HEADER header;
    ReadSwfHeader({data, size}, header);
}

// The update feed comes from the network.
void UpdateFeed(const uint8_t* data, size_t size)
{
    CUpdateChecker checker("Vorlix", "3.1.2", std::string(), 0);
    checker.ReadFeed({reinterpret_cast<const char*>(data), size});
}

const FUZZ_TARGET kTargets[] = {
    {"sniffers", Sniffers},
    {"bmp", DecodeBmpBytes},
    {"jpeg", DecodeJpegBytes},
    {"ico", DecodeIcoBytes},
    {"gif", DecodeGifBytes},
    {"png", DecodePngBytes},
    {"webp", DecodeWebPBytes},
    {"avif", DecodeAvifBytes},
    {"animation", AnimationBytes},
    {"image-detect", DetectImageBytes},
    {"simple-cache", ParseSimpleCacheBytes},
    {"simple-sparse", ParseSimpleSparseBytes},
    {"firefox-cache2", ParseFirefoxCacheBytes},
    {"block-file", ParseBlockFileBytes},
    {"wine-registry", ParseRegistryBytes},
    {"ini", ParseIniBytes},
    {"swf-header", SwfHeader},
    {"update-feed", UpdateFeed},
};

}  // namespace

std::span<const FUZZ_TARGET> Targets()
{
    return kTargets;
}

}  // namespace vorlix::fuzz
