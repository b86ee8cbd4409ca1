/*
 * Checks PropertyRows, which turns a found file into ordered name/value rows, and the dialog that
 * shows them. Tests build CFoundFile objects by hand: media files with stream lists, and cache
 * entries written to a temporary file as 16 header bytes followed by a plain or gzip body. The
 * fixture sets the default locale to US English so digit grouping such as 1,234,567 is
 * predictable, and resets it to the system locale after each test. Flatten reduces rows to pairs
 * so a whole list compares in one EXPECT_EQ.
 */
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/model/found_file.h"
#include "qt_environment.h"
#include "ui/browser/properties_dialog.h"

namespace vorlix {
namespace {

using Rows = std::vector<std::pair<QString, QString>>;

Rows Flatten(const std::vector<PROPERTY_ROW>& rows)
{
    Rows result;
    for (const PROPERTY_ROW& row : rows)
        result.emplace_back(row.name, row.value);
    return result;
}

// Keeps m_nStreams equal to the list length after each append; cases that need a mismatch
// overwrite it afterwards. The returned pointer stays owned by m_streams.
CStreamInfo* AddStream(CMediaInfo& info, int32_t type)
{
    info.m_streams.push_back(std::make_unique<CStreamInfo>());
    info.m_streams.back()->m_nType = type;
    info.m_nStreams = static_cast<int32_t>(info.m_streams.size());
    return info.m_streams.back().get();
}

class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(PropertiesTest, VideoWithOneVideoAndOneAudioStreamGivesFifteenRows)
{
    CFoundFile file;
    file.m_strPath = "/cache/clip.mp4";
    file.m_nCategory = CATEGORY_VIDEO;
    file.m_strFormat = "MP4";
    file.m_nSize = 1234567;
    file.m_wState = STATE_INFO_DONE;
    CMediaInfo& info = file.m_mediaInfo;
    // 187,250,000 us is 187.25 s, shown as 0:03:07.250.
    info.m_nDuration = 187250000;  // us
    // The same 96500 is expected as 96 kbps at file level but 96.5 kbps for the audio stream, so
    // the two rows format rates differently.
    info.m_nBitRate = 96500;
    CStreamInfo* video = AddStream(info, STREAM_VIDEO);
    video->m_strFormat = "h264";
    video->m_nWidth = 640;
    video->m_nHeight = 360;
    // 30000/1001 is about 29.97, the value shown.
    video->m_nFrameRateNum = 30000;
    video->m_nFrameRateDen = 1001;
    // A zero stream bit rate is expected as an empty value, not "0 kbps".
    video->m_nBitRate = 0;
    CStreamInfo* audio = AddStream(info, STREAM_AUDIO);
    audio->m_strFormat = "aac";
    audio->m_nChannels = 2;
    audio->m_nSampleRate = 44100;
    audio->m_nBitRate = 96500;

