#include "core/containers/block_file_cache.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>

#include "core/containers/byte_order.h"
#include "core/containers/http_headers.h"
#include "core/containers/simple_cache_entry.h"

namespace vorlix {

namespace {

constexpr uint32_t kIndexMagic = 0xC103CAC3;
constexpr uint32_t kBlockMagic = 0xC104CAC3;
constexpr int64_t kIndexHeaderSize = 368;  // header and LRU data, then the table
constexpr uint32_t kDefaultTableLength = 0x10000;
constexpr uint32_t kMaxTableLength = 1 << 24;
constexpr int64_t kBlockHeaderSize = 8192;
constexpr int64_t kEntrySize = 256;
constexpr int64_t kInlineKeyAt = 96;
constexpr int64_t kMaxStreamRead = 1 << 20;
constexpr int64_t kUnixEpochIn1601Seconds = 11644473600LL;

// A cache address: bit 31 set when used; bits 28-30 the kind of file (0 an
// f_ file numbered by bits 0-27; 1-4 blocks of 36, 256, 1024, 4096 bytes in
// data_<bits 16-23>, starting at block <bits 0-15>, <bits 24-25> + 1 long).
struct CACHE_ADDR {
    std::string file;
    int64_t offset = 0;
    int64_t length = 0;  // of the blocks; INT64_MAX for f_ files
    bool external = false;
};

bool DecodeAddress(uint32_t addr, CACHE_ADDR& out)
{
    if (!(addr & 0x80000000u))
        return false;
    uint32_t type = (addr >> 28) & 7;
    if (type == 0) {
        char name[16];
        std::snprintf(name, sizeof name, "f_%06x", addr & 0x0FFFFFFFu);
        out = {name, 0, INT64_MAX, true};
        return true;
    }
    static const int64_t kBlockSizes[] = {0, 36, 256, 1024, 4096};
    if (type > 4)
        return false;
    int64_t blocks = ((addr >> 24) & 3) + 1;
    out = {"data_" + std::to_string((addr >> 16) & 0xFF),
           kBlockHeaderSize + int64_t(addr & 0xFFFF) * kBlockSizes[type], blocks * kBlockSizes[type],
           false};
    return true;
}

// The files of one cache folder. The few block files stay open while the
// index is walked; f_ files (there may be thousands) are opened per use.
class CCacheFiles {
public:
    explicit CCacheFiles(std::string folder) : m_strFolder(std::move(folder)) {}
    ~CCacheFiles()
    {
        for (auto& [name, file] : m_blockFiles)
            if (file.fd >= 0)
                close(file.fd);
    }

    std::string PathOf(const std::string& name) const { return m_strFolder + "/" + name; }

    // Reads `length` bytes at the start of the stream at `addr` (checked
    // against its blocks and its file). False when they are not all there.
    bool Read(const CACHE_ADDR& addr, int64_t length, std::vector<uint8_t>& out)
    {
        OPEN_FILE file = Open(addr);
        bool ok = Fits(file, addr, length);
        if (ok) {
            out.resize(static_cast<size_t>(length));
            ok = ReadAt(file.fd, out.data(), out.size(), addr.offset) == out.size();
        }
        Release(addr, file);
        return ok;
    }

    // True when the stream of `length` bytes at addr lies inside its file.
    bool Holds(const CACHE_ADDR& addr, int64_t length)
    {
        OPEN_FILE file = Open(addr);
        bool ok = Fits(file, addr, length);
        Release(addr, file);
        return ok;
    }

private:
    struct OPEN_FILE {
        int fd = -1;
        int64_t size = 0;
    };

    static bool Fits(const OPEN_FILE& file, const CACHE_ADDR& addr, int64_t length)
    {
        return file.fd >= 0 && length >= 0 && length <= addr.length && addr.offset <= file.size - length;
    }

    OPEN_FILE OpenPath(const std::string& name) const
    {
        OPEN_FILE file;
        // A member of the cache folder itself: a link may lead to any file.
        file.fd = OpenRegularFile(PathOf(name), false);
        if (file.fd >= 0)
            file.size = lseek(file.fd, 0, SEEK_END);
        return file;
    }

    OPEN_FILE Open(const CACHE_ADDR& addr)
    {
        if (addr.external)
            return OpenPath(addr.file);
        auto [it, added] = m_blockFiles.try_emplace(addr.file);
        if (added) {
            it->second = OpenPath(addr.file);
            // A block file must carry its magic.
            uint8_t magic[4];
            if (it->second.fd >= 0 && (ReadAt(it->second.fd, magic, 4, 0) != 4 || LoadLe32(magic) != kBlockMagic)) {
                close(it->second.fd);
                it->second.fd = -1;
            }
        }
        return it->second;
    }

