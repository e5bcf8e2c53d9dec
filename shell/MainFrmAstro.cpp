// The main frame's part of the astronomical clock's city list: read at
// start, written back at exit.
#include <sys/stat.h>

#include <cerrno>

#include "platform/core/Folders.h"
#include "shell/ChineseText.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"
#include "shell/core/AstroCities.h"

CString GetAstroCityFilePath() { return GetSettingsFolder() + u"Astro.Property"; }

void CMainFrame::LoadAstroCities() {
  ResetAstroCities(g_astroCities);
  m_astroCitiesKept = g_astroCities;
  const CString path = GetAstroCityFilePath();
  std::string bytes;
  try {
    CFile file;
    CFileException e;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &e)) {
      if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath) return;
      throw e;
    }
    bytes.assign(static_cast<size_t>(file.GetLength()), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  } catch (const CException& e) {
    // The file stays as it is: the user's cities are not thrown away at exit.
    e.ReportError();
    return;
  }
  // All or nothing: a damaged file adds no city and is left as it is.
  CAstroCityArray read;
  int bad = ParseAstroCityFile(bytes, read);
  if (bytes.size() % 2 != 0 || bad > 0) {
    AfxMessageBox(CString::Formatted(UiString(IDS_CITY_LIST_DAMAGED).GetString(), path.GetString(), bad > 0 ? bad : 1),
                  MB_ICONEXCLAMATION);
    return;
  }
  g_astroCities.insert(g_astroCities.end(), read.begin(), read.end());
  g_astroCities.shrink_to_fit();
  m_astroCitiesKept = g_astroCities;
}

BOOL CMainFrame::SaveAstroCities(CString* pError) {
  if (g_astroCities == m_astroCitiesKept) return TRUE;
  m_astroCitiesKept = g_astroCities;
  const CString path = GetAstroCityFilePath();
  try {
    if (g_astroCities.size() <= ASTRO_FIXED_CITIES) {
      // No user city: no file. One nobody may write is not deleted either.
      struct stat st {};
      const std::string native = path.ToUtf8();
      if (::stat(native.c_str(), &st) != 0) return TRUE;
      if (S_ISREG(st.st_mode) && IsReadOnlyFile(native.c_str(), st.st_mode))
        throw CFileException(CFileException::readOnly, EACCES, path);
      CFile::Remove(path);
      return TRUE;
    }
    CreateFolder(GetSettingsFolder());
    const std::string bytes = FormatAstroCityFile(g_astroCities);
    SafeSaveFile(path, [&](CFile& f) { f.Write(bytes.data(), static_cast<UINT>(bytes.size())); });
  } catch (const CFileException& e) {
    if (pError) *pError = e.GetWriteErrorMessage();
    return FALSE;
  }
  return TRUE;
}
