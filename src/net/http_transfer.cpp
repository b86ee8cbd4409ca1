/*
 * Restores every transfer setting, result and progress field to its default so one object can
 * serve another URL; the base constructor calls it directly.
 */
#include "net/http_transfer.h"

namespace vorlix {

void CHttpTransfer::Reset()
{
    m_nUserData = 0;
    m_nTimeout = 30;
    m_nChunkSize = 0;
    m_nMode = 0;
    m_llRangeStart = 0;
    // -1 sets no byte limit on the body.
    m_llExpectedLength = -1;
    m_llOutputOffset = 0;
    m_bExistingFile = 0;
    m_nAccessType = HTTP_ACCESS_SYSTEM;
    m_strProxyHost.clear();
    m_nProxyPort = 80;
    m_strUserName.clear();
    m_strPassword.clear();
    m_strUserAgent.clear();
    m_strReferrer.clear();
    m_strCookie.clear();
    m_strExtraHeaders.clear();
    m_pObserver = nullptr;
    m_pCancel = nullptr;
    m_progress = HTTP_PROGRESS();
    m_strURL.clear();
    m_strOutputPath.clear();
    m_nStage = 0;
}

}  // namespace vorlix