    static void Release(const CACHE_ADDR& addr, const OPEN_FILE& file)
    {
        if (addr.external && file.fd >= 0)
            close(file.fd);
    }

    std::string m_strFolder;
    std::map<std::string, OPEN_FILE> m_blockFiles;
};

// Reads one entry record; fills entry when it has a body. Returns the
// address of the next entry in the same hash bucket (0 at the end).
uint32_t ReadEntry(CCacheFiles& files, uint32_t addr, std::vector<CONTAINER_ENTRY>& entries)
{
    CACHE_ADDR where;
    std::vector<uint8_t> record;
    if (!DecodeAddress(addr, where) || where.external || !files.Read(where, where.length, record) ||
        record.size() < static_cast<size_t>(kEntrySize))
        return 0;
    uint32_t next = LoadLe32(record.data() + 4);
    int64_t keyLength = static_cast<int32_t>(LoadLe32(record.data() + 32));
    uint32_t longKey = LoadLe32(record.data() + 36);
    int64_t bodySize = static_cast<int32_t>(LoadLe32(record.data() + 44));
    int64_t headSize = static_cast<int32_t>(LoadLe32(record.data() + 40));

    std::string key;
    CACHE_ADDR keyAt;
    std::vector<uint8_t> bytes;
    if (keyLength <= 0 || keyLength > MAX_CACHE_KEY_LENGTH)
        return next;
    if (longKey && DecodeAddress(longKey, keyAt)) {
        if (!files.Read(keyAt, keyLength, bytes))
            return next;
        key.assign(bytes.begin(), bytes.end());
    } else if (kInlineKeyAt + keyLength <= static_cast<int64_t>(record.size())) {
        key.assign(record.begin() + kInlineKeyAt, record.begin() + kInlineKeyAt + keyLength);
    } else {
        return next;
    }

    CACHE_ADDR bodyAt;
    if (bodySize <= 0 || !DecodeAddress(LoadLe32(record.data() + 60), bodyAt) ||
        !files.Holds(bodyAt, bodySize))
        return next;
    CONTAINER_ENTRY entry;
    entry.kind = ContainerKind::ChromiumBlock;
    entry.path = files.PathOf(bodyAt.file);
    entry.url = UrlFromSimpleKey(key);
    entry.body.ranges.push_back({bodyAt.offset, bodySize});
    entry.storedTotal = bodySize;
    // Creation time: microseconds since 1601.
    int64_t created = static_cast<int64_t>(LoadLe64(record.data() + 24) / 1000000) - kUnixEpochIn1601Seconds;
    entry.timeCreated = created > 0 ? created : 0;
    CACHE_ADDR headAt;
    if (headSize > 0 && headSize <= kMaxStreamRead && DecodeAddress(LoadLe32(record.data() + 56), headAt) &&
        files.Read(headAt, headSize, bytes))
        ApplyResponseHeaders(bytes.data(), bytes.size(), entry);
    entries.push_back(std::move(entry));
    return next;
}

}  // namespace

bool IsBlockFileIndex(const uint8_t* head, size_t count)
{
    return count >= 32 && LoadLe32(head) == kIndexMagic;
}

bool IsBlockFileBookkeeping(const std::string& name)
{
    if (name == "index")
        return true;
    if (name.size() < 6 || name.compare(0, 5, "data_") != 0)
        return false;
    return name.find_first_not_of("0123456789", 5) == std::string::npos;
}

int ReadBlockFileCache(const std::string& folder, std::vector<CONTAINER_ENTRY>& entries,
                       const StopFlag* stopFlag)
{
    int fd = OpenRegularFile(folder + "/index", false);
    if (fd < 0)
        return -1;
    int64_t size = lseek(fd, 0, SEEK_END);
    uint8_t header[32];
    uint32_t tableLength = 0;
    if (ReadAt(fd, header, sizeof header, 0) == sizeof header && IsBlockFileIndex(header, sizeof header)) {
        tableLength = LoadLe32(header + 28);
        if (tableLength == 0)
            tableLength = kDefaultTableLength;
    }
    if (tableLength == 0 || tableLength > kMaxTableLength ||
        kIndexHeaderSize + int64_t(tableLength) * 4 > size) {
        close(fd);
        return -1;
    }
    std::vector<uint8_t> table(size_t(tableLength) * 4);
    bool read = ReadAt(fd, table.data(), table.size(), kIndexHeaderSize) == table.size();
    close(fd);
    if (!read)
        return -1;

    CCacheFiles files(folder);
    std::set<uint32_t> seen;  // a bucket chain that loops is walked once
    for (uint32_t bucket = 0; bucket < tableLength && !IsStopped(stopFlag); ++bucket)
        for (uint32_t addr = LoadLe32(table.data() + 4 * bucket); addr && seen.insert(addr).second;)
            addr = ReadEntry(files, addr, entries);
    return 0;
}

}  // namespace vorlix