    const Rows expected = {
        {"File Name", "clip.mp4"},    {"File Size", "1,234,567"},     {"Format", "MP4"},
        {"Duration", "0:03:07.250"},  {"Bit Rate", "96 kbps"},        {"Stream #1", "Video"},
        {"Format", "h264"},           {"Width x Height", "640 x 360"}, {"Frame Rate", "29.97 fps"},
        {"Bit Rate", ""},             {"Stream #2", "Audio"},         {"Format", "aac"},
        {"Channels", "Stereo"},       {"Sample Rate", "44100"},       {"Bit Rate", "96.5 kbps"},
    };
    EXPECT_EQ(Flatten(PropertyRows(file)), expected);
}

TEST_F(PropertiesTest, RowsFollowCategoryDetailsAndStreamList)
{
    struct Case {
        const char* what;
        int32_t category;
        uint16_t state;
        std::vector<int32_t> streamTypes;
        int32_t declaredStreams;  // -1: as many as listed
        Rows tail;                // the rows after name, size and format
    };
    // Images show the file's own width and height; flash files and media without STATE_INFO_DONE
    // add nothing after the format. A data stream adds no rows but still takes number 1. A
    // declared count of 5 with one listed stream shows that one stream, and 0 shows none.
    const Case cases[] = {
        {"image", CATEGORY_IMAGE, 0, {}, -1, {{"Width x Height", "30 x 22"}}},
        {"flash", CATEGORY_FLASH, STATE_INFO_DONE, {STREAM_VIDEO}, -1, {}},
        {"details never read", CATEGORY_VIDEO, 0, {STREAM_VIDEO}, -1, {}},
        {"data stream uses up number 1",
         CATEGORY_AUDIO,
         STATE_INFO_DONE,
         {STREAM_DATA, STREAM_AUDIO},
         -1,
         {{"Duration", ""},
          {"Bit Rate", ""},
          {"Stream #2", "Audio"},
          {"Format", ""},
          {"Channels", "Auto"},
          {"Sample Rate", "0"},
          {"Bit Rate", ""}}},
        {"count larger than the list",
         CATEGORY_VIDEO,
         STATE_INFO_DONE,
         {STREAM_VIDEO},
         5,
         {{"Duration", ""},
          {"Bit Rate", ""},
          {"Stream #1", "Video"},
          {"Format", ""},
          {"Width x Height", "0 x 0"},
          {"Frame Rate", ""},
          {"Bit Rate", ""}}},
        {"count smaller than the list", CATEGORY_AUDIO, STATE_INFO_DONE, {STREAM_AUDIO}, 0,
         {{"Duration", ""}, {"Bit Rate", ""}}},
    };
    for (const Case& c : cases) {
        CFoundFile file;
        file.m_strPath = "/cache/f_0001";
        file.m_nCategory = c.category;
        file.m_strFormat = "X";
        file.m_nSize = 0;
        // Set in every case, but only the image category is expected to show them.
        file.m_nWidth = 30;
        file.m_nHeight = 22;
        file.m_wState = c.state;
        for (int32_t type : c.streamTypes)
            AddStream(file.m_mediaInfo, type);
        if (c.declaredStreams >= 0)
            file.m_mediaInfo.m_nStreams = c.declaredStreams;
        Rows expected = {{"File Name", "f_0001"}, {"File Size", "0"}, {"Format", "X"}};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Flatten(PropertyRows(file)), expected) << c.what;
    }
}

// windowBits 16+15 makes zlib write a gzip header and trailer rather than a zlib one, at level 9.
// The buffer is deflateBound plus slack so one Z_FINISH call completes, then it is cut to
// total_out.
QByteArray Gzip(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<int>(deflateBound(&stream, data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

TEST_F(PropertiesTest, CacheEntryShowsUrlTypeStoredBytesAndCompleteness)
{
    // A cache file: 16 bytes of bookkeeping, then the body.
    const QByteArray plain(3000, 'a');
    // 3000 identical bytes compress to far fewer, so the gzip cases use a length unlike the plain
    // ones, and halving it cuts a real gzip stream.
    const QByteArray packed = Gzip(plain);
    struct Case {
        const char* what;
        QByteArray body;
        BodyEncoding encoding;
        int64_t length;  // of the body's range
        std::vector<STORED_PART> pastGap;
        int64_t fullSize;
        QString stored;
        QString ranges;
        QString complete;
    };
    const int64_t packedSize = packed.size();
    // "bytes past a gap" stores 1000 body bytes plus a 1500-byte part shown as 2,000-3,499, giving
    // 2,500 stored and No. "range past the file's end" names 4000 bytes while the file holds 3000
    // body bytes, so it is incomplete even though stored equals the full size.
    const Case cases[] = {
        {"one range", plain, BodyEncoding::Identity, 3000, {}, 3000, "3,000", "0-2,999", "Yes"},
        {"length not known", plain, BodyEncoding::Identity, 3000, {}, -1, "3,000", "0-2,999", "Yes"},
        {"bytes past a gap", plain, BodyEncoding::Identity, 1000, {{2000, 1016, 1500}}, 3500, "2,500",
         "0-999, 2,000-3,499", "No"},
        {"cut short of the named length", plain, BodyEncoding::Identity, 1000, {}, 3000, "1,000", "0-999", "No"},
        {"range past the file's end", plain, BodyEncoding::Identity, 4000, {}, 4000, "4,000", "0-3,999", "No"},
        {"whole gzip stream", packed, BodyEncoding::Gzip, packedSize, {}, packedSize,
         QLocale().toString(packedSize), QStringLiteral("0-%1").arg(QLocale().toString(packedSize - 1)), "Yes"},
        {"gzip stream cut short", packed, BodyEncoding::Gzip, packedSize / 2, {}, -1,
         QLocale().toString(packedSize / 2), QStringLiteral("0-%1").arg(QLocale().toString(packedSize / 2 - 1)), "No"},
    };
    const QString path = test::TempFolder() + QStringLiteral("/entry_0");
    for (const Case& c : cases) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray(16, '\0') + c.body);
        out.close();
        CFoundFile file;
        file.m_strPath = path.toStdString();
        file.m_nCategory = CATEGORY_IMAGE;
        file.m_container = ContainerKind::ChromiumSimple;
        file.m_strUrl = "https://example.com/a.png";
        file.m_strContentType = "image/png";
        // The body range starts at 16, after the header bytes written above.
        file.m_body.ranges = {{16, c.length}};
        file.m_body.encoding = c.encoding;
        file.m_nSize = file.m_body.StoredSize();
        file.m_pastGap = c.pastGap;
        // The stored total is the body range plus every part past the gap, e.g. 1000 + 1500 =
        // 2500.
        file.m_nStoredTotal = c.length;
        for (const STORED_PART& part : c.pastGap)
            file.m_nStoredTotal += part.length;
        file.m_nFullSize = c.fullSize;
        const Rows rows = Flatten(PropertyRows(file));
        // Ten rows in all; the first four are not checked here, and the last six hold the cache
        // details.
        ASSERT_EQ(rows.size(), 10u) << c.what;
        const Rows tail(rows.end() - 6, rows.end());
        const Rows expected = {{"URL", "https://example.com/a.png"},
                               {"Content Type", "image/png"},
                               {"Stored", c.stored},
                               {"Full Size", c.fullSize >= 0 ? QLocale().toString(c.fullSize) : QString()},
                               {"Stored Ranges", c.ranges},
                               {"Complete", c.complete}};
        EXPECT_EQ(tail, expected) << c.what;
    }
}

TEST_F(PropertiesTest, DialogShowsPathTitleAndRowsInTwoColumns)
{
    CFoundFile file;
    file.m_strPath = "/cache/Some Picture.jpg";
    file.m_nCategory = CATEGORY_IMAGE;
    file.m_strFormat = "JPEG";
    file.m_nSize = 2048;
    CPropertiesDlg dialog(&file, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Some Picture.jpg"));
    EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("/cache/Some Picture.jpg"));
    EXPECT_TRUE(dialog.PathEdit()->isReadOnly());
    QTreeWidget* list = dialog.List();
    // Name, size and format, plus the Width x Height row every image gets.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("File Size"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("2,048"));
    EXPECT_EQ(list->columnWidth(0), 100);
    // The first column is fixed at 100 pixels and the second takes the rest of the viewport.
    EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
}

}  // namespace
}  // namespace vorlix
