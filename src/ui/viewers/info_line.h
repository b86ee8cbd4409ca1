// The viewers' information lines: format, (picture size,) file size and time.
#pragma once

#include <QString>
#include <cstdint>

namespace vorlix {

class CFoundFile;

// "1.50 MB" from 1 MB on, "2.00 KB" from 1 byte on, empty for 0.
QString SizeText(int64_t size);
// "Format,  W x H,  size,  time"; empty without a record.
QString ImageInfoLine(const CFoundFile* file);
// "Format,  size,  time"; empty without a record.
QString FlashInfoLine(const CFoundFile* file);

}  // namespace vorlix
