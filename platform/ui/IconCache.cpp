#include "platform/ui/IconCache.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace {
bool Newer(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}
}  // namespace

std::unique_ptr<IconCache> IconCache::Read(const std::filesystem::path& root,
                                           const std::vector<std::filesystem::path>& folders) {
  struct stat cache{}, folder{};
  const std::filesystem::path file = root / "icon-theme.cache";
  if (::stat(file.c_str(), &cache) != 0 || !S_ISREG(cache.st_mode)) return nullptr;
  for (const std::filesystem::path& f : folders)
    if (::stat(f.c_str(), &folder) != 0 || Newer(folder, cache)) return nullptr;
  if (::stat(root.c_str(), &folder) != 0 || Newer(folder, cache)) return nullptr;
  auto c = std::make_unique<IconCache>();
  std::ifstream in(file, std::ios::binary);
  c->m_data.resize(static_cast<size_t>(cache.st_size));
  in.read(c->m_data.data(), static_cast<std::streamsize>(c->m_data.size()));
  c->m_data.resize(static_cast<size_t>(in.gcount()));
  if (c->U16(0) != 1 || c->U16(2) != 0) return nullptr;
  const uint32_t dirs = c->U32(8), n = c->U32(dirs);
  for (uint32_t i = 0; c->m_bValid && i < n && i < 0x10000; ++i) c->m_dirs.emplace(c->Str(c->U32(dirs + 4 + 4 * i)), i);
  if (!c->m_bValid) return nullptr;
  return c;
}

bool IconCache::Holds(const std::string& folder, const std::string& name, Format format) const {
  const auto dir = m_dirs.find(folder);
  if (dir == m_dirs.end() || name.empty()) return false;
  if (name != m_lastName) {
    m_lastName = name;
    m_lastImages = Images(name);
  }
  for (const auto& [index, formats] : m_lastImages)
    if (index == dir->second && (formats & format)) return true;
  return false;
}

std::vector<std::pair<uint32_t, uint32_t>> IconCache::Images(const std::string& name) const {
  std::vector<std::pair<uint32_t, uint32_t>> images;
  // The tool's hash of a name, over its bytes as signed characters.
  const auto ch = [&](size_t i) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i]))); };
  uint32_t h = ch(0);
  for (size_t i = 1; i < name.size(); ++i) h = (h << 5) - h + ch(i);
  const uint32_t hash = U32(4), buckets = U32(hash);
  if (!m_bValid || buckets == 0) return images;
  // The names of a bucket are chained; a chain that loops is cut.
  uint32_t seen = 0;
  for (uint32_t e = U32(hash + 4 + 4 * (h % buckets)); e != 0xFFFFFFFF && m_bValid && seen < m_data.size();
       e = U32(e), ++seen) {
    if (Str(U32(e + 4)) != name) continue;
    const uint32_t list = U32(e + 8), count = U32(list);
    for (uint32_t i = 0; i < count && m_bValid; ++i) images.emplace_back(U16(list + 4 + 8 * i), U16(list + 6 + 8 * i));
    break;
  }
  if (!m_bValid) images.clear();
  return images;
}

uint32_t IconCache::U16(uint32_t at) const {
  if (static_cast<size_t>(at) + 2 > m_data.size()) {
    m_bValid = false;
    return 0;
  }
  return static_cast<uint32_t>(static_cast<unsigned char>(m_data[at])) << 8 | static_cast<unsigned char>(m_data[at + 1]);
}

std::string_view IconCache::Str(uint32_t at) const {
  if (at >= m_data.size()) {
    m_bValid = false;
    return {};
  }
  const char* begin = m_data.data() + at;
  const void* end = std::memchr(begin, 0, m_data.size() - at);
  if (!end) {
    m_bValid = false;
    return {};
  }
  return std::string_view(begin, static_cast<size_t>(static_cast<const char*>(end) - begin));
}
